// The load filters in the analysis windows: surfaces dropped on a flux table
// and a force integration table fill one filter per view and simulation, the
// window shows both tables; the "Select Data" button opens the coordinate
// dialog with the filter's title, variables and positions, and what the user
// accepts becomes the filter's coordinates. Both looked at against
// references.

#include "analysis/analysiswindow.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/datasourcedialog.h"
#include "analysis/loadfilterdialogs.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace tst_loadfilterdialogs {

namespace
{
using Ids = QVector<qint64>;
constexpr qint64 kView = 23;

// A wall surface that integrates fixed loads scaled by its number.
class CWallSelectable : public CSelectable
{
public:
    // Adds itself to the selectable manager as its last step, when the name and both integration
    // flags are already set, so whoever finds the wall there sees a complete one. The scale is a
    // plain factor on the results below.
    CWallSelectable(qint64 simulationId, const QString& name, double scale)
        : CSelectable(1, simulationId, kView, 1, false), m_scale(scale)
    {
        setColumnText(0, name);
        setCanIntegrateScalar(true);
        setCanIntegrateForce(true);
        SelectableManager()->addSelectable(this);
    }
    ~CWallSelectable() override { unregister(); }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }

    // Ignores the ids and returns fixed values, so an expected result can be worked out by hand:
    // scale 0.5 gives a flux of 12.75 * 0.5 = 6.375 and an area of 1.25. The z part of the
    // integral stays 4.0 whatever the scale.
    SScalarIntegral integrateScalar(qint64, qint64, qint64, qint64, double timeCode) const override
    {
        SScalarIntegral r;
        r.area = 2.5 * m_scale;
        r.integral = DVector3D(0.125 * m_scale, -1.5 * m_scale, 4.0);
        r.flux = 12.75 * m_scale;
        r.time = timeCode;
        return r;
    }
    // Returns one segment, which makes one sample per wall in the force table. With scale 1.0 slot
    // 0 holds 0.25 and slot 17 holds 4.5; with scale 0.5 they are halved.
    QVector<SForceSegment> integrateForce(DVector3D, QPointF, qint64, DVector3D, qint64, qint64, qint64, qint64,
                                          qint64, qint64, double timeCode) override
    {
        SForceSegment r;
        for (int n = 0; n < 18; ++n)
            r[n] = m_scale * double(n + 1) / 4.0;
        // Written after the loop, so area and time win over whatever the loop put into those
        // slots.
        r[SForceSegment::AREA] = 2.5 * m_scale;
        r[SForceSegment::TIME] = timeCode;
        return {r};
    }

    double m_scale;
};
} // namespace

// The simulation, its variables and the two walls are made once in initTestCase and shared by both
// tests, which leave them unchanged. Items and filters made by a test stay until cleanupTestCase.
class TestLoadFilterDialogs : public QObject
{
    Q_OBJECT

    CTestSimulation* m_pDocument = nullptr;
    qint64 m_nSimulation = -1;
    // Holds the ids in the order of creation, Pressure first and Temperature last.
    // coordinateDialog depends on that order, both for its starting selection and for the list it
    // expects back.
    Ids m_variables;
    QVector<CWallSelectable*> m_walls;

private slots:
    void initTestCase()
    {
        // Comes before any test, because coordinateDialog expects modifyProperty to open a dialog.
        CLoadFilterDialogs::install();
        m_pDocument = CTestSimulation::createRegistered(kView);
        m_pDocument->setName(QStringLiteral("Wing study"));
        m_nSimulation = m_pDocument->getId();
        for (const char* name : {"Pressure", "VelocityX", "VelocityY", "VelocityZ", "Temperature"}) {
            // No pointer is kept, just the id. cleanupTestCase clears the variables through the
            // simulation id.
            auto* v = new IVariable(m_nSimulation, true);
            v->setName(QString::fromLatin1(name));
            v->setIsUserDefined(false);
            v->setPosition(1);
            m_variables.append(v->getId());
        }
        m_walls = {new CWallSelectable(m_nSimulation, QStringLiteral("Wing"), 1.0),
                   new CWallSelectable(m_nSimulation, QStringLiteral("Tail"), 0.5)};
    }

