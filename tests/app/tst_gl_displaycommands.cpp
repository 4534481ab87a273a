// The main window's display commands on the selection of the active view
// (one undo step each, none without a selection, the transparency fallback,
// variable choices with their ranges, mirror and periodic copies with the
// transform limit, demotion, unify, the status text) and the updates that
// bring actions, toolbars, module widgets, masks, tabs and mirror commands in
// line with the active view, simulation and selection.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "core/documentgui.h"
#include "dialogs/support/modalanswer.h"
#include "selectables/selectablemanager.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/nullselectable.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "support/windowfixture.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace tst_gl_displaycommands {

namespace {

// Counts the exposures of any window.
class CExposeCounter : public QObject
{
public:
    // Read after the filter is removed again: the paint counts are compared only when this is
    // still 0.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            ++count;
        // The base class answer lets the event go on, so counting does not disturb the window.
        return QObject::eventFilter(watched, event);
    }
};

// A registered selectable that writes every display call it receives into
// its log; the log is its display state, so a call changes the undo state.
class CRecordingSelectable : public CNullSelectable
{
public:
    // Registers itself, so the window's commands find it through the selectable manager like any
    // other. The ids come from the test, which has to keep them distinct within a view.
    CRecordingSelectable(qint64 simulationId, qint64 viewId, qint64 id)
        : m_simulationId(simulationId), m_viewId(viewId), m_id(id)
    {
        SelectableManager()->addSelectable(this);
    }
    // Destroying the object also takes it out of the manager, which is how a test makes a
    // selectable vanish. Where the program deletes the object itself, the test's owning pointer
    // must be released first or it would be freed twice.
    ~CRecordingSelectable() override { SelectableManager()->removeSelectable(this, false); }

    qint64 getSimulationId() const override { return m_simulationId; }
    qint64 getViewId() const override { return m_viewId; }
    qint64 getId() const override { return m_id; }
    bool getIsSelected() const override { return m_selected; }
    void setIsSelected(bool selected) override { m_selected = selected; }
    QByteArray saveDispToByteArray() const override { return m_log.join('\n').toUtf8(); }

    // The setters share one log form: the name, the value and, if children are included, a suffix.
    // Hiding with children writes "visible false +children".
    void setVisible(bool v, bool c) override { log("visible", v, c); }
    void setNodeVisible(bool v, bool c) override { log("nodes", v, c); }
    void setDisplayOnNodes(bool v, bool c) override { log("onNodes", v, c); }
    void setShowHoles(bool v, bool c) override { log("holes", v, c); }
    void setDisplayType(DisplayType_e t, bool c) override { log("display", int(t), c); }
    void setGeometricColor(bool v, bool c) override { log("geometric", v, c); }
    void setWireframeColor(const QColor& color, bool c) override { log("wireframeColor", color.name(), c); }
    void setShadeColor(const QColor& color, bool c) override { log("shadeColor", color.name(), c); }
    void setLineThickness(const double& t, bool c) override { log("thickness", t, c); }
    void setColormap(const CColormap& map, bool c) override
    {
        // Kept as numbers beside the log entry, for a test that checks just the order of the two
        // ends and not their exact values.
        m_colormapRange = map.m_range;
        log("colormap", QStringLiteral("%1:%2").arg(m_colormapRange.x()).arg(m_colormapRange.y()), c);
    }
    void setColormapRange(QPointF r, bool c) override { log("colormapRange", range(r), c); }
    void setThresholdEnabled(bool v, bool c) override { log("thresholdOn", v, c); }
    void setThresholdRange(QPointF r, bool c) override { log("thresholdRange", range(r), c); }
    void setAlphaValue(qint64 a, bool c) override { log("alpha", a, c); }
    void setScalarVariable(qint64 id, bool c) override { log("scalar", id, c); }
    void setVectorVariable(qint64 id, bool c) override { log("vector", id, c); }
    void setThresholdVariable(qint64 id, bool c) override { log("threshold", id, c); }
    void setBindColormapToLocalRange(bool v, bool c) override { log("bind", v, c); }
    void copyPropertiesTo(ISelectable* target) const override
    {
        // The entry goes into the target's log and names the source, so a test sees who was copied
        // to whom. The cast holds because the scene registers no other kind of selectable.
        static_cast<CRecordingSelectable*>(target)->m_log << QStringLiteral("copied from %1").arg(m_id);
    }
    void unifyToSelectable() const override { m_log << QStringLiteral("unified"); }

    // The getters below return plain fields that a test sets by hand; the setters above do not
    // change them. What the window shows and what it has sent can thus be checked apart.
    qint64 getScalarVariable() const override { return m_scalar; }
    qint64 getThresholdVariable() const override { return m_threshold; }
    qint64 getVectorVariable() const override { return -1; }
    qint64 getThresholdEnabled() const override { return m_thresholdOn; }
    QPointF getThresholdRange() const override { return m_thresholdRange; }
    QPointF getColormapRange(bool) const override { return m_localRange; }

    template <typename T>
    void log(const char* what, T value, bool children)
    {
        // The variant turns each value type into text: a bool into "true" or "false", the number
        // 3.0 into "3", an enum passed as int into its digits. The expected strings in the tests
        // rest on these forms.
        m_log << QStringLiteral("%1 %2%3")
                     .arg(what)
                     .arg(QVariant::fromValue(value).toString())
                     .arg(children ? " +children" : "");
    }
    static QString range(QPointF r) { return QStringLiteral("%1:%2").arg(r.x()).arg(r.y()); }

    qint64 m_simulationId;
    qint64 m_viewId;
    qint64 m_id;
    bool m_selected = false;
    // Mutable because unifying is a const method and still has to leave an entry.
    mutable QStringList m_log;
    qint64 m_scalar = -1;
    qint64 m_threshold = -1;
    // The state test uses 0, 1 and 2: with 0 the range slider is disabled, with 1 or 2 it is
    // enabled.
    qint64 m_thresholdOn = 0;
    // A minimum above the maximum stands for no range at all, so a fresh selectable adds nothing
    // to a fit and shows empty range fields.
    QPointF m_thresholdRange{1, 0};
    QPointF m_localRange{1, 0};
    QPointF m_colormapRange;
};

