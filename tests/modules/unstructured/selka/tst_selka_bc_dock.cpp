// The Selka BC dock on a real cgnslib cube case: what one or several BCs
// show (types, sub-types, mixed values, number forms, flow-entry rows), the
// edits with their keys and undo steps (untouched, empty, "-Multiple-" and
// "nan" texts), the faces' transparency and colormap button (its dialog
// cancelled), and the binding per simulation
// (reopening, switching, another module, deletion).

#include "io/dataservices.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "modules/unstructured/selka/selkaunsblockdatadock.h"
#include "modules/unstructured/selka/selkabcdatadock.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkabcdatadockform.h"
#include "modules/unstructured/selka/unsblock.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "support/unscase.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBox>
#include <QtTest>

namespace tst_selka_bc_dock {

namespace {

// Searches all descendants of the dock by object name and type. No match gives null, and the
// callers use the pointer directly, so the names here must follow the names in the form.
template <typename T>
T* child(QWidget* dock, const char* name)
{
    return dock->findChild<T*>(QString::fromLatin1(name));
}

// Gives an empty string when no entry is current (index -1), which is how the dock shows mixed
// types.
QString comboText(QWidget* dock, const char* name)
{
    return child<QComboBox>(dock, name)->currentText();
}

// Imitates a user who types a text and leaves the field. setText() alone does not emit
// editingFinished, so the signal is invoked by name; neither focus nor an enabled field is needed.
void finish(QWidget* dock, const char* name, const QString& text)
{
    QLineEdit* edit = child<QLineEdit>(dock, name);
    edit->setText(text);
    QMetaObject::invokeMethod(edit, "editingFinished");
}

// Whether the block stores nothing under the key.
bool absent(const CUnsBlock* block, const QString& key)
{
    // The fallback comes back unchanged if there is no value, and asking as int and as double
    // covers both kinds of number. A stored -777 would look absent, so tests must not use that
    // value.
    return block->getParameterInt(key, -777) == -777 && block->getParameterDouble(key, -777.0) == -777.0;
}

} // namespace

// The slots share one cube file but build their own simulation and dock. A typical slot selects
// faces through SlotSelectableDoubleClicked(), drives the dock's widgets by object name, then
// compares the block's stored values and the length of the undo list. Values written straight to
// the block reach the widgets only when the dock fills itself again, so the order of setting,
// selecting and editing matters.
class TestSelkaBCDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Incremented before use, so the first case gets view 701. Each case has its own view, which
    // keeps its simulation and selection apart from the others'.
    qint64 m_nextView = 700;
    QString m_path;

    // Plain pointers with no destructor: copying or dropping an SCase leaves the simulation and
    // block alone. They are reached through the simulation manager, whose views cleanupTestCase()
    // removes.
    struct SCase
    {
        CSelkaSimulation* simulation = nullptr;
        CUnsBlock* block = nullptr;
        qint64 view = -1;
    };

    // Registers the simulation under a new view and then adds the cube block to it. A caller may
    // pass a simulation of a derived class, as otherModulesAndType8() does; without one a
    // CSelkaSimulation is made.
    SCase makeCase(CSelkaSimulation* simulation = nullptr)
    {
        SCase c;
        c.simulation = simulation ? simulation : new CSelkaSimulation;
        c.view = ++m_nextView;
        SimulationManager()->addSimulation(c.simulation, c.view);
        // The cast gives null if the added block is not a CUnsBlock, and the tests would then have
        // no block to work on.
        c.block = dynamic_cast<CUnsBlock*>(unscase::addBlock(c.simulation, m_path, QStringLiteral("cube")));
        return c;
    }

    // Takes the first selectable the BC has in the case's view, or null if it has none there.
    static ISelectable* face(const SCase& c, qint64 bcId)
    {
        const QVector<ISelectable*> list = c.block->getBCSelectable(c.view, bcId);
        return list.isEmpty() ? nullptr : list.first();
    }

