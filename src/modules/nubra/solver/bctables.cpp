// Getters of the boundary-condition and integrator tables and the subtype
// choice per type and face.
#include "modules/nubra/solver/bctables.h"

#include "modules/nubra/solver/internal/optiontablestore.h"

namespace {

// Serves the boundary-condition and integrator vocabulary out of one shared option table store.
// Most getters hand out a list as it is, either as a copy or as a pointer into the store. The
// parameter translations look a text up in one list and take the entry at the same position in its
// partner list, so the two lists must stay aligned. The subtype getters both go through
// subTypeList, which keeps names and values equal in number.
QString pairedEntry(const QStringList& from, const QStringList& to, const QString& text)
{
    const int index = from.indexOf(text);
    return index >= 0 && index < to.size() ? to.at(index) : QString();
}

// Returns a reference into the store, so nothing is copied here. The face matters only for
// NUBRA_BC_EMESH, where both faces of a direction share one list; types without subtypes get the
// shared empty list.
const QStringList& subTypeList(NubraBCType_e type, Face_e face)
{
    const SOptionTables& tables = optionTables();
    switch (type) {
    case NUBRA_BC_WALL:
        return tables.g_sWallSubType;
    case NUBRA_BC_FARFIELD:
        return tables.g_sFarfieldSubType;
    case NUBRA_BC_EMESH:
        switch (face) {
        case FACE_IMIN:
        case FACE_IMAX:
            return tables.g_sEmeshSubTypeI;
        case FACE_JMIN:
        case FACE_JMAX:
            return tables.g_sEmeshSubTypeJ;
        case FACE_KMIN:
        case FACE_KMAX:
            return tables.g_sEmeshSubTypeK;
        }
        // Reached only by a face value outside the six cases above.
        return tables.g_sEmptySubTypeList;
    default:
        return tables.g_sEmptySubTypeList;
    }
}

} // namespace

QStringList getIntegratorNameList() { return optionTables().g_sIntegratorNameList; }
QStringList getIntegratorDisplayNameList() { return optionTables().g_sIntegratorDisplayNameList; }
// The pointer leads into the store itself, so a caller must not delete it.
const QStringList* getBCTypeNameList() { return &optionTables().g_sBCTypeNameList; }
const QStringList* getBCOutputNameList() { return &optionTables().g_sBCOutputNameList; }
const QStringList* getBCParameterNameList() { return &optionTables().g_sBCParameterNamesList; }
const QStringList* getBCParameterFileNameList() { return &optionTables().g_sBCParameterNamesInFileList; }
const QStringList* getBCDetectNameList() { return &optionTables().g_sBCDetectNameList; }
const QVector<int>* getBCDetectValueList() { return &optionTables().g_eBCDetectValueList; }

QString getBCParameterNameInFile(const QString& name)
{
    const SOptionTables& tables = optionTables();
    return pairedEntry(tables.g_sBCParameterNamesList, tables.g_sBCParameterNamesInFileList, name);
}

QString getBCParameterName(const QString& word)
{
    const SOptionTables& tables = optionTables();
    return pairedEntry(tables.g_sBCParameterNamesInFileList, tables.g_sBCParameterNamesList, word);
}

QStringList getBCSubTypeNameList(NubraBCType_e type, Face_e face)
{
    return subTypeList(type, face);
}

// The values are simply positions: three subtypes give 0, 1, 2, and a type without subtypes gives
// an empty vector. Reordering a subtype list therefore changes which name a value stands for.
QVector<int> getBCSubTypeValueList(NubraBCType_e type, Face_e face)
{
    QVector<int> values;
    const int count = subTypeList(type, face).size();
    values.reserve(count);
    for (int value = 0; value < count; ++value) {
        values.append(value);
    }
    return values;
}