// A document whose display state in a view is the logs of its selectables.
class CLoggedSimulation : public CTestSimulation
{
public:
    // An entry in the log of one selectable of the view changes these bytes, while a command that
    // reaches none leaves them equal. That difference is what the undo counts in the tests depend
    // on. The separator keeps the end of one log from running into the next.
    QByteArray saveDispToByteArray(qint64 viewId) const override
    {
        QByteArray bytes;
        for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(viewId, getId()))
            bytes += selectable->saveDispToByteArray() + '|';
        return bytes;
    }
};

// A variable with a fixed range in every view.
class CRangeVariable : public IVariable
{
public:
    // Construction is enough for the variable manager to know it by its id. The tests hold a bare
    // pointer and end it through removeVariable, not with delete.
    CRangeVariable(QString name, QPointF range) : IVariable(-1, true), m_range(range) { setName(name); }
    QPointF getRange(long long, long long, long long) override { return m_range; }
    QPointF m_range;
};

// The PLOT3D module here: it counts its widget calls and has three mask
// actions, the last one hidden.
class CMaskModule : public CStubModule
{
public:
    CMaskModule() : CStubModule(MODULE_PLOT3D, QStringLiteral("PLOT3D"))
    {
        for (int i = 0; i < 3; ++i) {
            auto* action = new QAction(QStringLiteral("Mask %1").arg(i), this);
            // Checkable, so that a trigger flips the mask and the window can compare the states.
            action->setCheckable(true);
            m_masks.append(action);
        }
        // The hidden action lets a test show that masks out of sight are left out of the toggle's
        // state.
        m_masks[2]->setVisible(false);
    }
    // The ids are kept in call order, so the last entry is the simulation whose widgets were shown
    // most recently. The module lives across tests, so a test clears the list or compares with an
    // earlier count.
    void showWidgets(qint64 simulationId) override { m_shown.append(simulationId); }
    void hideWidgets() override { ++m_hidden; }
    QVector<QAction*> getMaskActionList() const override { return m_masks; }
    QVector<QAction*> m_masks;
    QVector<qint64> m_shown;
    int m_hidden = 0;
};

CMaskModule* maskModule()
{
    // The unchecked cast holds because initTestCase creates this class for the PLOT3D type; it
    // must run before the first call.
    return static_cast<CMaskModule*>(ModuleManager()->getModule(MODULE_PLOT3D));
}

QAction* action(CMainWindow& window, const QString& text, int nth = 0)
{
    for (QAction* a : window.getActionList()) {
        // The counter goes down only on a matching text, because the left side is tested first.
        // With nth = 1 the first match compares 1 with 0 and is passed over, and the second is
        // returned. Fewer matches give null.
        if (a->text() == text && nth-- == 0)
            return a;
    }
    return nullptr;
}

// Finds toolbar widgets by the start of their tool tip, so a tip may go on after the given words.
// Null if no widget of the type has such a tip.
template <typename T>
T* widgetWithTip(CMainWindow& window, const QString& tipStart)
{
    for (T* widget : window.findChildren<T*>()) {
        if (widget->toolTip().startsWith(tipStart))
            return widget;
    }
    return nullptr;
}

// Answers the next message box with the button, noting its text.
void answerNextBox(QMessageBox::StandardButton button, QString* text)
{
    // A message box blocks its caller in an event loop of its own, so the answer has to be armed
    // beforehand and come from a timer inside that loop. It polls every 10 ms until a box is up,
    // so arm it only where a box is expected, and keep the string alive until then.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, button, text]() {
        // Null both when nothing is modal yet and when the modal widget is not a message box; the
        // timer then simply tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *text = box->text();
        // The text has been copied by now, since the click closes the box. The box must offer the
        // given button.
        box->button(button)->click();
        timer->stop();
        // Deletion is deferred because this code runs inside the timer's own signal.
        timer->deleteLater();
    });
    timer->start();
}

// Members are destroyed in reverse order: the selectables unregister while the window still
// stands, and the window goes after them. The simulation is a bare pointer that the scene does not
// delete; it ends with the views in cleanup().
struct SScene
{
    std::unique_ptr<CMainWindow> window;
    CLoggedSimulation* simulation = nullptr;
    std::vector<std::unique_ptr<CRecordingSelectable>> selectables;
    // The index counts from 0 and the selectable ids from 1, so scene[0] is the one that logs call
    // 1.
    CRecordingSelectable& operator[](int i) { return *selectables[size_t(i)]; }
    int undoCount() const { return simulation->getUndoList().size(); }
};

} // namespace

class TestDisplayCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void settersReachTheSelection_data();
    void settersReachTheSelection();
    void nothingSelectedNothingChanges();
    void transparencyFallsBackToEverySelectable();
    void selectablesThatGoWhileACommandWaits();
    void variableChoices();
    void periodicTransformLimit_data();
    void periodicTransformLimit();
    void mirrorToggleAndOffsets();
    void demotionReachesEveryPane();
    void unify();
    void unifySourceDeletedAndReplaced();
    void statusTextOnTheClipboardWithAlt();
    void refreshViewReachesThePanes();

    void stateWithoutSimulation();
    void stateFollowsTheSelection();
    void toggleMasksIgnoresHiddenMasks();
    void tabsOfTheActiveView();

