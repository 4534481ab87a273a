// CNubraLogImport: one boundary condition of a zone from a line of the
// zone's block in a global log: face, word, range, wall options,
// parameters, gas fractions, surface priority and logical interpolation.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "core/namelists.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/items/zone.h"

#include <algorithm>

namespace nubrasimulationbc {

// One row of the table that turns a log's type word into a boundary condition. extractBCData
// compares the word with the text of the line's last field up to its first comma, then takes type
// and subtype from the same row.
struct SBCWord
{
    const char* word;
    NubraBCType_e type;
    qint64 subType; // -2: by face and direction (Emesh)
};

// Words are compared whole, so "riemann" does not catch "riemann.inlet" and the order of the rows
// does not matter. A line whose word has no row is skipped without an error.
const SBCWord kBCWords[] = {
    {"noslip", NUBRA_BC_WALL, 1},
    {"impermeable", NUBRA_BC_WALL, 0},
    {"symmetry", NUBRA_BC_SYMMETRY, -1},
    {"axis", NUBRA_BC_AXIS, -1},
    {"omesh", NUBRA_BC_OMESH, -1},
    {"riemann", NUBRA_BC_FARFIELD, 0},
    {"riemann.inlet", NUBRA_BC_FARFIELD, 4},
    {"riemann.outlet", NUBRA_BC_FARFIELD, 5},
    {"turkel", NUBRA_BC_FARFIELD, 1},
    {"turkel.inlet", NUBRA_BC_FARFIELD, 6},
    {"turkel.outlet", NUBRA_BC_FARFIELD, 7},
    {"extrap", NUBRA_BC_FARFIELD, 3},
    {"fixed", NUBRA_BC_FARFIELD, 2},
    {"inout", NUBRA_BC_FARFIELD, 8},
    {"inlet", NUBRA_BC_FARFIELD, 9},
    {"outlet", NUBRA_BC_FARFIELD, 10},
    {"emesh.i", NUBRA_BC_EMESH, -2},
    {"emesh.j", NUBRA_BC_EMESH, -2},
    {"emesh.k", NUBRA_BC_EMESH, -2},
    {"periodic", NUBRA_BC_PERIODIC, -1},
};

// The Emesh subtype of a direction on a face of axis A: (A + 1) mod 3 is the
// first direction along the face, (A + 2) mod 3 the second; the face's own
// axis counts as the first on I and K faces and as the second on J faces.
qint64 emeshSubType(int axis, int direction)
{
    if (direction == (axis + 1) % 3)
        return 0;
    if (direction == (axis + 2) % 3)
        return 1;
    return axis == 1 ? 1 : 0;
}

// One "a=first,last" field into the corners; false when malformed.
bool readRange(const QString& field, int faceAxis, const IVector3D& size, long long first[3], long long last[3])
{
    const QStringList parts = field.split(QLatin1Char('='));
    if (parts.size() != 2)
        return false;
    static const QString axes[3] = {QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("k")};
    int axis = -1;
    for (int d = 0; d < 3; ++d)
        if (parts.first() == axes[d])
            axis = d;
    // A range may only name the two directions along the face; one on the face's own axis counts
    // as malformed, like an unknown letter.
    if (axis < 0 || axis == faceAxis)
        return false;
    const QStringList indices = parts.last().split(QLatin1Char(','));
    long long low = 0;
    long long high = 0;
    if (indices.size() != 2 || !readLogInteger(indices.first(), low) || !readLogInteger(indices.last(), high)
        || low > high)
        return false;
    const long long extent[3] = {size.x, size.y, size.z};
    // Indices start at 1 and both ends are included. Ends beyond the zone are pulled in instead of
    // refused: "j=0,200" with 129 points in J becomes 1 to 129.
    first[axis] = std::max(low, 1LL);
    last[axis] = std::min(high, extent[axis]);
    return true;
}

} // namespace nubrasimulationbc

