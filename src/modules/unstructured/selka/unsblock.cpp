// CUnsBlock: the Selka block's face selectables, grid scale and input-file
// sections.
#include "modules/unstructured/selka/unsblock.h"

#include "modules/unstructured/selka/internal/selkainputtext.h"
#include "modules/unstructured/selka/selkabcselectable.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "simulation/simulationmanager.h"

#include <QFileInfo>
#include <QTextStream>

namespace {
// Turns a block's stored parameters into its part of the solver input file. exportInputFile()
// writes the block section and then calls exportBCInputFile() for each boundary condition, which
// asks inputTypeWord() for the type word and skips the condition if there is none. Per-condition
// values are stored under keys built from the condition's id. The number 999999 marks a real value
// as unset in both the accessors and the writers, so a value equal to it is not written.
constexpr double kUnsetValue = 999999.0;

// The cast gives null for a null pointer and for a simulation of another class, so callers test
// the result before using it.
CSelkaSimulation* selkaSimulationOf(qint64 simulationId)
{
    return dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(simulationId));
}

// The input-file word of a BC: the type's own word, else that of its
// sub-type, the wall-function word standing in for sub-type 4.
QString bcTypeWord(qint64 type, qint64 subType, qint64 wallFunction)
{
    // The unsigned cast lets one comparison reject both ends: -1 becomes a huge number and fails
    // like any index past the end. This keeps at() within its valid range.
    const QString typeWord = quint64(type) < quint64(getSelkaBCTypeNameList().size())
                                 ? getSelkaBCTypeNameList().at(int(type))
                                 : QString();
    if (!typeWord.isEmpty())
        return typeWord;
    // This test comes before the name list because entry 4 there is blank. value() gives an empty
    // string for a wall function outside the list, which then counts as no type.
    if (subType == 4)
        return getSelkaWallFunctionNameList().value(int(wallFunction));
    return quint64(subType) < quint64(getSelkaBCSubTypeNameList().size())
               ? getSelkaBCSubTypeNameList().at(int(subType))
               : QString();
}
} // namespace

void CUnsBlock::setGridScale(double scale) { setParameter(QStringLiteral("Grid.Scale"), scale, kUnsetValue); }
double CUnsBlock::getGridScale() const { return getParameterDouble(QStringLiteral("Grid.Scale"), kUnsetValue); }

qint64 CUnsBlock::getBCIsDistance(qint64 bcId) const
{
    // The default 2 stands for no choice: exportBCInputFile() writes no wall-distance line for it.
    // The setter passes the same default, and the two have to stay equal.
    return getParameterInt(QStringLiteral("BC.%1.IsDistance").arg(bcId), 2);
}

double CUnsBlock::getBCParameter(qint64 bcId, const QString& name) const
{
    return getParameterDouble(QStringLiteral("BC.%1.Parameter.%2").arg(bcId).arg(name), kUnsetValue);
}

void CUnsBlock::setBCIsDistance(qint64 bcId, qint64 value)
{
    setParameter(QStringLiteral("BC.%1.IsDistance").arg(bcId), value, qint64(2));
}

void CUnsBlock::setBCParameter(qint64 bcId, const QString& name, double value)
{
    setParameter(QStringLiteral("BC.%1.Parameter.%2").arg(bcId).arg(name), value, kUnsetValue);
}

// Each call creates a new object and keeps no pointer to it here.
ISelectable* CUnsBlock::newBCSelectable(qint64 viewId, qint64 bcId) const
{
    return new CSelkaBCSelectable(2, m_nSimulationId, viewId, m_nItemId, bcId, true);
}

void CUnsBlock::exportInputFile(QTextStream& stream) const
{
    CSelkaSimulation* simulation = selkaSimulationOf(m_nSimulationId);
    if (!simulation)
        return;
    stream << "\n\n"
           << "!%%%%%!\n"
           << "! UNS !\n"
           << "!%%%%%!\n"
           << "--uns\n";
    // Names and paths from the case are written with control characters as
    // blanks: they cannot add lines of their own.
    const QString name = selka_input::text(m_nameList.value(0));
    stream << QStringLiteral("\t-name %1\n").arg(name);
    // The flag picks which of the two stored grid paths supplies the folder on the -prefix.starcd
    // line.
    const bool remote = simulation->getParameterBool(QStringLiteral("Run.IsRemoteServer"), false);
    const QString grid = getParameterString(remote ? QStringLiteral("Grid.RemoteFileName")
                                                   : QStringLiteral("Grid.AbsoluteFileName"),
                                            QString());
    // The solver reads blanks as separators: "?" stands for each.
    QString folder = selka_input::text(QFileInfo(grid).absolutePath());
    folder.replace(QLatin1Char(' '), QLatin1Char('?'));
    // Passing both texts to one arg() call fills the places in a single pass, so a "%2" inside the
    // folder name is not taken for a placeholder.
    stream << QStringLiteral("\t-prefix.starcd %1/%2\n").arg(folder, name);
    simulation->getSelkaSolver().exportScopeDataToInputFile(IVector3D(0, m_nItemId, 999999), stream);
    const double scale = getGridScale();
    // One factor is used for all three axes: a scale of 0.001 gives "-scale 0.001 0.001 0.001".
    if (scale != kUnsetValue)
        stream << QStringLiteral("\t-scale %1 %1 %1\n").arg(QString::number(scale, 'g', -1));
    for (qint64 bcId : getBCIdList())
        exportBCInputFile(bcId, stream);
}