private:
    // A window with a document of the PLOT3D kind in view 1 holding three
    // selectables, the first two selected.
    SScene makeScene()
    {
        SScene scene;
        scene.window = showMainWindow(QSize(1000, 700));
        scene.simulation = new CLoggedSimulation;
        // The type must be set before the simulation becomes active, because the window picks the
        // module to show by it.
        scene.simulation->setModuleType(MODULE_PLOT3D);
        SimulationManager()->addSimulation(scene.simulation, 1);
        SimulationManager()->setActiveSimulationId(1, scene.simulation->getId());
        for (int i = 0; i < 3; ++i) {
            scene.selectables.push_back(std::make_unique<CRecordingSelectable>(scene.simulation->getId(), 1, i + 1));
            // Writing the field sends no signal. Here the slot called after the loop brings the
            // window up to date; tests that change the selection later must either tell the window
            // themselves or rely on commands asking at the time they run.
            scene.selectables.back()->m_selected = i < 2;
        }
        scene.window->SlotActiveSimulationChanged();
        return scene;
    }
    // A member rather than a local, so that it outlives the windows of all the tests that may ask
    // it something.
    CRecordingDocumentGui m_gui;
};

void TestDisplayCommands::initTestCase()
{
    installStubModules([](ModuleType_e type) -> CModuleInterface* {
        // Just the PLOT3D type gets the recording module; for the other types the factory returns
        // null.
        return type == MODULE_PLOT3D ? new CMaskModule : nullptr;
    });
    IDocumentGui::install(&m_gui);
    CItemPanel::installItemPanelCreator();
    // Each scene closes its window at the end. Without this the last one to close would tell the
    // application to quit, in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestDisplayCommands::cleanup()
{
    // Runs after each test and each data row, when the scene is already gone, and removes the
    // views with the simulations left in them so that view 1 starts empty again.
    CTestSimulation::removeAllViews();
}

void TestDisplayCommands::settersReachTheSelection_data()
{
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<int>("nth");
    // State of the "Apply to children" action while the command is triggered.
    QTest::addColumn<bool>("children");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Show") << "Show" << 0 << false << "visible true";
    QTest::newRow("Hide, with children") << "Hide" << 0 << true << "visible false +children";
    QTest::newRow("Hide Nodes") << "Hide Nodes" << 0 << false << "nodes false";
    QTest::newRow("Grid On Cell Center") << "Grid On Cell Center" << 0 << false << "onNodes false";
    QTest::newRow("Show Holes") << "Show Holes" << 0 << false << "holes true";
    // The number is the display type as an integer, as the selectable logs it.
    QTest::newRow("Contour") << "Contour" << 0 << false << "display 4";
    QTest::newRow("Vector, with children") << "Vector" << 0 << true << "display 6 +children";
    // The doubled ampersand is how a literal one is written in an action's text, and the lookup
    // compares the raw text.
    QTest::newRow("Shaded & Wireframe") << "Shaded && Wireframe" << 0 << false << "display 3";
    QTest::newRow("Scalar colouring") << "Scalar" << 0 << false << "geometric false";
    QTest::newRow("Geometry colouring") << "Geometry" << 0 << false << "geometric true";
}

void TestDisplayCommands::settersReachTheSelection()
{
    QFETCH(QString, actionText);
    QFETCH(int, nth);
    QFETCH(bool, children);
    QFETCH(QString, entry);
    SScene scene = makeScene();
    // Set before the command, which reads the check mark when it is triggered.
    action(*scene.window, QStringLiteral("Apply to children"))->setChecked(children);
    QAction* command = action(*scene.window, actionText, nth);
    QVERIFY(command);

    command->trigger();

    // Comparing the whole log, not just its last entry, also proves that the call came exactly
    // once.
    QCOMPARE(scene[0].m_log, QStringList{entry});
    QCOMPARE(scene[1].m_log, QStringList{entry});
    QVERIFY(scene[2].m_log.isEmpty());
    // Two selectables changed, yet the command is one step to undo.
    QCOMPARE(scene.undoCount(), 1);
    QVERIFY(action(*scene.window, QStringLiteral("Undo"))->isEnabled());
}

void TestDisplayCommands::nothingSelectedNothingChanges()
{
    SScene scene = makeScene();
    // No signal follows, so the commands below pass only if they read the selection at the moment
    // they run.
    scene[0].m_selected = scene[1].m_selected = false;
    for (const char* text : {"Show", "Hide", "Contour", "Show Nodes", "Geometry"})
        action(*scene.window, QString::fromLatin1(text))->trigger();
    // Setters called on the window directly must keep the same rule as the actions above.
    scene.window->setSelectableThickness(3.0);
    scene.window->setSelectableVariableId(VARIABLE_SCALAR, -1);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(scene[i].m_log.isEmpty(), qPrintable(scene[i].m_log.join(',')));
    // An empty step would be worse than none: the user would undo and see nothing happen.
    QCOMPARE(scene.undoCount(), 0);
    QVERIFY(!action(*scene.window, QStringLiteral("Undo"))->isEnabled());
}

void TestDisplayCommands::transparencyFallsBackToEverySelectable()
{
    SScene scene = makeScene();
    // With a selection the fallback stays out of it, and the third selectable gets nothing.
    scene.window->setSelectableAlpha(40);
    QCOMPARE(scene[0].m_log, QStringList{"alpha 40"});
    QVERIFY(scene[2].m_log.isEmpty());

    // With nothing selected the same call reaches all three, unlike the other setters, which then
    // do nothing.
    scene[0].m_selected = scene[1].m_selected = false;
    scene.window->setSelectableAlpha(70);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(scene[i].m_log.last(), QStringLiteral("alpha 70"));
    // Each change an undo step of its own.
    QCOMPARE(scene.undoCount(), 2);

    // A drag of the tool bar's slider is one step, however many values it passes.
    QSlider* slider = transparencySlider();
    QVERIFY(slider);
    // Pressing and releasing the slider mark the two ends of the drag, and the values set in
    // between belong to a single undo step.
    slider->setSliderDown(true);
    for (int value : {10, 20, 35})
        slider->setValue(value);
    slider->setSliderDown(false);
    // The slider shows transparency and the selectable takes opacity: 100 - 35 = 65. The third
    // selectable gets it because the selection is still empty.
    QCOMPARE(scene[2].m_log.last(), QStringLiteral("alpha 65"));
    QCOMPARE(scene.undoCount(), 3);
}

// What a timer takes away while a command waits (the wait cursor's repaint,
// a dialog) is left alone; the rest is changed, and nothing freed is read
// (the sanitizer build tells).
void TestDisplayCommands::selectablesThatGoWhileACommandWaits()
{
    // A zero-time timer that lives no longer than the block it is made in.
    const auto soon = [](std::function<void()> meanwhile) {
        // The caller must hold the returned pointer until the command is done, since dropping it
        // cancels the timer. With a time of 0 it fires as soon as the command lets events through.
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, meanwhile);
        timer->start(0);
        return timer;
    };
    {
        SScene scene = makeScene();
        // The selectable is freed and unregistered while the command is between collecting its
        // targets and changing them.
        const auto timer = soon([&scene]() { scene.selectables[1].reset(); });
        scene.window->updateLineThicknessInPrefrences(3.0);
        QCOMPARE(scene[0].m_log, QStringList{"thickness 3"});
        // The third selectable is not selected, so this call goes to the whole view and not to the
        // selection.
        QCOMPARE(scene[2].m_log, QStringList{"thickness 3"});
    }
    {
        SScene scene = makeScene();
        const auto timer = soon([&scene]() {
            // The timer fires inside the dialog's event loop, so the dialog is the active modal
            // widget by then.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            scene.selectables[1].reset();
            // A transparency of 30 becomes an alpha of 100 - 30 = 70.
            dialog->findChild<QSlider*>()->setValue(30);
            dialog->accept();
        });
        scene.window->SlotGlobalTransparency();
        QCOMPARE(scene[0].m_log.last(), QStringLiteral("alpha 70"));
    }
    {
        SScene scene = makeScene();
        // Noted as a number, because the simulation is deleted while the dialog is up and the
        // scene's pointer to it must not be used after that.
        const qint64 id = scene.simulation->getId();
        // The case takes its selectables with it.
        for (auto& selectable : scene.selectables)
            selectable.release();
        // Answered once it shows: the window's events run before, while
        // its undo bracket saves the state.
        CModalAnswer answer([id](QWidget* dialog) {
            // The case goes first and the dialog closes second, so the slot comes back from the
            // dialog to a simulation that no longer exists.
            SimulationManager()->removeSimulation(id, 1);
            dialog->close();
        });
        scene.window->SlotColormapDialog();
        // Guards against an empty success: had the dialog not appeared, the case would not have
        // been removed during the wait.
        QVERIFY(answer.m_answered);
        QVERIFY(!SimulationManager()->getSimulation(id));
    }
}