bool CNubraLogImport::extractBCData(CItem* item, QString& line)
{
    using namespace nubrasimulationbc;
    // An item that is no zone, a short line, an unknown face and an unknown word all return true
    // with nothing created, so that the caller can offer lines that are no boundary condition.
    // False is kept for a bad range.
    auto* zone = dynamic_cast<CZone*>(item);
    if (!zone)
        return true;
    line.remove(QLatin1Char('#')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
    // Two forms of the line are needed. The fields are split from the one without blanks, while
    // the parameter, fraction and priority searches below rely on the blanks kept here. The
    // caller's string is changed too, since line is a reference.
    const QString fullLine = line;
    line.remove(QLatin1Char(' '));
    const QStringList fields = line.split(QLatin1Char(';'));
    if (fields.size() < 3)
        return true;

    const QStringList& faces = getFaceNameList();
    int face = -1;
    for (int f = 0; f < faces.size() && face < 0; ++f)
        if (fields.first().compare(faces.at(f), Qt::CaseInsensitive) == 0)
            face = f;
    if (face < 0)
        return true;
    // Face indices run in pairs per axis, minimum before maximum: face 3 is axis 1 (J) and, being
    // odd, its maximum side.
    const int faceAxis = face / 2;
    const bool maximumFace = face % 2 == 1;

    const QString typeField = fields.last().trimmed();
    const QString word = typeField.split(QLatin1Char(',')).first();
    const SBCWord* row = nullptr;
    for (const SBCWord& candidate : kBCWords)
        if (word == QLatin1String(candidate.word)) {
            row = &candidate;
            break;
        }
    if (!row)
        return true;
    const NubraBCType_e type = row->type;
    // These two types are created from the line of the minimum face only; the line of the maximum
    // face is accepted and ignored.
    if ((type == NUBRA_BC_PERIODIC || type == NUBRA_BC_OMESH) && maximumFace)
        return true;

    qint64 subType = row->subType;
    bool isForce = false;
    bool isEntity = false;
    qint64 isDistance = 0;
    qint64 wallFunction = 0;
    if (type == NUBRA_BC_WALL) {
        // The three wall options are on unless the field carries their "not." word, so a plain
        // "noslip" counts for force, entity and distance.
        isForce = !typeField.contains(QLatin1String("not.force"));
        isEntity = !typeField.contains(QLatin1String("not.entity"));
        isDistance = typeField.contains(QLatin1String("not.distance")) ? 0 : 1;
        const QStringList wallFunctions = getWallFunctionNameList();
        // The words are taken from the name list at the codes stored below, 1 and 3. The empty
        // checks matter because contains() is true for an empty string, which would give every
        // wall that function. Code 1 wins when both words occur.
        const QString automatic = wallFunctions.value(1).trimmed();
        const QString nichols = wallFunctions.value(3).trimmed();
        if (!automatic.isEmpty() && typeField.contains(automatic))
            wallFunction = 1;
        else if (!nichols.isEmpty() && typeField.contains(nichols))
            wallFunction = 3;
    } else if (type == NUBRA_BC_EMESH) {
        // The last letter of the word is the direction: "emesh.k" gives 2, which on a J face is
        // the first direction along it and so subtype 0.
        subType = emeshSubType(faceAxis, word.at(word.size() - 1).unicode() - 'i');
    }

    // The limits start as the whole zone, so a direction without a field of its own keeps its full
    // extent.
    const IVector3D size = zone->getDimension();
    long long first[3] = {1, 1, 1};
    long long last[3] = {size.x, size.y, size.z};
    // The fields between the face name and the type are ranges. They are all read before createBC,
    // so a malformed one leaves no half-filled condition in the zone.
    for (int f = 1; f + 1 < fields.size(); ++f)
        if (!readRange(fields.at(f), faceAxis, size, first, last))
            return false;

    const qint64 bc = zone->createBC(static_cast<Face_e>(face), type, false);
    zone->setBCPriority(bc, bc - 1);
    zone->setBCSubType(bc, subType);
    zone->setBCIsForce(bc, isForce);
    zone->setBCIsDistance(bc, isDistance);
    zone->setBCIsEntity(bc, isEntity);
    zone->setBCWallFunction(bc, wallFunction);
    zone->setBCLimits(bc, IVector3D(first[0], first[1], first[2]), IVector3D(last[0], last[1], last[2]));

    // Parameters: " word=value" with the value up to the next ",".
    QStringList words{QStringLiteral("auto.angle.tolerance.rad"), QStringLiteral("auto.length.tolerance")};
    // words, names and factors are parallel lists: entry p of each belongs to the same parameter,
    // so an addition must go into all three.
    QStringList names{QStringLiteral("SurfaceAngleTolerance"), QStringLiteral("SurfaceDistanceTolerance")};
    // The first factor is 180/pi, as the log gives this angle in radians and the parameter is kept
    // in degrees: 0.1 becomes about 5.73.
    QVector<double> factors{57.29577951308232, 1.0};
    const QStringList& fileWords = *getBCParameterFileNameList();
    const QStringList& parameterNames = *getBCParameterNameList();
    for (int p = 0; p < fileWords.size() && p < parameterNames.size(); ++p) {
        words << fileWords.at(p);
        names << parameterNames.at(p);
        factors << 1.0;
    }
    for (int p = 0; p < words.size(); ++p) {
        // The blank before the word keeps it from matching the tail of a longer dotted word.
        const QString key = QStringLiteral(" %1=").arg(words.at(p));
        const int at = fullLine.indexOf(key);
        if (at < 0)
            continue;
        QString text = fullLine.mid(at + key.size());
        text.remove(QLatin1Char(' '));
        // left() with -1 returns the whole text, so the last parameter of a line needs no comma
        // after it. A percent sign is only dropped and the number is not divided by 100.
        text = text.left(text.indexOf(QLatin1Char(',')));
        text.remove(QLatin1Char('%'));
        double value = 0.0;
        if (readLogReal(text, value))
            zone->setBCParameter(bc, names.at(p), value * factors.at(p));
    }

    // Gas component fractions: " cY={name(value),...}".
    const QString fractionKey = QStringLiteral(" cY=");
    const int fractionAt = fullLine.indexOf(fractionKey);
    if (fractionAt >= 0) {
        // The key alone switches the components on, and the old fractions are cleared so that none
        // of them mixes with those of the log.
        zone->setBCUseComponents(bc, true);
        zone->clearBCComponentFractions(bc);
        QString list = fullLine.mid(fractionAt + fractionKey.size()).split(QLatin1Char('{'), Qt::SkipEmptyParts).value(1);
        list = list.left(list.indexOf(QLatin1Char('}')));
        list.remove(QLatin1Char(' '));
        const QStringList& components = getComponentNameList();
        for (const QString& entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int open = entry.indexOf(QLatin1Char('('));
            if (open < 0)
                continue;
            QString valueText = entry.mid(open + 1);
            valueText.remove(QLatin1Char('%')).remove(QLatin1Char(')'));
            double value = 0.0;
            const int component = components.indexOf(entry.left(open));
            if (component >= 0 && readLogReal(valueText, value))
                zone->setBCComponentFraction(bc, component, value);
        }
    }

    // Surface priority: an item "auto.force.<name>".
    QString priorityLine = fullLine;
    // Commas are dropped so that "auto.force.x," still equals its item. The comparison is of whole
    // items, so a longer word with the same beginning does not count, and the first priority found
    // ends the search.
    priorityLine.remove(QLatin1Char(','));
    const QStringList items = priorityLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList& priorityNames = getSurfacePriorityNameList();
    for (int value : getSurfacePriorityValueList()) {
        if (items.contains(QStringLiteral("auto.force.%1").arg(priorityNames.value(value).toLower()))) {
            zone->setBCParameter(bc, QStringLiteral("SurfacePriority"), double(value));
            break;
        }
    }

    // Logical interpolation from a zone of this import, by its log name.
    const QString interpolationKey = QStringLiteral("auto.logical.interpolation.from.zone=");
    const int interpolationAt = fullLine.indexOf(interpolationKey);
    if (interpolationAt >= 0) {
        QString name = fullLine.mid(interpolationAt + interpolationKey.size());
        name = name.left(name.indexOf(QLatin1Char(','))).trimmed();
        // Only zones with an id above the offset belong to this import. Without this test a zone
        // already in the case with the same log name could be linked instead.
        const qint64 baseId = m_case.getItemIdOffset();
        for (CItem* candidate : m_case.getItemList(ITEM_TYPE_ZONE)) {
            auto* other = dynamic_cast<CZone*>(candidate);
            // The check for an empty name keeps a key without a value from matching a zone that
            // has no log name. A name that matches nothing leaves the parameter unset.
            if (other && other->getItemId() > baseId && other->getItemType() == ITEM_TYPE_ZONE && !name.isEmpty()
                && other->getAnalyzeName() == name) {
                zone->setBCParameter(bc, QStringLiteral("LogiInterpZone"), double(other->getItemId()));
                break;
            }
        }
    }
    return true;
}
