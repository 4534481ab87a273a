// The Nubra zone dock on real zones of generated Plot3D blocks: its form
// (pages, option boxes, ranges, suitability rows, the slots the form
// connects), what one or several zones show (common values, "-Multiple-",
// empty choices, partly checked boxes), the enabling by open mode, advanced
// switch and solver settings, the memory per simulation and deletions, and
// every field editor with the zones and occurrences it writes and its undo
// steps; the pages as images.
#include "dialogs/lineedit.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/docks/zonedatadock.h"
#include "modules/nubra/docks/zonedatadockform.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/solver/solver.h"
#include "support/putoffdocks.h"
#include "support/selectioncase.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBox>
#include <QLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_zone_dock {

using namespace selectioncase;

// Whether the zone stores nothing of any kind under the key.
bool absent(const CDataPack& pack, const QString& key)
{
    // The key is read as three types, each time with a default that is unlikely to be stored.
    // Getting all three defaults back means nothing is there. A key that does hold the integer
    // -777 would pass the first test, so no test may store that value.
    return pack.getParameterInt(key, -777) == -777 && pack.getParameterDouble(key, -777.0) == -777.0
        && pack.getParameterString(key, QStringLiteral("<none>")) == QStringLiteral("<none>");
}

// Returns the item texts in box order. The tests select entries by index, so a changed order has
// to fail as clearly as a changed text.
QStringList entries(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Runs the dock without a main window. The grid file is written once for the whole run, while
// init() and cleanup() give each test function, and each data row, a new simulation and a new
// dock, so undo counts start from zero. The helpers at the top stand in for the user: open() for a
// double-click, type() for the keyboard.
class TestZoneDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counter for view ids. newCase() raises it before use, so every simulation of the run gets an
    // id of its own, the first one 9601. It is not reset between tests.
    qint64 m_view = 9600;
    // The editable simulation of the current test, replaced by init(). The class does not delete
    // it, and the pointer must not be used between cleanup() and the next init().
    CNubraSimulation* m_case = nullptr;
    // Owned here so that cleanup() can end the dock at a chosen moment, before the views go.
    std::unique_ptr<CZoneDataDock> m_dock;

    // Fetched anew on each call, because the dock and its form are replaced for every test.
    Ui::CZoneDataDock* ui() const { return m_dock->form(); }
    // Makes a further simulation with a view id of its own. It changes neither m_case nor the
    // active simulation, so a test can hold two or three cases side by side. Mode 0 is the
    // editable case, and the tests use mode 2 for the one whose editing rows are hidden.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        simulation->getSolver().initializeData();
        return simulation;
    }
    // Without a simulation the zone goes into m_case. The tests use blocks 0 to 2 of the row
    // written by initTestCase().
    CZone* zone(qint64 block, const QString& name, CNubraSimulation* simulation = nullptr)
    {
        return rowZone(simulation ? simulation : m_case, m_dir.path(), block, name);
    }
    // Takes the item's selectable in the first view of its simulation, the object a double-click
    // would deliver. An item made without rowZone() needs createSelectable() first, as the body
    // and the reopened zone below show.
    static ISelectable* pickOf(CItem* item)
    {
        return item->getMainSelectable(SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0));
    }
    // Goes through the slot a real double-click uses and keeps the order of the items. The dock
    // compares that order, see displayReadsAgainOnlyForAnotherList().
    void open(const QVector<CItem*>& items)
    {
        QVector<ISelectable*> list;
        for (CItem* item : items)
            list << pickOf(item);
        m_dock->SlotSelectableDoubleClicked(list);
    }
    // Types the text as a user does (the field counts as edited), then leaves it.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Select and Backspace, not clear() or setText(): only key input sets the modified flag of
        // a QLineEdit, and setText() resets it. An empty text thus still counts as an edit, which
        // the rows that remove a value depend on.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
        // Sent by hand, since the field has no real focus to lose in a dock that need not be on
        // screen.
        emit edit->editingFinished();
    }
    // Number of steps on the undo list. The tests compare it to prove that one edit makes one
    // step, or none.
    static int undoCount(ISimulation* simulation) { return simulation->getUndoList().size(); }
    // Three zones on block 0 linked (one entity), B on block 1.
    struct SLinked
    {
        CZone* a;
        CZone* twin1;
        CZone* twin2;
        CZone* b;
    };
    // A and its twins share block 0 and are linked after all three exist. B stays unlinked on
    // another block and serves as the control that an edit of A must leave alone.
    SLinked linked()
    {
        // A braced list is evaluated from left to right, so the zones are created in the order A,
        // twin1, twin2, B.
        SLinked z{zone(0, "A"), zone(0, "twin1"), zone(0, "twin2"), zone(1, "B")};
        for (CZone* each : {z.a, z.twin1, z.twin2})
            each->setIsLinked(true);
        return z;
    }
    // Renders one page into an image. The page is switched first, because the minimum width asked
    // for below depends on the page in front.
    QImage picture(int page)
    {
        ui()->m_pToolBox->setCurrentIndex(page);
        // The dock's width, at least what its widest page needs once the
        // page's layout has settled.
        QCoreApplication::processEvents();
        m_dock->resize(qMax(387, m_dock->minimumSizeHint().width()), 996);
        // The dock is not shown: its layout follows the new size only when asked.
        m_dock->layout()->activate();
        // Delivers the events posted by the resize before the dock is grabbed, otherwise the image
        // could show the old layout.
        QCoreApplication::processEvents();
        return m_dock->grab().toImage();
    }

