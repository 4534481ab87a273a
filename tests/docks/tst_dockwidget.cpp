// The dock base and the least docks: defaults, which requests hide a dock
// (close-except, unbinding), the docks that never hide on request, the
// selectable-listener answers, the terminal dock's place and binding, the
// withdrawal as click receiver, the colormap button icon and the widgets a dock
// builds on first need: the window's own docks built late equal those built at
// once, the preference's font increment included.
#include "docks/coordinatesurfacedatadock.h"
#include "docks/dockwidget.h"
#include "docks/extremedatadock.h"
#include "docks/isosurfacedatadock.h"
#include "docks/mirrordatadock.h"
#include "docks/rotatedatadock.h"
#include "docks/scaledatadock.h"
#include "docks/streamlinedatadock.h"
#include "docks/surfacedatadock.h"
#include "docks/terminaldockwidget.h"
#include "docks/timedock.h"
#include "docks/translatedatadock.h"
#include "colormap/colormap.h"
#include "dialogs/fontscaling.h"
#include "simulation/widgetmanager.h"
#include "support/stubmainwindow.h"

#include <QLabel>
#include <QPushButton>

#include <QMainWindow>
#include <QtTest>

#include <functional>
#include <memory>

using DockMaker = std::function<CDockWidget*(QWidget*)>;
Q_DECLARE_METATYPE(DockMaker)

class TestDockWidget : public QObject
{
    Q_OBJECT

private slots:
    void freshBase();
    void closeExcept_data();
    void closeExcept();
    void unbinding_data();
    void unbinding();
    void docks_data();
    void docks();
    void terminalFollowsTheActiveSimulation();
    void withdrawsOnlyAsCurrentReceiver();
    void colormapButtonIcon();
    void deferredWidgets();
    void builtLateAsAtOnce_data();
    void builtLateAsAtOnce();
};

namespace {

// A main window whose current click receiver the test sets.
class CReceiverWindow : public CStubMainWindow
{
public:
    IMouseClickReceiver* getMouseClickReceiver() const override { return m_pReceiver; }
    IMouseClickReceiver* m_pReceiver = nullptr;
};

// A dock whose form of one label is built by createWidgets, which reads the
// form as a real dock's does; counts the builds and whether the dock was
// visible during one.
struct SLabelForm
{
    QLabel* label = nullptr;
};

class CLabelFormDock : public CDockWidget
{
public:
    CLabelFormDock()
    {
        setObjectName(QStringLiteral("CLabelFormDock"));
        setupWidgets();
    }
    SLabelForm* form() const { return m_form; }
    int m_nBuilds = 0;
    bool m_bVisibleWhileBuilt = false;

protected:
    void createWidgets() override
    {
        ++m_nBuilds;
        m_bVisibleWhileBuilt = isVisible();
        m_form.reset(new SLabelForm);
        m_form->label = new QLabel(QStringLiteral("built"), this);
        m_form->label->setObjectName(QStringLiteral("m_pLabel"));
    }

private:
    CDockForm<SLabelForm> m_form{this};
};

// Each widget of the dock by class and object name, with its font's size and
// weight and whether it is enabled; the combo boxes' lists, windows of their
// own that Qt makes when it needs them, are left out.
QStringList widgetTree(const QWidget* dock)
{
    QStringList tree;
    for (const QWidget* widget : dock->findChildren<QWidget*>()) {
        if (widget->window() != dock->window())
            continue;
        tree.append(QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                        .arg(widget->font().pointSize())
                        .arg(widget->font().weight())
                        .arg(widget->isEnabled()));
    }
    tree.sort();
    return tree;
}

} // namespace

void TestDockWidget::freshBase()
{
    CDockWidget dock;
    QCOMPARE(dock.getDockArea(), int(Qt::RightDockWidgetArea));
    QVERIFY(!dock.getIsBatchMode());
    QVERIFY(dock.getIsUsable());
    QVERIFY(dock.getIsSelectableReceiver());
    dock.setDockArea(Qt::TopDockWidgetArea);
    dock.setIsBatchMode(true);
    dock.setIsUsable(false);
    QCOMPARE(dock.getDockArea(), int(Qt::TopDockWidgetArea));
    QVERIFY(dock.getIsBatchMode());
    QVERIFY(!dock.getIsUsable());
}

void TestDockWidget::closeExcept_data()
{
    QTest::addColumn<int>("requester");
    QTest::addColumn<bool>("staysVisible");
    QTest::newRow("the dock itself stays open") << 0 << true;
    QTest::newRow("another widget hides it") << 1 << false;
    QTest::newRow("null hides it") << 2 << false;
}

void TestDockWidget::closeExcept()
{
    QFETCH(int, requester);
    QFETCH(bool, staysVisible);
    QMainWindow window;
    auto* dock = new CDockWidget(&window);
    QWidget other;
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.show();
    dock->show();
    QWidget* widgets[] = {dock, &other, nullptr};
    dock->SlotCloseExcept(widgets[requester]);
    QCOMPARE(dock->isVisible(), staysVisible);
}

