// The Dravo thermal BC dock on a real cgnslib cube case: what one or several
// BCs show (types, sub-types, mixed and unset values, removed blocks, the
// field rules after a refresh), the edits with their keys and undo steps
// (type and sub-type changes with the parameters they erase, typed, untouched
// and refused texts), the faces' transparency and colormap button, and the
// binding per simulation.

#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravobcdatadock.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "modules/unstructured/dravo/dravounsblockdatadock.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "dialogs/lineedit.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/selectable.h"
#include "support/unscase.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

namespace tst_dravo_bc_dock {

namespace {

// Position i here pairs with position i in kEditors, and setAll() stores i + 1 for it, so the
// order is part of the expected values: NodeY sits at index 11 and therefore reads "12" in
// typeEdits(). Reordering one list without the other would make editor() return the wrong field.
const QStringList kNames = {"Pressure", "Temperature", "Robin_A", "Robin_G", "Qs",    "RadEq", "TInf",
                            "Conv",     "Hr",          "Lambda",  "NodeX",   "NodeY", "NodeZ"};
// Object names of the line edits, in the order of kNames.
const QStringList kEditors = {"m_pPressureE", "m_pTemperatureE", "m_pRobin_AE", "m_pRobin_GE", "m_pQsE",
                              "m_pRadEqE",    "m_pTInfE",        "m_pConvE",    "m_pHrE",      "m_pLambdaE",
                              "m_pNodeXE",    "m_pNodeYE",       "m_pNodeZE"};

// Finds a widget by its object name and type. The result is null when nothing matches, so renaming
// a widget in the form has to be followed here.
template <typename T>
T* child(QWidget* dock, const QString& name)
{
    return dock->findChild<T*>(name);
}

// The name must be one of kNames: for another, indexOf() gives -1, which at() does not accept.
QLineEdit* editor(QWidget* dock, const QString& parameter)
{
    return child<QLineEdit>(dock, kEditors.at(kNames.indexOf(parameter)));
}

// The user's editing: select all, type (or delete), then leave the editor.
void type(QWidget* dock, const QString& parameter, const QString& text)
{
    // With the old text selected, the first typed character replaces it. An empty text has no
    // character to send, so the Delete key clears the selection instead.
    QLineEdit* edit = editor(dock, parameter);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    // Emits the signal directly, as the typed keys include neither Return nor a change of focus.
    // This also reaches the dock for texts which a validator would hold back.
    QMetaObject::invokeMethod(edit, "editingFinished");
}

// The parameters whose editors are enabled on their page, in table order.
QStringList enabledParameters(QWidget* dock)
{
    // isEnabledTo(page) ignores the state of the page itself, so the result tells the rule per
    // field apart from the page being switched off. For a symmetry BC the page is disabled and
    // still all thirteen names come back.
    QStringList names;
    QWidget* page = child<QWidget>(dock, QStringLiteral("m_pFlowConditionPage"));
    for (const QString& name : kNames)
        if (editor(dock, name)->isEnabledTo(page))
            names << name;
    return names;
}

} // namespace

// The slots share one cube file, written once, and otherwise build their own simulation, block and
// dock. Edits go in through the dock's widgets or slots, and the results are read from the block,
// the undo list or the drawables.
class TestDravoBCDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Incremented before use, so the first case gets view 601. A fresh id per simulation keeps the
    // cases of one run apart in the shared simulation manager.
    qint64 m_nextView = 600;
    QString m_path;

    // Plain pointers that nothing here deletes. After undoAction() the tests fetch the block again
    // by its item id before they read from it, and a new test should do the same.
    struct SCase
    {
        CDravoSimulation* simulation = nullptr;
        CDravoUnsBlock* block = nullptr;
        qint64 view = -1;
    };

    // The simulation is registered under its own view first; the same view id is later needed to
    // ask the block for its faces.
    SCase makeCase()
    {
        SCase c;
        c.simulation = new CDravoSimulation;
        c.view = ++m_nextView;
        SimulationManager()->addSimulation(c.simulation, c.view);
        c.block = addBlock(c, QStringLiteral("cube"));
        return c;
    }

    // The cast gives null if the helper's block is not a Dravo one.
    CDravoUnsBlock* addBlock(const SCase& c, const QString& name)
    {
        return dynamic_cast<CDravoUnsBlock*>(unscase::addBlock(c.simulation, m_path, name));
    }