void TestDisplayCommands::variableChoices()
{
    SScene scene = makeScene();
    auto* pressure = new CRangeVariable(QStringLiteral("Pressure"), QPointF(2, 8));
    const qint64 id = pressure->getId();
    QVERIFY(VariableManager()->getVariable(id) == pressure);
    // The colormap is fitted around the local ranges of the selected ones: the smaller of 1 and 3
    // and the larger of 5 and 9 give 1:9. Had the third counted, the result would be -100:100.
    scene[0].m_localRange = QPointF(1, 5);
    scene[1].m_localRange = QPointF(3, 9);
    scene[2].m_localRange = QPointF(-100, 100); // not selected: not in the fit

    scene.window->setSelectableVariableId(VARIABLE_SCALAR, id);
    // The order matters too: the variable is set first and the binding to the local range is taken
    // off before the fitted colormap arrives.
    QCOMPARE(scene[0].m_log, (QStringList{"scalar " + QString::number(id), "bind false", "colormap 1:9"}));
    QCOMPARE(scene.simulation->m_viewVariableMap.value(1), id);
    QCOMPARE(scene.undoCount(), 1);

    scene.window->setSelectableVariableId(VARIABLE_THRESHOLD, id);
    // The first three entries are those of the scalar choice. The threshold takes the variable's
    // own range, 2 to 8, and not the fitted local one.
    QCOMPARE(scene[1].m_log.mid(3), (QStringList{"threshold " + QString::number(id), "thresholdRange 2:8"}));

    scene.window->setSelectableVariableId(VARIABLE_VECTOR, id);
    QCOMPARE(scene[1].m_log.last(), "vector " + QString::number(id));

    // Clearing the scalar records -1 for the view; with no local range among
    // the selection the colormap keeps a proper range.
    scene[0].m_localRange = scene[1].m_localRange = QPointF(1, 0);
    // Both selected now report 1 to 0, which is no range, so there is nothing to fit.
    scene.window->setSelectableVariableId(VARIABLE_SCALAR, -1);
    QVERIFY(scene[0].m_log.contains("scalar -1"));
    // A key that is not in the map would read as 0, so -1 shows that the cleared choice was really
    // stored.
    QCOMPARE(scene.simulation->m_viewVariableMap.value(1), -1);
    // The values are left open; a minimum above the maximum would be the empty marker passed on as
    // if it were a range.
    QVERIFY(scene[0].m_colormapRange.x() <= scene[0].m_colormapRange.y());

    // An id the variable manager does not know changes nothing.
    const QStringList before = scene[0].m_log;
    const int undo = scene.undoCount();
    // An unknown id must differ from -1, which is a valid choice and clears the variable.
    scene.window->setSelectableVariableId(VARIABLE_SCALAR, id + 1000);
    QCOMPARE(scene[0].m_log, before);
    QCOMPARE(scene.undoCount(), undo);
    VariableManager()->removeVariable(id);
}

