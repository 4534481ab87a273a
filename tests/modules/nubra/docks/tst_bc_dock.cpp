// The Nubra boundary-condition dock on real zones and their BC selectables:
// what one or several BCs show (mixed values, types, subtypes, clipping
// rows, titles, the component table), the open modes, what each simulation
// keeps, deletions, and the edits with their records, linked zones and undo
// steps; the form's pages as images.
#include "core/preferences.h"
#include "dialogs/lineedit.h"
#include "dialogs/listdialog.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/bcdatadock.h"
#include "modules/nubra/docks/bcdatadockform.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "simulation/drawable.h"
#include "support/modalsteps.h"
#include "support/putoffdocks.h"
#include "support/selectioncase.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"
#include "widgets/rangeslider.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

#include <memory>

namespace tst_bc_dock {

using namespace selectioncase;

// Three different sizes, so that a direction shown on the wrong row or with the wrong axis gives a
// wrong number.
const IVector3D kLarge(33, 65, 17);

// Whether the zone stores nothing of any type under the key.
bool absent(const CDataPack& pack, const QString& key)
{
    // Each getter hands back its default for a missing key, so -777 from both means that neither
    // found a value. A stored -777 would look the same, so tests must not store it.
    return pack.getParameterInt(key, -777) == -777 && pack.getParameterDouble(key, -777.0) == -777.0;
}

// Each test starts with a fresh editable case and a fresh dock. Selections go in through the
// dock's double-click slot and edits through the form's own widgets; the results are read from the
// zone's BC records, from the form and from the length of the case's undo list.
class TestBCDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use, so every case gets a view of its own, the first one 9301. It names
    // the latest view, which is that of m_case only until a test adds another simulation.
    qint64 m_view = 9300;
    // Not owned here: the case is registered with the simulation manager and goes in cleanup()
    // with its view. A test that closes the case itself sets this to null.
    CNubraSimulation* m_case = nullptr;
    std::unique_ptr<CBCDataDock> m_dock;

