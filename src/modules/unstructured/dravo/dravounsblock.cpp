// CDravoUnsBlock: the Dravo block's face selectables, scale, boundary values
// and input-file sections.
#include "modules/unstructured/dravo/dravounsblock.h"

#include "modules/nubra/solver/inputfiletext.h"
#include "modules/unstructured/dravo/dravobcselectable.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "simulation/simulationmanager.h"

#include <QFileInfo>
#include <QTextStream>

namespace {
// Marks a value as not set. It is handed out as the default and compared exactly, so 0 is a real
// value and gets written, while exactly 999999 cannot be told from an unset one.
constexpr double kUnset = 999999.0;

CDravoSimulation* dravoSimulationOf(qint64 simulationId)
{
    // Null when the id leads to no simulation or to one of another type, so callers test the
    // result.
    return dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(simulationId));
}

// Writes six significant digits: 0.000123456789 becomes 0.000123457, and 1234567 becomes
// 1.23457e+06.
QString real(double value) { return QString::number(value, 'g', 6); }

// The BC type's word in the input file; empty for no type (4, or a value
// outside the list).
QString dravoTypeWord(qint64 type)
{
    const QStringList words = getDravoBCTypeNameList();
    // The unsigned comparison covers both ends at once, as -1 turns into a huge number and fails
    // the test like any index past the list.
    return quint64(type) < quint64(words.size()) ? words.at(int(type)) : QString();
}
} // namespace

void CDravoUnsBlock::setScale(double scale) { setParameter(QStringLiteral("Grid.Scale"), scale, kUnset); }
double CDravoUnsBlock::getScale() const { return getParameterDouble(QStringLiteral("Grid.Scale"), kUnset); }

// For boundary 3 and "Pressure" the key is "BC.3.Parameter.Pressure". setBCParameter has to build
// the same key and use the same default.
double CDravoUnsBlock::getBCParameter(qint64 bcId, const QString& name) const
{
    // The name goes in as it is: it is never scanned for placeholders.
    return getParameterDouble(QStringLiteral("BC.%1.Parameter.").arg(bcId) + name, kUnset);
}

qint64 CDravoUnsBlock::getBCIsDistance(qint64 bcId) const
{
    // Gives 2 when nothing is stored for the boundary.
    return getParameterInt(QStringLiteral("BC.%1.IsDistance").arg(bcId), 2);
}

void CDravoUnsBlock::setBCParameter(qint64 bcId, const QString& name, double value)
{
    setParameter(QStringLiteral("BC.%1.Parameter.").arg(bcId) + name, value, kUnset);
}

ISelectable* CDravoUnsBlock::newBCSelectable(qint64 viewId, qint64 bcId) const
{
    // Each call creates a new object and the block keeps no pointer to it, so it is the caller's
    // to manage.
    return new CDravoBCSelectable(2, m_nSimulationId, viewId, m_nItemId, bcId, true);
}

// Writes the block's section from its name to its scale, then one section for each typed boundary.
// A block without a Dravo simulation writes nothing.
void CDravoUnsBlock::exportInputFile(QTextStream& stream) const
{
    CDravoSimulation* simulation = dravoSimulationOf(m_nSimulationId);
    if (!simulation)
        return;
    // value(0) gives an empty text when the list has no names, where at(0) would fail.
    const QString name = nubraLineText(m_nameList.value(0));
    stream << "\n\n"
           << "!%%%%%!\n"
           << "! UNS !\n"
           << "!%%%%%!\n"
           << "--uns\n"
           << "\t-name " << name << "\n";
    // A remote run uses the grid path stored for the server, a local run the path on this machine.
    const bool remote = simulation->getParameterBool(QStringLiteral("Run.IsRemoteServer"), false);
    const QString grid = getParameterString(remote ? QStringLiteral("Grid.RemoteFileName")
                                                   : QStringLiteral("Grid.AbsoluteFileName"),
                                            QString());
    // The solver reads blanks as separators: "?" stands for each.
    QString folder = QFileInfo(grid).absolutePath();
    // Only the folder is kept: "/data/my case/grid.inp" gives "/data/my?case", and the prefix then
    // ends in the block's name, not the grid file's.
    folder.replace(QLatin1Char(' '), QLatin1Char('?'));
    stream << "\t-prefix.starcd " << nubraLineText(folder) << "/" << name << "\n";
    const CDravoSolver& solver = simulation->getDravoSolver();
    for (qint64 m = 0; m < solver.getMaterialCount(); ++m) {
        // The first material that lists the block wins, and the break keeps the section to one
        // material line. An unassigned block gets none.
        if (solver.getMaterialBlockList(m).contains(m_nItemId)) {
            stream << "\t-material " << nubraLineText(solver.getMaterialName(m)) << "\n";
            break;
        }
    }
    solver.exportScopeDataToInputFile(IVector3D(DRAVO_SCOPE_BLOCKS, m_nItemId, 999999), stream);
    const double scale = getScale();
    // The one scale is repeated for the three axes: 0.001 gives "-scale 0.001 0.001 0.001". An
    // unset scale leaves the line out.
    if (scale != kUnset)
        stream << "\t-scale " << real(scale) << " " << real(scale) << " " << real(scale) << "\n";
    for (qint64 bcId : getBCIdList())
        exportBCInputFile(bcId, stream);
}

// Uses the same test by which exportBCInputFile skips a boundary, so the two must change together.
bool CDravoUnsBlock::hasInputFileType(qint64 bcId) const { return !dravoTypeWord(getBCType(bcId)).isEmpty(); }

void CDravoUnsBlock::exportBCInputFile(qint64 bcId, QTextStream& stream) const
{
    if (!dravoSimulationOf(m_nSimulationId))
        return;
    const QString word = dravoTypeWord(getBCType(bcId));
    // A boundary without a type word is left out whole, so no section appears without its type
    // line.
    if (word.isEmpty())
        return;
    stream << "--bc\n"
           << "\t-name " << nubraLineText(getBCName(bcId)) << "\n"
           << "\t-type " << word << "\n";
    // The boundary values in the solver's order, each under its word.
    static const QPair<const char*, const char*> values[] = {
        {"Temperature", "Ts"}, {"Pressure", "Pg"}, {"Qs", "qs"},         {"RadEq", "rad.eq"},
        {"TInf", "T.inf"},     {"Conv", "conv"},   {"Hr", "Hr"},         {"Lambda", "lambda"},
        {"NodeX", "node_x"},   {"NodeY", "node_y"}, {"NodeZ", "node_z"}};
    for (const auto& value : values) {
        const double v = getBCParameter(bcId, QLatin1String(value.first));
        // Each value stands alone: a set 0 is written, an unset one leaves out its line.
        if (v != kUnset)
            stream << "\t-" << value.second << " " << real(v) << "\n";
    }
    const double a = getBCParameter(bcId, QStringLiteral("Robin_A"));
    const double g = getBCParameter(bcId, QStringLiteral("Robin_G"));
    // The two Robin values share one line, so it is written only when both are set; one without
    // the other writes nothing.
    if (a != kUnset && g != kUnset)
        stream << "\t-robin " << real(a) << " " << real(g) << "\n";
}
