// The force distribution chart on surfaces of a real Plot3D case: a drop of
// three surfaces asks once and gives three series of one subject each, named
// after the surfaces and shown in the chart widget; every new filter shows
// its segments after its samples are computed; a later drop copies ids and
// force inputs; a filter that goes while the coordinate dialog is open skips
// its surface; a drag without force-capable surfaces is refused; the chart
// of four segments over a widening plate, as a user sees it.

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/datasourcedialog.h"
#include "analysis/scatter2dchart.h"
#include "analysis/scatter2dwidget.h"
#include "dialogs/iddragpayload.h"
#include "io/dataservices.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/selectable.h"
#include "support/importfixtures.h"
#include "support/plot3dfiles.h"
#include "support/widgetimage.h"

#include <QApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace tst_forcedistributionchart {

using namespace plot3dimport;

class TestForceDistributionChart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SShownViews m_shown;
    CPlot3DSimulation* m_pSimulation = nullptr;
    QVector<qint64> m_surfaces;
    int m_dialogs = 0;

    // Answers the next data-source dialog with the ids; before that runs
    // the action (which may pull the rug from under the dialog).
    void answerDialog(const QVector<qint64>& ids, std::function<void()> meanwhile = {})
    {
        QTimer::singleShot(0, this, [this, ids, meanwhile] {
            auto* dialog = qobject_cast<CDataSourceDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ++m_dialogs;
            if (meanwhile)
                meanwhile();
            dialog->setSelectedDataIdList(ids, 0);
            dialog->accept();
        });
    }

    std::unique_ptr<QMimeData> panelDrag(const QVector<qint64>& ids) const
    {
        CIdDragPayload payload;
        payload.m_nSimulationId = m_pSimulation->getId();
        for (qint64 id : ids) {
            payload.m_itemIdList.append(SelectableManager()->getSelectable(-1, -1, id)->getItemId());
            payload.m_categoryList.append(1);
            payload.m_selectableIdList.append(id);
        }
        return std::unique_ptr<QMimeData>(payload.toMimeData());
    }

    CForceDistributionDataFilter* filterOf(const CAnalyzeItem* chart, qint64 index) const
    {
        return dynamic_cast<CForceDistributionDataFilter*>(
            DataFilterManager()->getDataFilter(chart->getDataSourceFilterId(index)));
    }

    QString surfaceName(qint64 id) const
    {
        const ISelectable* s = SelectableManager()->getSelectable(-1, -1, id);
        return QStringLiteral("%1 %2").arg(s->getColumnText(0), s->getColumnText(1));
    }