// Replaces the default sub-type 1 with a concrete one before looking up the word. The result goes
// to resolvedSubType even if the word is empty, but the variable is left untouched when there is
// no Selka simulation.
QString CUnsBlock::inputTypeWord(qint64 bcId, qint64* resolvedSubType) const
{
    CSelkaSimulation* simulation = selkaSimulationOf(m_nSimulationId);
    if (!simulation)
        return QString();
    const CSelkaSolver& solver = simulation->getSelkaSolver();
    const qint64 type = getBCType(bcId);
    qint64 subType = getBCSubType(bcId);
    if (type == 0 && subType == 1) {
        // A wall that follows the flow regime.
        const qint64 regime = solver.getParameterInt(QStringLiteral("Physical.FlowRegime"), 2);
        // Regime 0 gives "impermeable.wall" and regime 1 "noslip.wall". Any other regime,
        // including the default 2, gives sub-type 4, whose word depends on the wall function.
        subType = regime == 0 ? 2 : (regime == 1 ? 3 : 4);
    }
    // A default farfield becomes sub-type 5, "riemann".
    if (type == 1 && subType == 1)
        subType = 5;
    if (resolvedSubType)
        *resolvedSubType = subType;
    return bcTypeWord(type, subType, solver.getParameterInt(QStringLiteral("Turb.WallFunction"), 0));
}

// Uses the same look-up as exportBCInputFile(), so the answer agrees with whether that method
// writes a section.
bool CUnsBlock::hasInputFileType(qint64 bcId) const { return !inputTypeWord(bcId).isEmpty(); }

void CUnsBlock::exportBCInputFile(qint64 bcId, QTextStream& stream) const
{
    CSelkaSimulation* simulation = selkaSimulationOf(m_nSimulationId);
    if (!simulation)
        return;
    const CSelkaSolver& solver = simulation->getSelkaSolver();
    const qint64 type = getBCType(bcId);
    qint64 subType = getBCSubType(bcId);
    // From here on subType is the resolved one, which the mass-flow test below relies on.
    const QString word = inputTypeWord(bcId, &subType);
    if (word.isEmpty())
        return;
    stream << "--bc\n";
    stream << QStringLiteral("\t-name %1\n").arg(selka_input::text(getBCName(bcId)));
    stream << QStringLiteral("\t-type %1\n").arg(word);
    const qint64 distance = getBCIsDistance(bcId);
    // For walls only, 0 writes "-no.wall.distance" and any other value except 2 writes
    // "-wall.distance".
    if (type == 0 && distance != 2)
        stream << QStringLiteral("\t-%1wall.distance\n").arg(distance != 0 ? QString() : QStringLiteral("no."));

    const double entryValue = getBCParameter(bcId, QStringLiteral("FlowConditionEntry"));
    // The entry mode is stored as a real number. Unset counts as mode 0, Mach number with two
    // angles; modes 1 and 2 write the same keys, and a mode outside 0 to 3 leaves the list empty,
    // so no flow condition is written.
    const qint64 entry = entryValue == kUnsetValue ? 0 : qint64(entryValue);
    QVector<QPair<const char*, const char*>> conditions;
    if (entry == 0)
        conditions = {{"Mach", "mach"}, {"Alpha", "alpha"}, {"Beta", "beta"}};
    else if (entry == 1 || entry == 2)
        conditions = {{"Velocity", "velocity.magnitude"}, {"Alpha", "alpha"}, {"Beta", "beta"}};
    else if (entry == 3)
        conditions = {{"Vx", "u"}, {"Vy", "v"}, {"Vz", "w"}};
    // Each pair holds the parameter's stored name and its solver word. Values go out with six
    // significant digits, so 0.85123456 becomes 0.851235.
    for (const QPair<const char*, const char*>& condition : qAsConst(conditions)) {
        const double value = getBCParameter(bcId, QLatin1String(condition.first));
        if (value != kUnsetValue)
            stream << QStringLiteral("\t-%1 %2\n").arg(QLatin1String(condition.second), QString::number(value, 'g', 6));
    }
    const double massFlow = getBCParameter(bcId, QStringLiteral("MassFlowRate"));
    // Sub-type 12 is "outlet" in the sub-type word list; a mass flow stored for any other sub-type
    // stays out of the file.
    if (subType == 12 && massFlow != kUnsetValue)
        stream << QStringLiteral("\t-mass.flow %1 \n").arg(QString::number(massFlow, 'g', -1));
    // The leading 1 and the condition's id select this condition's data, where exportInputFile()
    // passes 0 for the block itself.
    solver.exportScopeDataToInputFile(IVector3D(1, m_nItemId, bcId), stream);
}
