// Runs arbitrary text as a Nubra global log through the whole import into a
// fresh case: the kept lines, the zone reader with its grid checks against a
// real two-block Plot3D file beside the log, the boundary-condition lines,
// the tolerances, the thread limit, the clamps and the selectables. Messages
// are answered by a recording stand-in; without a main window the grid
// issues go to the debug log. Besides crashes, hangs and sanitizer reports
// it stops on broken promises: a zone whose issue is not -1, 0 or 1, a
// matched zone without exactly one grid of its size, an unmatched one with a
// grid, more zones or conditions than the log has lines, an imported
// condition outside its zone, an envelope outside its zone, an exclusive
// body of a zone that is no body of the case, an output data row scoped to
// no zone of the case, a log file without its log item, more CFL ramp
// segments than the log has lines, and a false result without a message
// where the log held lines.
#include "fuzzscratch.h"

#include "core/documentgui.h"
#include "model/gridmanager.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "simulation/simulationmanager.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz_globallogimport {

#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

class CCountingGui : public IDocumentGui
{
public:
    CAnnotationColormap* createViewLegend() override { return nullptr; }
    void deleteViewLegend(CAnnotationColormap*) override {}
    void showCriticalMessage(const QString&, const QString&) override { ++m_nMessages; }
    void showWarningMessage(const QString&, const QString&) override { ++m_nMessages; }
    qint64 chooseOption(const QString&, const QString&, const QString&, const QStringList&) override { return -1; }
    CloseAnswer_e askCloseSimulation(const QString&) override { return CLOSE_CANCEL; }
    bool confirm(const QString&, const QString&) override { return false; }
    QString getSaveDisplayFileName(const QString&) override { return QString(); }
    QString chooseDisplayFile(const QStringList&, const QString&, const QString&) override { return QString(); }
    int m_nMessages = 0;
};

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Fortran unformatted records: 2 blocks, 3 x 4 x 5 and 2 x 3 x 4, doubles.
void writeGrid(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    auto record = [&file](const QByteArray& body) {
        const int32_t marker = int32_t(body.size());
        file.write(reinterpret_cast<const char*>(&marker), 4);
        file.write(body);
        file.write(reinterpret_cast<const char*>(&marker), 4);
    };
    const int32_t count = 2;
    record(QByteArray(reinterpret_cast<const char*>(&count), 4));
    const int32_t sizes[6] = {3, 4, 5, 2, 3, 4};
    record(QByteArray(reinterpret_cast<const char*>(sizes), sizeof(sizes)));
    for (int b = 0; b < 2; ++b) {
        const int n = sizes[3 * b] * sizes[3 * b + 1] * sizes[3 * b + 2];
        QVector<double> values(3 * n);
        for (int v = 0; v < values.size(); ++v)
            values[v] = 0.25 * (v % n) + (v / n);
        record(QByteArray(reinterpret_cast<const char*>(values.constData()), int(values.size() * 8)));
    }
}

QApplication* application = nullptr;
CCountingGui* gui = nullptr;

} // namespace fuzz_globallogimport

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace fuzz_globallogimport;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's runtime folder goes inside the private folder, which leaves with
    // the process.
    const QString runtime = FuzzScratch::folder() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    application = new QApplication(*argc, *argv);
    qInstallMessageHandler(quiet);
    gui = new CCountingGui;
    IDocumentGui::install(gui);
    ExtractVyreComponents();
    writeGrid(FuzzScratch::folder() + QStringLiteral("/grid.x"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_globallogimport;
    const QString log = FuzzScratch::folder() + QStringLiteral("/global.log");
    {
        QFile file(log);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const qint64 lineCount = QByteArray(reinterpret_cast<const char*>(data), int(size)).count('\n') + 1;
    const QString previous = QDir::currentPath();
    gui->m_nMessages = 0;
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    const bool imported = simulation->importGlobalLog(log);
    QDir::setCurrent(previous);

    check(imported || gui->m_nMessages > 0 || simulation->getGlobalLogLineList().isEmpty());
    const QVector<CItem*> zones = simulation->getItemList(0);
    check(zones.size() <= lineCount);
    for (CItem* item : zones) {
        auto* zone = dynamic_cast<CZone*>(item);
        check(zone != nullptr);
        const qint64 issue = zone->getIssue();
        check(issue >= -1 && issue <= 1);
        const int grids = GridManager()->getItemGridNameList(simulation->getId(), zone->getItemId()).size();
        check(issue == -1 ? grids == 1 : grids == 0);
        const QVector<qint64> bcs = zone->getBCIdList();
        check(bcs.size() <= lineCount);
        if (imported) {
            const IVector3D n = zone->getDimension();
            for (qint64 bc : bcs) {
                const IVector3D low = zone->getBCIJKMin(bc);
                const IVector3D high = zone->getBCIJKMax(bc);
                for (int d = 0; d < 3; ++d)
                    check(n[d] < 1 || (low[d] >= 1 && high[d] <= n[d]));
            }
            for (qint64 envelope : zone->getEnvelopeIdList()) {
                const IVector3D low = zone->getEnvelopeIJKMin(envelope);
                const IVector3D high = zone->getEnvelopeIJKMax(envelope);
                for (int d = 0; d < 3; ++d)
                    check(n[d] < 1 || (low[d] >= 1 && high[d] <= n[d]));
            }
        }
        for (long long body : zone->getSubParameterIdList(QStringLiteral("2D.ExclusiveBodies"))) {
            CItem* item = simulation->getItem(body, -1);
            check(item != nullptr && item->getItemType() == 1);
        }
    }
    // Every item comes from a line of its own; an overlap joins two zones of
    // the case; every child is an item of the case.
    const QVector<CItem*> items = simulation->getItemList(-1);
    check(items.size() <= lineCount);
    for (CItem* item : items) {
        if (auto* forcing = dynamic_cast<CForcing*>(item))
            for (qint64 side : {0, 1}) {
                CItem* zone = simulation->getItem(forcing->getZoneId(side), -1);
                check(zone != nullptr && zone->getItemType() == 0);
            }
        for (qint64 child : item->getChildIdList(-1, false))
            check(simulation->getItem(child, -1) != nullptr);
    }
    const CSolver& solver = simulation->getSolver();
    for (qint64 f = 0; f < solver.getOutputFileCount(); ++f)
        for (qint64 r = 0; r < solver.getOutputFileDataCount(f); ++r) {
            const qint64 scope = solver.getOutputFileDataScopeId(f, r);
            CItem* zone = scope <= 0 ? nullptr : simulation->getItem(scope, -1);
            check(scope <= 0 || (zone != nullptr && zone->getItemType() == 0));
        }
    if (imported)
        check(simulation->getItemList(ITEM_TYPE_LOG).size() == solver.getLogFileCount());
    for (qint64 ramp : {0, 1, 2})
        check(solver.getCFLList(ramp).size() <= lineCount);
    SimulationManager()->removeSimulation(simulation->getId(), 1);
    // The selectables go by deferred deletion; no event loop runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
