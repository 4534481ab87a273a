// Adding selections of a real Plot3D case to analysis items: two block
// surfaces dropped together on a 2D chart become one plane cut, with or
// without the data-source dialog (answered from a timer), and a cancelled
// dialog leaves neither filter nor data source behind. A block surface
// becomes a computational line along its longer in-plane index direction.
// The load items (flux, force tables and chart) and the time history take
// dropped surfaces their own way.

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/datasourcedialog.h"
#include "dialogs/iddragpayload.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/filters/subjectdatafilter.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "support/importfixtures.h"
#include "support/plot3dfiles.h"

#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace plot3dimport;

// The tests share one Plot3D case, built once in initTestCase, and two of its surfaces. What a
// test changes on items, filters and those two surfaces is taken back in cleanup, but time levels
// stay. That makes the order of the slots matter: the test that adds levels has to come after the
// one that needs a steady case.
class TestAnalyzeSelections : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SShownViews m_shown;
    // Not owned here: the registry owns the document and lets it go when cleanupTestCase removes
    // the views.
    CPlot3DSimulation* m_pSimulation = nullptr;
    // Ids of exactly two plane-capable surfaces, in the order in which the tests drop them.
    QVector<qint64> m_surfaces;
    // Counts the dialogs that answerDialog has met, reset before each test. A test that expects no
    // question checks for 0.
    int m_dialogs = 0;
    QString m_dialogTitle;
    // The filter kinds the first surface offered before any test changed them; cleanup gives this
    // list back to both surfaces.
    QVector<qint64> m_offered;

    // Answers the next data-source dialog: ticks the ids and accepts, or cancels.
    void answerDialog(const QVector<qint64>& ids, bool accept)
    {
        // Has to be called before the action that opens the dialog, because that action does not
        // return while the dialog is open. The timer fires inside the dialog's own event loop. The
        // ids are captured by value, since the caller's list may be gone by then.
        QTimer::singleShot(0, this, [this, ids, accept] {
            auto* dialog = qobject_cast<CDataSourceDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ++m_dialogs;
            // Taken before the dialog closes: the base title and the current window title, joined
            // by a bar so that one comparison covers both.
            m_dialogTitle = dialog->m_sBaseTitle + QLatin1Char('|') + dialog->windowTitle();
            dialog->setSelectedDataIdList(ids, 0);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    }

    // The surfaces offer a computational line, as line-capable selectables do.
    void offerLines()
    {
        // Replaces the offered kinds instead of adding to them; cleanup restores the former list.
        for (qint64 id : m_surfaces)
            SelectableManager()->getSelectable(-1, -1, id)->setAnalyzeDataFilterList({DATAFILTER_COORDINATE_LINE});
    }

    // An item-panel drag of the selectables.
    std::unique_ptr<QMimeData> panelDrag(const QVector<qint64>& ids) const
    {
        // The payload's three lists run in parallel: entry n of each describes the same
        // selectable.
        CIdDragPayload payload;
        payload.m_nSimulationId = m_pSimulation->getId();
        for (qint64 id : ids) {
            payload.m_itemIdList.append(SelectableManager()->getSelectable(-1, -1, id)->getItemId());
            payload.m_categoryList.append(1);
            payload.m_selectableIdList.append(id);
        }
        // The caller owns the data and has to keep it alive during the event call. A temporary
        // passed with get() lasts until the end of the full expression, which is enough for one
        // call.
        return std::unique_ptr<QMimeData>(payload.toMimeData());
    }

    // Searches the global manager and not one item, so the counts in the tests rely on cleanup
    // having emptied it.
    QVector<CDataFilter*> filtersOfKind(DataFilterType_e kind) const
    {
        QVector<CDataFilter*> list;
        for (CDataFilter* f : DataFilterManager()->getDataFilterList())
            if (f->getDataFilterType() == kind)
                list.append(f);
        return list;
    }

    // The same global search for the plane cuts alone.
    QVector<CDataFilter*> planeFilters() const
    {
        QVector<CDataFilter*> list;
        for (CDataFilter* f : DataFilterManager()->getDataFilterList())
            if (f->getDataFilterType() == DATAFILTER_PLANE_INTERSECT)
                list.append(f);
        return list;
    }

private slots:
    void initTestCase()
    {
        // The views and the user interface have to be in place before the document is registered
        // in views 1 and 2.
        m_shown.install();
        const QString grid = m_dir.filePath(QStringLiteral("pair.x"));
        // With tag 0, node n of block b has the coordinate 1000 b + 100 v + n on axis v: Y of node
        // 5 in the second block is 1105. The blocks therefore occupy separate ranges on each axis.
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(4, 3, 2), IVector3D(3, 3, 3)}));
        m_pSimulation = SShownViews::document();
        QVERIFY(m_pSimulation->updateComputationalData(gridPack(grid, {0, 1}), CDataPack(), {}, false, false));
        for (ISelectable* s : SelectableManager()->getSelectableList(1, m_pSimulation->getId(), -1, false))
            if (s->getCanCalculatePlaneIntersection())
                m_surfaces.append(s->getId());
        QVERIFY2(m_surfaces.size() >= 2, "the case must offer two plane-capable block surfaces");
        // Cut to two because the tests count on it, such as the force chart that expects one
        // series per surface.
        m_surfaces.resize(2);
        // Has to be read before a test calls offerLines, or the changed list would be taken for
        // the original.
        m_offered = SelectableManager()->getSelectable(-1, -1, m_surfaces.first())->getAnalyzeDataFilterList();
    }

    void cleanupTestCase() { m_shown.remove(); }

    void init() { m_dialogs = 0; }

    void cleanup()
    {
        // Items go before the filters they draw on. Objects released with deleteLater would
        // otherwise linger into the next test, so their deletion is carried out here at once.
        AnalyzeItemManager()->clearItems();
        DataFilterManager()->clearDataFilters();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (qint64 id : m_surfaces) {
            ISelectable* s = SelectableManager()->getSelectable(-1, -1, id);
            // The surfaces outlive the test, so the variable, the filter kinds and both
            // integration flags are set back by hand. A test may thus fail halfway without
            // spoiling the next.
            s->setScalarVariable(-1, false);
            s->setAnalyzeDataFilterList(m_offered);
            s->setCanIntegrateScalar(true);
            s->setCanIntegrateForce(true);
        }
    }

    void twoSurfacesWithAVariableMakeOnePlaneCutWithoutDialog()
    {
        ISelectable* first = SelectableManager()->getSelectable(-1, -1, m_surfaces.at(0));
        // The variable on the first surface provides the second data id, so nothing is left to
        // ask: the series ends up with 3 at position 1.
        first->setScalarVariable(3, false);
        QCOMPARE(first->getScalarVariable(), 3);
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        chart->addSelectableIdList(m_surfaces, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 0);
        QCOMPARE(planeFilters().size(), 1);
        QCOMPARE(chart->getDataSourceCount(), 1);
        QCOMPARE(chart->getDataSource(0).getDataIdList(0).size(), 2);
        QCOMPARE(chart->getDataSource(0).getDataIdList(0).at(1), 3);
        QCOMPARE(planeFilters().first()->m_nDataSourceCount, 2); // the chart's and its work table's
    }

    void twoSurfacesWithoutVariableAskOnce()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        // Armed before the drop, which does not return until the dialog is answered.
        answerDialog({DataId::X, DataId::Z}, true);
        chart->addSelectableIdList(m_surfaces, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 1);
        // The chart's positions are X and Y; the coordinate stands at X.
        QCOMPARE(m_dialogTitle, QStringLiteral("Select data coordinates|Select data coordinates - Y"));
        QCOMPARE(planeFilters().size(), 1);
        QCOMPARE(chart->getDataSourceCount(), 1);
        // The ticked ids become the ids of the series in the order in which they were given.
        QCOMPARE(chart->getDataSource(0).getDataIdList(0), (QVector<qint64>{DataId::X, DataId::Z}));
        const DVector3D lo = SelectableManager()->getSelectableMinXYZ(m_surfaces);
        const DVector3D hi = SelectableManager()->getSelectableMaxXYZ(m_surfaces);
        Q_UNUSED(lo)
        Q_UNUSED(hi)
    }

    void cancellingRemovesThePlaneCut()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        // The count of 1 below shows that the question was really asked, so the empty lists result
        // from cancelling and not from a drop that did nothing.
        answerDialog({}, false);
        chart->addSelectableIdList(m_surfaces, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 1);
        QVERIFY(planeFilters().isEmpty());
        QCOMPARE(chart->getDataSourceCount(), 0);
    }

    void cancelledLinesSkipTheirKindAfterwards()
    {
        ISelectable* first = SelectableManager()->getSelectable(-1, -1, m_surfaces.at(0));
        offerLines();
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        // Another kind than 9 forms no plane group: each surface asks for a
        // line; the first question is cancelled and the second never comes.
        answerDialog({}, false);
        chart->addSelectableIdList(m_surfaces, DATAFILTER_SOLUTION);
        // One answer was armed for two surfaces. A second dialog would have found no answer
        // waiting and would not have closed by itself.
        QCOMPARE(m_dialogs, 1);
        QVERIFY(DataFilterManager()->getDataFilterList().isEmpty());
        QCOMPARE(chart->getDataSourceCount(), 0);
        // An empty selection asks nothing and leaves the count as it was.
        chart->addSelectableIdList({}, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 1);
    }

    void aCustomTableTakesALineWithoutDialog()
    {
        ISelectable* first = SelectableManager()->getSelectable(-1, -1, m_surfaces.at(0));
        offerLines();
        CAnalyzeItem* table = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        table->addSelectableIdList({m_surfaces.first()}, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 0);
        QCOMPARE(table->getDataSourceCount(), 1);
        // The table receives the line's index direction as its single id, with no coordinate to
        // choose.
        QCOMPARE(table->getDataSource(0).getDataIdList(0), QVector<qint64>{DataId::I});
        const CDataFilter* line = DataFilterManager()->getDataFilter(table->getDataSourceFilterId(0));
        QVERIFY(line);
        // The filter takes its name from the surface's first two columns, joined by a space.
        QCOMPARE(line->getName(), QStringLiteral("%1 %2").arg(first->getColumnText(0), first->getColumnText(1)));
    }

    // The case's blocks are 4 x 3 x 2 and 3 x 3 x 3 nodes; a face is picked
    // by its constant direction and the index range it spans (IJK max - min).
    void aSurfaceLineStartsWithItsDirection_data()
    {
        QTest::addColumn<int>("constant");
        QTest::addColumn<QVector<int>>("span");
        QTest::addColumn<qint64>("firstId");
        QTest::newRow("I face of 4x3x2: J is longer") << 0 << QVector<int>{3, 2, 1} << qint64(DataId::J);
        QTest::newRow("K face of 4x3x2: I is longer") << 2 << QVector<int>{3, 2, 1} << qint64(DataId::I);
        QTest::newRow("J face of 4x3x2: I is longer") << 1 << QVector<int>{3, 2, 1} << qint64(DataId::I);
        QTest::newRow("K face of 3x3x3: tie takes J") << 2 << QVector<int>{2, 2, 2} << qint64(DataId::J);
        QTest::newRow("I face of 3x3x3: tie takes K") << 0 << QVector<int>{2, 2, 2} << qint64(DataId::K);
    }

    void aSurfaceLineStartsWithItsDirection()
    {
        QFETCH(int, constant);
        QFETCH(QVector<int>, span);
        QFETCH(qint64, firstId);
        CSurfaceSelectable* surface = nullptr;
        // Searches all selectables of the case instead of m_surfaces, as the two kept there need
        // not include the wanted face.
        for (ISelectable* s : SelectableManager()->getSelectableList(-1, m_pSimulation->getId(), -1, false)) {
            auto* candidate = dynamic_cast<CSurfaceSelectable*>(s);
            // The cast gives null for a selectable of another type, so it is tested before the
            // calls on it.
            if (candidate && candidate->getBaseMask() == 1 && int(candidate->getConstantDirection()) == constant &&
                candidate->getIJKMax() - candidate->getIJKMin() == IVector3D(span.at(0), span.at(1), span.at(2))) {
                surface = candidate;
                break;
            }
        }
        QVERIFY2(surface, "the case has no such block surface");
        // This surface may not be one of the two that cleanup restores, so the test keeps the list
        // itself. It is put back right after the drop and before the checks, because a failing
        // QCOMPARE leaves the function.
        const QVector<qint64> offered = surface->getAnalyzeDataFilterList();
        surface->setAnalyzeDataFilterList({DATAFILTER_COORDINATE_LINE});
        CAnalyzeItem* table = AnalyzeItemManager()->createItem(ANALYZEITEM_CUSTOM_TABLE);
        table->addSelectableIdList({surface->getId()}, DataFilterType_e(9));
        surface->setAnalyzeDataFilterList(offered);
        QCOMPARE(m_dialogs, 0);
        QCOMPARE(table->getDataSourceCount(), 1);
        // value(0) yields 0 for an empty list, so a missing id is reported as a difference instead
        // of ending in an invalid access.
        QCOMPARE(table->getDataSource(0).getDataIdList(0).value(0), firstId);
        const CDataFilter* line = DataFilterManager()->getDataFilter(table->getDataSourceFilterId(0));
        QVERIFY(line);
        // The line belongs to the same simulation, view and item as the surface it came from.
        QCOMPARE(line->getSimulationId(), surface->getSimulationId());
        QCOMPARE(line->getViewId(), surface->getViewId());
        QCOMPARE(line->getItemId(), surface->getItemId());
    }

    void loadItemsKeepOneFilterPerSimulationAndView_data()
    {
        QTest::addColumn<int>("itemKind");
        QTest::addColumn<int>("filterKind");
        QTest::addColumn<bool>("byForce");
        // byForce tells which flag of a surface the item looks at: flux goes by the scalar flag,
        // the two force items by the force flag.
        QTest::newRow("flux") << int(ANALYZEITEM_FLUX) << int(DATAFILTER_FLUX) << false;
        QTest::newRow("force integration") << int(ANALYZEITEM_FORCE_INTEGRATION) << int(DATAFILTER_FORCE_INTEGRATION)
                                           << true;
        QTest::newRow("force distribution table")
            << int(ANALYZEITEM_FORCE_DISTRIBUTION_TABLE) << int(DATAFILTER_FORCE_DISTRIBUTION) << true;
    }

    void loadItemsKeepOneFilterPerSimulationAndView()
    {
        QFETCH(int, itemKind);
        QFETCH(int, filterKind);
        QFETCH(bool, byForce);
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_e(itemKind));
        ISelectable* second = SelectableManager()->getSelectable(-1, -1, m_surfaces.at(1));
        // A surface that cannot integrate is refused; with none left the drag is.
        if (byForce)
            second->setCanIntegrateForce(false);
        else
            second->setCanIntegrateScalar(false);
        // With the second surface barred, a drag of it alone is refused, while a drag of both is
        // still read and reduced to the first.
        QVERIFY(!item->dragEnterEvent(panelDrag({m_surfaces.at(1)}).get()));
        QCOMPARE(item->getDragSelectableIdList(panelDrag(m_surfaces).get()), QVector<qint64>{m_surfaces.at(0)});
        // Both flags are set again before the real drop, which is expected to take both surfaces.
        second->setCanIntegrateForce(true);
        second->setCanIntegrateScalar(true);
        QVERIFY(!item->dragEnterEvent(nullptr));

        // Kept in a variable because the same data serves the enter event and the drop.
        const auto drag = panelDrag(m_surfaces);
        QVERIFY(item->dragEnterEvent(drag.get()));
        item->dropEvent(drag.get());
        QCOMPARE(m_dialogs, 0);
        // Two surfaces share one filter, which lists them as subjects in the order of the drop.
        const QVector<CDataFilter*> filters = filtersOfKind(DataFilterType_e(filterKind));
        QCOMPARE(filters.size(), 1);
        auto* filter = dynamic_cast<CSubjectDataFilter*>(filters.first());
        QVERIFY(filter);
        QCOMPARE(filter->getSubjectIdList(), m_surfaces);
        QCOMPARE(item->getDataSourceCount(), 1);
        // The source takes over the filter's complete id list, which is why these items need no
        // dialog.
        QCOMPARE(item->getDataSource(0).getDataIdList(0), filter->getDataIdList());
        if (auto* distribution = dynamic_cast<CForceDistributionDataFilter*>(filter)) {
            // One sample per segment of the line over the surfaces' box (none
            // while the surfaces have drawn nothing, so that there is no box).
            QCOMPARE(filter->getSampleCount(), distribution->getSegmentsValid() ? 5 : 0);
            QVERIFY(filter->getSampleData(DataId::Subject, false).isEmpty());
        } else {
            // One sample per subject, naming it.
            QCOMPARE(filter->getSampleCount(), 2);
            QCOMPARE(filter->getSampleData(DataId::Subject, false),
                     (QVector<double>{double(m_surfaces.at(0)), double(m_surfaces.at(1))}));
        }

        // A further drop of a known surface adds no filter or source but
        // recomputes once; another kind argument changes nothing.
        QSignalSpy recomputed(filter, &CDataFilter::SignalSampleDataChanged);
        // The same id is given twice in one call, yet one recomputation follows. The spy was set
        // up after the first drop, so that one is not counted.
        item->addSelectableIdList({m_surfaces.at(0), m_surfaces.at(0)}, DATAFILTER_SOLUTION);
        QCOMPARE(recomputed.count(), 1);
        QCOMPARE(filtersOfKind(DataFilterType_e(filterKind)).size(), 1);
        QCOMPARE(item->getDataSourceCount(), 1);
        QCOMPARE(filter->getSubjectIdList(), m_surfaces);

        // Another item never shares the filter.
        CAnalyzeItem* other = AnalyzeItemManager()->createItem(AnalyzeItem_e(itemKind));
        other->addSelectableIdList({m_surfaces.at(0)}, DataFilterType_e(9));
        // The total is 2, one filter for each item, although the second item was given a surface
        // the first filter already holds.
        QCOMPARE(filtersOfKind(DataFilterType_e(filterKind)).size(), 2);
    }

    void forceChartAsksOncePerPairAndCopiesAfter()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_FORCE_DISTRIBUTION_CHART);
        const QVector<qint64> ids = {DataId::X, DataId::Y};
        // One answer is armed for two surfaces: the first asks, and the second takes the ids from
        // the series just made.
        answerDialog(ids, true);
        chart->dropEvent(panelDrag(m_surfaces).get());
        QCOMPARE(m_dialogs, 1);
        // This chart is asked for X first, whereas the scatter chart above, whose coordinate
        // stands at X, is asked for Y.
        QCOMPARE(m_dialogTitle, QStringLiteral("Select data coordinates|Select data coordinates - X"));
        // Unlike the flux and table items, the chart makes a separate series and filter for each
        // surface.
        QCOMPARE(chart->getDataSourceCount(), 2);
        QCOMPARE(filtersOfKind(DATAFILTER_FORCE_DISTRIBUTION).size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(chart->getDataSource(i).getDataIdList(0), ids);
            const ISelectable* surface = SelectableManager()->getSelectable(-1, -1, m_surfaces.at(i));
            auto* filter = dynamic_cast<CForceDistributionDataFilter*>(
                DataFilterManager()->getDataFilter(chart->getDataSourceFilterId(i)));
            QVERIFY(filter);
            QCOMPARE(filter->getSubjectIdList(), QVector<qint64>{m_surfaces.at(i)});
            QCOMPARE(filter->getName(),
                     QStringLiteral("%1 %2").arg(surface->getColumnText(0), surface->getColumnText(1)));
        }
        // The latest series of the pair lends its ids and force inputs: no dialog.
        auto* latest = dynamic_cast<CForceDistributionDataFilter*>(
            DataFilterManager()->getDataFilter(chart->getDataSourceFilterId(1)));
        // Changed by hand on the second series alone, so finding these ids on the third shows that
        // they were copied from the latest series and are not a default.
        latest->setForceDataIdList({4, 1, 2, 3, -1, -1});
        chart->addSelectableIdList({m_surfaces.at(0)}, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 1);
        // The surface already has a series, but dropping it again adds another instead of being
        // ignored.
        QCOMPARE(chart->getDataSourceCount(), 3);
        auto* copied = dynamic_cast<CForceDistributionDataFilter*>(
            DataFilterManager()->getDataFilter(chart->getDataSourceFilterId(2)));
        // The new series has a filter of its own, so changing one later does not alter the other.
        QVERIFY(copied && copied != latest);
        QCOMPARE(chart->getDataSource(2).getDataIdList(0), ids);
        QCOMPARE(copied->getForceDataIdList(), (QVector<qint64>{4, 1, 2, 3, -1, -1}));
    }

    void forceChartCancelAddsNothingAndAsksAgain()
    {
        CAnalyzeItem* chart = AnalyzeItemManager()->createItem(ANALYZEITEM_FORCE_DISTRIBUTION_CHART);
        answerDialog({}, false);
        // The second answer is armed one timer step later. Two answers armed side by side could
        // both fire in the first dialog's loop, leaving none for the second.
        QTimer::singleShot(0, this, [this] { answerDialog({DataId::X, DataId::Z}, true); });
        chart->addSelectableIdList(m_surfaces, DataFilterType_e(9));
        QCOMPARE(m_dialogs, 2);
        // The cancelled question costs the first surface its series and nothing more: the second
        // surface asks again and gets the one series. The computational lines above behave
        // differently, where one cancel ends the asking.
        QCOMPARE(chart->getDataSourceCount(), 1);
        QCOMPARE(filtersOfKind(DATAFILTER_FORCE_DISTRIBUTION).size(), 1);
        QCOMPARE(chart->getDataSource(0).getDataIdList(0), (QVector<qint64>{DataId::X, DataId::Z}));
    }

    // The load kinds offer their ids in a fixed order; the time ids only
    // while the simulation has more than one time level (the last test
    // below adds levels).
    void loadFilterIdsFollowTheTimeLevels()
    {
        const qint64 sim = m_pSimulation->getId();
        const QVector<qint64> time{DataId::TimeIndex, DataId::TimeStep, DataId::PhysicalTime};
        // Read from the case instead of assumed, because this check runs twice: as a slot while
        // the case is steady, and again from the last test once levels were added.
        const bool transient = m_pSimulation->getTimeCodeCount() > 1;
        QVector<qint64> flux{DataId::Subject, DataId::Flux, DataId::Area, DataId::IntSNx, DataId::IntSNy,
                             DataId::IntSNz};
        // The numbers run in groups of three with one left out between them, and the moments
        // repeat the forces 20 higher. Counting from 3 in steps of 4, 13 is the third force and
        // its third part, Lift and Viscous; 28 is the second moment and its second part, Pitch and
        // Pressure.
        QVector<qint64> integration{DataId::Subject, DataId::Area, 3,  4,  5,  7,  8,  9,  11, 12,
                                    13,              23,           24, 25, 27, 28, 29, 31, 32, 33};
        // Takes the first number of each group above, 3, 7, 11 and 23, 27, 31, so a distribution
        // offers the totals alone.
        QVector<qint64> distribution{DataId::SegmentIndex, DataId::X, DataId::Y, DataId::Z, 3, 7, 11, 23, 27, 31,
                                     DataId::Area};
        // The time ids follow the others in the flux and integration filters but lead in the
        // distribution.
        if (transient) {
            flux += time;
            integration += time;
            distribution = time + distribution;
        }
        QCOMPARE(CFluxDataFilter(sim, 1, false).getDataIdList(), flux);
        const CForceIntegrationDataFilter forces(sim, 1, false);
        QCOMPARE(forces.getDataIdList(), integration);
        QCOMPARE(CForceDistributionDataFilter(sim, 1, false).getDataIdList(), distribution);
        QCOMPARE(forces.getDataIdName(3), QStringLiteral("Drag Force [Total]"));
        QCOMPARE(forces.getDataIdName(13), QStringLiteral("Lift Force [Viscous]"));
        QCOMPARE(forces.getDataIdName(28), QStringLiteral("Pitch Moment [Pressure]"));
        QCOMPARE(forces.getDataIdName(DataId::Subject), QStringLiteral("Subject"));
    }

    // The case has one time level until the transient test below adds one.
    void timeHistoryOfASteadyCaseWarnsAndKeepsItsData()
    {
        CAnalyzeItem* history = AnalyzeItemManager()->createItem(ANALYZEITEM_TIME_HISTORY);
        // The drag is already refused here, so the warning is reached by adding the ids directly.
        QVERIFY(!history->dragEnterEvent(panelDrag(m_surfaces).get()));
        QString warning;
        // The message box blocks the call below, so its closing is armed first; the text is copied
        // out before accept.
        QTimer::singleShot(0, this, [&warning] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            warning = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
        history->addSelectableIdList(m_surfaces, DataFilterType_e(9));
        QCOMPARE(warning, QStringLiteral("Time History Plot|This simulation does not have transient data.\n"
                                         "Time History Plot requires multiple time steps."));
        QCOMPARE(history->getDataSourceCount(), 0);
        QVERIFY(filtersOfKind(DATAFILTER_TIME_HISTORY).isEmpty());
    }

    void timeHistoryTakesTheFirstSurfaceAndReplacesItsData()
    {
        // Adds levels until there are two, with at most three tries. They stay in the shared case,
        // as cleanup does not remove them.
        for (qint64 step = 1; m_pSimulation->getTimeCodeCount() < 2 && step < 4; ++step)
            m_pSimulation->addTimeCode(double(step), step);
        QVERIFY(m_pSimulation->getTimeCodeCount() >= 2);
        CAnalyzeItem* history = AnalyzeItemManager()->createItem(ANALYZEITEM_TIME_HISTORY);
        const qint64 historyId = history->getId();
        const auto drag = panelDrag(m_surfaces);
        QVERIFY(history->dragEnterEvent(drag.get()));
        history->dropEvent(drag.get());
        // Two surfaces were dropped, but the history keeps a single source, made from the first.
        QCOMPARE(history->getDataSourceCount(), 1);
        QCOMPARE(filtersOfKind(DATAFILTER_TIME_HISTORY).size(), 1);
        const CDataFilter* filter = filtersOfKind(DATAFILTER_TIME_HISTORY).first();
        // The pointer turns null when the filter is destroyed, which lets the test see the
        // deletion without touching the freed object.
        const QPointer<const CDataFilter> firstFilter(filter);
        QCOMPARE(filter->getSimulationId(), m_pSimulation->getId());
        // A closing FilterType id is offered by the filter but not plotted, so it is taken off
        // before the comparison.
        QVector<qint64> expected = filter->getDataIdList();
        if (expected.last() == DataId::FilterType)
            expected.removeLast();
        QCOMPARE(history->getDataSource(0).getDataIdList(0), expected);

        // Builds the expected name from the surface's first column and the module's category for
        // its mask. Without a module or category the last part is dropped together with its dash.
        const auto nameOf = [this](qint64 id) {
            const ISelectable* s = SelectableManager()->getSelectable(-1, -1, id);
            const CModuleInterface* module = ModuleManager()->getModule(m_pSimulation->getModuleType());
            const QString category = module ? module->getCategoryName(s->getMask()) : QString();
            return category.isEmpty() ? QStringLiteral("Time History - %1").arg(s->getColumnText(0))
                                      : QStringLiteral("Time History - %1 - %2").arg(s->getColumnText(0), category);
        };
        QCOMPARE(history->getName(), nameOf(m_surfaces.at(0)));

        // A second drop discards the old filter; the item stays.
        history->addSelectableIdList({m_surfaces.at(1)}, DataFilterType_e(9));
        // The old filter may be waiting for deferred deletion, and no event loop runs here to
        // carry that out before the null check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The item is found under its former id: its data were replaced, not the item itself.
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItem(historyId), history);
        QCOMPARE(history->getDataSourceCount(), 1);
        QCOMPARE(filtersOfKind(DATAFILTER_TIME_HISTORY).size(), 1);
        QVERIFY(firstFilter.isNull());
        QCOMPARE(history->getName(), nameOf(m_surfaces.at(1)));
        // Runs the id check once more, now with several time levels, so its transient branch is
        // covered as well.
        loadFilterIdsFollowTheTimeLevels();
    }
};

// The dialogs and message boxes need a QApplication, which this macro creates before it runs the
// slots.
QTEST_MAIN(TestAnalyzeSelections)
#include "tst_analyzeselections.moc"