    void cleanupTestCase()
    {
        // The teardown goes from user to used: items refer to filters by id, filters hold the
        // walls as subjects, and walls and variables belong to the simulation, which goes last.
        AnalyzeItemManager()->clearItems();
        DataFilterManager()->clearDataFilters();
        qDeleteAll(m_walls);
        VariableManager()->clearSimulationVariables(m_nSimulation);
        CTestSimulation::removeAllViews();
        // Deletes objects that were released with deleteLater; no event loop runs after this point
        // that would do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windowWithLoadTables()
    {
        CAnalysisWindow window;
        window.resize(1240, 560);
        window.show();
        const Ids walls{m_walls.at(0)->getId(), m_walls.at(1)->getId()};
        CAnalyzeItem* flux = AnalyzeItemManager()->createItem(ANALYZEITEM_FLUX);
        CAnalyzeItem* force = AnalyzeItemManager()->createItem(ANALYZEITEM_FORCE_INTEGRATION);
        flux->addSelectableIdList(walls, DATAFILTER_FLUX);
        force->addSelectableIdList(walls, DATAFILTER_FORCE_INTEGRATION);
        // One filter per item, its samples one per wall.
        QCOMPARE(flux->getDataSourceCount(), qint64(1));
        // A data source names its filter by id, so the filter is fetched from the manager. The
        // cast gives null for another kind of filter, and the check below then ends the test
        // before it is used.
        auto* fluxFilter = dynamic_cast<CFluxDataFilter*>(
            DataFilterManager()->getDataFilter(flux->getDataSource(0).m_nDataFilterId));
        QVERIFY(fluxFilter);
        QCOMPARE(fluxFilter->getSubjectIdList(), walls);
        // Sample 1 belongs to the second wall, Tail, with scale 0.5, so the flux is 6.375. This
        // also shows that samples follow the order of the dropped ids.
        QCOMPARE(fluxFilter->getSampleData(1, DataId::Flux), 12.75 * 0.5);
        auto* forceFilter = dynamic_cast<CForceIntegrationDataFilter*>(
            DataFilterManager()->getDataFilter(force->getDataSource(0).m_nDataFilterId));
        QVERIFY(forceFilter);
        QCOMPARE(forceFilter->getSampleCount(), 2LL);
        // The same walls again add nothing.
        force->addSelectableIdList(walls, DATAFILTER_FORCE_INTEGRATION);
        QCOMPARE(force->getDataSourceCount(), qint64(1));
        QCOMPARE(forceFilter->getSampleCount(), 2LL);

        // Emitted directly, as if the user had activated the items, so that both tables are open
        // before the sub-windows are tiled.
        emit flux->SignalItemActivated(flux->getId());
        emit force->SignalItemActivated(force->getId());
        window.getMdiArea()->tileSubWindows();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(100);
        const QString failure = checkWidgetImage(settledGrab(&window), "analysis", "analysiswindow-loads", 24, 150);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void coordinateDialog()
    {
        CForceIntegrationDataFilter filter(m_nSimulation, kView, false);
        filter.setForceDataIdList(Ids{m_variables.at(0)});
        // Starts as a failure text. If the timer finds no dialog it returns early, and the text is
        // still there to fail the check at the end.
        QString failure = QStringLiteral("no dialog");
        QString title;
        int rows = -1;
        // Must be queued before modifyProperty, which blocks in the modal dialog until that
        // closes. The timer fires inside the dialog's own event loop and plays the user.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CDataSourceDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            rows = dialog->findChild<QTreeWidget*>(QStringLiteral("m_pDataTree"))->topLevelItemCount();
            QTest::qWait(50);
            failure = checkWidgetImage(settledGrab(dialog), "analysis", "loadfilter-coordinates", 24, 60);
            // Replaces the single Pressure id that the filter started with by all five, so the
            // list read back later can come from nowhere but this dialog.
            dialog->setSelectedDataIdList(Ids{m_variables.at(0), m_variables.at(1), m_variables.at(2),
                                              m_variables.at(3), m_variables.at(4)},
                                          0);
            dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        });
        filter.modifyProperty(QStringLiteral("SelectData"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(title.startsWith(QStringLiteral("Select force coordinates")));
        QCOMPARE(rows, 5);
        QCOMPARE(filter.getForceDataIdList(), m_variables);
        // Once accepted, a coordinate can be read as a property under its variable's name.
        QCOMPARE(filter.getPropertyValueString(QStringLiteral("Temperature"), QString()), QString("Temperature"));
    }
};

} // namespace tst_loadfilterdialogs

using tst_loadfilterdialogs::TestLoadFilterDialogs;

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included in that same
// file; without it the class has no meta-object and does not link.
QTEST_MAIN(TestLoadFilterDialogs)
#include "tst_loadfilterdialogs.moc"
