// The computational line filter on Plot3D documents: the public bluntfin set
// sampled along an I line and over a K surface against VTK 9's reader (and
// numpy's arc length), the hole variable of a generated iblank block, and the
// time levels of a generated five-level series.
#include "io/dataservices.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/peers.h"
#include "variables/variablemanager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_coordinatelinefilter {

namespace
{
using Ids = QVector<qint64>;

// The allowed error is tolerance times 1 plus the size of the wanted value, so it is absolute near
// zero and relative for large values. With tolerance 1e-6, a wanted 0 allows 1e-6 and a wanted 999
// allows 1e-3. A NaN result compares false and so counts as a mismatch.
bool near(double got, double want, double tolerance)
{
    return std::fabs(got - want) <= tolerance * (1.0 + std::fabs(want));
}
} // namespace

// The tests share one temporary folder, filled before the first of them runs. Each simulation goes
// into a view of its own, so results of one test cannot leak into the next. Filters are cleared
// after each test, while the views stay until the last one is done.
class TestCoordinateLineFilter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Incremented before use, so the first view is 701 and no two simulations in this class share
    // a view.
    qint64 m_nextView = 700;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The grid (and Q) file in a new document shown in a new view.
    CPlot3DSimulation* import(const QString& grid, const QString& q, qint64& viewId)
    {
        // The simulation is registered with the manager before it reads data and is not deleted
        // here, even when the update fails and null is returned. In that case viewId is already
        // set and the view is left for cleanupTestCase.
        auto* simulation = new CPlot3DSimulation;
        viewId = ++m_nextView;
        SimulationManager()->addSimulation(simulation, viewId);
        CDataPack gridPack = CMisc::getFileInfo(grid);
        gridPack.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
        const CDataPack qPack = q.isEmpty() ? CDataPack() : CMisc::getFileInfo(q);
        return simulation->updateComputationalData(gridPack, qPack, {}, true, false) ? simulation : nullptr;
    }

    static qint64 variable(const CPlot3DSimulation* s, const QString& name)
    {
        // Callers treat -1 as not found. The search is limited to node variables of this one
        // simulation, so equal names in other open documents do not interfere.
        return VariableManager()->searchVariable(s->getId(), name, POSITION_NODES);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        const QString script = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/make_line_cases.py");
        // The script writes the grids and solutions that the later tests open by name.
        // QProcess::execute gives a negative code when the interpreter cannot start or crashes, so
        // comparing with 0 covers those cases as well as a failing script.
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {script, m_dir.path()}), 0);
    }

    void cleanup() { DataFilterManager()->clearDataFilters(); }

    void cleanupTestCase()
    {
        // The ids are held in a local list, so removing views does not disturb the loop.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void bluntfinMatchesVtk()
    {
        REQUIRE_TEST_DATA("plot3d/bluntfinxyz.bin");
        REQUIRE_TEST_DATA("plot3d/bluntfinq.bin");
        REQUIRE_PYTHON_MODULES("vtk,numpy");
        for (const char* name : {"bluntfinxyz.bin", "bluntfinq.bin"}) {
            // QFile::copy refuses to overwrite an existing file, so an earlier copy has to go
            // first.
            QFile::remove(path(name));
            QVERIFY(QFile::copy(peers::testDataDir() + "/plot3d/" + name, path(name)));
        }
        // The dialog is never shown. It only turns the file names into the data packs that the
        // update call takes, which exercises a different route from import().
        CPlot3DDialog dialog(nullptr);
        dialog.setData(path("bluntfinxyz.bin"), {0}, path("bluntfinq.bin"), {}, {}, false);
        auto* s = new CPlot3DSimulation;
        const qint64 view = ++m_nextView;
        SimulationManager()->addSimulation(s, view);
        QVERIFY(s->updateComputationalData(dialog.getPlot3DInfo(), dialog.getQInfo(), dialog.getFunctionInfoList(),
                                           dialog.getIsTransient(), false));
        const qint64 block = s->getItemIdList(0).first();
        const IVector3D size = s->getItem(block, -1)->getDimension();
        std::unique_ptr<CCoordinateLineDataFilter> f(new CCoordinateLineDataFilter(view, s->getId(), block, false));
        // The label is checked against the block's own size and then against the literal 40, so a
        // wrong size shared by block and label still fails.
        QCOMPARE(f->getDataProperty("IRangeSpin").getText(), QStringLiteral("I [%1]").arg(size.x));
        QCOMPARE(f->getDataProperty("IRangeSpin").getText(), QString("I [40]"));

        // The settings are a flat list of property names and values in turn.
        struct SCase
        {
            const char* name;
            QVariantList settings;
        };
        // Both cases run on the same filter in this order. The second starts from what the first
        // left behind: it overwrites KValue 10 with 7 but does not reset JValue.
        const QVector<SCase> cases = {
            {"I line", {"JValue", "16", "KValue", "10"}},
            {"K surface", {"SampleOn", "2", "RangeDirection", "2", "KValue", "7", "ISkipValue", "6", "JSkipValue",
                           "5"}},
        };
        for (const SCase& c : cases) {
            // Steps through name and value pairs. The n + 1 bound keeps a trailing name without a
            // value from being read past the end.
            for (int n = 0; n + 1 < c.settings.size(); n += 2)
                f->setPropertyValue(c.settings.at(n).toString(), c.settings.at(n + 1).toString());
            QStringList nodes;
            for (const IVector3D& ijk : f->getSampleIJKList())
                nodes << QStringLiteral("%1,%2,%3").arg(ijk.x).arg(ijk.y).arg(ijk.z);
            // Too few samples would let the comparisons below pass while checking almost nothing.
            QVERIFY2(nodes.size() > 4, c.name);
            QProcess python;
            python.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/vtk_plot3d_nodes.py"),
                          path("bluntfinxyz.bin"), path("bluntfinq.bin"), nodes.join(';')});
            QVERIFY(python.waitForFinished(120000));
            QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
            // Unparsable output gives an empty object, hence empty arrays, and the size checks
            // below then fail.
            const QJsonObject reference = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
            const QJsonObject values = reference.value("values").toObject();
            // The point is used as an inclusive index range, first in x and last in y: 10 nodes
            // give 0 to 9.
            const QPoint all(0, int(nodes.size() - 1));
            const QVector<QPair<QString, qint64>> ids = {
                {"X", DataId::X}, {"Y", DataId::Y}, {"Z", DataId::Z}, {"R", variable(s, "R")},
                {"RU", variable(s, "RU")}, {"RV", variable(s, "RV")}, {"RW", variable(s, "RW")},
                {"RE", variable(s, "RE")}};
            for (const auto& id : ids) {
                // A variable that was not found is reported by name here, before its id is used to
                // fetch data.
                QVERIFY2(id.second != -1, qPrintable(id.first));
                const QVector<double> got = f->getSampleData(id.second, all, false);
                const QJsonArray want = values.value(id.first).toArray();
                // The sizes must agree before the loop indexes both lists with the same n.
                QCOMPARE(got.size(), want.size());
                for (int n = 0; n < got.size(); ++n)
                    QVERIFY2(near(got.at(n), want.at(n).toDouble(), 1e-6),
                             qPrintable(QStringLiteral("%1 %2 sample %3: %4, VTK %5")
                                            .arg(c.name, id.first)
                                            .arg(n)
                                            .arg(got.at(n))
                                            .arg(want.at(n).toDouble())));
            }
            // The arc length: numpy's cumulative distance over VTK's points.
            const QVector<double> arc = f->getSampleData(DataId::ArcLength, all, false);
            const QJsonArray wantArc = reference.value("arc").toArray();
            QCOMPARE(arc.size(), wantArc.size());
            // The limit is far tighter than for the variables. At a wanted length of 0 it is an
            // absolute 1e-12.
            for (int n = 0; n < arc.size(); ++n)
                QVERIFY2(near(arc.at(n), wantArc.at(n).toDouble(), 1e-12),
                         qPrintable(QStringLiteral("%1 arc %2: %3, numpy %4")
                                        .arg(c.name)
                                        .arg(n)
                                        .arg(arc.at(n), 0, 'g', 17)
                                        .arg(wantArc.at(n).toDouble(), 0, 'g', 17)));
        }
    }

    // iblank 0 at I = 3 and I = 8 makes holes; 1 and 2 do not.
    void iblankHoles()
    {
        qint64 view = -1;
        CPlot3DSimulation* s = import(path("iblank.x"), QString(), view);
        QVERIFY(s);
        const qint64 hole = variable(s, "Hole");
        QVERIFY(hole != -1);
        std::unique_ptr<CCoordinateLineDataFilter> f(
            new CCoordinateLineDataFilter(view, s->getId(), s->getItemIdList(0).first(), false));
        f->setPropertyValue("JValue", QStringLiteral("2"));
        // The list counts from 0, so the holes at I = 3 and I = 8 are the zeros at positions 2 and
        // 7.
        QCOMPARE(f->getSampleData(hole, QPoint(0, 8), false),
                 (QVector<double>{1, 1, 0, 1, 1, 1, 1, 0, 1}));
        // Visible samples are given by their positions in the full list, not renumbered: 9 samples
        // less positions 2 and 7 leave 7.
        QCOMPARE(f->getVisibleSampleList(), (Ids{0, 1, 3, 4, 5, 6, 8}));
        QCOMPARE(f->getPropertyValueString("RemainingSamples", QString()), QString("7"));
        QCOMPARE(f->getPropertyValueString("FilteredSamples", QString()), QString("2"));
        // With the option off the holes count as visible again, which brings all 9 samples back.
        f->setPropertyValue("IgnoreHoles", QStringLiteral("0"));
        QCOMPARE(f->getVisibleSampleList().size(), 9);
        // The grid without iblank has no holes.
        CPlot3DSimulation* plain = import(path("block.x"), path("block.q"), view);
        QVERIFY(plain);
        std::unique_ptr<CCoordinateLineDataFilter> g(
            new CCoordinateLineDataFilter(view, plain->getId(), plain->getItemIdList(0).first(), false));
        QCOMPARE(g->getVisibleSampleList().size(), 9);
        // Position 4 is I = 5. The values follow 100 I + 10 J + K, and J and K are 1 here, giving
        // 511.
        QCOMPARE(g->getSampleData(variable(plain, "R"), QPoint(0, 8), false).at(4), 500.0 + 10.0 + 1.0);
    }

    void seriesLevels()
    {
        qint64 view = -1;
        CPlot3DSimulation* s = import(path("series/grid.x"), path("series/flow10.q"), view);
        QVERIFY(s);
        // Only one solution file is named, yet all five levels of the series must be found.
        QCOMPARE(s->getTimeCodeCount(), 5LL);
        std::unique_ptr<CCoordinateLineDataFilter> f(
            new CCoordinateLineDataFilter(view, s->getId(), s->getItemIdList(0).first(), false));
        QVERIFY(!f->getPropertyParameterBool("BindToCurrentTime", "IsHiddenData", false));
        QCOMPARE(f->getPropertyValueString("TimeIndexMax", QString()), QString("5"));
        f->setPropertyValue("BindToCurrentTime", QStringLiteral("0"));
        f->setPropertyValue("TimeIndexMin", QStringLiteral("2"));
        f->setPropertyValue("TimeIndexMax", QStringLiteral("4"));
        f->setPropertyValue("KValue", QStringLiteral("3"));
        // Levels 2 to 4 are three levels of 9 nodes along I, so 27 samples.
        QCOMPARE(f->getSampleCount(), 27LL);
        const QPoint all(0, 26);
        const QVector<double> r = f->getSampleData(variable(s, "R"), all, false);
        const QVector<double> step = f->getSampleData(DataId::TimeStep, all, false);
        const QVector<double> index = f->getSampleData(DataId::TimeIndex, all, false);
        const QVector<double> arc = f->getSampleData(DataId::ArcLength, all, false);
        for (int n = 0; n < 27; ++n) {
            const int level = 2 + n / 9;
            const int i = 1 + n % 9;
            QCOMPARE(r.at(n), 1000.0 * level + 100.0 * i + 10.0 + 3.0);
            QCOMPARE(step.at(n), 10.0 * level);
            QCOMPARE(index.at(n), double(level));
            // Comparing the two conditions checks both directions: the length restarts at 0 at the
            // first node of each level and is nonzero at the other nodes.
            QCOMPARE(arc.at(n) == 0.0, i == 1);
        }
        // The ids are written as numbers, so a change in their values or in their order at the
        // head of the list is caught.
        QCOMPARE(f->getDataIdList().mid(0, 3), (Ids{-8, -9, -10}));
        // Raising the minimum first and then lowering the maximum leaves the range 4 to 2, which
        // must give no samples rather than be swapped.
        f->setPropertyValue("TimeIndexMin", QStringLiteral("4"));
        f->setPropertyValue("TimeIndexMax", QStringLiteral("2"));
        QCOMPARE(f->getSampleCount(), 0LL);
        QCOMPARE(f->getPropertyValueString("TotalSamples", QString()), QString("0"));
    }
};

} // namespace tst_coordinatelinefilter

using tst_coordinatelinefilter::TestCoordinateLineFilter;

QTEST_MAIN(TestCoordinateLineFilter)
#include "tst_coordinatelinefilter.moc"