    Ui::CBCDataDock* ui() const { return m_dock->getForm(); }
    qint64 view() const { return m_view; }
    // Mode 0 is an editable case, mode 2 an analysed run.
    CNubraSimulation* newCase(qint64 mode = 0)
    {
        CNubraSimulation* simulation = registeredCase(++m_view);
        simulation->setOpenMode(mode);
        // A new case's settings: five active species, N2 dominant.
        simulation->getSolver().initializeData();
        return simulation;
    }
    CZone* zone(qint64 block, const QString& name, CNubraSimulation* simulation = nullptr)
    {
        // Without a simulation the zone goes into the test's own case. Zones built on the same
        // block number share the same grid block, which the linked-zone test needs.
        return rowZone(simulation ? simulation : m_case, m_dir.path(), block, name);
    }
    CZone* largeZone(const QString& name)
    {
        CZone* z = zoneOnBlock(m_case, name, QDir(m_dir.path()).filePath(QStringLiteral("large.x")), 0, kLarge);
        z->createSelectable(-1);
        return z;
    }
    // A new BC of the zone and its selectable in the zone's view.
    ISelectable* bc(CZone* z, Face_e face, NubraBCType_e type)
    {
        const qint64 id = z->createBC(face, type, true);
        const qint64 v = SimulationManager()->getSimulationViewIdList(z->getSimulationId()).value(0);
        // value(0) gives null instead of failing when the view has no selectable for the BC. idOf
        // uses its cast unchecked, so such a null would show up there.
        return z->getBCSelectable(v, id).value(0);
    }
    static qint64 idOf(ISelectable* s) { return dynamic_cast<CNubraBCSelectable*>(s)->getBCId(); }
    void open(const QVector<ISelectable*>& list) { m_dock->SlotSelectableDoubleClicked(list); }
    void type(QLineEdit* edit, const QString& text)
    {
        // setText doesn't emit editingFinished, so the signal that Enter or leaving the field
        // would send is sent by hand.
        edit->setText(text);
        emit edit->editingFinished();
    }
    static int undoCount(ISimulation* simulation) { return simulation->getUndoList().size(); }
    QVector<CLineEdit*> valueFields() const
    {
        // Goes in step with parameterNames(): entry 5 is m_pRQE here and "RhoQ" there. A new field
        // has to be put at the same place in both lists, or the tests check it against another
        // parameter.
        return {ui()->m_pUE, ui()->m_pVE,  ui()->m_pWE,  ui()->m_pPE,  ui()->m_pTurbIntensityE,
                ui()->m_pRQE, ui()->m_pMuTE, ui()->m_pTE, ui()->m_pFE, ui()->m_pEE,
                ui()->m_pVTE, ui()->m_pVFE, ui()->m_pGasFractionE, ui()->m_pVaporFractionE};
    }
    static QStringList parameterNames()
    {
        return {"Vx", "Vy", "Vz", "Pressure", "TurbIntensity", "RhoQ", "MuT", "Temperature", "Flux", "Emissivity",
                "VibTemperature", "VibFlux", "GasFraction", "VaporFraction"};
    }
    static QStringList items(QComboBox* box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }
    // The dock as a person sees it, on a fixed size with the page open.
    QImage picture(int page)
    {
        ui()->m_pToolBox->setCurrentIndex(page);
        m_dock->resize(356, 767);
        // Lets the layout of the newly opened page settle before the picture is taken.
        QCoreApplication::processEvents();
        return m_dock->grab().toImage();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        // Makes the pointer type known to Qt's meta-type system, which signal spies and queued
        // connections need to carry it.
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeRow(m_dir.path()));
        QVERIFY(writeGrid(QDir(m_dir.path()).filePath(QStringLiteral("large.x")), {kLarge}, boxNodes));
        // The species of the compiled-in thermochemistry file.
        setNubraResourcePaths(defaultNubraResourcePaths());
        ExtractVyreComponents();
        // Checked here, so that a missing species list fails at once and not as odd rows in the
        // component table later.
        QVERIFY(getComponentNameList().contains(QStringLiteral("N2")));
    }
    void init()
    {
        m_case = newCase();
        // The case is active in its view before the dock is built.
        SimulationManager()->setActiveSimulationId(m_view, m_case->getId());
        m_dock = std::make_unique<CBCDataDock>();
        // Brings deletions to the dock, which is how a deleted BC leaves the selection without the
        // test telling the dock. String-based connections are matched at run time, so a changed
        // signature would only give a warning and no deletions.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
    }
    void cleanup()
    {
        // The dock goes first, so it isn't still holding selectables while the views and their
        // cases are taken down.
        m_dock.reset();
        removeAllViews();
    }

    // ---- The form and the display ---------------------------------------------------

    void constructedHiddenAndEmpty()
    {
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->objectName(), QStringLiteral("CBCDataDock"));
        QCOMPARE(m_dock->size(), QSize(356, 767));
        QCOMPARE(m_dock->minimumSize(), QSize(265, 113));
        QVERIFY(!(m_dock->features() & QDockWidget::DockWidgetClosable));
        QCOMPARE(m_dock->windowTitle(), QString());
        QCOMPARE(m_dock->getTitleLabel()->text(), QStringLiteral("Boundary: Not Selected"));
        QCOMPARE(ui()->m_pToolBox->currentIndex(), 0);
        // The order matters and not just the names: typeAndFaceChanges uses NUBRA_BC_WALL and
        // FACE_IMAX as row numbers, so both boxes have to follow their enums.
        QCOMPARE(items(ui()->m_pTypeCB), (QStringList{"Wall", "Farfield", "Symmetry", "Axis", "Periodic", "Omesh",
                                                      "Emesh", "Intake", "None"}));
        QCOMPARE(items(ui()->m_pFaceCB), (QStringList{"Imin", "Imax", "Jmin", "Jmax", "Kmin", "Kmax"}));
        // Here the row is not the stored number: flagEdits picks row 2, "Nichols", and finds 3 in
        // the record.
        QCOMPARE(items(ui()->m_pWallFunctionCB), (QStringList{"Default", "Automatic", "Nichols", "None"}));
        QCOMPARE(items(ui()->m_pSurfacePriorityCB),
                 (QStringList{"Distance", "Surface", "Index", "Priority", "Default"}));
        QCOMPARE(ui()->m_pSurfacePriorityCB->currentIndex(), 4);
        QCOMPARE(ui()->m_pLogiZoneB->text(), QStringLiteral("None"));
        // An unset value is an empty text with this placeholder, so "not set" can't be taken for a
        // typed text.
        QCOMPARE(ui()->m_pUE->placeholderText(), QStringLiteral("Not Set"));
        QCOMPARE(ui()->m_pSurfaceAngleTolE->placeholderText(), QStringLiteral("Default"));
        QCOMPARE(ui()->m_pTransparencySpinBox->suffix(), QStringLiteral("%"));
        // The third state is for several BCs that disagree, as componentTable checks.
        QVERIFY(ui()->m_pUseComponentsCB->isTristate());
    }

    // Made while the main window puts widgets off: named as the eager dock,
    // built on the first double-click or show, keeping what it was told
    // meanwhile.
    void widgetsBuiltWhenFirstNeeded()
    {
        CZone* a = zone(0, "A");
        ISelectable* wall = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        // Stored before the put-off docks exist, so the field can only get it by the fill that
        // follows the late building.
        a->setBCParameter(idOf(wall), QStringLiteral("Vx"), 2.5);
        // Two docks, since each can be built only once: one by a double-click, the other by
        // show().
        auto [late, shown] = putoffdocks::makePutOff<CBCDataDock>();
        for (CBCDataDock* dock : {late.get(), shown.get()}) {
            // Compares the unbuilt dock with the eager one, the lambda being what the dock is told
            // while it waits.
            putoffdocks::checkWaiting(dock, m_dock.get(), [this](CBCDataDock* d) { d->setSimulationId(m_case->getId()); });
            // A failed check inside the helper returns only from the helper, so the test has to
            // ask and stop by itself.
            if (QTest::currentTestFailed())
                return;
        }
        late->SlotSelectableDoubleClicked(QVector<ISelectable*>{wall});
        QVERIFY(!late->hasPendingWidgets());
        QCOMPARE(late->getForm()->m_pUE->text(), QStringLiteral("2.5"));
        QCOMPARE(late->getTitleLabel()->text(), QStringLiteral("Boundary: [Zone A]"));
        QCOMPARE(late->getForm()->m_pTypeCB->count(), ui()->m_pTypeCB->count());

        shown->show();
        QVERIFY(!shown->hasPendingWidgets());
        // The eager dock is told the same case, so both have had the same input when their titles
        // and enabled states are compared.
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(shown->getTitleLabel()->text(), m_dock->getTitleLabel()->text());
        QCOMPARE(shown->getForm()->m_pUE->isEnabled(), ui()->m_pUE->isEnabled());
        QCOMPARE(shown->getForm()->m_pToolBox->isEnabled(), ui()->m_pToolBox->isEnabled());
    }

    void valueFieldsOverThreeBCs_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1, 1 and 2") << QVector<double>{1, 1, 2} << QStringLiteral("-Multiple-");
        // 999999 stands for "not set". Set and unset together are a mix too, whichever comes
        // first; the next row has the unset ones in front, which catches a fill that skips them.
        QTest::newRow("1, 1 and unset") << QVector<double>{1, 1, 999999} << QStringLiteral("-Multiple-");
        QTest::newRow("unset, unset and 1") << QVector<double>{999999, 999999, 1} << QStringLiteral("-Multiple-");
        QTest::newRow("all unset") << QVector<double>{999999, 999999, 999999} << QString();
        // Shown with six significant digits: 0.1234567 becomes 0.123457. The stored value keeps
        // all its digits.
        QTest::newRow("all 0.1234567") << QVector<double>{0.1234567, 0.1234567, 0.1234567}
                                       << QStringLiteral("0.123457");
    }
    void valueFieldsOverThreeBCs()
    {
        QFETCH(QVector<double>, values);
        QFETCH(QString, shown);
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        // Two BCs in one zone and one in another, so the comparison has to cross zones as well as
        // BCs.
        QVector<ISelectable*> list = {bc(a, FACE_KMIN, NUBRA_BC_WALL), bc(a, FACE_KMAX, NUBRA_BC_WALL),
                                      bc(b, FACE_JMIN, NUBRA_BC_WALL)};
        const QVector<CZone*> zones = {a, a, b};
        // BC i gets values[i] under every name, so all fields must show the same text and one
        // expected string serves them all.
        for (int i = 0; i < 3; ++i)
            for (const QString& name : parameterNames())
                zones[i]->setBCParameter(idOf(list[i]), name, values[i]);
        open(list);
        for (int f = 0; f < valueFields().size(); ++f) {
            QVERIFY2(valueFields()[f]->text() == shown, qPrintable(parameterNames()[f]));
            QCOMPARE(valueFields()[f]->placeholderText(), QStringLiteral("Not Set"));
        }
    }

    void mixedAndUnknownTypes_data()
    {
        QTest::addColumn<int>("secondType");
        QTest::addColumn<bool>("sameBC");
        QTest::newRow("Wall and Farfield") << int(NUBRA_BC_FARFIELD) << false;
        // The type box has nine rows, 0 to 8, so 12 has no row to select.
        QTest::newRow("a type past the list") << 12 << true;
    }
    void mixedAndUnknownTypes()
    {
        QFETCH(int, secondType);
        QFETCH(bool, sameBC);
        CZone* a = zone(0, "A");
        ISelectable* wall = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        ISelectable* other = bc(a, FACE_KMAX, NUBRA_BC_FARFIELD);
        // Written straight under the record's key, for example "BC.1.BCType" for BC 1, which puts
        // in a number that is not one of the listed types.
        if (sameBC)
            a->setParameter(QStringLiteral("BC.%1.BCType").arg(idOf(wall)), static_cast<long long>(secondType),
                            999999LL);
        open(sameBC ? QVector<ISelectable*>{wall} : QVector<ISelectable*>{wall, other});
        QCOMPARE(ui()->m_pTypeCB->currentIndex(), -1);
        QCOMPARE(ui()->m_pTypeCB->currentText(), QString());
        // An unknown type still gets a single subtype row; a mix of types gets none, as no list
        // would fit both.
        QCOMPARE(ui()->m_pSubTypeCB->count(), sameBC ? 1 : 0);
        for (QWidget* w : std::initializer_list<QWidget*>{ui()->m_pIsForceCB, ui()->m_pIsEntityT,
                                                         ui()->m_pIsDistanceCB, ui()->m_pWallFunctionCB})
            QVERIFY(w->isHidden());
        // Neither case counts as a type without flow conditions, so the page stays open, unlike
        // for Symmetry in openModes.
        QVERIFY(ui()->m_pFlowConditionPage->isEnabled());
        if (!sameBC)
            QVERIFY(!ui()->m_pSubTypeCB->isEnabled());
    }

    void emeshSubTypes()
    {
        // The subtypes of an Emesh are the two axes lying in its face. Imin and Imax both give J
        // and K and so share a list; Imin and Jmin don't, so the box is emptied and disabled.
        CZone* a = zone(0, "A");
        CZone* b = zone(1, "B");
        ISelectable* iMin = bc(a, FACE_IMIN, NUBRA_BC_EMESH);
        ISelectable* iMax = bc(b, FACE_IMAX, NUBRA_BC_EMESH);
        ISelectable* jMin = bc(b, FACE_JMIN, NUBRA_BC_EMESH);
        open({iMin, iMax});
        QCOMPARE(items(ui()->m_pSubTypeCB), (QStringList{"Emesh.J", "Emesh.K"}));
        QVERIFY(ui()->m_pSubTypeCB->isEnabled());
        QCOMPARE(ui()->m_pSubTypeCB->currentIndex(), 0);
        open({iMin, jMin});
        QCOMPARE(ui()->m_pSubTypeCB->count(), 0);
        QVERIFY(!ui()->m_pSubTypeCB->isEnabled());
        QVERIFY(!ui()->m_pSubTypeT->isEnabled());
    }

    void oneBCOnJmax()
    {
        CZone* z = largeZone("large");
        ISelectable* s = bc(z, FACE_JMAX, NUBRA_BC_FARFIELD);
        const qint64 id = idOf(s);
        // Limits inside the face on both axes, I 4 to 30 and K 3 to 12 at J 65, so that no shown
        // value is just the end of the grid.
        z->setBCLimits(id, IVector3D(4, 65, 3), IVector3D(30, 65, 12));
        open({s});
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(ui()->m_pDimensionE->text(), QStringLiteral("33 x 65 x 17"));
        QVERIFY(ui()->m_pDimensionE->isEnabled());
        // On a J face the M row runs along K and the N row along I.
        QCOMPARE(ui()->m_pMDirectionT->text(), QStringLiteral("K [17]"));
        QCOMPARE(ui()->m_pNDirectionT->text(), QStringLiteral("I [33]"));
        // Each box ends where its partner stands: with K from 3 to 12 the start may go from 1 to
        // 12 and the end from 3 to 17, so the start can't pass the end.
        QCOMPARE(ui()->m_pMDirectionStartE->minimum(), 1);
        QCOMPARE(ui()->m_pMDirectionStartE->maximum(), 12);
        QCOMPARE(ui()->m_pMDirectionStartE->value(), 3);
        QCOMPARE(ui()->m_pMDirectionEndE->minimum(), 3);
        QCOMPARE(ui()->m_pMDirectionEndE->maximum(), 17);
        QCOMPARE(ui()->m_pMDirectionEndE->value(), 12);
        QCOMPARE(ui()->m_pNDirectionStartE->maximum(), 30);
        QCOMPARE(ui()->m_pNDirectionStartE->value(), 4);
        QCOMPARE(ui()->m_pNDirectionEndE->minimum(), 4);
        QCOMPARE(ui()->m_pNDirectionEndE->maximum(), 33);
        QCOMPARE(ui()->m_pMDirectionSlider->getHandleValue(0), 3.0);
        QCOMPARE(ui()->m_pMDirectionSlider->getHandleValue(1), 12.0);
        QVERIFY(ui()->m_pClippingBox->isEnabled());
        QCOMPARE(ui()->m_pFaceCB->currentText(), QStringLiteral("Jmax"));
        QCOMPARE(items(ui()->m_pSubTypeCB).size(), 11);
        QCOMPARE(m_dock->getTitleLabel()->text(), QStringLiteral("Boundary: [Zone large]"));
        // No undo step for showing.
        QVERIFY(m_case->getUndoList().isEmpty());
    }

    void twoBCsAndTheirList()
    {
        CZone* a = zone(0, "Alpha");
        CZone* b = zone(1, "Beta");
        open({bc(a, FACE_KMIN, NUBRA_BC_WALL), bc(b, FACE_KMIN, NUBRA_BC_WALL)});
        QVERIFY(!ui()->m_pClippingBox->isEnabled());
        QVERIFY(!ui()->m_pFaceCB->isEnabled());
        QVERIFY(!ui()->m_pPriorityE->isEnabled());
        QVERIFY(!ui()->m_pDimensionE->isEnabled());
        QCOMPARE(ui()->m_pDimensionE->text(), QString());
        QCOMPARE(m_dock->getTitleLabel()->text(),
                 QStringLiteral("Boundary: <a href='show'>Multiple Selection</a>"));
        QString listed;
        // The message box blocks the emit below until it is closed, so what to do with it must be
        // set up before. Closing whatever window comes keeps a wrong dialog from hanging the test.
        CModalSteps steps({[&listed](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            listed = box ? box->windowTitle() + "|" + box->text() : QStringLiteral("not a message box");
            w->close();
        }});
        emit m_dock->getTitleLabel()->linkActivated(QStringLiteral("show"));
        QCOMPARE(listed, QStringLiteral("Selected Items|Selected Boundary Conditions:\nAlpha\nBeta"));
        // The face box and priority change nothing with two BCs.
        m_dock->on_m_pFaceCB_currentIndexChanged(FACE_IMAX);
        m_dock->on_m_pPriorityE_valueChanged(7);
        // 1 is the id of the first BC made in a zone.
        QCOMPARE(a->getBCFace(1), qint64(FACE_KMIN));
        QCOMPARE(a->getBCPriority(1), qint64(0));
        QVERIFY(m_case->getUndoList().isEmpty());
    }

    void openModes_data()
    {
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("flowEnabled");
        QTest::newRow("analysed run, wall") << qint64(2) << int(NUBRA_BC_WALL) << true;
        // The flow page depends on the type and not on the mode: it is closed for Symmetry both in
        // an analysed run and in an editable case, and open for a Wall in an analysed run.
        QTest::newRow("analysed run, symmetry") << qint64(2) << int(NUBRA_BC_SYMMETRY) << false;
        QTest::newRow("editable case, symmetry") << qint64(0) << int(NUBRA_BC_SYMMETRY) << false;
    }
    void openModes()
    {
        QFETCH(qint64, mode);
        QFETCH(int, type);
        QFETCH(bool, flowEnabled);
        m_case->setOpenMode(mode);
        CZone* a = zone(0, "A");
        open({bc(a, FACE_KMIN, NubraBCType_e(type))});
        QVERIFY(ui()->m_pDimensionE->isEnabled());
        QCOMPARE(ui()->m_pTypeCB->isEnabled(), mode == 0);
        QCOMPARE(ui()->m_pClippingBox->isEnabled(), mode == 0);
        QCOMPARE(ui()->m_pSurfacePriorityCB->isEnabled(), mode == 0);
        // Hidden and not merely disabled in an analysed run, unlike the type box and the clipping
        // box.
        QCOMPARE(ui()->m_pPriorityE->isHidden(), mode != 0);
        QCOMPARE(ui()->m_pFlowConditionPage->isEnabled(), flowEnabled);
        // Transparency and closing change nothing in the case's input, so they work in both modes.
        QVERIFY(ui()->m_pTransparencySlider->isEnabled());
        QVERIFY(ui()->m_pCloseB->isEnabled());
    }

    void thermalChoices_data()
    {
        QTest::addColumn<double>("useFlux");
        QTest::addColumn<double>("useVibFlux");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("enabled");
        // Letters: T F E VT VF; upper case is checked or enabled.
        QTest::newRow("temperature, vib. flux") << 0.0 << 1.0 << "T....VF" << "T....VF";
        QTest::newRow("emissivity, vib. temperature") << 2.0 << 0.0 << "E....VT" << "E....VT";
        // With nothing chosen no button is checked. The three thermal fields are then disabled
        // while both vibrational ones stay enabled, hence "VTVF".
        QTest::newRow("neither set") << 999999.0 << 999999.0 << "" << "VTVF";
    }
    void thermalChoices()
    {
        QFETCH(double, useFlux);
        QFETCH(double, useVibFlux);
        QFETCH(QString, checked);
        QFETCH(QString, enabled);
        CZone* a = zone(0, "A");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        a->setBCParameter(idOf(s), QStringLiteral("UseFlux"), useFlux);
        a->setBCParameter(idOf(s), QStringLiteral("UseVibFlux"), useVibFlux);
        open({s});
        // The letters are collected in this order, so the expected strings have to keep to it: 0
        // and 1 give "T" and then "VF".
        const QVector<std::tuple<QString, QRadioButton*, QWidget*>> rows = {
            {"T", ui()->m_pTRB, ui()->m_pTE},     {"F", ui()->m_pFRB, ui()->m_pFE},
            {"E", ui()->m_pERB, ui()->m_pEE},     {"VT", ui()->m_pVTRB, ui()->m_pVTE},
            {"VF", ui()->m_pVFRB, ui()->m_pVFE}};
        QString isChecked, isEnabled;
        for (const auto& row : rows) {
            if (std::get<1>(row)->isChecked())
                isChecked += std::get<0>(row);
            if (std::get<2>(row)->isEnabled())
                isEnabled += std::get<0>(row);
        }
        QCOMPARE(isChecked, QString(checked).remove('.'));
        QCOMPARE(isEnabled, QString(enabled).remove('.'));
    }

    void advancedRows()
    {
        // Needed for the logi zone row, which then appears once the advanced rows are opened.
        m_case->getSolver().setParameter(QStringLiteral("Chimera.AutoLogi"), true, false);
        CZone* a = zone(0, "A");
        CZone* donor = zone(1, "Donor");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        // BC parameters are stored as doubles, item ids included.
        a->setBCParameter(idOf(s), QStringLiteral("LogiInterpZone"), double(donor->getItemId()));
        open({s});
        // Hidden but already filled, so opening the rows needs no new fill.
        QVERIFY(ui()->m_pLogiZoneB->isHidden());
        QCOMPARE(ui()->m_pLogiZoneB->text(), QStringLiteral("Donor"));
        QCOMPARE(m_dock->getLogiZoneId(), donor->getItemId());
        ui()->m_pAdvanceBCCB->click();
        QVERIFY(!ui()->m_pLogiZoneB->isHidden());
        QVERIFY(!ui()->m_pSurfacePriorityCB->isHidden());
        QVERIFY(ui()->m_pSurfaceAngleTolE->isHidden());
        // The state of the button is kept in the case under this key and is part of the display,
        // so it makes no undo step.
        QCOMPARE(m_case->getParameterBool(QStringLiteral("AdvanceButton.4"), false), true);
        QVERIFY(m_case->getUndoList().isEmpty());
        // A later refill reads the flag back; deleting the donor zone's
        // selectable clears the button.
        m_dock->updateData();
        QVERIFY(ui()->m_pAdvanceBCCB->isChecked());
        // Only the notice is sent and the zone itself stays, so the change comes from the dock's
        // slot alone.
        m_dock->SlotSelectableDeleted(donor->getMainSelectable(view()));
        QCOMPARE(ui()->m_pLogiZoneB->text(), QStringLiteral("None"));
        QCOMPARE(m_dock->getLogiZoneId(), qint64(-1));
    }

    void componentTable()
    {
        CSolver& solver = m_case->getSolver();
        const QVector<qint64> active = solver.getActiveComponentList();
        QVERIFY(active.size() >= 4);
        // The rows follow the active list, so the index of the dominant species is the row that
        // shows "Inert".
        const int inert = active.indexOf(solver.getDominantComponent());
        QVERIFY(inert >= 0);
        // Three rows other than the inert one.
        QVector<int> rows;
        for (int row = 0; row < active.size() && rows.size() < 3; ++row)
            if (row != inert)
                rows << row;
        CZone* a = zone(0, "A");
        ISelectable* s1 = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        ISelectable* s2 = bc(a, FACE_KMAX, NUBRA_BC_WALL);
        a->setBCUseComponents(idOf(s1), true);
        // Both 12.5; only the second (the first is passed over); only the
        // first (the second then differs).
        a->setBCComponentFraction(idOf(s1), active[rows[0]], 12.5);
        a->setBCComponentFraction(idOf(s2), active[rows[0]], 12.5);
        a->setBCComponentFraction(idOf(s2), active[rows[1]], 3.0);
        a->setBCComponentFraction(idOf(s1), active[rows[2]], 3.0);
        // The order of the selection counts here: for rows[1] the first BC has no fraction and the
        // second has 3, so "3" is shown; for rows[2] it is the other way round and gives
        // "-Multiple-".
        open({s1, s2});
        CTableWidget* table = ui()->m_pComponentsTable;
        QCOMPARE(table->rowCount(), active.size());
        QCOMPARE(table->item(inert, 1)->text(), QStringLiteral("Inert"));
        QVERIFY(!(table->item(inert, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(table->item(rows[0], 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(table->item(rows[0], 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(table->item(rows[0], 1)->text(), QStringLiteral("12.5"));
        QCOMPARE(table->item(rows[1], 1)->text(), QStringLiteral("3"));
        QCOMPARE(table->item(rows[2], 1)->text(), QStringLiteral("-Multiple-"));
        // Only the first BC uses components, so the box is half checked, and one such BC is enough
        // to keep the table enabled.
        QCOMPARE(ui()->m_pUseComponentsCB->checkState(), Qt::PartiallyChecked);
        QVERIFY(table->isEnabled());

        // Nothing stored: the solver's default for the component.
        open({s1});
        const QString name = table->item(rows[1], 0)->text();
        // With the first BC alone rows[1] has no stored fraction. The default depends on the
        // species: 22 for O2, 1e-05 for another one.
        QCOMPARE(table->item(rows[1], 1)->text(), name == "O2" ? QStringLiteral("22") : QStringLiteral("1e-05"));

        // A dominant component that is not active makes the first row inert.
        solver.setParameter(QStringLiteral("Vyre.DominantComponent"), 999LL, 0LL);
        m_dock->updateComponentsTable();
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Inert"));
        QVERIFY(table->item(1, 1)->text() != QStringLiteral("Inert"));
    }

    void repeatedDoubleClickRefillsOnlyTheComponents()
    {
        CZone* a = zone(0, "A");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        const QVector<qint64> active = m_case->getSolver().getActiveComponentList();
        const qint64 dominant = m_case->getSolver().getDominantComponent();
        // The dominant species has to be avoided, because its row shows "Inert" in place of a
        // number.
        const qint64 component = active.value(0) == dominant ? active.value(1) : active.value(0);
        open({s});
        // Written to the zone behind the dock's back, so the form shows it only where it is really
        // read again.
        a->setBCParameter(idOf(s), QStringLiteral("Vx"), 42.0);
        a->setBCComponentFraction(idOf(s), component, 7.25);
        open({s});
        // The selection is the same, so the value fields were left as they were: Vx is still empty
        // although the record holds 42. updateData below is what refills them all.
        QCOMPARE(ui()->m_pUE->text(), QString());
        bool found = false;
        for (int row = 0; row < ui()->m_pComponentsTable->rowCount(); ++row)
            found = found || ui()->m_pComponentsTable->item(row, 1)->text() == QStringLiteral("7.25");
        QVERIFY(found);
        m_dock->updateData();
        QCOMPARE(ui()->m_pUE->text(), QStringLiteral("42"));
    }

    void deletingTheLastBCFace()
    {
        CZone* a = zone(0, "A");
        ISelectable* s1 = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        ISelectable* s2 = bc(a, FACE_KMAX, NUBRA_BC_WALL);
        // Read while the selectables are alive, as they go with their BCs.
        const qint64 id1 = idOf(s1);
        const qint64 id2 = idOf(s2);
        open({s1, s2});
        a->deleteBC(id1);
        QCOMPARE(m_dock->getSelection().size(), 1);
        QCOMPARE(m_dock->getTitleLabel()->text(), QStringLiteral("Boundary: [Zone A]"));
        a->deleteBC(id2);
        QVERIFY(m_dock->getSelection().isEmpty());
        // With the last BC gone the dock forgets the case too, not just the selection, yet it
        // stays open.
        QCOMPARE(m_dock->getSimulationId(), qint64(-1));
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        QCOMPARE(m_dock->getTitleLabel()->text(), QStringLiteral("Boundary: Not Selected"));
        QVERIFY(!ui()->m_pTypeCB->isEnabled());
        QVERIFY(!ui()->m_pDimensionE->isEnabled());
        QVERIFY(!m_dock->isHidden());
        // The cleared panel ignores edits.
        type(ui()->m_pUE, QStringLiteral("3"));
        QVERIFY(m_case->getUndoList().isEmpty());
    }

    void simulationsKeepTheirSelection()
    {
        CZone* a = zone(0, "A");
        ISelectable* first = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        CNubraSimulation* other = newCase();
        CZone* b = zone(1, "B", other);
        ISelectable* second = bc(b, FACE_IMAX, NUBRA_BC_FARFIELD);
        open({first});
        open({second});
        QCOMPARE(m_dock->getSimulationIdList().size(), 2);
        // No double-click is needed: the dock goes back to what was last selected in that case.
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(m_dock->getTitleLabel()->text(), QStringLiteral("Boundary: [Zone A]"));
        QCOMPARE(ui()->m_pTypeCB->currentText(), QStringLiteral("Wall"));
        m_dock->setSimulationId(other->getId());
        QCOMPARE(m_dock->getTitleLabel()->text(), QStringLiteral("Boundary: [Zone B]"));
        QCOMPARE(ui()->m_pFaceCB->currentText(), QStringLiteral("Imax"));

        // Another module's case hides the dock and drops every memory;
        // double-clicks do nothing until a Nubra case is active again.
        auto* plot3d = new CTestSimulation;
        SimulationManager()->addSimulation(plot3d, ++m_view);
        m_dock->setSimulationId(plot3d->getId());
        QVERIFY(m_dock->isHidden());
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        open({first});
        QVERIFY(m_dock->isHidden());
        // The case is the same as before, but its remembered selection was dropped with the
        // others, so the panel stays empty until the next double-click.
        m_dock->setSimulationId(m_case->getId());
        QCOMPARE(m_dock->getTitleLabel()->text(), QStringLiteral("Boundary: Not Selected"));
        open({first});
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->getTitleLabel()->text(), QStringLiteral("Boundary: [Zone A]"));
    }

    void mixedSelectionIgnored()
    {
        CZone* a = zone(0, "A");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));
        // One item that is not a BC spoils the whole double-click. The BC next to it isn't opened
        // either, and the other docks aren't asked to close.
        open({s, a->getMainSelectable(view())});
        QVERIFY(m_dock->isHidden());
        QCOMPARE(closeExcept.size(), 0);
        open({s});
        QCOMPARE(closeExcept.size(), 1);
    }

    // ---- Edits --------------------------------------------------------------------

    void valueEditsOverSelectionAndLinkedZones()
    {
        CZone* a = zone(0, "A");
        // Built on the same block as A and linked like it, but not selected: edits of A's BC have
        // to reach it by the link. B is the opposite, selected and not linked.
        CZone* twin = zone(0, "twin");
        CZone* b = zone(1, "B");
        a->setIsLinked(true);
        twin->setIsLinked(true);
        ISelectable* sa = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        bc(twin, FACE_KMIN, NUBRA_BC_WALL);
        ISelectable* sb = bc(b, FACE_KMIN, NUBRA_BC_WALL);
        a->setBCParameter(1, QStringLiteral("Temperature"), 300.0);
        twin->setBCParameter(1, QStringLiteral("Temperature"), 300.0);
        b->setBCParameter(1, QStringLiteral("Temperature"), 300.0);
        open({sa, sb});
        QCOMPARE(ui()->m_pTE->text(), QStringLiteral("300"));
        // The value all hold: no step.
        type(ui()->m_pTE, QStringLiteral("300.0"));
        QCOMPARE(undoCount(m_case), 0);
        type(ui()->m_pTE, QStringLiteral("412.5"));
        // One step for the whole edit, though it wrote to three zones.
        QCOMPARE(undoCount(m_case), 1);
        for (CZone* z : {a, twin, b})
            QCOMPARE(z->getBCParameter(1, QStringLiteral("Temperature")), 412.5);
        // Clearing removes the key everywhere.
        type(ui()->m_pTE, QString());
        QCOMPARE(undoCount(m_case), 2);
        // Unset means that the key is gone and not that 999999 was stored under it, which absent()
        // can tell apart.
        for (CZone* z : {a, twin, b})
            QVERIFY(absent(*z, QStringLiteral("BC.1.Parameter.Temperature")));
    }

    void textsThatChangeNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("nan") << QStringLiteral("nan");
        QTest::newRow("inf") << QStringLiteral("inf");
        // What the field itself shows for a mix. Leaving the field untouched commits this text,
        // which must not overwrite the differing values.
        QTest::newRow("-Multiple-") << QStringLiteral("-Multiple-");
        // A field holding 1/3 shows 0.333333. Taking that text back as input would cut the stored
        // value down to six digits.
        QTest::newRow("the shown digits of a longer value") << QStringLiteral("0.333333");
    }
    void textsThatChangeNothing()
    {
        QFETCH(QString, text);
        CZone* a = zone(0, "A");
        ISelectable* s1 = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        ISelectable* s2 = bc(a, FACE_KMAX, NUBRA_BC_WALL);
        a->setBCParameter(idOf(s1), QStringLiteral("Vx"), 1.0 / 3.0);
        a->setBCParameter(idOf(s2), QStringLiteral("Vx"), 1.0 / 3.0);
        // Different on purpose, so this field shows "-Multiple-" while Vx shows a number.
        a->setBCParameter(idOf(s1), QStringLiteral("SurfaceAngleTolerance"), 1.0 / 3.0);
        a->setBCParameter(idOf(s2), QStringLiteral("SurfaceAngleTolerance"), 2.0);
        open({s1, s2});
        QCOMPARE(ui()->m_pSurfaceAngleTolE->text(), QStringLiteral("-Multiple-"));
        type(ui()->m_pUE, text);
        // For the row with the shown digits this field gets its own shown text, since 0.333333
        // would be a true new value for a mix of 1/3 and 2.
        type(ui()->m_pSurfaceAngleTolE, text == "0.333333" ? QStringLiteral("-Multiple-") : text);
        QCOMPARE(undoCount(m_case), 0);
        // QCOMPARE allows doubles to differ by about one part in 1e12, while 0.333333 is off by
        // one in a million, so a rounded value would be caught.
        QCOMPARE(a->getBCParameter(idOf(s1), QStringLiteral("Vx")), 1.0 / 3.0);
        QCOMPARE(a->getBCParameter(idOf(s2), QStringLiteral("SurfaceAngleTolerance")), 2.0);
    }

    void typeAndFaceChanges()
    {
        CZone* a = zone(0, "A");
        ISelectable* farfield = bc(a, FACE_JMAX, NUBRA_BC_FARFIELD);
        a->setBCSubType(idOf(farfield), 5);
        open({farfield});
        QCOMPARE(ui()->m_pSubTypeCB->currentText(), QStringLiteral("Riemann Outlet"));
        // Setting the row in code emits the same change signal as a choice by hand, so the dock's
        // slot runs.
        ui()->m_pTypeCB->setCurrentIndex(NUBRA_BC_WALL);
        QCOMPARE(undoCount(m_case), 1);
        QCOMPARE(a->getBCType(idOf(farfield)), qint64(NUBRA_BC_WALL));
        // The subtype number belongs to the list of the old type. Kept, 5 would pick some
        // unrelated Wall subtype, so it goes back to 0 in the same undo step.
        QCOMPARE(a->getBCSubType(idOf(farfield)), qint64(0));
        QCOMPARE(ui()->m_pSubTypeCB->currentText(), QStringLiteral("Impermeable"));
        QVERIFY(!ui()->m_pIsForceCB->isHidden());
        // The selectable keeps a type of its own, which has to follow the record.
        QCOMPARE(dynamic_cast<CNubraBCSelectable*>(farfield)->getBCType(), NUBRA_BC_WALL);

        ISelectable* emesh = bc(a, FACE_IMIN, NUBRA_BC_EMESH);
        const qint64 id = idOf(emesh);
        a->setBCSubType(id, 1);
        open({emesh});
        QCOMPARE(ui()->m_pSubTypeCB->currentText(), QStringLiteral("Emesh.K"));
        // Imin and Imax offer the same two axes, J and K, so subtype 1 keeps its meaning and
        // stays.
        ui()->m_pFaceCB->setCurrentIndex(FACE_IMAX);
        QCOMPARE(a->getBCFace(id), qint64(FACE_IMAX));
        QCOMPARE(a->getBCSubType(id), qint64(1));
        QCOMPARE(undoCount(m_case), 2);
        ui()->m_pFaceCB->setCurrentIndex(FACE_KMAX);
        QCOMPARE(a->getBCFace(id), qint64(FACE_KMAX));
        QCOMPARE(a->getBCSubType(id), qint64(0));
        QCOMPARE(items(ui()->m_pSubTypeCB), (QStringList{"Emesh.I", "Emesh.J"}));
        // On a K face the M row runs along I, which has 4 points in this block.
        QCOMPARE(ui()->m_pMDirectionT->text(), QStringLiteral("I [4]"));
        QCOMPARE(undoCount(m_case), 3);
        QCOMPARE(dynamic_cast<CNubraBCSelectable*>(emesh)->getFace(), FACE_KMAX);
    }

    void flagEdits()
    {
        CZone* a = zone(0, "A");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        const qint64 id = idOf(s);
        open({s});
        ui()->m_pIsForceCB->setCurrentIndex(0);
        ui()->m_pIsDistanceCB->setCurrentIndex(1);
        // Row 2 is "Nichols", stored as 3: the row is translated and not written as it is.
        ui()->m_pWallFunctionCB->setCurrentIndex(2);
        ui()->m_pPriorityE->setValue(5);
        QCOMPARE(a->getBCIsForce(id), false);
        QCOMPARE(a->getBCIsDistance(id), qint64(1));
        QCOMPARE(a->getBCWallFunction(id), qint64(3));
        QCOMPARE(a->getBCPriority(id), qint64(5));
        QCOMPARE(undoCount(m_case), 4);
        // UseFlux is one number for three buttons, so checking flux has to uncheck temperature and
        // move the enabled field along with it.
        ui()->m_pFRB->click();
        QCOMPARE(a->getBCParameter(id, QStringLiteral("UseFlux")), 1.0);
        QVERIFY(ui()->m_pFE->isEnabled());
        QVERIFY(!ui()->m_pTE->isEnabled());
        QVERIFY(!ui()->m_pTRB->isChecked());
        ui()->m_pVFRB->click();
        QCOMPARE(a->getBCParameter(id, QStringLiteral("UseVibFlux")), 1.0);
        QVERIFY(!ui()->m_pVTRB->isChecked());
        ui()->m_pSurfacePriorityCB->setCurrentIndex(1);
        QCOMPARE(a->getBCParameter(id, QStringLiteral("SurfacePriority")), 1.0);
        // The four edits above and three since, one step each: flux, vibrational flux and surface
        // priority.
        QCOMPARE(undoCount(m_case), 7);
    }

    void wallTemperatureReachesTheBCLines()
    {
        CZone* a = zone(0, "A");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        open({s});
        // Temperature has to be the chosen thermal condition first; the value typed next must then
        // come out in the text written for the solver.
        ui()->m_pTRB->click();
        type(ui()->m_pTE, QStringLiteral("287.5"));
        QString text;
        QTextStream stream(&text);
        a->exportBCInputFile(idOf(s), stream, -1);
        stream.flush();
        QVERIFY2(text.contains(QStringLiteral("287.5")), qPrintable(text));
    }

    void componentFractions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // The bounds are uneven: 0 is refused and 100 is taken.
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("100.5") << QStringLiteral("100.5") << false;
        QTest::newRow("nan") << QStringLiteral("nan") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("100") << QStringLiteral("100") << true;
    }
    void componentFractions()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        CZone* a = zone(0, "A");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        a->setBCUseComponents(idOf(s), true);
        const QVector<qint64> active = m_case->getSolver().getActiveComponentList();
        // indexOf gives -1 for a dominant species that isn't active. The table makes row 0 inert
        // then, and so does this.
        const int inert = qMax(0, int(active.indexOf(m_case->getSolver().getDominantComponent())));
        // The first row that can be edited. Table rows and active list go in step, so the same
        // number finds the species.
        const int row = inert == 0 ? 1 : 0;
        a->setBCComponentFraction(idOf(s), active[row], 4.5);
        open({s});
        QTableWidgetItem* cell = ui()->m_pComponentsTable->item(row, 1);
        QCOMPARE(cell->text(), QStringLiteral("4.5"));
        // Changing the item's text emits the table's change signal, as typing into the cell does.
        cell->setText(text);
        QCOMPARE(undoCount(m_case), accepted ? 1 : 0);
        QCOMPARE(a->getBCComponentFraction(idOf(s), active[row]), accepted ? 100.0 : 4.5);
        // A refused text is put back to the stored fraction, so the cell doesn't show what the
        // record lacks.
        QCOMPARE(cell->text(), accepted ? text : QStringLiteral("4.5"));
    }

    void resetToFreeStream()
    {
        CZone* a = zone(0, "A");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        a->setBCUseComponents(idOf(s), true);
        const CSolver& solver = m_case->getSolver();
        const qint64 component = solver.getActiveComponentList().first();
        a->setBCComponentFraction(idOf(s), component, 1.5);
        open({s});
        QStringList asked;
        // Makes a step that notes what was asked and then presses the given button. The added "No
        // default" shows that plain Enter would keep the fractions.
        auto answer = [&asked](QMessageBox::StandardButton button) {
            return [&asked, button](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // A comma expression, so that closing the wrong window and leaving the lambda fit
                // in one statement.
                if (!box)
                    return w->close(), void();
                asked << box->windowTitle() + "|" + box->text() +
                             (box->defaultButton() == box->button(QMessageBox::No) ? "|No default" : "");
                box->button(button)->click();
            };
        };
        {
            // Refusing comes first, while the fraction still is 1.5. The block ends these steps
            // before the next ones are set up.
            CModalSteps steps({answer(QMessageBox::No)});
            ui()->m_pResetComponentsB->click();
        }
        QCOMPARE(asked, QStringList{"Reset Fractions|Would you like to reset the components' fraction to be as "
                                    "free-stream?|No default"});
        QCOMPARE(a->getBCComponentFraction(idOf(s), component), 1.5);
        QCOMPARE(undoCount(m_case), 0);
        {
            CModalSteps steps({answer(QMessageBox::Yes)});
            ui()->m_pResetComponentsB->click();
        }
        // The reset copies the solver's own fraction for the species into the BC.
        QCOMPARE(a->getBCComponentFraction(idOf(s), component), solver.getComponentFraction(component));
        QCOMPARE(undoCount(m_case), 1);
    }

    void logiZoneNoDisplay()
    {
        CZone* a = zone(0, "A");
        zone(1, "Donor");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        // Something other than -1, so that the -1 found afterwards must have been written by the
        // choice.
        a->setBCParameter(idOf(s), QStringLiteral("LogiInterpZone"), 55.0);
        open({s});
        QString title;
        CModalSteps steps({[&title](QWidget* w) {
            auto* dialog = qobject_cast<CListDialog*>(w);
            if (!dialog)
                return w->close(), void();
            // Row 0 is the entry for no zone and row 2 is the donor, which
            // logiZoneThatGoesWhileChosen relies on.
            title = dialog->windowTitle() + "|" + dialog->m_pTable->item(0, 0)->text() + "|" +
                    dialog->m_pTable->item(2, 0)->text();
            dialog->m_pTable->selectRow(0);
            dialog->m_pOKB->click();
        }});
        ui()->m_pLogiZoneB->click();
        QCOMPARE(title, QStringLiteral("Choose preffered logi zone|No Display|Donor"));
        QCOMPARE(a->getBCParameter(idOf(s), QStringLiteral("LogiInterpZone")), -1.0);
        QCOMPARE(ui()->m_pLogiZoneB->text(), QStringLiteral("None"));
        QCOMPARE(m_dock->getLogiZoneId(), qint64(-1));
        QCOMPARE(undoCount(m_case), 1);
    }

    // The chosen zone or the case taken away while the zone list is open:
    // the choice then writes nothing and reads nothing freed (the sanitizer
    // build tells).
    void logiZoneThatGoesWhileChosen_data()
    {
        QTest::addColumn<bool>("closeCase");
        QTest::newRow("the zone goes") << false;
        QTest::newRow("the case closes") << true;
    }
    void logiZoneThatGoesWhileChosen()
    {
        QFETCH(bool, closeCase);
        CZone* a = zone(0, "A");
        // Ids are kept instead of pointers, as the objects behind them are destroyed during the
        // test.
        const qint64 donor = zone(1, "Donor")->getItemId();
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        const qint64 bcId = idOf(s);
        open({s});
        const qint64 id = m_case->getId();
        {
            CModalSteps steps({[&](QWidget* w) {
                auto* dialog = qobject_cast<CListDialog*>(w);
                if (!dialog)
                    return w->close(), void();
                // Runs while the dock's click handler is still waiting for the dialog, so the
                // handler comes back to a case or zone that is gone.
                if (closeCase)
                    SimulationManager()->removeSimulation(id, m_view);
                else
                    m_case->removeItem(donor, -1);
                // The row still stands in the open list although its zone no longer exists, so
                // accepting hands the dock a stale choice.
                dialog->m_pTable->selectRow(2);
                dialog->m_pOKB->click();
            }});
            ui()->m_pLogiZoneB->click();
        }
        if (closeCase) {
            QVERIFY(!SimulationManager()->getSimulation(id));
            // The zones and BCs went with the case, so nothing after this may touch them and the
            // test ends here.
            m_case = nullptr;
            return;
        }
        QCOMPARE(m_dock->getLogiZoneId(), qint64(-1));
        QCOMPARE(ui()->m_pLogiZoneB->text(), QStringLiteral("None"));
        QVERIFY(a->getBCParameter(bcId, QStringLiteral("LogiInterpZone")) != double(donor));
    }

    void transparencyAppliesOnRelease()
    {
        CZone* a = zone(0, "A");
        ISelectable* s = bc(a, FACE_KMIN, NUBRA_BC_WALL);
        open({s});
        IDrawable* drawable = s->getDrawableList(false).value(0);
        QVERIFY(drawable);
        QSlider* slider = ui()->m_pTransparencySlider;
        // Stands for a drag: while the handle is held, the values move but must not reach the
        // drawable.
        slider->setSliderDown(true);
        for (int v = 0; v <= 40; v += 10)
            slider->setValue(v);
        // The spin box follows the drag at once, so the user sees 40 while the face is still
        // opaque.
        QCOMPARE(drawable->getAlphaValue(), 1.0);
        QCOMPARE(ui()->m_pTransparencySpinBox->value(), 40);
        slider->setSliderDown(false);
        // Alpha is one minus the transparency: 40 % gives 0.6, and the 25 % below gives 0.75. The
        // refill turns it round, 0.75 back to 25.
        QVERIFY(qFuzzyCompare(drawable->getAlphaValue(), 0.6));
        QVERIFY(m_case->getUndoList().isEmpty());
        // The spin box applies at once; a refill shows the opacity back.
        ui()->m_pTransparencySpinBox->setValue(25);
        QVERIFY(qFuzzyCompare(drawable->getAlphaValue(), 0.75));
        m_dock->updateData();
        QCOMPARE(slider->value(), 25);
    }

    void clippingOneStepPerValue()
    {
        CZone* z = largeZone("large");
        ISelectable* s = bc(z, FACE_JMAX, NUBRA_BC_WALL);
        const qint64 id = idOf(s);
        open({s});
        // Two changes of the same box stay two undo steps; they aren't merged into one.
        ui()->m_pMDirectionStartE->setValue(3);
        ui()->m_pMDirectionStartE->setValue(5);
        ui()->m_pNDirectionEndE->setValue(20);
        QCOMPARE(undoCount(m_case), 3);
        // On the J face the M row is K and the N row is I, so the start of 5 lands in the third
        // number and the end of 20 in the first.
        QCOMPARE(z->getBCIJKMin(id), IVector3D(1, 1, 5));
        QCOMPARE(z->getBCIJKMax(id), IVector3D(20, 65, 17));
        QCOMPARE(ui()->m_pMDirectionEndE->minimum(), 5);
        QCOMPARE(ui()->m_pNDirectionStartE->maximum(), 20);
        auto* face = dynamic_cast<CNubraBCSelectable*>(s);
        // The selectable carries its own limits and has to follow the record, or the drawn face
        // would stay as it was.
        QCOMPARE(face->getIJKMin().z, 5LL);
        // A slider handle writes through its spin box.
        m_dock->SlotMMaxChanged(9.0);
        QCOMPARE(z->getBCIJKMax(id), IVector3D(20, 65, 9));
        QCOMPARE(undoCount(m_case), 4);
    }

    // ---- Pictures -----------------------------------------------------------------

    void pictures()
    {
        CZone* z = largeZone("large");
        CZone* a = zone(0, "A");
        ISelectable* s = bc(z, FACE_JMAX, NUBRA_BC_WALL);
        z->setBCParameter(idOf(s), QStringLiteral("Temperature"), 300.0);
        z->setBCParameter(idOf(s), QStringLiteral("UseFlux"), 0.0);
        z->setBCUseComponents(idOf(s), true);
        z->setBCParameter(idOf(s), QStringLiteral("SurfaceAngleTolerance"), 2.5);
        z->setBCParameter(idOf(s), QStringLiteral("LogiInterpZone"), double(a->getItemId()));
        // These two settings and the flag of the advanced button open the optional rows, so that
        // the pictures include them.
        m_case->getSolver().setParameter(QStringLiteral("Chimera.AutoLogi"), true, false);
        m_case->getSolver().setParameter(QStringLiteral("Chimera.AutoForce"), true, false);
        m_case->setParameter(QStringLiteral("AdvanceButton.4"), true, false);
        open({s});
        // In the order of the tool box pages, as the index is used for both.
        const QStringList pages = {"bc-dock-description", "bc-dock-solver", "bc-dock-flow-condition"};
        for (int page = 0; page < pages.size(); ++page) {
            const QString failure =
                checkWidgetImage(picture(page), QStringLiteral("modules/nubra"), pages[page], 24, 2500);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        ISelectable* farfield = bc(a, FACE_KMIN, NUBRA_BC_FARFIELD);
        open({s, farfield});
        QString failure =
            checkWidgetImage(picture(0), QStringLiteral("modules/nubra"), QStringLiteral("bc-dock-multiple"), 24, 2500);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_case->setOpenMode(2);
        // The selection before this was two BCs, so this is a new one and the form is filled
        // afresh for the analysed mode. A repeated double-click would refill only the components.
        open({s});
        failure = checkWidgetImage(picture(0), QStringLiteral("modules/nubra"), QStringLiteral("bc-dock-analysed"), 24,
                                   2500);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_bc_dock

using tst_bc_dock::TestBCDock;
QTEST_MAIN(TestBCDock)
#include "tst_bc_dock.moc"