void TestDockWidget::unbinding_data()
{
    QTest::addColumn<qint64>("viewId");
    QTest::addColumn<qint64>("simulationId");
    QTest::addColumn<bool>("staysVisible");
    QTest::newRow("no view") << qint64(-1) << qint64(3) << false;
    QTest::newRow("no simulation") << qint64(1) << qint64(-1) << false;
    QTest::newRow("both ids, unchanged") << qint64(1) << qint64(3) << true;
}

void TestDockWidget::unbinding()
{
    QFETCH(qint64, viewId);
    QFETCH(qint64, simulationId);
    QFETCH(bool, staysVisible);
    QMainWindow window;
    auto* dock = new CDockWidget(&window);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.show();
    dock->show();
    dock->setViewSimulationId(viewId, simulationId);
    QCOMPARE(dock->isVisible(), staysVisible);
}

void TestDockWidget::docks_data()
{
    QTest::addColumn<DockMaker>("make");
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("listener");
    QTest::addColumn<bool>("hidesOnRequest");
    QTest::addColumn<QString>("title");

    const int right = Qt::RightDockWidgetArea;
    auto make = [](auto tag) { return DockMaker([](QWidget* p) -> CDockWidget* { return new decltype(tag)(p); }); };
    QTest::newRow("translate") << make(CTranslateDataDock()) << right << false << true << "Translate Items";
    QTest::newRow("rotate") << make(CRotateDataDock()) << right << false << true << "Rotate Items";
    QTest::newRow("scale") << make(CScaleDataDock()) << right << false << true << "Scale Items";
    QTest::newRow("mirror") << make(CMirrorDataDock()) << right << false << true << "Mirror Items";
    QTest::newRow("time never hides on request") << make(CTimeDock()) << right << false << false << "Time";
    QTest::newRow("surface") << make(CSurfaceDataDock()) << right << true << true << "Surface: Not Selected";
    QTest::newRow("coordinate surface") << make(CCoordinateSurfaceDataDock()) << right << true << true
                                        << "Coordinate Surface: Not Selected";
    QTest::newRow("streamline") << make(CStreamlineDataDock()) << right << true << true
                                << "Streamlines: Not Selected";
    QTest::newRow("extreme") << make(CExtremeDataDock()) << right << true << true << "Extreme Point: Not Selected";
    QTest::newRow("iso-surface") << make(CISOSurfaceDataDock()) << right << true << true
                                 << "ISO Surface: Not Selected";
    QTest::newRow("terminal at the bottom, never hides on request")
        << make(CTerminalDockWidget()) << int(Qt::BottomDockWidgetArea) << true << false << "Terminal Output";
}

void TestDockWidget::docks()
{
    QFETCH(DockMaker, make);
    QFETCH(int, area);
    QFETCH(bool, listener);
    QFETCH(bool, hidesOnRequest);
    QFETCH(QString, title);

    QMainWindow window;
    CDockWidget* dock = make(&window);
    QCOMPARE(dock->parent(), &window);
    QCOMPARE(dock->getDockArea(), area);
    QCOMPARE(dock->getIsSelectableReceiver(), listener);
    QCOMPARE(dock->windowTitle(), title);
    window.addDockWidget(Qt::DockWidgetArea(area), dock);
    window.show();
    dock->show();
    dock->hideDock();
    QCOMPARE(dock->isVisible(), !hidesOnRequest);
    dock->show();
    dock->SlotCloseExcept(nullptr);
    QCOMPARE(dock->isVisible(), !hidesOnRequest);
}

void TestDockWidget::terminalFollowsTheActiveSimulation()
{
    CTerminalDockWidget terminal;
    QCOMPARE(terminal.getSimulationId(), qint64(-1));
    terminal.setViewSimulationId(1, 7);
    QCOMPARE(terminal.getSimulationId(), qint64(7));
    terminal.setViewSimulationId(-1, -1);
    QCOMPARE(terminal.getSimulationId(), qint64(-1));
    terminal.showTerminal();
    QVERIFY(terminal.isVisible());
}

void TestDockWidget::withdrawsOnlyAsCurrentReceiver()
{
    CDockWidget dock, other;
    QVector<IMouseClickReceiver*> spy;
    connect(&dock, &CDockWidget::SignalMouseClickReceiver, [&spy](IMouseClickReceiver* r) { spy << r; });
    // Without a main window the dock cannot tell: it withdraws.
    QVERIFY(!WidgetManager()->getMainWindow());
    dock.withdrawMouseClickReceiver();
    QCOMPARE(spy, QVector<IMouseClickReceiver*>({nullptr}));

    CReceiverWindow window;
    WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
    IMouseClickReceiver* const receivers[] = {nullptr, &other, &dock};
    for (IMouseClickReceiver* receiver : receivers) {
        window.m_pReceiver = receiver;
        spy.clear();
        dock.withdrawMouseClickReceiver();
        QCOMPARE(spy.count(), receiver == &dock ? 1 : 0);
    }
    WidgetManager()->removeWidget(&window);
}