    // Keeps the order of the ids and adds a null for a BC without a face, so the result is as long
    // as the input. The order matters in transparency(), where the first face is the one the
    // colormap button uses.
    static QVector<ISelectable*> faces(const SCase& c, const QVector<qint64>& ids)
    {
        QVector<ISelectable*> list;
        for (qint64 id : ids)
            list.append(face(c, id));
        return list;
    }

    // BC ids of the cube: xmin xmax ymin ymax zmin wall.
    static qint64 bc(const SCase& c, int position) { return c.block->getBCId(position); }

    // The id of the cube's BC of that name.
    static qint64 named(const SCase& c, const char* name)
    {
        for (qint64 id : c.block->getBCIdList())
            if (c.block->getBCName(id) == QLatin1String(name))
                return id;
        // No BC has the name. Searching by name frees a test from the order of the BCs, on which
        // bc() depends.
        return -1;
    }

private slots:
    // Qt Test runs this once before the other slots, and a failed check here stops them from
    // running. The cube written here is the file every case loads.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_path = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        QVERIFY(!m_path.isEmpty());
    }

    void cleanupTestCase()
    {
        // The loop walks its own copy of the ids, so removing views does not disturb the
        // iteration.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // types and subTypes run in parallel: entry i is written to the BC at position i, and all BCs
    // written are then selected together. A "%1" in the title stands for the name of the first
    // one.
    void display_data()
    {
        QTest::addColumn<QVector<int>>("types");
        QTest::addColumn<QVector<int>>("subTypes");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<bool>("subTypeShown");
        QTest::addColumn<QString>("subTypeText");
        QTest::addColumn<bool>("distanceShown");
        QTest::addColumn<bool>("flowEnabled");
        QTest::addColumn<QString>("title");
        // The stored sub-type 4 appears as the fourth entry, at index 3, so a stored number is not
        // a combo index.
        QTest::newRow("wall 4") << QVector<int>{0} << QVector<int>{4} << "Wall" << true
                                << "No Slip (Wall Function)" << true << true << "Boundary: %1";
        // Differing types leave the type text empty and hide the sub-type, although both BCs store
        // sub-type 1. The flow page stays enabled, and the title becomes a fixed link text.
        QTest::newRow("wall and farfield") << QVector<int>{0, 1} << QVector<int>{1, 1} << "" << false << "" << false
                                           << true << "Boundary: <a href='show'>Multiple Selection</a>";
        QTest::newRow("symmetry") << QVector<int>{2} << QVector<int>{1} << "Symmetry" << false << "" << false
                                  << false << "Boundary: %1";
        QTest::newRow("farfield outlet") << QVector<int>{1} << QVector<int>{12} << "Farfield" << true << "Outlet"
                                         << false << true << "Boundary: %1";
    }

    void display()
    {
        QFETCH(QVector<int>, types);
        QFETCH(QVector<int>, subTypes);
        SCase c = makeCase();
        QVector<qint64> ids;
        for (int i = 0; i < types.size(); ++i) {
            ids.append(bc(c, i));
            // The values go into the block before the dock opens, so they are there to be read
            // when the selection fills the widgets.
            c.block->setBCType(ids.last(), types[i]);
            c.block->setBCSubType(ids.last(), subTypes[i]);
        }
        CSelkaBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, ids));
        QVERIFY(dock.isVisible());
        QTEST(comboText(&dock, "m_pTypeCB"), "typeText");
        // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
        // because of a hidden parent, such as a tool box page that is not current.
        QTEST(!child<QComboBox>(&dock, "m_pSubTypeCB")->isHidden(), "subTypeShown");
        QFETCH(bool, subTypeShown);
        // In rows where the combo is hidden the expected text is just a filler and is not
        // compared.
        if (subTypeShown)
            QTEST(comboText(&dock, "m_pSubTypeCB"), "subTypeText");
        QTEST(!child<QComboBox>(&dock, "m_pIsDistanceCB")->isHidden(), "distanceShown");
        QTEST(dock.findChild<QWidget*>(QStringLiteral("m_pFlowConditionPage"))->isEnabled(), "flowEnabled");
        QFETCH(QString, title);
        // A title without "%1" is compared as it stands; otherwise the name of the first selected
        // BC is filled in.
        QCOMPARE(dock.getTitleLabel()->text(), title.contains(QLatin1String("%1")) ? title.arg(c.block->getBCName(ids.first())) : title);
        // The sub-type rules follow the shown sub-type.
        QCOMPARE(child<QLineEdit>(&dock, "m_pMassFlowRateE")->isEnabled(), subTypes.size() == 1 && subTypes[0] == 12);
        // Matches the single wall row and not the mixed {0, 1} one. The exact list shows that Wall
        // offers four sub-types and none of the farfield ones, such as "Outlet".
        if (types == QVector<int>{0}) {
            const QComboBox* sub = child<QComboBox>(&dock, "m_pSubTypeCB");
            QStringList entries;
            for (int i = 0; i < sub->count(); ++i)
                entries << sub->itemText(i);
            QCOMPARE(entries, (QStringList{"Default", "Impermeable", "No Slip (Fully Resolved)",
                                           "No Slip (Wall Function)"}));
        }
        dock.hideDock();
    }

    void parameters_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<QString>("shown");
        // The two selected BCs differ, so the field shows a marker and no number.
        QTest::newRow("mixed") << 101325.0 << 90000.0 << "-Multiple-";
        // Numbers are shown with six significant digits: 1234567 has seven, so it is rounded and
        // switches to exponent form.
        QTest::newRow("exponent") << 1234567.0 << 1234567.0 << "1.23457e+06";
        QTest::newRow("half") << 0.5 << 0.5 << "0.5";
        // 999999 is the number that stands for "not set", so it appears as an empty field.
        // typeAndSubTypeEdits() reads the same number back for a cleared mass flow.
        QTest::newRow("unset") << 999999.0 << 999999.0 << "";
    }

    // Two BCs are selected in every row, so the rows with equal values also show that agreeing BCs
    // collapse into one text.
    void parameters()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        SCase c = makeCase();
        const qint64 a = bc(c, 0), b = bc(c, 1);
        c.block->setBCParameter(a, QStringLiteral("Pressure"), first);
        c.block->setBCParameter(b, QStringLiteral("Pressure"), second);
        CSelkaBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {a, b}));
        QTEST(child<QLineEdit>(&dock, "m_pPressureE")->text(), "shown");
        // The placeholder is set whatever the value is; Qt draws it only while the field is empty.
        QCOMPARE(child<QLineEdit>(&dock, "m_pPressureE")->placeholderText(), QStringLiteral("Not Set"));
        dock.hideDock();
    }

    void pressureEdits()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0), b = bc(c, 1);
        // The value has more than six digits, so the field shows a rounded 101325. That makes it
        // possible to see whether leaving the field writes the rounded text back.
        c.block->setBCParameter(a, QStringLiteral("Pressure"), 101325.123);
        c.block->setBCParameter(b, QStringLiteral("Pressure"), 90000.0);
        CSelkaBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {a}));
        // Counted after the selection, so later differences come from edits alone.
        const int steps = c.simulation->getUndoList().size();
        // Untouched (the shown six digits round the stored value): nothing.
        QCOMPARE(child<QLineEdit>(&dock, "m_pPressureE")->text(), QStringLiteral("101325"));
        // Finishing with the text already shown must not store it, or the .123 would be lost.
        finish(&dock, "m_pPressureE", QStringLiteral("101325"));
        QCOMPARE(c.block->getBCParameter(a, QStringLiteral("Pressure")), 101325.123);
        dock.SlotSelectableDoubleClicked(faces(c, {a, b}));
        for (const char* text : {"-Multiple-", "nan", "inf", "abc"})
            finish(&dock, "m_pPressureE", QString::fromLatin1(text));
        // The count is compared with the one taken before the untouched edit, so that edit is
        // covered too.
        QCOMPARE(c.simulation->getUndoList().size(), steps);
        // One edit writes both selected BCs yet adds a single undo step.
        finish(&dock, "m_pPressureE", QStringLiteral("95000"));
        QCOMPARE(c.block->getBCParameter(a, QStringLiteral("Pressure")), 95000.0);
        QCOMPARE(c.block->getBCParameter(b, QStringLiteral("Pressure")), 95000.0);
        QCOMPARE(c.simulation->getUndoList().size(), steps + 1);
        // An empty text removes the keys and stores no number for "not set", hence the check on
        // the raw keys. It is one undo step again.
        finish(&dock, "m_pPressureE", QString());
        QVERIFY(absent(c.block, QStringLiteral("BC.%1.Parameter.Pressure").arg(a)));
        QVERIFY(absent(c.block, QStringLiteral("BC.%1.Parameter.Pressure").arg(b)));
        QCOMPARE(c.simulation->getUndoList().size(), steps + 2);
        // Undo goes back one edit, to the common 95000 and not to the original 90000.
        c.simulation->undoAction();
        QCOMPARE(c.block->getBCParameter(b, QStringLiteral("Pressure")), 95000.0);
        dock.hideDock();
    }

    void typeAndSubTypeEdits()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0), b = bc(c, 1);
        // A wall with sub-type 3 and a mass flow: both must give way when the type changes.
        c.block->setBCType(a, 0);
        c.block->setBCSubType(a, 3);
        c.block->setBCParameter(a, QStringLiteral("MassFlowRate"), 4.0);
        CSelkaBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {a}));
        const int steps = c.simulation->getUndoList().size();
        // Index 1 is Farfield. The change also resets the sub-type from 3 to 1 and the mass flow
        // from 4 to the "not set" number 999999, all in one undo step.
        child<QComboBox>(&dock, "m_pTypeCB")->setCurrentIndex(1);
        QCOMPARE(c.block->getBCType(a), qint64(1));
        QCOMPARE(c.block->getBCSubType(a), qint64(1));
        QCOMPARE(c.block->getBCParameter(a, QStringLiteral("MassFlowRate")), 999999.0);
        QCOMPARE(c.simulation->getUndoList().size(), steps + 1);
        QVERIFY(!child<QLineEdit>(&dock, "m_pMassFlowRateE")->isEnabled());
        QVERIFY(child<QLineEdit>(&dock, "m_pMachE")->isEnabled());
        // Outlet enables the mass flow; Stagnation-Inlet disables Mach and angles.
        QComboBox* sub = child<QComboBox>(&dock, "m_pSubTypeCB");
        // The entry is looked up by text because positions and stored numbers differ: "Outlet" is
        // stored as 12.
        sub->setCurrentIndex(sub->findText(QStringLiteral("Outlet")));
        QCOMPARE(c.block->getBCSubType(a), qint64(12));
        QVERIFY(child<QLineEdit>(&dock, "m_pMassFlowRateE")->isEnabled());
        sub->setCurrentIndex(sub->findText(QStringLiteral("Stagnation-Inlet")));
        QVERIFY(!child<QLineEdit>(&dock, "m_pMachE")->isEnabled());
        QVERIFY(!child<QLineEdit>(&dock, "m_pAlphaE")->isEnabled());
        QVERIFY(!child<QLineEdit>(&dock, "m_pBetaE")->isEnabled());
        // Mixed types to Wall removes the type keys.
        c.block->setBCType(b, 2);
        // BC a is a farfield and b now has type 2, so the combo has no current entry. Choosing
        // index 0 next is then a real change, without which QComboBox emits no signal.
        dock.SlotSelectableDoubleClicked(faces(c, {a, b}));
        QCOMPARE(child<QComboBox>(&dock, "m_pTypeCB")->currentIndex(), -1);
        child<QComboBox>(&dock, "m_pTypeCB")->setCurrentIndex(0);
        // Wall is stored by removing the key and not by writing 0. Code that reads the raw key
        // must take its absence as Wall.
        QVERIFY(absent(c.block, QStringLiteral("BC.%1.BCType").arg(a)));
        QVERIFY(absent(c.block, QStringLiteral("BC.%1.BCType").arg(b)));
        // IsDistance "Default" removes the key.
        c.block->setBCIsDistance(a, 1);
        // The value was set behind the dock's back, so the widgets are refilled first. Otherwise
        // the combo might already stand on index 2, and setting it would emit nothing.
        dock.updateData();
        child<QComboBox>(&dock, "m_pIsDistanceCB")->setCurrentIndex(2);
        QVERIFY(absent(c.block, QStringLiteral("BC.%1.IsDistance").arg(a)));
        dock.hideDock();
    }

    void flowEntry()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0), b = bc(c, 1);
        // Only b stores an entry mode; a has no key and is shown as "Mach".
        c.block->setBCParameter(b, QStringLiteral("FlowConditionEntry"), 3.0);
        CSelkaBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {a}));
        QCOMPARE(comboText(&dock, "m_pFlowEntryCB"), QStringLiteral("Mach"));
        QVERIFY(!child<QLineEdit>(&dock, "m_pMachE")->isHidden());
        QVERIFY(!child<QLineEdit>(&dock, "m_pAlphaE")->isHidden());
        QVERIFY(child<QLineEdit>(&dock, "m_pUE")->isHidden());
        dock.SlotSelectableDoubleClicked(faces(c, {a, b}));
        // One BC enters Mach and the other U, V, W, so there is no common mode, and the fields of
        // all modes are hidden.
        QCOMPARE(child<QComboBox>(&dock, "m_pFlowEntryCB")->currentIndex(), -1);
        for (const char* name : {"m_pMachE", "m_pVelocityE", "m_pAlphaE", "m_pBetaE", "m_pUE", "m_pVE", "m_pWE"})
            QVERIFY2(child<QLineEdit>(&dock, name)->isHidden(), name);
        const int steps = c.simulation->getUndoList().size();
        // Index 2 is stored as 3.0, so index and stored mode are not the same number. The choice
        // is written to both BCs in one undo step, and the fields of the new mode replace the
        // others.
        child<QComboBox>(&dock, "m_pFlowEntryCB")->setCurrentIndex(2);
        QCOMPARE(c.block->getBCParameter(a, QStringLiteral("FlowConditionEntry")), 3.0);
        QCOMPARE(c.block->getBCParameter(b, QStringLiteral("FlowConditionEntry")), 3.0);
        QCOMPARE(c.simulation->getUndoList().size(), steps + 1);
        QVERIFY(!child<QLineEdit>(&dock, "m_pUE")->isHidden());
        QVERIFY(child<QLineEdit>(&dock, "m_pMachE")->isHidden());
        // A stored 2 is no offered mode.
        c.block->setBCParameter(a, QStringLiteral("FlowConditionEntry"), 2.0);
        // Going from two faces to one is a new selection, so the dock reads the changed value.
        // Selecting the same faces again would not refill it, as binding() shows.
        dock.SlotSelectableDoubleClicked(faces(c, {a}));
        QCOMPARE(child<QComboBox>(&dock, "m_pFlowEntryCB")->currentIndex(), -1);
        dock.hideDock();
    }

    void transparency()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0);
        CSelkaBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {a}));
        ISelectable* f = face(c, a);
        QVERIFY(!f->getDrawableList(false).isEmpty());
        // The opacity before any edit also serves further down as the expected value of the face
        // that was not selected.
        const double before = f->getDrawableList(false).first()->getAlphaValue();
        QSlider* slider = child<QSlider>(&dock, "m_pTransparencySlider");
        // Marks the slider as held, so the values set in the loop count as a drag. The opacity
        // must stay as it was until the release.
        slider->setSliderDown(true);
        for (int v = 10; v <= 60; v += 10)
            slider->setValue(v);
        QCOMPARE(f->getDrawableList(false).first()->getAlphaValue(), before);
        // Releasing at 60 applies the last value: 60 percent transparency is an opacity of 1 - 0.6
        // = 0.4. The spin box below follows the same rule, 30 giving 0.7.
        slider->setSliderDown(false);
        QCOMPARE(f->getDrawableList(false).first()->getAlphaValue(), 0.4);
        child<QSpinBox>(&dock, "m_pTransparencySpinBox")->setValue(30);
        QCOMPARE(f->getDrawableList(false).first()->getAlphaValue(), 0.7);
        // Another BC of the block keeps its opacity.
        QCOMPARE(face(c, bc(c, 1))->getDrawableList(false).first()->getAlphaValue(), before);
        // The colormap button works on the first face only; Cancel keeps it.
        dock.SlotSelectableDoubleClicked(faces(c, {bc(c, 1), a}));
        // The selection was made with the BC at position 1 in front, so that is the face whose
        // colormap is recorded here.
        const ColormapName_e colormap = face(c, bc(c, 1))->getColormapName();
        bool seen = false;
        // Has to be queued before the click, because a modal dialog holds up the code after it.
        // The timer fires in the dialog's own event loop, finds it as the active modal widget and
        // rejects it.
        QTimer::singleShot(0, [&seen] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                dialog->reject();
            }
        });
        QMetaObject::invokeMethod(child<QPushButton>(&dock, "m_pColormapB"), "click");
        // Without a dialog the colormap would be unchanged as well, so this shows that one really
        // opened and was cancelled.
        QVERIFY(seen);
        // Two faces were selected in the dock, but after the button the manager's selection holds
        // just the first.
        QCOMPARE(SelectableManager()->getSelectedSelectableList(c.view, c.simulation->getId(), 2),
                 QVector<ISelectable*>{face(c, bc(c, 1))});
        QCOMPARE(face(c, bc(c, 1))->getColormapName(), colormap);
        dock.hideDock();
    }

    void binding()
    {
        SCase first = makeCase();
        SCase second = makeCase();
        CSelkaBCDataDock dock(nullptr);
        // Counts the signal the dock sends when it opens. The refused block must not send it; the
        // first accepted face sends it once.
        QSignalSpy closes(&dock, SIGNAL(SignalCloseExcept(QWidget*)));
        // A block (mask 1) opens nothing.
        dock.SlotSelectableDoubleClicked(first.block->getMainSelectable(first.view));
        QVERIFY(!dock.isVisible());
        QCOMPARE(closes.count(), 0);
        dock.SlotSelectableDoubleClicked(face(first, bc(first, 0)));
        QCOMPARE(closes.count(), 1);
        QCOMPARE(dock.getSimulationId(), first.simulation->getId());
        // The same again only shows: a changed value is not refilled.
        first.block->setBCParameter(bc(first, 0), QStringLiteral("Mach"), 2.0);
        // The empty Mach field shows that the stored 2 was not read: selecting the same face again
        // does not refill the widgets.
        dock.SlotSelectableDoubleClicked(face(first, bc(first, 0)));
        QCOMPARE(child<QLineEdit>(&dock, "m_pMachE")->text(), QString());
        dock.SlotSelectableDoubleClicked(face(second, bc(second, 5)));
        QCOMPARE(dock.getTitleLabel()->text(), QStringLiteral("Boundary: %1").arg(second.block->getBCName(bc(second, 5))));
        // Going back to the first simulation brings back the face selected there and refills the
        // widgets, so the Mach number set earlier now shows as "2".
        dock.setViewSimulationId(first.view, first.simulation->getId());
        QCOMPARE(dock.getTitleLabel()->text(), QStringLiteral("Boundary: %1").arg(first.block->getBCName(bc(first, 0))));
        QCOMPARE(child<QLineEdit>(&dock, "m_pMachE")->text(), QStringLiteral("2"));
        dock.setViewSimulationId(second.view, second.simulation->getId());
        // The second simulation's selection was kept too while the first one was shown.
        QCOMPARE(dock.getSelection().size(), 1);
        // Deleting the only BC leaves the dock open, cleared and disabled.
        ISelectable* gone = face(second, bc(second, 5));
        // The slot is called directly and the face itself is not destroyed, so this tests the
        // dock's reaction alone. With its only face gone the dock has no simulation left, which it
        // reports as -1.
        dock.SlotSelectableDeleted(gone);
        QVERIFY(dock.isVisible());
        QCOMPARE(dock.getSimulationId(), qint64(-1));
        QVERIFY(!child<QComboBox>(&dock, "m_pTypeCB")->isEnabled());
        QCOMPARE(dock.getTitleLabel()->text(), QStringLiteral("Boundary: Not Selected"));
        QCOMPARE(child<QLineEdit>(&dock, "m_pMachE")->text(), QString());
        // Another module hides and forgets.
        auto* dravo = new CDravoSimulation;
        const qint64 dravoView = ++m_nextView;
        SimulationManager()->addSimulation(dravo, dravoView);
        // A simulation of another module hides the dock and drops what it remembered. Returning to
        // the first simulation therefore leaves it hidden with id -1, unlike the switches between
        // two Selka cases above.
        dock.setViewSimulationId(dravoView, dravo->getId());
        QVERIFY(!dock.isVisible());
        dock.setViewSimulationId(first.view, first.simulation->getId());
        QCOMPARE(dock.getSimulationId(), qint64(-1));
        QVERIFY(!dock.isVisible());
    }
    // Faces of other modules, and of a CGNS Unstructured case (type 8).
    void otherModulesAndType8()
    {
        CSelkaBCDataDock dock(nullptr);
        auto* dravo = new CDravoSimulation;
        const qint64 dravoView = ++m_nextView;
        SimulationManager()->addSimulation(dravo, dravoView);
        auto* dravoBlock = dynamic_cast<CDravoUnsBlock*>(unscase::addBlock(dravo, m_path, QStringLiteral("cube")));
        QVERIFY(dravoBlock);
        const QVector<ISelectable*> dravoFaces = dravoBlock->getBCSelectable(dravoView, dravoBlock->getBCId(0));
        QVERIFY(!dravoFaces.isEmpty());
        // With mask 2 the face is not turned down for being a block, as the mask 1 selectable in
        // binding() was. It is the other module that keeps the dock closed.
        QCOMPARE(dravoFaces.first()->getMask(), qint64(2));
        dock.SlotSelectableDoubleClicked(dravoFaces.first());
        QVERIFY(!dock.isVisible());
        // This simulation class has its own module number, 8, yet makeCase() accepts it as a
        // CSelkaSimulation, and the dock must open for its faces.
        SCase cgns = makeCase(new CCgnsUnstructSimulation);
        QCOMPARE(cgns.simulation->getModuleType(), qint64(8));
        dock.SlotSelectableDoubleClicked(faces(cgns, {named(cgns, "wall")}));
        QVERIFY(dock.isVisible());
        QCOMPARE(dock.getSimulationId(), cgns.simulation->getId());
        // The test sets no type on this BC, so "Wall" comes from the case as it was loaded.
        QCOMPARE(comboText(&dock, "m_pTypeCB"), QStringLiteral("Wall"));
        dock.hideDock();
    }

    // Scripted edits through both docks, then the block's "--uns" and "--bc"
    // sections against the stored text.
    void inputFileGolden()
    {
        SCase c = makeCase();
        CSelkaBCDataDock dock(nullptr);
        // Both combos are fetched once and used through all the selections below, so the dock must
        // keep these widgets when the selection changes.
        QComboBox* type = child<QComboBox>(&dock, "m_pTypeCB");
        QComboBox* sub = child<QComboBox>(&dock, "m_pSubTypeCB");
        // xmin: a farfield outlet with a pressure and a mass flow.
        dock.SlotSelectableDoubleClicked(faces(c, {named(c, "xmin")}));
        // The type goes first: changing it resets the sub-type to 1, and "Outlet" is not among the
        // wall entries.
        type->setCurrentIndex(type->findText(QStringLiteral("Farfield")));
        sub->setCurrentIndex(sub->findText(QStringLiteral("Outlet")));
        finish(&dock, "m_pPressureE", QStringLiteral("95000"));
        finish(&dock, "m_pTemperatureE", QStringLiteral("288.15"));
        // Comes after "Outlet" was chosen, the sub-type for which the mass flow field is enabled.
        finish(&dock, "m_pMassFlowRateE", QStringLiteral("2.5"));
        // xmax and ymin: farfield inlets given by Mach and angles, then by U, V, W.
        dock.SlotSelectableDoubleClicked(faces(c, {named(c, "xmax"), named(c, "ymin")}));
        type->setCurrentIndex(type->findText(QStringLiteral("Farfield")));
        finish(&dock, "m_pMachE", QStringLiteral("0.8"));
        finish(&dock, "m_pAlphaE", QStringLiteral("2"));
        finish(&dock, "m_pPressureE", QStringLiteral("101325"));
        // The field is disabled for this sub-type, but finish() still delivers the edit, since
        // setText() and the signal do not depend on the enabled state.
        finish(&dock, "m_pMassFlowRateE", QStringLiteral("7"));
        // Selecting ymin alone keeps the switch to U, V, W away from xmax, which stays with Mach
        // and angles.
        dock.SlotSelectableDoubleClicked(faces(c, {named(c, "ymin")}));
        child<QComboBox>(&dock, "m_pFlowEntryCB")->setCurrentIndex(2);
        finish(&dock, "m_pUE", QStringLiteral("100"));
        // A typed zero is a value like any other; only an empty text removes the key.
        finish(&dock, "m_pVE", QStringLiteral("0"));
        finish(&dock, "m_pWE", QStringLiteral("-5"));
        // ymax: symmetry; wall: a wall-function wall left out of the distance.
        dock.SlotSelectableDoubleClicked(faces(c, {named(c, "ymax")}));
        type->setCurrentIndex(type->findText(QStringLiteral("Symmetry")));
        dock.SlotSelectableDoubleClicked(faces(c, {named(c, "wall")}));
        // No type is chosen first, because a BC without a type key already counts as Wall.
        sub->setCurrentIndex(sub->findText(QStringLiteral("No Slip (Wall Function)")));
        child<QComboBox>(&dock, "m_pIsDistanceCB")->setCurrentIndex(0);
        dock.hideDock();
        CSelkaUnsBlockDataDock blockDock(nullptr);
        // The block's dock takes the block's main selectable, the kind of object the BC dock
        // refuses in binding().
        blockDock.SlotSelectableDoubleClicked(c.block->getMainSelectable(c.view));
        QLineEdit* scale = blockDock.findChild<QLineEdit*>(QStringLiteral("m_pScaleE"));
        scale->setText(QStringLiteral("2.5"));
        // Does the work of finish() for this dock: setText() alone would not trigger the edit.
        QMetaObject::invokeMethod(scale, "editingFinished");
        blockDock.hideDock();

        // The writer leaves pressure and temperature to the solver's scope
        // data; the dock stored them.
        QCOMPARE(c.block->getBCParameter(named(c, "xmin"), QStringLiteral("Pressure")), 95000.0);
        QCOMPARE(c.block->getBCParameter(named(c, "xmin"), QStringLiteral("Temperature")), 288.15);
        QString text;
        QTextStream stream(&text);
        c.block->exportInputFile(stream);
        // QTextStream buffers its output, so text may be incomplete until the stream is flushed.
        stream.flush();
        // The grid lies in a temporary directory whose name changes from run to run. Replacing it
        // with a fixed mark lets the text be compared with a stored file.
        text.replace(QFileInfo(m_path).absolutePath(), QStringLiteral("@GRID@"));
        const QString goldenPath = QStringLiteral(ORVEL_SOURCE_DIR "/tests/golden/selka_bc_dock_edits.inp");
        QFile golden(goldenPath);
        // A missing file fails here with its path in the message, before an empty text could be
        // compared.
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(goldenPath));
        const QString expected = QString::fromUtf8(golden.readAll());
        // On a difference the full text is written to the working directory, where it can be
        // compared with the stored file. A failure to write it is passed over, since the
        // comparison below decides the result.
        if (text != expected) {
            QFile actual(QDir::current().filePath(QStringLiteral("selka_bc_dock_edits.actual.inp")));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(text.toUtf8());
        }
        QCOMPARE(text, expected);
    }
};

} // namespace tst_selka_bc_dock

using tst_selka_bc_dock::TestSelkaBCDock;

// The using line above lets the macro name the class without its namespace. The macro creates the
// QApplication that the docks need, and the moc file follows because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(TestSelkaBCDock)
#include "tst_selka_bc_dock.moc"