    // The first selectable of the BC in the case's view, or null if the BC has none there.
    static ISelectable* face(const SCase& c, CDravoUnsBlock* block, qint64 bcId)
    {
        const QVector<ISelectable*> list = block->getBCSelectable(c.view, bcId);
        return list.isEmpty() ? nullptr : list.first();
    }

    // Positions count the BCs within the block, while the dock and the setters work with ids,
    // hence the lookup by getBCId(). The tests use positions 0 to 5, so the cube has to supply at
    // least six BCs. A BC without a face would put a null into the list.
    static QVector<ISelectable*> faces(const SCase& c, const QVector<int>& positions)
    {
        QVector<ISelectable*> list;
        for (int p : positions)
            list.append(face(c, c.block, c.block->getBCId(p)));
        return list;
    }

    static qint64 bc(const SCase& c, int position) { return c.block->getBCId(position); }

    // Every parameter set on the BC, to 1, 2, 3, ...
    static void setAll(CDravoUnsBlock* block, qint64 bcId)
    {
        // Gives Pressure 1, Robin_A 3 and NodeZ 13. The values differ from one another and from
        // the 999999.0 which storedParameters() counts as not stored.
        for (int i = 0; i < kNames.size(); ++i)
            block->setBCParameter(bcId, kNames[i], i + 1.0);
    }

    // Lists, in table order, the parameters for which the block returns something other than
    // 999999.0. An erased parameter drops out of the list, which is how the tests see what a type
    // change removed.
    static QStringList storedParameters(CDravoUnsBlock* block, qint64 bcId)
    {
        QStringList names;
        for (const QString& name : kNames)
            if (block->getBCParameter(bcId, name) != 999999.0)
                names << name;
        return names;
    }