private slots:
    void initTestCase()
    {
        m_shown.install();
        const QString grid = m_dir.filePath(QStringLiteral("pair.x"));
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(4, 3, 2), IVector3D(3, 3, 3)}));
        m_pSimulation = SShownViews::document();
        QVERIFY(m_pSimulation->updateComputationalData(gridPack(grid, {0, 1}), CDataPack(), {}, false, false));
        for (ISelectable* s : SelectableManager()->getSelectableList(1, m_pSimulation->getId(), -1, false))
            if (s->getCanCalculatePlaneIntersection())
                m_surfaces.append(s->getId());
        QVERIFY2(m_surfaces.size() >= 3, "the case must offer three block surfaces");
        m_surfaces.resize(3);
    }

    void cleanupTestCase() { m_shown.remove(); }

    void init()
    {
        m_dialogs = 0;
        for (qint64 id : m_surfaces)
            SelectableManager()->getSelectable(-1, -1, id)->setCanIntegrateForce(true);
    }

    void cleanup()
    {
        AnalyzeItemManager()->clearItems();
        DataFilterManager()->clearDataFilters();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void threeSurfacesAskOnceAndBecomeThreeSeries()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_FORCE_DISTRIBUTION_CHART);
        auto* widget = qobject_cast<CScatter2DWidget*>(chart->getWidget(1));
        QVERIFY(widget);
        chart->initializeWidget(1);
        // The segment display is refreshed after the samples, never before.
        QMap<qint64, QVector<qint64>> displaysAtSamples;
        connect(DataFilterManager(), &CDataFilterManager::SignalSampleDataChanged, this, [&](qint64 id) {
            if (auto* f = dynamic_cast<CForceDistributionDataFilter*>(DataFilterManager()->getDataFilter(id)))
                displaysAtSamples[id].append(f->get3DDisplayUpdateCount());
        });
        const QVector<qint64> ids = {DataId::SegmentIndex, DataId::Area};
        answerDialog(ids);
        const auto drag = panelDrag(m_surfaces);
        QVERIFY(chart->dragEnterEvent(drag.get()));
        chart->dropEvent(drag.get());
        disconnect(DataFilterManager(), &CDataFilterManager::SignalSampleDataChanged, this, nullptr);
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(chart->getDataSourceCount(), 3);
        for (int i = 0; i < 3; ++i) {
            CForceDistributionDataFilter* filter = filterOf(chart, i);
            QVERIFY(filter);
            QCOMPARE(filter->getSubjectIdList(), QVector<qint64>{m_surfaces.at(i)});
            QCOMPARE(filter->getName(), surfaceName(m_surfaces.at(i)));
            QCOMPARE(chart->getDataSource(i).getDataIdList(0), ids);
            QCOMPARE(chart->getDataSource(i).getPropertyValueString("Y", QString()), QStringLiteral("Area"));
            // Once when the filter was made, once after its samples.
            QCOMPARE(filter->get3DDisplayUpdateCount(), 2);
            QVERIFY(!displaysAtSamples.value(filter->getId()).isEmpty());
            QCOMPARE(displaysAtSamples.value(filter->getId()).last(), 1);
            // One point per segment that cuts the surface.
            QCOMPARE(widget->chart()->getShownSampleCount(i), filter->getSampleCount());
        }
        // The work table mirrors the three series.
        const CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(chart->getLinkedItemId());
        QVERIFY(table);
        QCOMPARE(table->getDataSourceCount(), 3);

        // A later drop of the pair copies the latest series without asking.
        filterOf(chart, 2)->setForceDataIdList({4, 1, 2, 3, -1, -1});
        chart->addSelectableIdList({m_surfaces.at(0)}, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(chart->getDataSourceCount(), 4);
        QCOMPARE(chart->getDataSource(3).getDataIdList(0), ids);
        QCOMPARE(filterOf(chart, 3)->getForceDataIdList(), (QVector<qint64>{4, 1, 2, 3, -1, -1}));
        QVERIFY(filterOf(chart, 3) != filterOf(chart, 0));
    }

    void aFilterGoneDuringTheDialogSkipsItsSurface()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_FORCE_DISTRIBUTION_CHART);
        const QVector<qint64> ids = {DataId::SegmentIndex, DataId::X};
        // The first dialog's filter is removed while it is open; the next
        // surface of the pair asks again.
        answerDialog(ids, [] {
            const QVector<CDataFilter*> filters = DataFilterManager()->getDataFilterList();
            DataFilterManager()->removeDataFilter(filters.last()->getId());
        });
        QTimer::singleShot(0, this, [this, ids] { answerDialog(ids); });
        chart->addSelectableIdList({m_surfaces.at(0), m_surfaces.at(1)}, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 2);
        QCOMPARE(chart->getDataSourceCount(), 1);
        QCOMPARE(filterOf(chart, 0)->getSubjectIdList(), QVector<qint64>{m_surfaces.at(1)});
        QCOMPARE(DataFilterManager()->getDataFilterList().size(), 1);
    }

    // A plate z = 0 whose width in y is 0.5 + x for x in [0, 1]: four
    // segments along X have the areas 0.25 (0.5 + (a + b) / 2) of their
    // slabs [a, b], segment 0 at the end (x = 1) the widest. The chart shows
    // one point per segment on a straight rising line, with its axis titles.
    void chartOfFourSegmentsLooksRight()
    {
        const QString grid = m_dir.filePath(QStringLiteral("wedge.x"));
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(9, 5, 2)}, [](int, qint64 i, qint64 j, qint64 k) {
            const double x = i / 8.0;
            return DVector3D(x, j / 4.0 * (0.5 + x), 0.5 * double(k));
        }));
        // The surfaces integrate over the grid read from the file.
        installDataServices();
        CPlot3DSimulation* document = SShownViews::document();
        QVERIFY(document->updateComputationalData(gridPack(grid, {0}), CDataPack(), {}, false, false));
        qint64 plate = -1;
        for (ISelectable* s : SelectableManager()->getSelectableList(1, document->getId(), -1, false))
            if (s->getCanCalculatePlaneIntersection() && s->getColumnText(1) == QLatin1String("Kmin"))
                plate = s->getId();
        QVERIFY(plate != -1);
        SelectableManager()->getSelectable(-1, -1, plate)->setCanIntegrateForce(true);

        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_FORCE_DISTRIBUTION_CHART);
        auto* widget = qobject_cast<CScatter2DWidget*>(chart->getWidget(1));
        QVERIFY(widget);
        chart->initializeWidget(1);
        answerDialog({DataId::SegmentIndex, DataId::Area});
        chart->addSelectableIdList({plate}, DataFilterType_e(9));
        QCOMPARE(chart->getDataSourceCount(), 1);
        CForceDistributionDataFilter* filter = filterOf(chart, 0);
        QVERIFY(filter);
        filter->setPropertyValue(QStringLiteral("DistributionDirection"), qint64(3));
        filter->setPropertyValue(QStringLiteral("SegmentStart"), QStringLiteral("0, 0, 0"));
        filter->setPropertyValue(QStringLiteral("SegmentEnd"), QStringLiteral("1, 0, 0"));
        filter->setPropertyValue(QStringLiteral("SegmentCount"), qint64(4));
        QCOMPARE(filter->getSampleCount(), 4LL);
        for (qint64 s = 0; s < 4; ++s) {
            const double b = 1.0 - 0.25 * s, a = b - 0.25;
            QVERIFY(std::fabs(filter->getSampleData(s, DataId::Area) - 0.25 * (0.5 + 0.5 * (a + b))) < 1e-12);
        }
        QCOMPARE(widget->chart()->getShownSampleCount(0), 4LL);

        widget->resize(480, 320);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        QApplication::processEvents();
        const QString failure =
            checkWidgetImage(settledGrab(widget), QStringLiteral("modules/plot3d"),
                             QStringLiteral("forcedistributionchart"), 24, 120);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void aDragWithoutForceCapableSurfacesIsRefused()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_FORCE_DISTRIBUTION_CHART);
        for (qint64 id : m_surfaces)
            SelectableManager()->getSelectable(-1, -1, id)->setCanIntegrateForce(false);
        QVERIFY(!chart->dragEnterEvent(panelDrag(m_surfaces).get()));
        chart->dropEvent(panelDrag(m_surfaces).get());
        QCOMPARE(chart->getDataSourceCount(), 0);
        QCOMPARE(m_dialogs, 0);
    }
};

} // namespace tst_forcedistributionchart

using tst_forcedistributionchart::TestForceDistributionChart;

QTEST_MAIN(TestForceDistributionChart)
#include "tst_forcedistributionchart.moc"