private slots:
    // Runs once before all tests. The data services and the module are installed before any
    // simulation is made, and the grid file has to exist before zone() can refer to it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        // Lets a QVariant carry the pointer type, as signal spies and queued connections require.
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeRow(m_dir.path()));
    }
    void init()
    {
        m_case = newCase();
        // m_view still holds the id that newCase() has just used, so this names the view of
        // m_case. The dock is built afterwards and finds an active simulation from the start.
        SimulationManager()->setActiveSimulationId(m_view, m_case->getId());
        m_dock = std::make_unique<CZoneDataDock>();
    }
    void cleanup()
    {
        // The dock goes first, while the simulations and selectables it may refer to still exist.
        m_dock.reset();
        removeAllViews();
    }

    // ---- The form -----------------------------------------------------------------

    void formPagesAndWidgets()
    {
        QCOMPARE(m_dock->objectName(), QStringLiteral("CZoneDataDock"));
        QVERIFY(m_dock->isHidden());
        // The same size that picture() starts from, so a change here also changes the reference
        // images.
        QCOMPARE(m_dock->size(), QSize(387, 996));
        QCOMPARE(m_dock->minimumSize(), QSize(265, 517));
        // The title bar offers no close button. The form has its own, m_pCloseB, which also
        // forgets the zones; see deletingZonesAndSwitchingCases().
        QVERIFY(!(m_dock->features() & QDockWidget::DockWidgetClosable));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: Not Selected"));
        QCOMPARE(ui()->m_pToolBox->count(), 10);
        QCOMPARE(ui()->m_pToolBox->currentIndex(), 0);
        const QStringList titles = {"Description",   "Solver",      "Chimera",   "Excluded Cutting Bodies",
                                    "Interpolation", "Surface Cut", "Multigrid", "Turbulence",
                                    "Auto Cropping", "Tools"};
        // The object names do not follow the page order: index 2, "Chimera", is page_6. Both lists
        // therefore run by index, and so does the list of image names in pagesWithTwoZones().
        const QStringList names = {"page",   "page_2",  "page_6", "page_5", "page_9",
                                   "page_10", "page_4", "page_3", "page_7", "page_8"};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(ui()->m_pToolBox->itemText(i), titles[i]);
            QCOMPARE(ui()->m_pToolBox->widget(i)->objectName(), names[i]);
        }
        QCOMPARE(ui()->m_pAdvanceZoneCB->size(), QSize(60, 28));
        QVERIFY(ui()->m_pAdvanceZoneCB->isCheckable());
        QCOMPARE(ui()->m_pAdvanceZoneLabel->text(), QStringLiteral("Off"));
        QCOMPARE(ui()->m_pToleranceE->placeholderText(), QStringLiteral("Default"));
        QCOMPARE(ui()->m_pPositionE->placeholderText(), QStringLiteral("None"));
        QCOMPARE(ui()->m_pFkValueE->placeholderText(), QStringLiteral("0"));
        QVERIFY(ui()->m_pGridPathE->isReadOnly());
        QVERIFY(ui()->m_pInnerInterpCB->isTristate());
        QVERIFY(ui()->m_pCropDirectionKCB->isTristate());
        // Ranges.
        QCOMPARE(ui()->m_pMultigridLevelE->minimum(), 0);
        QCOMPARE(ui()->m_pMultigridLevelE->maximum(), 10);
        // A new box reads "Default" instead of a digit. The same text also stands for zones whose
        // levels differ, see displayCommonAndDiffering().
        QCOMPARE(ui()->m_pMultigridLevelE->text(), QStringLiteral("Default"));
        for (QSpinBox* limit : {ui()->m_pCropLimitIE, ui()->m_pCropLimitJE, ui()->m_pCropLimitKE}) {
            QCOMPARE(limit->minimum(), 2);
            QCOMPARE(limit->maximum(), 10000);
            // Without tracking a typed number is reported once, when the edit ends. With it,
            // typing 250 would report 25 on the way and write a step for it.
            QVERIFY(!limit->keyboardTracking());
        }
        QCOMPARE(ui()->m_pCFLFactorE->decimals(), 5);
        QCOMPARE(ui()->m_pCFLFactorE->maximum(), 99.99);
        QVERIFY(!ui()->m_pCFLFactorE->keyboardTracking());
        QVERIFY(!ui()->m_pMultigridLevelE->keyboardTracking());
        // Six suitability rows: names not editable, weights editable.
        QTableWidget* table = ui()->m_pSuitabilityFunctionTable;
        QCOMPARE(table->rowCount(), 6);
        const QStringList rows = {"Wall Distance", "Cell Volume", "Max Diagonal", "Min Diagonal", "Live", "Constant"};
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(table->item(r, 0)->text(), rows[r]);
            QVERIFY(!(table->item(r, 0)->flags() & Qt::ItemIsEditable));
            // Row 2, "Max Diagonal", is the one that starts with weight 1; the other five start at
            // 0.
            QCOMPARE(table->item(r, 1)->text(), r == 2 ? QStringLiteral("1") : QStringLiteral("0"));
            QVERIFY(table->item(r, 1)->flags() & Qt::ItemIsEditable);
        }
    }

    // Gives the entries of each box in their order. The indexes used by comboEdits_data() and the
    // other tests refer to these lists, so an inserted entry shifts them: index 5 of the spatial
    // order is "WENO5" here and there. The first column is the object name that findChild() looks
    // up.
    void formOptionBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("BCDetection") << "m_pBCDetectionCB"
                                     << QStringList{"Default", "Impermeable", "No Slip", "Disable"};
        QTest::newRow("SpatialOrder") << "m_pSpatialOrderCB"
                                      << QStringList{"1st", "Upwind 2", "Upwind 3 Biased", "MP4", "MP5", "WENO5",
                                                     "Default"};
        QTest::newRow("SubType") << "m_pSpatialOrderSubTypeCB" << QStringList{"Char", "Cons", "Prim", "Default"};
        QTest::newRow("Blend") << "m_pHybridBlendFunctionCB"
                               << QStringList{"None", "DES", "DUCROS", "LARSSON", "TRAVIN", "FSM", "Default"};
        QTest::newRow("GIS") << "m_pGISShieldCB"
                             << QStringList{"None", "Upwind-Central", "RANS-LES", "All", "Default"};
        QTest::newRow("Priority") << "m_pMinimizationPriorityCB"
                                  << QStringList{"Highest", "High", "Normal", "Low", "Lowest", "Custom", "Default"};
        QTest::newRow("Zonal") << "m_pZonalTurbulenceCB"
                               << QStringList{"Inviscid", "No Source", "Baldwin-Lomax", "Default"};
        QTest::newRow("SGS") << "m_pSGSLengthCB"
                             << QStringList{"SLA", "LSQ", "Omega", "Max", "Volume", "Default"};
        QTest::newRow("GridLength") << "m_pGridLengthScaleCB" << QStringList{"Volume", "Face Surface", "Default"};
        QTest::newRow("ChimeraMode") << "m_pChimeraModeCB" << QStringList{"Automatic", "Manual", "Default"};
        QTest::newRow("Fk") << "m_pFkMethodCB" << QStringList{"Const", "G & H", "F & Y", "Default"};
        // This box has no "Default" entry. Choosing "2" removes the key instead, as the row
        // "Layers 2" of comboEdits_data() expects.
        QTest::newRow("Layers") << "m_pLayersCB" << QStringList{"1", "2"};
        QTest::newRow("CentralOrder") << "m_pHybridCentralOrderCB" << QStringList{"2nd", "4th"};
        QTest::newRow("CutByBodies") << "m_pCutByBodiesCB" << QStringList{"No", "Yes"};
        QTest::newRow("SurfaceCut") << "m_pApplySurfaceCutCB"
                                    << QStringList{"None", "Far", "Near", "Tight", "Default"};
        QTest::newRow("Damp") << "m_pMultigridDampCB" << QStringList{"No", "Yes", "Default"};
    }
    // Made while the main window puts widgets off: named and titled as the
    // eager dock, built on the first double-click or show, keeping what it
    // was told meanwhile.
    void widgetsBuiltWhenFirstNeeded()
    {
        CZone* a = zone(0, "A");
        // Two docks, because there are two events that must build the widgets: one is built by a
        // double-click, the other by being shown.
        auto [late, shown] = putoffdocks::makePutOff<CZoneDataDock>();
        for (CZoneDataDock* dock : {late.get(), shown.get()}) {
            // The eager m_dock is the model the waiting docks are compared with. The lambda is the
            // call made to each dock while its widgets are still pending.
            putoffdocks::checkWaiting(dock, m_dock.get(), [this](CZoneDataDock* d) { d->setSimulationId(m_case->getId()); });
            // A failed check inside the helper leaves only the helper, so the failure has to be
            // asked for here before going on.
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(dock->windowTitle(), QStringLiteral("Zone: Not Selected"));
        }
        late->SlotSelectableDoubleClicked(QVector<ISelectable*>{pickOf(a)});
        QVERIFY(!late->hasPendingWidgets());
        QCOMPARE(late->getCurrentItemIds(), QVector<qint64>{a->getItemId()});
        QCOMPARE(late->windowTitle(), QStringLiteral("Zone: A"));
        QCOMPARE(late->form()->m_pNameE->text(), QStringLiteral("A"));
        QVERIFY(late->form()->m_pNameE->isEnabled());
        QCOMPARE(late->form()->m_pSuitabilityFunctionTable->rowCount(), 6);

        shown->show();
        QVERIFY(!shown->hasPendingWidgets());
        // The eager dock gets the simulation that the shown one was told while waiting. From here
        // the two must agree in enabling, entries and title.
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(shown->form()->m_pNameE->isEnabled(), ui()->m_pNameE->isEnabled());
        QCOMPARE(shown->form()->m_pToleranceE->isEnabled(), ui()->m_pToleranceE->isEnabled());
        QCOMPARE(shown->form()->m_pCutByBodiesCB->currentIndex(), ui()->m_pCutByBodiesCB->currentIndex());
        QCOMPARE(shown->windowTitle(), m_dock->windowTitle());
    }

    void formOptionBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, expected);
        auto* combo = m_dock->findChild<QComboBox*>(box);
        // Stops here if the object was renamed or is no combo box, before entries() would use a
        // null pointer.
        QVERIFY(combo);
        QCOMPARE(entries(combo), expected);
    }

    // Every handler named on_<object>_<signal> finds its widget and signal, so
    // the form connects it; and each is connected once: one signal, one write.
    void formConnectsEverySlotOnce()
    {
        const QMetaObject* meta = m_dock->metaObject();
        QStringList handlers;
        // Starting at methodOffset() leaves out the slots inherited from QDockWidget and its
        // bases.
        for (int m = meta->methodOffset(); m < meta->methodCount(); ++m)
            if (meta->method(m).methodType() == QMetaMethod::Slot)
                handlers << QString::fromLatin1(meta->method(m).methodSignature());
        // The exact number is part of the test: a slot that is added or dropped has to be noted
        // here. Overloads count separately, such as the double-click slot for one selectable and
        // for a list.
        QCOMPARE(handlers.size(), 56);
        QCOMPARE(handlers.first(), QStringLiteral("SlotSelectableDoubleClicked(ISelectable*)"));
        QCOMPARE(handlers.last(), QStringLiteral("on_m_pMultigridDampCB_currentIndexChanged(int)"));
        for (const QString& slot : handlers) {
            if (!slot.startsWith(QStringLiteral("on_")))
                continue;
            const int end = slot.indexOf(QLatin1Char('('));
            const QString head = slot.left(end);
            // The last underscore separates object and signal, since object names contain one
            // themselves. For "on_m_pMultigridDampCB_currentIndexChanged(int)" the bracket is at
            // 41 and the split at 21, so the object is the 18 characters from position 3,
            // "m_pMultigridDampCB", and the signal is "currentIndexChanged(int)".
            const int split = head.lastIndexOf(QLatin1Char('_'));
            const QString object = head.mid(3, split - 3);
            const QString signal = head.mid(split + 1) + slot.mid(end);
            QObject* sender = m_dock->findChild<QObject*>(object);
            QVERIFY2(sender, qPrintable(slot));
            // Asks the widget's actual class, base classes included. The parameter list is part of
            // the name, so a handler with another argument type than its signal fails here too.
            QVERIFY2(sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(qPrintable(signal))) >= 0,
                     qPrintable(slot));
        }
        // One edit, one step: a second connection would write twice.
        CZone* a = zone(0, "A");
        open({a});
        ui()->m_pBCDetectionCB->setCurrentIndex(1);
        QCOMPARE(undoCount(m_case), 1);
    }

    // ---- The display ------------------------------------------------------------

    void displayCommonAndDiffering()
    {
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        // Neither holds a tolerance: empty, the placeholder shows.
        open({a, b});
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: Multiple Selection"));
        QCOMPARE(ui()->m_pToleranceE->text(), QString());
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("-Multiple-"));
        // Two zones on one file: still "-Multiple-".
        QCOMPARE(ui()->m_pGridPathE->text(), QStringLiteral("-Multiple-"));
        // Zones that store nothing agree with each other: an absent value counts as common and
        // shows as "Default", not as an empty choice.
        QCOMPARE(ui()->m_pSpatialOrderCB->currentText(), QStringLiteral("Default"));

        a->setTolerance(0.123456789012);
        b->setTolerance(0.123456789012);
        a->setCFLFactor(0.5);
        b->setCFLFactor(2.0);
        a->setMultigridLevel(3);
        b->setMultigridLevel(4);
        // Set on A alone. B keeps its default, so the two differ without B storing anything; the
        // next four settings do the same.
        a->setSpatialOrder(6);
        a->setAllowInnerInterp(true);
        a->setGISWallDistanceShield(false);
        a->setChimeraTolerance(QStringLiteral("1e-3"));
        a->setZonalTurbulence(1);
        m_dock->updateData();
        // Ten significant digits of 0.123456789012 are 0.1234567890, and the trailing zero is
        // dropped.
        QCOMPARE(ui()->m_pToleranceE->text(), QStringLiteral("0.123456789"));
        // The values are 0.5 and 2.0, so the 1.0 belongs to neither zone. A number box cannot show
        // "-Multiple-" and falls back to its neutral value, as the multigrid level does with
        // "Default".
        QCOMPARE(ui()->m_pCFLFactorE->value(), 1.0);
        QCOMPARE(ui()->m_pMultigridLevelE->text(), QStringLiteral("Default"));
        // Index -1 is the empty choice. It also leaves every entry selectable, because a combo box
        // reports only a change of index.
        QCOMPARE(ui()->m_pSpatialOrderCB->currentIndex(), -1);
        QCOMPARE(ui()->m_pZonalTurbulenceCB->currentIndex(), -1);
        QCOMPARE(ui()->m_pInnerInterpCB->checkState(), Qt::PartiallyChecked);
        QCOMPARE(ui()->m_pGISWallDistanceCB->checkState(), Qt::PartiallyChecked);
        QCOMPARE(ui()->m_pChimeraToleranceE->text(), QStringLiteral("-Multiple-"));
        b->setTolerance(2.5);
        m_dock->updateData();
        QCOMPARE(ui()->m_pToleranceE->text(), QStringLiteral("-Multiple-"));

        // One zone: its own values.
        a->setLayers(5);
        open({a});
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: A"));
        // One zone shows the full path of its grid file, whereas the pair above got "-Multiple-"
        // for the very same file.
        QCOMPARE(ui()->m_pGridPathE->text(), QDir(m_dir.path()).filePath(QStringLiteral("row.x")));
        QCOMPARE(ui()->m_pSpatialOrderCB->currentText(), QStringLiteral("WENO5"));
        QCOMPARE(ui()->m_pLayersCB->currentIndex(), -1);
        QCOMPARE(ui()->m_pCFLFactorE->value(), 0.5);
        QCOMPARE(ui()->m_pMultigridLevelE->value(), 3);
        QCOMPARE(ui()->m_pInnerInterpCB->checkState(), Qt::Checked);
        QCOMPARE(ui()->m_pChimeraToleranceE->text(), QStringLiteral("1e-3"));
        QCOMPARE(ui()->m_pZonalTurbulenceCB->currentText(), QStringLiteral("No Source"));
        QCOMPARE(ui()->m_pChangeCollarB->isHidden(), true);
        QCOMPARE(ui()->m_pChangeGridB->isHidden(), false);
    }

    void displayReadsAgainOnlyForAnotherList()
    {
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        open({a, b});
        // Typed but not left: the same list again keeps it, the reverse reads again.
        ui()->m_pNameE->setText(QStringLiteral("typed"));
        // The dock skips the reading when the ids arrive in the order it already shows. Otherwise
        // a second double-click would discard what the user is typing.
        open({a, b});
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("typed"));
        open({b, a});
        QCOMPARE(ui()->m_pNameE->text(), QStringLiteral("-Multiple-"));
        QCOMPARE(m_dock->getCurrentItemIds(), (QVector<qint64>{b->getItemId(), a->getItemId()}));

        // A zone with a body voids the request.
        CBody* body = createItem<CBody>(m_case, ITEM_TYPE_BODY, QStringLiteral("Wing"));
        // The body comes from createItem(), which leaves it to the test to make the selectable
        // that pickOf() needs.
        body->createSelectable(-1);
        QSignalSpy closing(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));
        m_dock->SlotSelectableDoubleClicked(QVector<ISelectable*>{pickOf(a), pickOf(body)});
        // No request to close the other docks goes out, and the list shown before stays. A mixed
        // selection must leave the dock as it was.
        QCOMPARE(closing.size(), 0);
        QCOMPARE(m_dock->getCurrentItemIds(), (QVector<qint64>{b->getItemId(), a->getItemId()}));
        m_dock->SlotSelectableDoubleClicked(QVector<ISelectable*>{});
        QCOMPARE(closing.size(), 0);
    }

    void deletingZonesAndSwitchingCases()
    {
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        CZone* c = zone(2, "C");
        open({a, b, c});
        ISelectable* sb = pickOf(b);
        // Only the notice of a deletion is sent; the zones themselves stay in the simulation. The
        // dock has to drop the one named and keep the others in order.
        m_dock->SlotSelectableDeleted(sb);
        QCOMPARE(m_dock->getCurrentItemIds(), (QVector<qint64>{a->getItemId(), c->getItemId()}));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: Multiple Selection"));
        m_dock->SlotSelectableDeleted(pickOf(a));
        m_dock->SlotSelectableDeleted(pickOf(c));
        QVERIFY(m_dock->getCurrentItemIds().isEmpty());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: Not Selected"));
        // With the last zone gone the fields are disabled, so no edit can be made without a
        // target.
        QVERIFY(!ui()->m_pToleranceE->isEnabled());

        // Two cases: each keeps its zones; Close forgets the current one's.
        open({a, b});
        CNubraSimulation* other = newCase();
        CZone* d = zone(0, "D", other);
        // Opening a zone of another simulation switches the dock to it. The list A, B must survive
        // that switch and come back with setSimulationId() below.
        open({d});
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: D"));
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(m_dock->getCurrentItemIds(), (QVector<qint64>{a->getItemId(), b->getItemId()}));
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(m_dock->isHidden());
        // Close was pressed while m_case was current, so D of the other simulation is still
        // remembered, and going back to m_case finds an empty list.
        m_dock->setSimulationId(other->getId());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: D"));
        m_dock->setSimulationId(m_case->getId());
        QVERIFY(m_dock->getCurrentItemIds().isEmpty());
        QVERIFY(!ui()->m_pNameE->isEnabled());
    }

    void enablingByModeAndSettings()
    {
        // A second simulation beside m_case. Both are compared at the end to show that their
        // switches are independent.
        CNubraSimulation* analysis = newCase(2);
        CZone* r = zone(0, "Run", analysis);
        open({r});
        QVERIFY(ui()->m_pNameE->isEnabled());
        QVERIFY(ui()->m_pPositionE->isEnabled());
        // In this mode the editing rows are hidden, not just disabled, while name and position
        // above stay usable.
        for (QWidget* w : QVector<QWidget*>{ui()->m_pToleranceE, ui()->m_pBCDetectionCB, ui()->m_pLayersCB,
                                            ui()->m_pCFLFactorE, ui()->m_pSpatialOrderCB, ui()->m_pHybridSigma0E,
                                            ui()->m_pGISShieldCB, ui()->m_pInnerInterpCB, ui()->m_pDisableInterpCB,
                                            ui()->m_pCutByBodiesCB, ui()->m_pFilterE})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        QVERIFY(!ui()->m_pHybridCentralUpwindT->isHidden());
        // Advanced on in mode 2: stored, rows still hidden, no undo step.
        ui()->m_pAdvanceZoneCB->click();
        // The 3 is the index under which this dock keeps its switch; it appears again in the key
        // "AdvanceButton.3".
        QVERIFY(getAdvanceButtonState(*analysis, 3));
        QCOMPARE(ui()->m_pAdvanceZoneLabel->text(), QStringLiteral("On"));
        QVERIFY(ui()->m_pSpatialOrderSubTypeCB->isHidden());
        QCOMPARE(undoCount(analysis), 0);
        ui()->m_pAdvanceZoneCB->click();
        // Switching off removes the key instead of storing a zero, so a simulation that was
        // switched back holds no trace of it.
        QVERIFY(absent(*analysis, QStringLiteral("AdvanceButton.3")));

        // Mode 0: laminar, turbulent without and with a hybrid model.
        CZone* a = zone(0, "A");
        // The equation set is changed before open(), because the dock reads the solver when it
        // displays a zone.
        m_case->getSolver().setEquationSet(1); // Laminar
        open({a});
        const auto gisEnabled = [this] { return ui()->m_pGISShieldCB->isEnabled(); };
        QVERIFY(!gisEnabled());
        QVERIFY(!ui()->m_pGISWallDistanceCB->isEnabled());
        // The hybrid rows follow the blend box.
        QVERIFY(ui()->m_pHybridSigma0E->isEnabled());
        // Entry 0 is "None", which leaves the hybrid fields without use. Entry 6 below is
        // "Default" and enables them again. The handler updates the enabling at once, without
        // updateData().
        ui()->m_pHybridBlendFunctionCB->setCurrentIndex(0);
        QVERIFY(!ui()->m_pHybridSigma0E->isEnabled());
        QVERIFY(!ui()->m_pHybridCentralOrderCB->isEnabled());
        ui()->m_pHybridBlendFunctionCB->setCurrentIndex(6);
        QVERIFY(ui()->m_pHybridSigma0E->isEnabled());

        // The advanced rows of an editable case.
        QVERIFY(ui()->m_pSpatialOrderSubTypeCB->isHidden());
        // The same click as in mode 2, but here it does bring out the advanced rows.
        ui()->m_pAdvanceZoneCB->click();
        QVERIFY(!ui()->m_pSpatialOrderSubTypeCB->isHidden());
        QVERIFY(!ui()->m_pDisableInterpCB->isHidden());
        // The state is per simulation.
        QVERIFY(getAdvanceButtonState(*m_case, 3));
        // The other simulation was switched off above and must still be off, although the switch
        // was clicked for m_case since.
        QVERIFY(!getAdvanceButtonState(*analysis, 3));
    }

    void enablingGISAndPriority()
    {
        CZone* a = zone(0, "A");
        CSolver& solver = m_case->getSolver();
        solver.setEquationSet(2); // Turbulent, no hybrid model
        // Turbulent flow alone does not enable the GIS row. The hybrid model has to be on as well,
        // and the value 1 below supplies that.
        solver.setParameter(QStringLiteral("Turb.HybridModel"), 0LL, 0LL);
        open({a});
        QVERIFY(!ui()->m_pGISShieldCB->isEnabled());
        solver.setParameter(QStringLiteral("Turb.HybridModel"), 1LL, 0LL);
        // The solver was changed directly and not through the dock, so the test asks for the new
        // display itself.
        m_dock->updateData();
        QVERIFY(ui()->m_pGISShieldCB->isEnabled());
        QVERIFY(ui()->m_pGISWallDistanceCB->isEnabled());
        QVERIFY(ui()->m_pGISWallDistanceE->isEnabled());
        // "None" is stored as 0 and disables both dependent fields. Entry 4, "Default", enables
        // them again.
        ui()->m_pGISShieldCB->setCurrentIndex(0);
        QCOMPARE(a->getGISShield(), 0);
        QVERIFY(!ui()->m_pGISWallDistanceCB->isEnabled());
        QVERIFY(!ui()->m_pGISWallDistanceE->isEnabled());
        ui()->m_pGISShieldCB->setCurrentIndex(4);
        QVERIFY(ui()->m_pGISWallDistanceCB->isEnabled());
        QVERIFY(ui()->m_pGISWallDistanceE->isEnabled());
        // The box starts checked, since the shield is on by default. Unchecking it stores false
        // and disables the distance field beside it.
        ui()->m_pGISWallDistanceCB->click();
        QVERIFY(!a->getGISWallDistanceShield());
        QVERIFY(!ui()->m_pGISWallDistanceE->isEnabled());

        // AutoOverlap off: the priority row is disabled, "Custom" still shows its table.
        solver.setParameter(QStringLiteral("Chimera.AutoOverlap"), false, false);
        // 5 is the entry "Custom", the choice that uses the suitability table.
        a->setMinimizationPriority(5);
        m_dock->updateData();
        QVERIFY(!ui()->m_pMinimizationPriorityCB->isEnabled());
        QCOMPARE(ui()->m_pMinimizationPriorityCB->currentText(), QStringLiteral("Custom"));
        QVERIFY(ui()->m_pSuitabilityFunctionTable->isEnabled());
        solver.setParameter(QStringLiteral("Chimera.AutoOverlap"), true, false);
        m_dock->updateData();
        QVERIFY(ui()->m_pMinimizationPriorityCB->isEnabled());
    }

    // ---- The editors ---------------------------------------------------------------

    void comboEdits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("stored"); // -1: the key is absent
        QTest::addColumn<bool>("linkedToo");
        QTest::newRow("WENO5") << "m_pSpatialOrderCB" << 5 << "1D.SpatialOrder" << qint64(6) << true;
        QTest::newRow("order Default") << "m_pSpatialOrderCB" << 6 << "1D.SpatialOrder" << qint64(-1) << true;
        // These two entries cross over: entry 1 stores 2 and entry 2 stores 1. A handler that
        // stored the bare index would fail both rows.
        QTest::newRow("Impermeable") << "m_pBCDetectionCB" << 1 << "1D.BCDetect" << qint64(2) << true;
        QTest::newRow("No Slip") << "m_pBCDetectionCB" << 2 << "1D.BCDetect" << qint64(1) << true;
        QTest::newRow("Layers 1") << "m_pLayersCB" << 0 << "1D.Layers" << qint64(1) << true;
        QTest::newRow("Layers 2") << "m_pLayersCB" << 1 << "1D.Layers" << qint64(-1) << true;
        QTest::newRow("4th") << "m_pHybridCentralOrderCB" << 1 << "1D.HybridCentralOrder" << qint64(1) << true;
        QTest::newRow("Char") << "m_pSpatialOrderSubTypeCB" << 0 << "1D.SpatialOrderSubType" << qint64(2) << true;
        QTest::newRow("SLA") << "m_pSGSLengthCB" << 0 << "1D.SGSLength" << qint64(4) << false;
        // "Max" stores a real 0. That differs from an absent key, so zero must not be treated as
        // nothing to store.
        QTest::newRow("Max") << "m_pSGSLengthCB" << 3 << "1D.SGSLength" << qint64(0) << false;
        QTest::newRow("Zonal") << "m_pZonalTurbulenceCB" << 2 << "1D.ZonalTurbulence" << qint64(2) << false;
        QTest::newRow("Grid scale") << "m_pGridLengthScaleCB" << 1 << "1D.GridLengthScale" << qint64(1) << false;
        QTest::newRow("Fk") << "m_pFkMethodCB" << 2 << "1D.FkMethod" << qint64(2) << false;
        QTest::newRow("Manual") << "m_pChimeraModeCB" << 1 << "1D.ChimeraMode" << qint64(1) << false;
    }
    // Rule A reaches the linked occurrences, rule B the selected zone only; one step.
    void comboEdits()
    {
        QFETCH(QString, box);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(qint64, stored);
        QFETCH(bool, linkedToo);
        SLinked z = linked();
        // Start from a value of its own so that "Default" removes something.
        for (CZone* each : {z.a, z.twin1, z.twin2, z.b})
            each->setParameter(key, 9LL, -12345LL);
        open({z.a});
        auto* combo = m_dock->findChild<QComboBox*>(box);
        QCOMPARE(combo->currentIndex(), -1);
        combo->setCurrentIndex(index);
        QCOMPARE(undoCount(m_case), 1);
        // A failed macro here ends the lambda and not the test, so the remaining zones are still
        // checked. Removal goes through absent(), since reading with the default -1 alone could
        // not tell a missing key from a stored -1.
        const auto check = [&](CZone* each, bool written) {
            if (!written)
                QCOMPARE(each->getParameterInt(key, -1), 9LL);
            else if (stored < 0)
                QVERIFY2(absent(*each, key), qPrintable(each->getName(0)));
            else
                QCOMPARE(each->getParameterInt(key, -1), stored);
        };
        check(z.a, true);
        check(z.twin1, linkedToo);
        check(z.twin2, linkedToo);
        // B shares neither the block nor the link and keeps its 9 under both rules.
        check(z.b, false);
    }

    void differingCombosWriteNothing()
    {
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        a->setZonalTurbulence(1);
        a->setSGSLength(2);
        a->setChimeraMode(1);
        open({a, b});
        for (QComboBox* box : {ui()->m_pZonalTurbulenceCB, ui()->m_pSGSLengthCB, ui()->m_pChimeraModeCB}) {
            QCOMPARE(box->currentIndex(), -1);
            // The box already stands at -1 and would send nothing by itself, so the signal is sent
            // by hand. The handler must treat -1 as no choice; written as a value it would
            // overwrite both zones.
            emit box->currentIndexChanged(-1);
        }
        QCOMPARE(undoCount(m_case), 0);
        QCOMPARE(a->getZonalTurbulence(), 1);
        // B stores nothing and reads as 3, the index of "Default" in this box.
        QCOMPARE(b->getZonalTurbulence(), 3);
    }

    void numberEdits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("writes");
        // 999999 is also what the getters return for a missing key, so numberEdits() can compare
        // this column directly.
        QTest::addColumn<double>("stored"); // 999999: the key is absent
        QTest::newRow("negative") << "-0.5" << true << -0.5;
        QTest::newRow("exponent") << "2.5e-4" << true << 2.5e-4;
        QTest::newRow("empty removes") << "" << true << 999999.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        // The dock's own marker for differing values must not be taken as input when the field is
        // left.
        QTest::newRow("multiple") << "-Multiple-" << false << 0.0;
    }
    // The linked tolerance on three zones in one step; the sigma and GIS edits alike.
    void numberEdits()
    {
        QFETCH(QString, text);
        QFETCH(bool, writes);
        QFETCH(double, stored);
        SLinked z = linked();
        for (CZone* each : {z.a, z.twin1, z.twin2, z.b}) {
            // 0.125 is exact in binary, so it shows as typed and can be compared without a
            // tolerance.
            each->setTolerance(0.125);
            each->setHybridSigma(0.125);
            each->setGISWallDistanceValue(0.125);
        }
        // A hybrid turbulent case, so that the GIS edit is enabled.
        m_case->getSolver().setEquationSet(2);
        m_case->getSolver().setParameter(QStringLiteral("Turb.HybridModel"), 1LL, 0LL);
        open({z.a});
        // A disabled field takes no keys. Without this check the rejected rows would pass for the
        // GIS field without testing anything.
        QVERIFY(ui()->m_pGISWallDistanceE->isEnabled());
        QCOMPARE(ui()->m_pHybridSigma0E->text(), QStringLiteral("0.125"));
        type(ui()->m_pToleranceE, text);
        type(ui()->m_pHybridSigma0E, text);
        type(ui()->m_pGISWallDistanceE, text);
        // A rejected text stays in the field as typed and is not replaced by the old value, so the
        // user can correct it.
        if (!writes)
            QCOMPARE(ui()->m_pHybridSigma0E->text(), text);
        // Three fields make three steps, although each one writes three zones: the linked zones
        // share the step of the selected one.
        QCOMPARE(undoCount(m_case), writes ? 3 : 0);
        for (CZone* each : {z.a, z.twin1, z.twin2}) {
            const double expected = writes ? stored : 0.125;
            QCOMPARE(each->getTolerance(), expected);
            QCOMPARE(each->getHybridSigma(), expected);
            QCOMPARE(each->getGISWallDistanceValue(), expected);
            if (writes && stored == 999999.0)
                QVERIFY(absent(*each, QStringLiteral("1D.Tolerance")));
        }
        QCOMPARE(z.b->getTolerance(), 0.125);
    }

    // A tolerance shown with 10 digits and left untouched keeps the finer value.
    void untouchedNumberWritesNothing()
    {
        CZone* a = zone(0, "A");
        a->setTolerance(0.12345678901234);
        open({a});
        // The field is left without typing. It shows 0.123456789, and writing that back would cut
        // about 1.2e-11 off the stored value.
        emit ui()->m_pToleranceE->editingFinished();
        emit ui()->m_pHybridSigma0E->editingFinished();
        emit ui()->m_pChimeraToleranceE->editingFinished();
        QCOMPARE(undoCount(m_case), 0);
        QCOMPARE(a->getTolerance(), 0.12345678901234);
    }

    void textValuedEdits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("writes");
        // Unlike the tolerance above, these two fields refuse negative numbers.
        QTest::newRow("negative") << "-0.5" << false;
        QTest::newRow("zero") << "0" << true;
        // The text is checked as a number but stored as typed: "1e-3" must not turn into "0.001".
        QTest::newRow("exponent as typed") << "1e-3" << true;
        QTest::newRow("nan") << "nan" << false;
        QTest::newRow("inf") << "inf" << false;
        QTest::newRow("letters") << "x" << false;
        QTest::newRow("empty") << "" << true;
    }
    // Rule B: the selected zone only, the text unchanged.
    void textValuedEdits()
    {
        QFETCH(QString, text);
        QFETCH(bool, writes);
        SLinked z = linked();
        for (CZone* each : {z.a, z.twin1}) {
            // Both zones start with "7", so the twin shows whether an edit went further than the
            // selected zone.
            each->setChimeraTolerance(QStringLiteral("7"));
            each->setFkValue(QStringLiteral("7"));
        }
        open({z.a});
        type(ui()->m_pChimeraToleranceE, text);
        type(ui()->m_pFkValueE, text);
        QCOMPARE(undoCount(m_case), writes ? 2 : 0);
        QCOMPARE(z.a->getChimeraTolerance(), writes ? text : QStringLiteral("7"));
        QCOMPARE(z.a->getFkValue(), writes ? text : QStringLiteral("7"));
        QCOMPARE(z.twin1->getChimeraTolerance(), QStringLiteral("7"));
        QCOMPARE(z.twin1->getFkValue(), QStringLiteral("7"));
        // An empty text removes the key; it is not stored as an empty string.
        if (writes && text.isEmpty())
            QVERIFY(absent(*z.a, QStringLiteral("1D.ChimeraTolerance")));
    }

    void mixedCheckBoxSetsBothAndTheirOccurrences()
    {
        SLinked z = linked();
        // Set on A alone, so A and B differ and the box opens partly checked.
        z.a->setAllowFSInterp(true);
        open({z.a, z.b});
        QCOMPARE(ui()->m_pFSInterpCB->checkState(), Qt::PartiallyChecked);
        // A tristate box goes from partly checked to checked, so the first click brings both zones
        // to the same value. The click also reaches twin1 and twin2, which are not selected.
        ui()->m_pFSInterpCB->click();
        QCOMPARE(ui()->m_pFSInterpCB->checkState(), Qt::Checked);
        for (CZone* each : {z.a, z.twin1, z.twin2, z.b})
            QVERIFY(each->getAllowFSInterp());
        QCOMPARE(undoCount(m_case), 1);
        ui()->m_pFSInterpCB->click();
        // Unchecking removes the key from all four zones instead of storing false, again in a
        // single step.
        for (CZone* each : {z.a, z.twin1, z.twin2, z.b})
            QVERIFY(absent(*each, QStringLiteral("1D.AllowFSInterp")));
        QCOMPARE(undoCount(m_case), 2);
    }

    void namesAndPositions()
    {
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        CZone* c = zone(2, "C");
        open({a, b, c});
        // "-Multiple-" left as it is renames nothing.
        emit ui()->m_pNameE->editingFinished();
        QCOMPARE(undoCount(m_case), 0);
        type(ui()->m_pNameE, QStringLiteral("Wing"));
        for (CZone* each : {a, b, c})
            QCOMPARE(each->getName(0), QStringLiteral("Wing"));
        QCOMPARE(undoCount(m_case), 1);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Multiple Selection"));

        open({a});
        // An empty name is refused and the old one stays. The position is optional, so an empty
        // text further down clears it and the " @ Left" part of the title goes too.
        type(ui()->m_pNameE, QString());
        QCOMPARE(a->getName(0), QStringLiteral("Wing"));
        type(ui()->m_pPositionE, QStringLiteral("Left"));
        QCOMPARE(a->getPositionName(), QStringLiteral("Left"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: Wing @ Left"));
        type(ui()->m_pPositionE, QString());
        QCOMPARE(a->getPositionName(), QString());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Zone: Wing"));
    }

    // Keyboard tracking off: typing "0.75" writes once; the arrows write each step.
    void cflTypedIsOneStep()
    {
        SLinked z = linked();
        open({z.a});
        QDoubleSpinBox* cfl = ui()->m_pCFLFactorE;
        // The old number is selected first, so the typed text replaces it instead of being
        // inserted into it.
        cfl->selectAll();
        QTest::keyClicks(cfl, QStringLiteral("0.75"));
        QTest::keyClick(cfl, Qt::Key_Return);
        QCOMPARE(undoCount(m_case), 1);
        QCOMPARE(z.twin2->getCFLFactor(), 0.75);
        // An arrow step adds 1.0, so 0.75 becomes 1.75 and then 2.75. With the typed edit that
        // makes three undo steps.
        cfl->stepUp();
        cfl->stepUp();
        QCOMPARE(undoCount(m_case), 3);
        QCOMPARE(z.a->getCFLFactor(), 2.75);
    }

    // The advanced state travels with the simulation's bytes, per simulation.
    void advancedStateSurvivesSaveAndReopen()
    {
        CZone* a = zone(0, "A");
        open({a});
        ui()->m_pAdvanceZoneCB->click();
        // The switch is stored in the simulation but is no edit of the model, so it leaves no undo
        // step.
        QCOMPARE(undoCount(m_case), 0);
        const QByteArray bytes = m_case->saveToByteArray();
        CNubraSimulation* reopened = newCase();
        // Loads the bytes into a simulation that already exists. The item ids survive, so the id
        // of A finds its copy below.
        QVERIFY(reopened->loadFromByteArray(bytes, -1.0));
        QVERIFY(getAdvanceButtonState(*reopened, 3));
        const QVector<CItem*> zones = reopened->getItemOccurrencesList(a->getItemId(), true);
        QCOMPARE(zones.size(), 1);
        // The loaded zone has no selectable in the new view yet, and pickOf() needs one.
        reopened->getItem(a->getItemId(), -1)->createSelectable(-1);
        m_dock->SlotSelectableDoubleClicked(QVector<ISelectable*>{pickOf(zones.first())});
        QVERIFY(ui()->m_pAdvanceZoneCB->isChecked());
        QVERIFY(!ui()->m_pSpatialOrderSubTypeCB->isHidden());
        // Another simulation keeps its own state.
        CZone* b = zone(0, "B", newCase());
        open({b});
        QVERIFY(!ui()->m_pAdvanceZoneCB->isChecked());
        QVERIFY(ui()->m_pSpatialOrderSubTypeCB->isHidden());
    }

    // A scripted set of edits through the dock, then the zone's input-file section.
    void editsReachTheZoneSection()
    {
        // A is edited and the section of twin1 is exported as well, so the reference text shows
        // which edits reach a linked zone. The tolerance does, while zonal turbulence and chimera
        // tolerance stay with A.
        SLinked z = linked();
        m_case->getSolver().setEquationSet(2);
        open({z.a});
        type(ui()->m_pToleranceE, QStringLiteral("0.001"));
        ui()->m_pBCDetectionCB->setCurrentIndex(1); // Impermeable
        ui()->m_pLayersCB->setCurrentIndex(0);
        ui()->m_pSpatialOrderCB->setCurrentIndex(1); // Upwind 2
        ui()->m_pCFLFactorE->setValue(0.5);
        ui()->m_pInnerInterpCB->click();
        ui()->m_pZonalTurbulenceCB->setCurrentIndex(0); // Inviscid
        type(ui()->m_pChimeraToleranceE, QStringLiteral("1e-3"));

        QString text;
        QTextStream stream(&text);
        QVERIFY(z.twin1->exportInputFileData(stream, {}, -1));
        QString own;
        QTextStream ownStream(&own);
        QVERIFY(z.a->exportInputFileData(ownStream, {}, -1));
        stream.flush();
        ownStream.flush();
        // A comes first in the reference text although twin1 was exported first. The headings keep
        // the two sections apart.
        text = QStringLiteral("# A\n") + own + QStringLiteral("# twin1 (linked)\n") + text;
        // The temporary directory has another name in each run, so its path is replaced before the
        // text is compared or written.
        text.replace(m_dir.path(), QStringLiteral("<dir>"));
        const QString golden = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/data/zone_dock_section.txt");
        if (qEnvironmentVariableIntValue("ORVEL_UPDATE_REFERENCES") == 1) {
            // The file object ends with this block, which closes it and writes it out before the
            // same path is opened for reading. In this mode the comparison below meets the text
            // just written.
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        QFile in(golden);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(golden));
        // Compared as one string, so a change in the order or format of the lines fails as well as
        // a changed value.
        QCOMPARE(text, QString::fromUtf8(in.readAll()));
    }

    // ---- Images -----------------------------------------------------------------

    void pagesWithTwoZones()
    {
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        // The tolerances differ and the spatial orders agree, so the pages show both a
        // "-Multiple-" text and a common choice.
        a->setTolerance(0.01);
        b->setTolerance(0.02);
        a->setSpatialOrder(6);
        b->setSpatialOrder(6);
        open({a, b});
        const QStringList names = {"description", "solver",    "chimera",    "excluded-bodies", "interpolation",
                                   "surface-cut", "multigrid", "turbulence", "auto-cropping",   "tools"};
        // The position in the list is the page index, so the names must keep the order of the tool
        // box. checkWidgetImage() returns an empty text for a match, and its message appears in
        // the failure otherwise. The first page that differs ends the test.
        for (int page = 0; page < names.size(); ++page)
            QCOMPARE(checkWidgetImage(picture(page), QStringLiteral("modules/nubra"),
                                      QStringLiteral("zone-dock-") + names[page], 24, 2500),
                     QString());
    }
};

} // namespace tst_zone_dock

using tst_zone_dock::TestZoneDock;
// Creates the application object and runs the private slots. The .moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestZoneDock)
#include "tst_zone_dock.moc"