void TestDisplayCommands::periodicTransformLimit_data()
{
    QTest::addColumn<QVector<int>>("sectors"); // X, Y, Z; 0 leaves the axis off
    QTest::addColumn<bool>("mirrorXY");
    QTest::addColumn<int>("answer"); // button for a question
    QTest::addColumn<QString>("boxText"); // expected part of the box text, empty for no box
    QTest::addColumn<bool>("stored");
    const int yes = QMessageBox::Yes, no = QMessageBox::No;
    // The product counts the mirrors as well: 4 sectors times 2 for X and 2 for Y.
    QTest::newRow("4 sectors with mirrors X and Y: 16") << QVector<int>{4, 0, 0} << true << yes << "" << true;
    // 128 x 4 = 512 is the largest count that goes through without asking; the next rows use 171 x
    // 3 = 513, one more.
    QTest::newRow("512 without a question") << QVector<int>{128, 4, 0} << false << yes << "" << true;
    QTest::newRow("513 asks, yes stores") << QVector<int>{171, 3, 0} << false << yes << "generate 513 transforms"
                                          << true;
    QTest::newRow("513 asks, no keeps") << QVector<int>{171, 3, 0} << false << no << "generate 513 transforms"
                                        << false;
    // 128 x 128 = 16384 is the largest count that may still be confirmed. The row after it has 113
    // x 145 = 16385, which is refused with a plain message and no choice.
    QTest::newRow("16384 asks") << QVector<int>{128, 0, 128} << false << yes << "generate 16384 transforms" << true;
    QTest::newRow("16385 is refused") << QVector<int>{113, 145, 0} << false << int(QMessageBox::Ok)
                                      << "generate 16385 transforms, which exceeds the safety limit of 16384"
                                      << false;
    // Far above the limit, to show that the full product is worked out and written in the message
    // without digit grouping.
    QTest::newRow("1000 x 1000 is refused") << QVector<int>{1000, 1000, 0} << false << int(QMessageBox::Ok)
                                            << "generate 1000000 transforms" << false;
}

void TestDisplayCommands::periodicTransformLimit()
{
    QFETCH(QVector<int>, sectors);
    QFETCH(bool, mirrorXY);
    QFETCH(int, answer);
    QFETCH(QString, boxText);
    QFETCH(bool, stored);
    SScene scene = makeScene();
    CMainWindow& window = *scene.window;
    const qint64 simulationId = scene.simulation->getId();
    SMirrorState mirror;
    mirror.mirrorX = mirror.mirrorY = mirrorXY;
    // The mirrors are stored in the manager, not set through the actions, because the limit takes
    // them from the stored state.
    SimulationManager()->setViewSimulationMirrorState(1, simulationId, mirror);

    const char* axes[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        auto* spin = widgetWithTip<QSpinBox>(window, QStringLiteral("Sector count for Periodic %1").arg(axes[i]));
        QAction* periodic = action(window, QStringLiteral("Periodic %1-Axis").arg(axes[i]));
        QVERIFY(spin && periodic);
        // Blocked so that a new sector count is not acted on by itself; the three axes are applied
        // together by the one call after the loop.
        const QSignalBlocker blocker(spin);
        // The 1000 is a trap: if an axis that is off were counted, 128 x 4 would become 512000 and
        // the row would be refused.
        spin->setValue(sectors[i] ? sectors[i] : 1000); // an axis that is off counts 1 whatever it shows
        periodic->setChecked(sectors[i] != 0);
    }
    QString shown;
    // Armed before the call, which does not return while its box is open.
    if (!boxText.isEmpty())
        answerNextBox(QMessageBox::StandardButton(answer), &shown);
    window.applyPeriodicMirror();

    if (boxText.isEmpty())
        QVERIFY(shown.isEmpty());
    else
        QVERIFY2(shown.contains(boxText), qPrintable(shown));
    const SPeriodicMirrorState state = SimulationManager()->getViewSimulationPeriodicMirrorState(1, simulationId);
    if (stored) {
        QCOMPARE(state.periodicX, sectors[0] != 0);
        QCOMPARE(state.periodicY, sectors[1] != 0);
        QCOMPARE(state.periodicZ, sectors[2] != 0);
        if (sectors[0])
            QCOMPARE(state.sectorX, qint64(sectors[0]));
    } else {
        // Nothing stored, and the commands show the stored state again.
        QVERIFY(!state.periodicX && !state.periodicY && !state.periodicZ);
        QVERIFY(!action(window, QStringLiteral("Periodic X-Axis"))->isChecked());
        // The spin box had been set to 171 or more; the stored count is still 4, and the window
        // puts it back.
        QCOMPARE(widgetWithTip<QSpinBox>(window, QStringLiteral("Sector count for Periodic X"))->value(), 4);
    }
}