void TestDockWidget::colormapButtonIcon()
{
    QPushButton button;
    CColormap colormap;
    setColormapButtonIcon(&button, colormap);
    QCOMPARE(button.iconSize(), QSize(18, 18));
    QVERIFY(!button.icon().isNull());
    const QImage icon = button.icon().pixmap(QSize(18, 18)).toImage();
    QCOMPARE(icon.size(), QSize(18, 18));
    // The bar runs along the icon: its two ends differ in colour.
    QVERIFY(icon.pixelColor(1, 9) != icon.pixelColor(16, 9) || icon.pixelColor(9, 1) != icon.pixelColor(9, 16));
}

void TestDockWidget::deferredWidgets()
{
    // Outside a scope the widgets are built at once.
    CLabelFormDock eager;
    QCOMPARE(eager.m_nBuilds, 1);
    QVERIFY(!eager.hasPendingWidgets());
    QVERIFY(eager.findChild<QLabel*>(QStringLiteral("m_pLabel")));

    std::unique_ptr<CLabelFormDock> used;
    std::unique_ptr<CLabelFormDock> shown;
    std::unique_ptr<CLabelFormDock> unused;
    {
        const CDockWidget::CDeferWidgetsScope outer;
        const CDockWidget::CDeferWidgetsScope inner;
        used = std::make_unique<CLabelFormDock>();
        shown = std::make_unique<CLabelFormDock>();
        unused = std::make_unique<CLabelFormDock>();
    }
    for (CLabelFormDock* dock : {used.get(), shown.get(), unused.get()}) {
        QCOMPARE(dock->m_nBuilds, 0);
        QVERIFY(dock->hasPendingWidgets());
        QCOMPARE(dock->objectName(), QStringLiteral("CLabelFormDock"));
        QVERIFY(!dock->findChild<QLabel*>());
    }
    // The first read of the form builds it, once.
    QCOMPARE(used->form()->label->text(), QStringLiteral("built"));
    QVERIFY(used->form()->label);
    QCOMPARE(used->m_nBuilds, 1);
    QVERIFY(!used->hasPendingWidgets());
    // Showing builds the widgets before the dock becomes visible.
    shown->show();
    QCOMPARE(shown->m_nBuilds, 1);
    QVERIFY(!shown->m_bVisibleWhileBuilt);
    QVERIFY(shown->findChild<QLabel*>(QStringLiteral("m_pLabel"))->isVisible());
    shown->hide();
    shown->show();
    QCOMPARE(shown->m_nBuilds, 1);
    // Hiding needs no widgets; a dock made after the scopes closed builds at
    // once.
    unused->hide();
    QCOMPARE(unused->m_nBuilds, 0);
    CLabelFormDock after;
    QCOMPARE(after.m_nBuilds, 1);
}

void TestDockWidget::builtLateAsAtOnce_data()
{
    QTest::addColumn<DockMaker>("make");
    const auto make = [](auto kind) {
        return DockMaker([](QWidget* parent) { return new decltype(kind)(parent); });
    };
    QTest::newRow("streamline") << make(CStreamlineDataDock());
    QTest::newRow("surface") << make(CSurfaceDataDock());
    QTest::newRow("coordinate surface") << make(CCoordinateSurfaceDataDock());
    QTest::newRow("extreme point") << make(CExtremeDataDock());
    QTest::newRow("iso-surface") << make(CISOSurfaceDataDock());
    QTest::newRow("terminal") << make(CTerminalDockWidget());
}

// Two windows as the main window makes its docks: one dock built at once, one
// inside a deferral scope; both told that no case is active and hidden, then
// the window's fonts set by the preferences. The late dock waits under the
// same name, title and sizes, and once shown holds the same widgets with the
// same fonts and enabled states.
void TestDockWidget::builtLateAsAtOnce()
{
    QFETCH(DockMaker, make);
    QMainWindow atOnceWindow;
    QMainWindow lateWindow;
    CDockWidget* atOnce = make(&atOnceWindow);
    CDockWidget* late = nullptr;
    {
        const CDockWidget::CDeferWidgetsScope defer;
        late = make(&lateWindow);
    }
    for (CDockWidget* dock : {atOnce, late}) {
        dock->setViewSimulationId(1, -1);
        dock->hideDock();
    }
    FontScaling().updateFont(&atOnceWindow, true);
    FontScaling().updateFont(&lateWindow, true);

    QVERIFY(!atOnce->hasPendingWidgets());
    QVERIFY(late->hasPendingWidgets());
    QVERIFY(!late->findChild<QLabel*>());
    QCOMPARE(late->objectName(), atOnce->objectName());
    QCOMPARE(late->windowTitle(), atOnce->windowTitle());
    QCOMPARE(late->minimumSize(), atOnce->minimumSize());
    QCOMPARE(late->size(), atOnce->size());
    QCOMPARE(late->features(), atOnce->features());
    QCOMPARE(late->isEnabled(), atOnce->isEnabled());

    late->show();
    atOnce->show();
    QVERIFY(!late->hasPendingWidgets());
    QCOMPARE(widgetTree(late), widgetTree(atOnce));
    QCOMPARE(late->windowTitle(), atOnce->windowTitle());
    QCOMPARE(late->isEnabled(), atOnce->isEnabled());
}

QTEST_MAIN(TestDockWidget)
#include "tst_dockwidget.moc"