    // Compared with an earlier count, not with a fixed number, since preparing the case may leave
    // steps of its own.
    static int steps(const SCase& c) { return c.simulation->getUndoList().size(); }

private slots:
    // A failed check here makes Qt Test skip the test functions, so none of them runs without the
    // cube file.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_path = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        QVERIFY(!m_path.isEmpty());
    }

    void cleanupTestCase()
    {
        // The ids are copied before the loop, as removeView() is called while walking through
        // them.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // The dock as constructed, before a double-click fills it.
    void form()
    {
        CDravoBCDataDock dock(nullptr);
        QCOMPARE(dock.objectName(), QStringLiteral("CDravoBCDataDock"));
        QCOMPARE(dock.size(), QSize(455, 509));
        QCOMPARE(dock.windowTitle(), QStringLiteral("Boundary: SYM"));
        QComboBox* types = child<QComboBox>(&dock, "m_pTypeCB");
        QStringList entries;
        for (int i = 0; i < types->count(); ++i)
            entries << types->itemText(i);
        // The order matters beyond this test: the others choose a type by its index and compare
        // stored types with the same numbers, Wall 0, Axis 1, Symmetry 2 and 2D 3.
        QCOMPARE(entries, (QStringList{"Wall", "Axis", "Symmetry", "2D"}));
        for (const QString& name : kEditors) {
            auto* edit = child<CLineEdit>(&dock, name);
            QVERIFY2(edit, qPrintable(name));
            QCOMPARE(edit->placeholderText(), QStringLiteral("Not Set"));
            QVERIFY(edit->isClearButtonEnabled());
        }
        QCOMPARE(child<QPushButton>(&dock, "m_pColormapB")->size(), QSize(22, 22));
        QCOMPARE(dock.getTitleLabel()->parentWidget(), &dock);
    }

    // Entry i of "types" and "subTypes" goes to the BC at position i. "pageEnabled" and "enabled"
    // are separate because a disabled page can hold fields that are enabled in themselves. A "%1"
    // in the title stands for the name of the first BC.
    void display_data()
    {
        QTest::addColumn<QVector<int>>("types");
        QTest::addColumn<QVector<int>>("subTypes");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<bool>("subTypeShown");
        QTest::addColumn<QString>("subTypeText");
        QTest::addColumn<bool>("pageEnabled");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("title");
        QTest::newRow("wall convection")
            << QVector<int>{0} << QVector<int>{3} << "Wall" << true << "Convection" << true
            << QStringList{"Pressure", "RadEq", "TInf", "Conv", "Hr", "Lambda", "NodeX", "NodeY", "NodeZ"}
            << "Boundary: %1";
        // Differing types leave the type box without a text and hide the sub-type. The page is
        // disabled as a whole, so the fields keep their own enabled state and all names are
        // expected.
        QTest::newRow("wall and axis") << QVector<int>{0, 1} << QVector<int>{1, 1} << "" << false << "" << false
                                       << kNames << "Boundary: <a href='show'>Multiple Selection</a>";
        QTest::newRow("2D") << QVector<int>{3} << QVector<int>{1} << "2D" << false << "" << true
                            << QStringList{"NodeX", "NodeY", "NodeZ"} << "Boundary: %1";
        QTest::newRow("symmetry") << QVector<int>{2} << QVector<int>{1} << "Symmetry" << false << "" << false
                                  << kNames << "Boundary: %1";
    }

    void display()
    {
        QFETCH(QVector<int>, types);
        QFETCH(QVector<int>, subTypes);
        SCase c = makeCase();
        QVector<int> positions;
        for (int i = 0; i < types.size(); ++i) {
            positions << i;
            // The block is written directly, not through the dock, so a type change erases nothing
            // and a BC can hold parameters its type does not use.
            c.block->setBCType(bc(c, i), types[i]);
            c.block->setBCSubType(bc(c, i), subTypes[i]);
            setAll(c.block, bc(c, i));
        }
        CDravoBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, positions));
        QVERIFY(dock.isVisible());
        QTEST(child<QComboBox>(&dock, "m_pTypeCB")->currentText(), "typeText");
        // isHidden() reports the widget's own hidden flag and does not depend on whether the dock
        // is on screen.
        QTEST(!child<QComboBox>(&dock, "m_pSubTypeCB")->isHidden(), "subTypeShown");
        QFETCH(bool, subTypeShown);
        // A hidden sub-type box has no defined text to compare, so rows without it skip the check.
        if (subTypeShown)
            QTEST(child<QComboBox>(&dock, "m_pSubTypeCB")->currentText(), "subTypeText");
        QTEST(child<QWidget>(&dock, "m_pFlowConditionPage")->isEnabled(), "pageEnabled");
        QTEST(enabledParameters(&dock), "enabled");
        QFETCH(QString, title);
        // arg() is called just for titles with a "%1", since Qt prints a warning when the marker
        // is missing.
        QCOMPARE(dock.getTitleLabel()->text(),
                 title.contains(QLatin1String("%1")) ? title.arg(c.block->getBCName(bc(c, 0))) : title);
        QCOMPARE(dock.windowTitle(), QString());
        // A refresh keeps the rules and erases nothing.
        dock.updateData();
        QTEST(enabledParameters(&dock), "enabled");
        // The convection row shows why this matters: Temperature is disabled there, yet its stored
        // value has to survive both the filling and the refresh.
        QCOMPARE(storedParameters(c.block, bc(c, 0)), kNames);
        dock.hideDock();
    }

    void values()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0), b = bc(c, 1);
        // Both are walls, so the parameter fields differ by their values alone.
        for (qint64 id : {a, b})
            c.block->setBCType(id, 0);
        c.block->setBCParameter(a, QStringLiteral("Pressure"), 100000.0);
        c.block->setBCParameter(b, QStringLiteral("Pressure"), 200000.0);
        c.block->setBCParameter(a, QStringLiteral("Temperature"), 1234567.0);
        c.block->setBCParameter(b, QStringLiteral("Temperature"), 1234567.0);
        CDravoBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {0, 1}));
        QCOMPARE(editor(&dock, "Pressure")->text(), QStringLiteral("-Multiple-"));
        // Equal values are shown as one number with six significant digits, so 1234567 becomes
        // 1.23457e+06.
        QCOMPARE(editor(&dock, "Temperature")->text(), QStringLiteral("1.23457e+06"));
        // Unset on both BCs counts as equal and leaves the field empty, not "-Multiple-".
        QCOMPARE(editor(&dock, "NodeX")->text(), QString());
        // No sub-type was stored on either BC, and the dock reports 1, "Temperature".
        QCOMPARE(dock.getBCSubType(), 1);
        // A stored not-a-number differs even from itself.
        c.block->setBCParameter(a, QStringLiteral("NodeY"), std::numeric_limits<double>::quiet_NaN());
        // Going from two faces to one is a new selection, so the fields are filled again.
        // Repeating the same selection would not do this, as binding() checks.
        dock.SlotSelectableDoubleClicked(faces(c, {0}));
        QCOMPARE(editor(&dock, "NodeY")->text(), QStringLiteral("-Multiple-"));
        dock.hideDock();
    }

    void removedBlocks()
    {
        SCase c = makeCase();
        CDravoUnsBlock* second = addBlock(c, QStringLiteral("second"));
        QVERIFY(second);
        // The id is read while the block exists, because the pointer is not used after
        // removeItem().
        const qint64 secondId = second->getItemId();
        CDravoBCDataDock dock(nullptr);
        // Two pairs, one of a block that goes: the box lists the other only.
        dock.SlotSelectableDoubleClicked(
            QVector<ISelectable*>{face(c, c.block, bc(c, 0)), face(c, second, second->getBCId(1))});
        // A different selection in between, so that the next double-click with the pair counts as
        // a change and fills the panel anew.
        dock.SlotSelectableDoubleClicked(QVector<ISelectable*>{face(c, second, second->getBCId(0))});
        const QVector<ISelectable*> two = {face(c, c.block, bc(c, 0)), face(c, second, second->getBCId(1))};
        dock.SlotSelectableDoubleClicked(two);
        c.simulation->removeItem(secondId, 0);
        dock.updateData();
        // One of the two BCs still exists, so the panel stays usable, with no type chosen.
        QVERIFY(child<QComboBox>(&dock, "m_pTypeCB")->isEnabled());
        QCOMPARE(child<QComboBox>(&dock, "m_pTypeCB")->currentIndex(), -1);
        QString shown;
        // The message box blocks the call below in its own event loop. The timer has to be started
        // before that call: it fires inside the loop, notes title and text, and accepts the box.
        // Without it the test would hang.
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            }
        });
        dock.on_m_pViewSelectedT_clicked();
        // Compares the whole text, so a line for the removed block's BC would fail it.
        QCOMPARE(shown, QStringLiteral("Selected Items|Selected Boundary Conditions:\n") + c.block->getBCName(bc(c, 0)));
        // A single BC of a removed block: an emptied, disabled panel.
        CDravoUnsBlock* third = addBlock(c, QStringLiteral("third"));
        dock.SlotSelectableDoubleClicked(face(c, third, third->getBCId(0)));
        // setText() emits no editingFinished, so the 5 is shown but not written. The refresh after
        // the removal must clear it.
        editor(&dock, "Pressure")->setText(QStringLiteral("5"));
        c.simulation->removeItem(third->getItemId(), 0);
        dock.updateData();
        QVERIFY(!child<QComboBox>(&dock, "m_pTypeCB")->isEnabled());
        QVERIFY(!child<QWidget>(&dock, "m_pFlowConditionPage")->isEnabled());
        QCOMPARE(editor(&dock, "Pressure")->text(), QString());
        dock.hideDock();
    }

    // Changes the type through the box and checks that the type, the sub-type and the erased
    // parameters go together as a single undo step.
    void typeEdits()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0), b = bc(c, 1);
        c.block->setBCType(a, 0);
        c.block->setBCSubType(a, 3);
        // One Wall and one Axis leave the type box at no entry, so choosing index 0 below is a
        // real change and emits its signal, although one of the BCs is a wall already.
        c.block->setBCType(b, 1);
        setAll(c.block, a);
        setAll(c.block, b);
        CDravoBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {0, 1}));
        int before = steps(c);
        // Wall with Axis to Wall: type, sub-type "Temperature" and the eight
        // parameters it does not use, in one step.
        child<QComboBox>(&dock, "m_pTypeCB")->setCurrentIndex(0);
        QCOMPARE(steps(c), before + 1);
        // Thirteen parameters less the eight erased ones.
        const QStringList temperature = {"Pressure", "Temperature", "NodeX", "NodeY", "NodeZ"};
        for (qint64 id : {a, b}) {
            QCOMPARE(c.block->getBCType(id), qint64(0));
            QCOMPARE(c.block->getBCSubType(id), qint64(1));
            QCOMPARE(storedParameters(c.block, id), temperature);
        }
        QCOMPARE(enabledParameters(&dock), temperature);
        QVERIFY(!child<QComboBox>(&dock, "m_pSubTypeCB")->isHidden());
        c.simulation->undoAction();
        // Fetched by id, as the pointer from before the undo must not be relied on.
        c.block = dynamic_cast<CDravoUnsBlock*>(c.simulation->getItem(c.block->getItemId(), -1));
        // The single undo brings back the Convection sub-type, the erased parameters and the Axis
        // type of the other BC.
        QCOMPARE(c.block->getBCSubType(a), qint64(3));
        QCOMPARE(storedParameters(c.block, a), kNames);
        QCOMPARE(c.block->getBCType(b), qint64(1));

        // Axis erases all thirteen and keeps the stored sub-type.
        dock.SlotSelectableDoubleClicked(faces(c, {0}));
        // Counted again, since the undo above changed the list.
        before = steps(c);
        child<QComboBox>(&dock, "m_pTypeCB")->setCurrentIndex(1);
        QCOMPARE(steps(c), before + 1);
        QCOMPARE(storedParameters(c.block, a), QStringList());
        QCOMPARE(c.block->getBCSubType(a), qint64(3));
        QVERIFY(child<QComboBox>(&dock, "m_pSubTypeCB")->isHidden());
        QCOMPARE(enabledParameters(&dock), QStringList());

        // 2D keeps the nodes, also after a refresh.
        setAll(c.block, a);
        dock.updateData();
        child<QComboBox>(&dock, "m_pTypeCB")->setCurrentIndex(3);
        const QStringList nodes = {"NodeX", "NodeY", "NodeZ"};
        QCOMPARE(storedParameters(c.block, a), nodes);
        dock.updateData();
        QCOMPARE(enabledParameters(&dock), nodes);
        // NodeY is the twelfth name, so setAll() stored 12.
        QCOMPARE(editor(&dock, "NodeY")->text(), QStringLiteral("12"));
        dock.hideDock();
    }

    // The same checks for the sub-type box. Stored sub-types and box positions are not the same
    // numbers: "Temperature" is stored as 1 and sits at index 0.
    void subTypeEdits()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0);
        c.block->setBCType(a, 0);
        c.block->setBCSubType(a, 3);
        setAll(c.block, a);
        CDravoBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {0}));
        QComboBox* sub = child<QComboBox>(&dock, "m_pSubTypeCB");
        const int before = steps(c);
        // Convection to Robin: the erased parameters and the sub-type, one step.
        sub->setCurrentIndex(sub->findText(QStringLiteral("Robin")));
        QCOMPARE(steps(c), before + 1);
        QCOMPARE(c.block->getBCSubType(a), qint64(4));
        QCOMPARE(storedParameters(c.block, a), (QStringList{"Robin_A", "Robin_G", "NodeX", "NodeY", "NodeZ"}));
        c.simulation->undoAction();
        c.block = dynamic_cast<CDravoUnsBlock*>(c.simulation->getItem(c.block->getItemId(), -1));
        QCOMPARE(c.block->getBCSubType(a), qint64(3));
        QCOMPARE(storedParameters(c.block, a), kNames);
        // A BC without a stored sub-type reads as "Temperature": choosing it writes nothing.
        const qint64 b = bc(c, 1);
        c.block->setBCType(b, 0);
        dock.SlotSelectableDoubleClicked(faces(c, {1}));
        // The box already stands at index 0 for this BC, so it has to move away first; otherwise
        // returning to 0 would emit no signal and test nothing.
        sub->setCurrentIndex(1);
        const int afterHeatFlux = steps(c);
        sub->setCurrentIndex(0);
        QCOMPARE(steps(c), afterHeatFlux + 1);
        // Calls the slot directly, because setCurrentIndex(0) on a box at 0 stays silent. The
        // sub-type is stored by now, and choosing it again adds no step.
        dock.on_m_pSubTypeCB_currentIndexChanged(0);
        QCOMPARE(steps(c), afterHeatFlux + 1);
        dock.hideDock();
    }

    // Texts that must not be written come first and share one step count, then one real edit, one
    // equal value and one erasure.
    void parameterEdits()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0), b = bc(c, 1);
        for (qint64 id : {a, b})
            c.block->setBCType(id, 0);
        c.block->setBCParameter(a, QStringLiteral("Pressure"), 100000.0);
        c.block->setBCParameter(b, QStringLiteral("Pressure"), 200000.0);
        c.block->setBCParameter(a, QStringLiteral("Temperature"), 101325.25);
        CDravoBCDataDock dock(nullptr);
        dock.SlotSelectableDoubleClicked(faces(c, {0}));
        int before = steps(c);
        // Untouched: the shown six digits do not overwrite the stored value.
        QCOMPARE(editor(&dock, "Temperature")->text(), QStringLiteral("101325"));
        QMetaObject::invokeMethod(editor(&dock, "Temperature"), "editingFinished");
        QCOMPARE(c.block->getBCParameter(a, QStringLiteral("Temperature")), 101325.25);
        dock.SlotSelectableDoubleClicked(faces(c, {0, 1}));
        // The field shows "-Multiple-" here, and leaving it untouched must not write to either BC.
        QMetaObject::invokeMethod(editor(&dock, "Pressure"), "editingFinished");
        for (const char* text : {"abc", "nan", "inf"})
            type(&dock, QStringLiteral("Pressure"), QString::fromLatin1(text));
        // Passes the display text for differing values as if it had been entered; it must be
        // refused like any other text that is no number.
        dock.setBCParameter(QStringLiteral("Pressure"), QStringLiteral("-Multiple-"));
        QCOMPARE(c.block->getBCParameter(a, QStringLiteral("Pressure")), 100000.0);
        QCOMPARE(c.block->getBCParameter(b, QStringLiteral("Pressure")), 200000.0);
        // Covers every attempt since the count was taken, including the untouched fields.
        QCOMPARE(steps(c), before);
        type(&dock, QStringLiteral("Pressure"), QStringLiteral("300000"));
        QCOMPARE(c.block->getBCParameter(a, QStringLiteral("Pressure")), 300000.0);
        QCOMPARE(c.block->getBCParameter(b, QStringLiteral("Pressure")), 300000.0);
        QCOMPARE(steps(c), before + 1);
        // The value all of them have: no step.
        type(&dock, QStringLiteral("Pressure"), QStringLiteral("3e5"));
        QCOMPARE(steps(c), before + 1);
        // Empty erases on every selected BC.
        type(&dock, QStringLiteral("Pressure"), QString());
        // The -1.0 is the fallback for a missing key. Getting it back shows that the parameter is
        // gone, not stored with some other value.
        QCOMPARE(c.block->getParameterDouble(QStringLiteral("BC.%1.Parameter.Pressure").arg(a), -1.0), -1.0);
        QCOMPARE(c.block->getParameterDouble(QStringLiteral("BC.%1.Parameter.Pressure").arg(b), -1.0), -1.0);
        // One step for both BCs, after the one for 300000.
        QCOMPARE(steps(c), before + 2);
        QCOMPARE(editor(&dock, "Pressure")->placeholderText(), QStringLiteral("Not Set"));
        dock.hideDock();
    }

    // The slider and the box show transparency in percent, while a drawable holds opacity from 0
    // to 1: 60 on the slider means 0.4 on the face.
    void transparencyAndColormap()
    {
        SCase c = makeCase();
        const qint64 a = bc(c, 0);
        CDravoBCDataDock dock(nullptr);
        QSlider* slider = child<QSlider>(&dock, "m_pTransparencySlider");
        QSpinBox* box = child<QSpinBox>(&dock, "m_pTransparencySpinBox");
        ISelectable* f = face(c, c.block, a);
        QVERIFY(!f->getDrawableList(false).isEmpty());
        IDrawable* drawable = f->getDrawableList(false).first();
        const double before = drawable->getAlphaValue();
        // Before any double-click only the box follows.
        slider->setValue(20);
        QCOMPARE(box->value(), 20);
        QCOMPARE(drawable->getAlphaValue(), before);
        // The first BC's opacity is shown.
        f->setAlphaValue(75, false);
        dock.SlotSelectableDoubleClicked(faces(c, {0, 1}));
        QCOMPARE(slider->value(), 25);
        QCOMPARE(box->value(), 25);
        // While the handle is held, the box follows each value but the faces stay at 0.75.
        // Releasing it applies the last value, 60, to both selected faces.
        slider->setSliderDown(true);
        for (int v = 0; v <= 60; v += 10)
            slider->setValue(v);
        QCOMPARE(box->value(), 60);
        QCOMPARE(drawable->getAlphaValue(), 0.75);
        slider->setSliderDown(false);
        QCOMPARE(drawable->getAlphaValue(), 0.4);
        QCOMPARE(face(c, c.block, bc(c, 1))->getDrawableList(false).first()->getAlphaValue(), 0.4);
        // The box has no held state, so 30 takes effect at once as 0.7.
        box->setValue(30);
        QCOMPARE(drawable->getAlphaValue(), 0.7);
        // A BC outside the selection keeps its first opacity.
        QCOMPARE(face(c, c.block, bc(c, 2))->getDrawableList(false).first()->getAlphaValue(), before);
        // The colormap button: the first face alone selected, Cancel keeps the colormap.
        const ColormapName_e colormap = f->getColormapName();
        bool seen = false;
        // The colormap dialog blocks the click in its own event loop, so the timer that rejects it
        // has to be set beforehand.
        QTimer::singleShot(0, [&seen] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                dialog->reject();
            }
        });
        QMetaObject::invokeMethod(child<QPushButton>(&dock, "m_pColormapB"), "click");
        QVERIFY(seen);
        // The dock still shows two BCs, but the button reduces the selection to the first one's
        // face.
        QCOMPARE(SelectableManager()->getSelectedSelectableList(c.view, c.simulation->getId(), 2),
                 QVector<ISelectable*>{f});
        QCOMPARE(f->getColormapName(), colormap);
        QCOMPARE(child<QPushButton>(&dock, "m_pColormapB")->iconSize(), QSize(18, 18));
        QVERIFY(!child<QPushButton>(&dock, "m_pColormapB")->icon().isNull());
        dock.hideDock();
    }

    // The dock remembers a selection for each simulation. The steps build on one another: refused
    // items, first opening, repeated selection, switching tabs, a deleted face, and a tab of
    // another kind.
    void binding()
    {
        SCase first = makeCase();
        SCase second = makeCase();
        CDravoBCDataDock dock(nullptr);
        QSignalSpy closes(&dock, SIGNAL(SignalCloseExcept(QWidget*)));
        // A block, or a list with a block in it, opens nothing.
        dock.SlotSelectableDoubleClicked(first.block->getMainSelectable(first.view));
        // One unsuitable item rejects the whole list, although the first entry alone would open
        // the dock.
        dock.SlotSelectableDoubleClicked(
            QVector<ISelectable*>{face(first, first.block, bc(first, 0)), first.block->getMainSelectable(first.view)});
        // Nor does a Selka face.
        auto* selka = new CSelkaSimulation;
        const qint64 selkaView = ++m_nextView;
        SimulationManager()->addSimulation(selka, selkaView);
        CUnstructuredBlock* selkaBlock = unscase::addBlock(selka, m_path, QStringLiteral("selka"));
        dock.SlotSelectableDoubleClicked(selkaBlock->getBCSelectable(selkaView, selkaBlock->getBCId(0)).first());
        QVERIFY(!dock.isVisible());
        // The refused items must not ask other docks to close either; the first accepted face
        // below raises the count to 1.
        QCOMPARE(closes.count(), 0);
        dock.SlotSelectableDoubleClicked(face(first, first.block, bc(first, 0)));
        QCOMPARE(closes.count(), 1);
        QCOMPARE(dock.getViewId(), first.view);
        // The same again only shows: a changed value is not refilled.
        first.block->setBCParameter(bc(first, 0), QStringLiteral("Pressure"), 7.0);
        dock.SlotSelectableDoubleClicked(face(first, first.block, bc(first, 0)));
        QCOMPARE(editor(&dock, "Pressure")->text(), QString());
        dock.SlotSelectableDoubleClicked(face(second, second.block, bc(second, 5)));
        QCOMPARE(dock.getTitleLabel()->text(), QStringLiteral("Boundary: ") + second.block->getBCName(bc(second, 5)));
        // Returning to the first simulation brings back its remembered BC and fills the fields
        // again, so the 7 that the repeated double-click left out now appears.
        dock.setViewSimulationId(first.view, first.simulation->getId());
        QCOMPARE(dock.getTitleLabel()->text(), QStringLiteral("Boundary: ") + first.block->getBCName(bc(first, 0)));
        QCOMPARE(editor(&dock, "Pressure")->text(), QStringLiteral("7"));
        // Deleting the only BC face empties and disables the panel; the title stays.
        dock.SlotSelectableDeleted(face(first, first.block, bc(first, 0)));
        QVERIFY(dock.isVisible());
        QVERIFY(!child<QComboBox>(&dock, "m_pTypeCB")->isEnabled());
        QCOMPARE(editor(&dock, "Pressure")->text(), QString());
        QCOMPARE(dock.getTitleLabel()->text(), QStringLiteral("Boundary: ") + first.block->getBCName(bc(first, 0)));
        // The deletion removed the remembered selection, so this simulation no longer binds the
        // dock and the id is -1.
        dock.setViewSimulationId(first.view, first.simulation->getId());
        QCOMPARE(dock.getSimulationId(), qint64(-1));
        // The second simulation's selection is unaffected by the deletion in the first.
        dock.setViewSimulationId(second.view, second.simulation->getId());
        QCOMPARE(dock.getSimulationId(), second.simulation->getId());
        // A non-Dravo tab hides the dock and forgets all.
        dock.setViewSimulationId(selkaView, selka->getId());
        QVERIFY(!dock.isVisible());
        // The second simulation was still remembered a moment ago; after the Selka tab its binding
        // is gone as well.
        dock.setViewSimulationId(second.view, second.simulation->getId());
        QCOMPARE(dock.getSimulationId(), qint64(-1));
    }

    // Scripted edits through both docks, then the block's "--uns" and "--bc"
    // sections of the input file against the stored text.
    void inputFileGolden()
    {
        SCase c = makeCase();
        CDravoBCDataDock dock(nullptr);
        QComboBox* types = child<QComboBox>(&dock, "m_pTypeCB");
        QComboBox* sub = child<QComboBox>(&dock, "m_pSubTypeCB");
        // A convection wall.
        dock.SlotSelectableDoubleClicked(faces(c, {0}));
        // Type first, then sub-type, then values. A change to Wall sets "Temperature" and erases
        // what that does not use, so a TInf entered earlier would be lost.
        types->setCurrentIndex(0);
        sub->setCurrentIndex(sub->findText(QStringLiteral("Convection")));
        type(&dock, QStringLiteral("Pressure"), QStringLiteral("101325"));
        type(&dock, QStringLiteral("TInf"), QStringLiteral("300"));
        type(&dock, QStringLiteral("Conv"), QStringLiteral("25.5"));
        type(&dock, QStringLiteral("Lambda"), QStringLiteral("0.4"));
        // A Robin wall with both values, and one with only A (no line).
        dock.SlotSelectableDoubleClicked(faces(c, {1, 2}));
        types->setCurrentIndex(0);
        sub->setCurrentIndex(sub->findText(QStringLiteral("Robin")));
        type(&dock, QStringLiteral("Robin_A"), QStringLiteral("1.5"));
        // Both walls received Robin_A; selecting one alone gives Robin_G to that one and leaves
        // the other incomplete.
        dock.SlotSelectableDoubleClicked(faces(c, {1}));
        type(&dock, QStringLiteral("Robin_G"), QStringLiteral("20"));
        // A 2D boundary with its node displacements; an axis; a symmetry.
        dock.SlotSelectableDoubleClicked(faces(c, {3}));
        types->setCurrentIndex(3);
        // Zero is a value like any other and is stored, unlike an empty text, which erases.
        type(&dock, QStringLiteral("NodeX"), QStringLiteral("0"));
        type(&dock, QStringLiteral("NodeY"), QStringLiteral("1e-3"));
        type(&dock, QStringLiteral("NodeZ"), QStringLiteral("-0.5"));
        dock.SlotSelectableDoubleClicked(faces(c, {4}));
        types->setCurrentIndex(1);
        dock.SlotSelectableDoubleClicked(faces(c, {5}));
        types->setCurrentIndex(2);
        dock.hideDock();
        CDravoUnsBlockDataDock blockDock(nullptr);
        blockDock.SlotSelectableDoubleClicked(c.block->getMainSelectable(c.view));
        QLineEdit* scale = blockDock.findChild<QLineEdit*>(QStringLiteral("m_pScaleE"));
        scale->setText(QStringLiteral("2.5"));
        // setText() does not emit editingFinished, so the signal is sent by hand to make the dock
        // take the scale.
        QMetaObject::invokeMethod(scale, "editingFinished");
        blockDock.hideDock();

        QString text;
        QTextStream stream(&text);
        c.block->exportInputFile(stream);
        stream.flush();
        // The grid lies in a temporary directory whose path changes from run to run, so it is
        // replaced by a fixed marker before the comparison.
        text.replace(QFileInfo(m_path).absolutePath(), QStringLiteral("@GRID@"));
        // ORVEL_SOURCE_DIR has to be defined by the build as a string literal, since it is joined
        // with the path at compile time.
        const QString goldenPath = QStringLiteral(ORVEL_SOURCE_DIR "/tests/golden/dravo_bc_dock_edits.inp");
        QFile golden(goldenPath);
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(goldenPath));
        const QString expected = QString::fromUtf8(golden.readAll());
        // Saves the full text in the working directory before QCOMPARE, which leaves the function
        // on failure and shortens long strings in its message. The saved file can be compared with
        // the golden one.
        if (text != expected) {
            QFile actual(QDir::current().filePath(QStringLiteral("dravo_bc_dock_edits.actual.inp")));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(text.toUtf8());
        }
        QCOMPARE(text, expected);
    }
};

} // namespace tst_dravo_bc_dock

using tst_dravo_bc_dock::TestDravoBCDock;

// Creates the QApplication that the widgets need and runs the slots. As the class with Q_OBJECT is
// defined in a .cpp file, its moc output has to be included here as well.
QTEST_MAIN(TestDravoBCDock)
#include "tst_dravo_bc_dock.moc"