void TestDisplayCommands::mirrorToggleAndOffsets()
{
    SScene scene = makeScene();
    CMainWindow& window = *scene.window;
    const qint64 simulationId = scene.simulation->getId();
    // X is triggered twice and ends off, with Y and Z switched on in between, so the second
    // trigger must clear X without touching the others.
    action(window, QStringLiteral("Mirror About Y-Axis"))->trigger();
    action(window, QStringLiteral("Mirror About X-Axis"))->trigger();
    action(window, QStringLiteral("Mirror About Z-Axis"))->trigger();
    action(window, QStringLiteral("Mirror About X-Axis"))->trigger();
    SMirrorState state = SimulationManager()->getViewSimulationMirrorState(1, simulationId);
    QVERIFY(!state.mirrorX && state.mirrorY && state.mirrorZ);
    QVERIFY(action(window, QStringLiteral("Mirror About Y-Axis"))->isChecked());
    QVERIFY(!action(window, QStringLiteral("Mirror About X-Axis"))->isChecked());
    // 75 is bold on the font weight scale of Qt 5: an active mirror is marked by its font as well
    // as by the check.
    QCOMPARE(action(window, QStringLiteral("Mirror About Y-Axis"))->font().weight(), 75);

    // A stored value different from 0, so that keeping it can be told from resetting it when the
    // text for Y cannot be read.
    state.offsetY = 0.25;
    SimulationManager()->setViewSimulationMirrorState(1, simulationId, state);
    auto* x = widgetWithTip<QLineEdit>(window, QStringLiteral("Mirror X-Axis"));
    auto* y = widgetWithTip<QLineEdit>(window, QStringLiteral("Mirror Y-Axis"));
    auto* z = widgetWithTip<QLineEdit>(window, QStringLiteral("Mirror Z-Axis"));
    x->setText(QStringLiteral("1.5"));
    y->setText(QStringLiteral("abc"));
    z->setText(QStringLiteral("-2"));
    // One call takes over all three fields, so the unreadable Y must not stop X and Z from being
    // stored.
    window.SlotMirrorOffsetChanged();
    state = SimulationManager()->getViewSimulationMirrorState(1, simulationId);
    // The offset of X is stored although its mirror is off and its field is disabled.
    QCOMPARE(state.offsetX, 1.5);
    QCOMPARE(state.offsetY, 0.25);
    QCOMPARE(state.offsetZ, -2.0);
    // The field shows the stored offset again in place of the text that was no number.
    QCOMPARE(y->text(), QStringLiteral("0.25"));
    QVERIFY(!x->isEnabled() && y->isEnabled() && z->isEnabled());

    // Without an active simulation a toggle only puts the check mark back.
    SimulationManager()->setActiveSimulationId(1, -1);
    action(window, QStringLiteral("Mirror About Y-Axis"))->trigger();
    QVERIFY(!action(window, QStringLiteral("Mirror About Y-Axis"))->isChecked());
    // The stored state is asked for by simulation id, which works without an active simulation. Y
    // is still mirrored there, so the trigger changed the look of the action and not the data.
    QVERIFY(SimulationManager()->getViewSimulationMirrorState(1, simulationId).mirrorY);
}

void TestDisplayCommands::demotionReachesEveryPane()
{
    SScene scene = makeScene();
    // The split gives the window a further pane, so a setting that reached just the active one
    // would fail in the loops below.
    scene.window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_INSTANCE, 0);
    action(*scene.window, QStringLiteral("Bounding Box"))->trigger();
    for (COglViewer* viewer : scene.window->getOglViewerList())
        QCOMPARE(viewer->m_pOglDrawer->m_nDemotionMode, 2);
    // Two actions bear this text. The index 1 passes over the first and takes the one that sets
    // the demotion mode.
    action(*scene.window, QStringLiteral("Wireframe"), 1)->trigger();
    for (COglViewer* viewer : scene.window->getOglViewerList())
        QCOMPARE(viewer->m_pOglDrawer->m_nDemotionMode, 1);
}

void TestDisplayCommands::unify()
{
    SScene scene = makeScene();
    QAction* unify = action(*scene.window, QStringLiteral("Unify"));
    // Sets the flags of all three and then sends the signal by hand, since the fields do not send
    // it. The unify mode acts on that signal, so a change of flags alone would have no effect.
    auto select = [&](std::initializer_list<int> which) {
        for (int i = 0; i < 3; ++i)
            scene[i].m_selected = std::find(which.begin(), which.end(), i) != which.end();
        emit SelectableManager()->SignalSelectionChanged(1, scene.simulation->getId());
    };

    // One selected: it is the source, and every later selection copies it.
    select({0});
    // What is selected at this moment decides the mode: a single one becomes the source, while
    // several wait for a later selection.
    unify->trigger();
    QVERIFY(unify->isChecked());
    // The source is no longer selected and is still the one copied from.
    select({1, 2});
    QCOMPARE(scene[1].m_log, QStringList{"copied from 1"});
    QCOMPARE(scene[2].m_log, QStringList{"copied from 1"});
    // Two copies from one change of selection make one undo step.
    QCOMPARE(scene.undoCount(), 1);
    select({0}); // the source alone copies nothing and records nothing
    QVERIFY(scene[0].m_log.isEmpty());
    QCOMPARE(scene.undoCount(), 1);
    unify->trigger();
    QVERIFY(!unify->isChecked());
    select({2});
    // Still the one entry from before: once the mode is off, a selection copies nothing.
    QCOMPARE(scene[2].m_log.size(), 1);

    // Two selected: the next single selection is unified, then the mode ends.
    select({0, 1});
    // The log entry tells the modes apart: here the selectable is asked to unify, while in the
    // first mode it is the target of a copy.
    unify->trigger();
    select({1, 2}); // still two: nothing
    QVERIFY(!scene[1].m_log.contains("unified"));
    // One selected at last, so the call is made and the action unchecks itself.
    select({2});
    QCOMPARE(scene[2].m_log.last(), QStringLiteral("unified"));
    QVERIFY(!unify->isChecked());
}

void TestDisplayCommands::unifySourceDeletedAndReplaced()
{
    SScene scene = makeScene();
    QAction* unify = action(*scene.window, QStringLiteral("Unify"));
    const qint64 simulation = scene.simulation->getId();
    auto selectionChanged = [&] { emit SelectableManager()->SignalSelectionChanged(1, simulation); };
    for (int i = 0; i < 3; ++i)
        scene[i].m_selected = i == 0;
    selectionChanged();
    unify->trigger();
    QVERIFY(unify->isChecked());
    // Taken after the mode is on, so that whatever switching it on may record does not count.
    const int undoSteps = scene.undoCount();

    // The source goes and a new selectable comes at once: the allocator
    // mostly gives it the source's memory, so a pointer compared by address
    // would take it for the source.
    scene.selectables[0].reset();
    // The id 7 differs from the old source's id 1, so the two can be told apart even at the same
    // address.
    scene.selectables[0] = std::make_unique<CRecordingSelectable>(simulation, 1, 7);
    scene[0].m_selected = true;
    // A second selected one gives a mistaken source something to copy to; without it the error
    // could pass unseen.
    scene[1].m_selected = true;
    selectionChanged();
    for (int i = 0; i < 3; ++i)
        QVERIFY2(scene[i].m_log.isEmpty(), qPrintable(scene[i].m_log.join(", ")));
    QCOMPARE(scene.undoCount(), undoSteps);
    // Losing the source stops the copying and does not end the mode by itself.
    QVERIFY(unify->isChecked());
}

void TestDisplayCommands::statusTextOnTheClipboardWithAlt()
{
    SScene scene = makeScene();
    CMainWindow& window = *scene.window;
    // A known text, so that an unwanted write to the clipboard shows.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    window.setStatusbarText(QStringLiteral("x = 1.5"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("x = 1.5"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // The simulated key press also updates the modifier state that the application reports; the
    // next check confirms this before the test relies on it.
    QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(QGuiApplication::keyboardModifiers() & Qt::AltModifier);
    // An empty status text comes whenever the message is cleared and must not wipe out what was
    // copied.
    window.setStatusbarText(QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    window.setStatusbarText(QStringLiteral("y = 2"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("y = 2"));
    // The modifier state belongs to the whole application, so a key left down would reach into the
    // tests that follow.
    QTest::keyRelease(&window, Qt::Key_Alt, Qt::NoModifier);
}

void TestDisplayCommands::refreshViewReachesThePanes()
{
    SScene scene = makeScene();
    CMainWindow& window = *scene.window;
    window.SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    // Lets the paints caused by the split itself run out before the first count is taken.
    QTest::qWait(50);
    const QVector<COglViewer*> panes = window.getOglViewerList();
    QCOMPARE(panes.size(), 2);
    // One count for each pane in window order, so the lists before and after can be compared by
    // index.
    auto paints = [&]() {
        QVector<qint64> counts;
        for (COglViewer* pane : panes)
            counts.append(pane->m_pOglDrawer->m_nPaintCount);
        return counts;
    };
    const QVector<qint64> before = paints();
    window.refreshView(-1, true, false);
    QCoreApplication::processEvents();
    const QVector<qint64> after = paints();
    // The pane made by the split is empty and has to be repainted as well.
    QVERIFY(after[0] > before[0] && after[1] > before[1]);

    // Nothing while the window exits.
    window.startExit();
    // Removing the views deleted the selectables shown there.
    for (auto& selectable : scene.selectables)
        selectable.release();
    // Repaints already under way when the exit began are finished here and do not count as late
    // ones.
    QTest::qWait(300);
    // The shared X display may expose the window meanwhile (another test's
    // window going away above it), which repaints it whatever the refresh
    // rule says: the paints count only when no exposure came.
    CExposeCounter exposures;
    // On the application object the filter sees the events of all windows, which a filter on the
    // main window would miss.
    qApp->installEventFilter(&exposures);
    const QVector<qint64> exiting = paints();
    // Requests are counted apart from paints because an exposure can cause a paint from outside;
    // the requests are therefore compared in any case.
    QVector<qint64> requests;
    for (COglViewer* pane : panes)
        requests.append(pane->m_pOglDrawer->m_nRedrawRequests);
    window.refreshView(-1, true, true);
    window.updatePossibleActions();
    QCoreApplication::processEvents();
    // Taken off before the counts are judged, so that the counter covers just the span in which
    // the refresh could act.
    qApp->removeEventFilter(&exposures);
    for (int i = 0; i < panes.size(); ++i)
        QCOMPARE(panes[i]->m_pOglDrawer->m_nRedrawRequests, requests[i]);
    if (exposures.count == 0)
        QCOMPARE(paints(), exiting);
}

void TestDisplayCommands::stateWithoutSimulation()
{
    auto window = showMainWindow(QSize(1000, 700));
    // The module is shared by all tests and has seen earlier scenes, so the list is emptied and
    // the hide calls are compared with their count so far.
    maskModule()->m_shown.clear();
    const int hiddenBefore = maskModule()->m_hidden;
    window->SlotActiveSimulationChanged();
    for (const char* text : {"Undo", "Redo", "Save", "Save As...", "Simulation", "Delete", "Duplicate", "Translate...",
                             "Rotate...", "Scale...", "Mirror...", "Reset Transform", "Select All", "Deselect All",
                             "Toggle Selection", "Select Adjacent", "Colormap Dialog", "Vector Dialog"}) {
        QAction* a = action(*window, QString::fromLatin1(text));
        // The action must exist first; otherwise a renamed command would crash the next check
        // instead of being named in the failure.
        QVERIFY2(a, text);
        QVERIFY2(!a->isEnabled(), text);
    }
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("m_pSimulationTabList"));
    // With no simulation there is still one tab, a placeholder, and it cannot be closed.
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("No Simulation"));
    QVERIFY(!tabs->tabsClosable());
    QVERIFY(maskModule()->m_shown.isEmpty());
    QVERIFY(maskModule()->m_hidden > hiddenBefore);
    QVERIFY(!action(*window, QStringLiteral("Mirror About X-Axis"))->isChecked());
    // The sector count shown when nothing is stored.
    QCOMPARE(widgetWithTip<QSpinBox>(*window, QStringLiteral("Sector count for Periodic Z"))->value(), 4);
}

void TestDisplayCommands::stateFollowsTheSelection()
{
    SScene scene = makeScene();
    CMainWindow& window = *scene.window;
    auto* temperature = new CRangeVariable(QStringLiteral("Temperature"), QPointF(0, 1));
    auto* density = new CRangeVariable(QStringLiteral("Density"), QPointF(0, 1));
    const QString tName = temperature->getName();
    auto* slider = window.findChild<CRangeSlider*>();
    QVERIFY(slider);
    // Showing the state must not look like an edit by the user. The spies run through all the
    // cases, and their counts are checked at the end.
    QSignalSpy minSpy(slider, SIGNAL(MinValueChanged(double)));
    QSignalSpy maxSpy(slider, SIGNAL(MaxValueChanged(double)));
    auto edits = [&]() {
        QStringList texts;
        for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
            // Fields with a tool tip, such as the mirror offsets, are left out, so their texts
            // cannot be mistaken for a range or a variable name.
            if (edit->toolTip().isEmpty())
                texts << edit->text();
        }
        return texts;
    };

    // The shown module and the item panel follow the active simulation.
    QCOMPARE(maskModule()->m_shown.last(), scene.simulation->getId());
    QVERIFY(action(window, QStringLiteral("Select All"))->isEnabled());

    // The first fields are what the two selected ones report, the later ones what the window must
    // show for it.
    struct SCase
    {
        const char* name;
        qint64 scalar0, scalar1;
        QPointF range0, range1;
        qint64 thresholdOn;
        int temperatureEdits;
        const char* minText;
        const char* maxText;
        QPointF sliderRange;
        bool sliderEnabled;
    };
    // The rows run from full agreement to no range. A range of 1 to 0 gives empty fields, while 2
    // to 0 and -2 to 0 give the text for several values. The slider stays enabled as long as the
    // threshold state is not 0.
    const SCase cases[] = {
        {"same scalar, common range", temperature->getId(), temperature->getId(), {2, 8}, {2, 8}, 2, 2,
         "2", "8", {2, 8}, true},
        {"different scalars", temperature->getId(), density->getId(), {0.5, 1.25}, {0.5, 1.25}, 2, 1, "0.5", "1.25",
         {0.5, 1.25}, true},
        {"mixed threshold ranges", -1, -1, {-2, 0}, {-2, 0}, 1, 1, "-Multiple-", "-Multiple-", {0.5, 1.25}, true},
        {"ranges mixed inside a selectable", -1, -1, {2, 0}, {2, 0}, 2, 1, "-Multiple-", "-Multiple-", {0, 1},
         true},
        {"no range", -1, -1, {1, 0}, {1, 0}, 0, 1, "", "", {0, 1}, false},
    };
    for (const SCase& c : cases) {
        scene[0].m_scalar = c.scalar0;
        scene[1].m_scalar = c.scalar1;
        scene[0].m_thresholdRange = c.range0;
        scene[1].m_thresholdRange = c.range1;
        // Both share the threshold variable in all the rows, so its field always adds one
        // Temperature to the count. A shared scalar adds the second.
        scene[0].m_threshold = scene[1].m_threshold = temperature->getId();
        scene[0].m_thresholdOn = scene[1].m_thresholdOn = c.thresholdOn;
        // Called directly, because the fields were changed without a signal.
        window.updatePossibleActions();
        const QStringList texts = edits();
        QVERIFY2(texts.contains(QString::fromLatin1(c.minText)), c.name);
        QVERIFY2(texts.contains(QString::fromLatin1(c.maxText)), c.name);
        // The threshold edit names Temperature throughout; the scalar edit
        // only while both selected share it.
        QCOMPARE(texts.count(tName), c.temperatureEdits);
        // Density is the scalar of one selectable only, and a variable that is not common to the
        // selection must not be named.
        QVERIFY2(!texts.contains(QStringLiteral("Density")), c.name);
        // Where the fields say "-Multiple-" there is no single range to compare the slider with,
        // so these rows check just its enabled state.
        if (c.sliderRange.x() < c.sliderRange.y() && QByteArray(c.minText) != "-Multiple-") {
            QCOMPARE(slider->m_dMin, c.sliderRange.x());
            QCOMPARE(slider->m_dMax, c.sliderRange.y());
        }
        QCOMPARE(slider->isEnabled(), c.sliderEnabled);
    }
    QCOMPARE(minSpy.count(), 0);
    QCOMPARE(maxSpy.count(), 0);
    VariableManager()->removeVariable(temperature->getId());
    VariableManager()->removeVariable(density->getId());
}

void TestDisplayCommands::toggleMasksIgnoresHiddenMasks()
{
    SScene scene = makeScene();
    CMainWindow& window = *scene.window;
    const QVector<QAction*> masks = maskModule()->m_masks;
    QAction* toggle = action(window, QStringLiteral("Toggle Masks"));
    // The hidden mask stays unchecked throughout. If it counted, the toggle could not become
    // checked at the end.
    masks[2]->setChecked(false);
    masks[0]->setChecked(true);
    // One of the two visible masks is off, so the toggle must start unchecked; otherwise the later
    // check would prove nothing.
    masks[1]->setChecked(false);
    window.SlotUpdateToggleMask();
    QVERIFY(!toggle->isChecked());
    masks[1]->trigger(); // checks it and reaches the window through triggered
    QVERIFY(masks[1]->isChecked());
    QVERIFY(toggle->isChecked()); // the hidden unchecked mask does not count
}

void TestDisplayCommands::tabsOfTheActiveView()
{
    SScene scene = makeScene();
    CMainWindow& window = *scene.window;
    // Named after the scene's first update, so the tab has to pick the name up when the window is
    // brought up to date again below.
    scene.simulation->setName(QStringLiteral("Wing"));
    auto* second = new CLoggedSimulation;
    second->setName(QStringLiteral("Flap"));
    second->setToolTip(QStringLiteral("The flap case"));
    SimulationManager()->addSimulation(second, 1);
    // The second one becomes active, which lets the current tab index 1 be told from the default
    // 0.
    SimulationManager()->setActiveSimulationId(1, second->getId());
    window.SlotActiveSimulationChanged();

    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("m_pSimulationTabList"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Wing"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Flap"));
    // Without a tool tip of its own the tab shows the simulation's name there.
    QCOMPARE(tabs->tabToolTip(0), QStringLiteral("Wing"));
    // A tool tip of its own is led by the name, which the tab may elide.
    QCOMPARE(tabs->tabToolTip(1), QStringLiteral("Flap\nThe flap case"));
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(tabs->tabsClosable());
}

} // namespace tst_gl_displaycommands

using tst_gl_displaycommands::TestDisplayCommands;

// Supplies main() with a widget application. The moc output is included after it because the test
// class is declared in this source and not in a header.
QTEST_MAIN(TestDisplayCommands)
#include "tst_gl_displaycommands.moc"
