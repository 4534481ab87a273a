// The program's main window toured under Xvfb at its default size as a new
// user first goes through it: the bundled sample case (written afresh by
// make_sample_case.py and orvel_samplecase) opened, the menus opened, every
// Plot3D dock made by its Create entry and every page of it looked at, the
// item-choice dialog, About, What's New, the accelerator page of the
// preferences and its memory limit typed, the analysis window with a force
// distribution's properties; a new Nubra case with zones and boundary
// conditions and every dock of the module (with their advanced options on
// too), saved and opened again; new Selka and Dravo cases with a cgnslib
// cube and their docks. No Qt message may be printed all along (a name-based
// connection without its signal, a layout or painter warning, a debug line),
// no text may be cut (cuttexts.h), and no window may lie outside the screen;
// reference images of the item panels, menus, dialogs and docks a user meets
// first.
#include "analysis/analysiswindow.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitempropertydock.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/buildversion.h"
#include "core/preferences.h"
#include "dialogs/support/modalanswer.h"
#include "docks/coordinatesurfacedatadock.h"
#include "docks/dockwidget.h"
#include "io/memorymanager.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/support/nubracase.h"
#include "modules/unstructured/support/unscase.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "modules/unstructured/common/unstructuredsolvermodule.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/datasource.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "support/caseviewfixture.h"
#include "support/cuttexts.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "support/xfocusreports.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QPainter>
#include <QScopeGuard>
#include <QToolBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace tst_gl_windowtour {

const int kTolerance = 24;
const int kAllowedPixels = 400;

// Every message Qt or the program sends, from whatever thread, but the X
// server's refusals of focus on this display without a window manager.
QMutex g_lock;
QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (xfocusreports::isFocusRefusal(text))
        return;
    QMutexLocker locker(&g_lock);
    g_messages.append(text);
}

QStringList takeMessages()
{
    QMutexLocker locker(&g_lock);
    QStringList messages;
    messages.swap(g_messages);
    return messages;
}

// The streamline dock is another's work in progress: its texts are left out.
QStringList cutOutsideStreamlines(const QWidget* widget)
{
    QStringList cut;
    for (const QString& line : cuttexts::cutTexts(widget))
        if (!line.contains(QLatin1String("CStreamlineDataDock")))
            cut << line;
    return cut;
}

class TestGlWindowTour : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_case;
    CLegendDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    QStringList m_cut;

    QString folder() const { return m_case.filePath(QStringLiteral("sample")); }

    // Opens every row as a user's clicks do (expandAll() says nothing).
    static void expandEverything(QTreeWidget* tree)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setExpanded(true);
        QTest::qWait(50);
    }

    // What the widget shows cut, kept to be reported with where it was seen.
    void look(const QWidget* widget, const QString& where)
    {
        for (const QString& line : cutOutsideStreamlines(widget))
            if (!m_cut.contains(where + ": " + line))
                m_cut << where + ": " + line;
    }

    QString compare(QWidget* widget, const QString& name)
    {
        QCoreApplication::processEvents();
        return checkWidgetImage(settledGrab(widget), QStringLiteral("app"), name, kTolerance, kAllowedPixels);
    }

    QVector<QDockWidget*> openDocks() const
    {
        QVector<QDockWidget*> docks;
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            if (dock->isVisible() && dock->objectName() != QLatin1String("m_pSimulationItemPanel"))
                docks << dock;
        return docks;
    }

    // Every page of the dock's tool boxes and tab widgets, then all of them
    // again with the dock's advanced switches on.
    void sweep(QWidget* dock, const QString& where)
    {
        QCoreApplication::processEvents();
        look(dock, where);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                for (QPushButton* button : dock->findChildren<QPushButton*>())
                    if (button->inherits("CSwitchButton") && button->isEnabled() && !button->isChecked())
                        button->click();
            for (QToolBox* box : dock->findChildren<QToolBox*>())
                for (int page = 0; page < box->count(); ++page) {
                    box->setCurrentIndex(page);
                    QTest::qWait(30);
                    look(dock, QStringLiteral("%1, %2").arg(where, box->itemText(page)));
                }
            for (QTabWidget* tabs : dock->findChildren<QTabWidget*>())
                for (int page = 0; page < tabs->count(); ++page) {
                    tabs->setCurrentIndex(page);
                    QTest::qWait(30);
                    look(dock, QStringLiteral("%1, %2").arg(where, tabs->tabText(page)));
                }
        }
    }

    void sweepOpenDocks(const QString& where)
    {
        for (QDockWidget* dock : openDocks())
            sweep(dock, where + " " + dock->objectName());
    }

    // The menu as it opens: its picture, and what it shows cut.
    QImage openMenu(QMenu* menu, const QString& where)
    {
        // A loaded X server may show the popup late or close it at once
        // (a refused focus): wait until it is up, and open it again if it
        // went before it was pictured.
        QImage image;
        for (int attempt = 0; attempt < 3 && image.isNull(); ++attempt) {
            QTimer poll;
            int waited = 0;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                waited += poll.interval();
                auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (popup && popup->isVisible() && waited >= 200) {
                    popup->setActiveAction(nullptr);
                    look(popup, where);
                    image = popup->grab().toImage();
                    popup->close();
                } else if (waited > 10000) {
                    menu->close();
                }
            });
            poll.start(50);
            menu->exec(m_window->mapToGlobal(QPoint(40, 40)));
            poll.stop();
        }
        return image;
    }

    // Runs the command and hands the modal window it opens to `inside`
    // before closing it.
    bool throughDialog(const std::function<void()>& command, const std::function<void(QWidget*)>& inside)
    {
        CModalAnswer answer([&](QWidget* window) {
            QTest::qWait(200);
            inside(window);
            window->close();
        });
        command();
        return answer.m_answered;
    }

    // The window lies on the screen's available area (a window manager's
    // thin border may reach a pixel past its edge).
    static bool onScreen(const QWidget* window)
    {
        const QRect frame = window->frameGeometry();
        const bool inside = window->screen()->availableGeometry().adjusted(-2, -2, 2, 2).contains(frame);
        if (!inside)
            printf("%s lies at %d,%d %dx%d\n", qPrintable(window->objectName()), frame.x(), frame.y(), frame.width(),
                   frame.height());
        return inside;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_case.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // The version start-up gives the program, which About and What's New name.
        CBuildVersion::install();
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), folder()});
        QVERIFY2(script.waitForFinished(60000) && script.exitCode() == 0, script.readAll().constData());
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel_samplecase"), {folder()});
        QVERIFY2(tool.waitForFinished(120000) && tool.exitCode() == 0, tool.readAll().constData());

        qInstallMessageHandler(recordMessage);
        CStartup::installServices();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->showInitial();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_window->size(), QSize(1093, 659));
    }

    // Each step leaves no message behind and shows nothing cut.
    void cleanup()
    {
        const QStringList messages = takeMessages();
        const QStringList cut = m_cut;
        m_cut.clear();
        QVERIFY2(messages.isEmpty(), qPrintable("printed:\n" + messages.join('\n')));
        QVERIFY2(cut.isEmpty(), qPrintable("cut:\n" + cut.join('\n')));
    }

    void cleanupTestCase()
    {
        m_window->startExit();
        m_window.reset();
        IDocumentGui::install(nullptr);
        const QStringList messages = takeMessages();
        qInstallMessageHandler(nullptr);
        QVERIFY2(messages.isEmpty(), qPrintable("printed on closing:\n" + messages.join('\n')));
    }

    // The sample case in the item panel, and the menus.
    void sampleCase()
    {
        m_window->SlotOpenSimulation(folder() + QStringLiteral("/sample.orvel"));
        QTest::qWait(600);
        QVERIFY(onScreen(m_window.get()));
        auto* panel = m_window->findChild<QDockWidget*>(QStringLiteral("m_pSimulationItemPanel"));
        QVERIFY(panel);
        for (auto* tree : panel->findChildren<QTreeWidget*>(QStringLiteral("m_pCategoryTreeList")))
            expandEverything(tree);
        look(m_window.get(), QStringLiteral("sample case"));
        QString failure = compare(panel, QStringLiteral("tour-item-panel"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        for (QAction* entry : m_window->menuBar()->actions()) {
            if (!entry->isVisible() || !entry->menu())
                continue;
            const QString title = entry->text();
            const QImage image = openMenu(entry->menu(), QStringLiteral("menu ") + title);
            QVERIFY2(!image.isNull(), qPrintable(title));
            // No entry's text is taken for a mnemonic: a lone "&" would
            // vanish and underline the next letter.
            for (QMenu* menu : QList<QMenu*>{entry->menu()} + entry->menu()->findChildren<QMenu*>())
                for (QAction* action : menu->actions())
                    QVERIFY2(!QString(action->text()).replace(QLatin1String("&&"), QString()).contains('&'),
                             qPrintable(action->text()));
            if (title == QLatin1String("Display")) {
                failure = checkWidgetImage(image, QStringLiteral("app"), QStringLiteral("tour-display-menu"),
                                           kTolerance, kAllowedPixels);
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
            }
        }
    }

    // The box of what the picture draws over the view's background.
    static QRect drawnBox(const QImage& picture)
    {
        QImage background(picture.size(), QImage::Format_RGB32);
        {
            QPainter painter(&background);
            painter.fillRect(background.rect(), Preferences()->m_backgroundBrush);
        }
        const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
        QRect box;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y), q = background.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) >= 60)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }

    // A dock that a Create command opens beside the view at the default
    // size leaves the view less than half as wide: the view then shows the
    // whole case it showed, fitted to what is left as Zoom To Fit fits it,
    // rather than a cut of it (reference images; the axes are off); the
    // dock closed, the view is as it was. The surface made is taken back
    // with Undo.
    void docksBesideTheView_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reference");
        QTest::newRow("ISO Surface") << "ISO Surface" << "tour-view-beside-iso-dock";
        QTest::newRow("Coordinate Surface") << "Coordinate Surface" << "tour-view-beside-coordinate-dock";
        QTest::newRow("Streamline") << "Streamline" << "tour-view-beside-streamline-dock";
    }

    void docksBesideTheView()
    {
        QFETCH(QString, command);
        QFETCH(QString, reference);
        for (QDockWidget* dock : openDocks())
            dock->close();
        QTest::qWait(100);
        const bool axes = Preferences()->m_bShowAxes;
        const qint64 pivot = Preferences()->m_nRotationAxisVisibility;
        Preferences()->m_bShowAxes = false;
        Preferences()->m_nRotationAxisVisibility = 0;
        // The docks' places and widths as they were, for the steps after this.
        const QByteArray state = m_window->saveState();
        const auto restore = qScopeGuard([=] {
            Preferences()->m_bShowAxes = axes;
            Preferences()->m_nRotationAxisVisibility = pivot;
            m_window->restoreState(state);
        });
        COglViewer* viewer = m_window->getOglViewer(m_window->getActiveViewIndex());
        QVERIFY(viewer);
        const SCamera before = viewer->getCamera();
        COpenGLDrawer* pane = viewer->m_pOglDrawer;
        QCOMPARE(pane->width(), 664);
        const QRect wholeCase = drawnBox(settledImage(pane));
        QVERIFY(pane->rect().adjusted(2, 2, -2, -2).contains(wholeCase));

        QAction* action = windowAction(*m_window, command);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QTest::qWait(300);
        QCOMPARE(openDocks().size(), 1);
        QVERIFY2(pane->width() < 664 / 2, qPrintable(QString::number(pane->width())));
        const QImage picture = settledImage(pane);
        const QRect drawn = drawnBox(picture);
        const QString where = QStringLiteral("drawn at %1,%2 %3 x %4 in a pane of %5 x %6")
                                  .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())
                                  .arg(pane->width()).arg(pane->height());
        QVERIFY2(pane->rect().adjusted(2, 2, -2, -2).contains(drawn), qPrintable(where));
        const QString failure = checkWidgetImage(picture, QStringLiteral("app"), reference, kTolerance, kAllowedPixels);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The dock closed, the view shows what it showed before; opened
        // again, the dock leaves the view fitted again.
        QDockWidget* dock = openDocks().first();
        dock->close();
        QTest::qWait(100);
        QCOMPARE(pane->width(), 664);
        const SCamera after = viewer->getCamera();
        QVERIFY(after.viewMatrix == before.viewMatrix && after.viewCenter == before.viewCenter
                && after.viewSize == before.viewSize);
        dock->show();
        QTest::qWait(300);
        QCOMPARE(drawnBox(settledImage(pane)), drawn);
        // As Zoom To Fit frames it there.
        windowAction(*m_window, QStringLiteral("Zoom To Fit"))->trigger();
        const QRect fitted = drawnBox(settledImage(pane));
        QVERIFY2(std::abs(drawn.left() - fitted.left()) <= 2 && std::abs(drawn.right() - fitted.right()) <= 2
                     && std::abs(drawn.top() - fitted.top()) <= 2 && std::abs(drawn.bottom() - fitted.bottom()) <= 2,
                 qPrintable(QStringLiteral("%1, Zoom To Fit draws at %2,%3 %4 x %5")
                                .arg(where).arg(fitted.x()).arg(fitted.y()).arg(fitted.width()).arg(fitted.height())));
        QAction* undo = windowAction(*m_window, QStringLiteral("Undo"));
        QVERIFY(undo && undo->isEnabled());
        undo->trigger();
        for (QDockWidget* dock : openDocks())
            dock->close();
        QTest::qWait(100);
        viewer->setCamera(before, COpenGLDrawer::kFitWholeBox);
    }

    // Every dock the Plot3D module's commands open, and the item-choice
    // dialog of the coordinate surface's items.
    void plot3dDocks()
    {
        for (const char* command : {"Surface", "Coordinate Surface", "ISO Surface", "Extreme Point", "Streamline",
                                    "Translate...", "Rotate...", "Scale...", "Mirror..."}) {
            QAction* action = windowAction(*m_window, QString::fromLatin1(command));
            QVERIFY2(action, command);
            if (!action->isEnabled())
                continue;
            action->trigger();
            QTest::qWait(300);
            sweepOpenDocks(QString::fromLatin1(command));
        }
        windowAction(*m_window, QStringLiteral("Coordinate Surface"))->trigger();
        QTest::qWait(300);
        auto* dock = m_window->findChild<CCoordinateSurfaceDataDock*>();
        QVERIFY(dock && dock->isVisible());
        QString failure = compare(dock, QStringLiteral("tour-coordinate-dock"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        auto* modify = dock->findChild<QAction*>(QStringLiteral("actionModify_Items"));
        QVERIFY(modify);
        QVERIFY(throughDialog([modify] { modify->trigger(); }, [&](QWidget* choice) {
            if (auto* tree = choice->findChild<QTreeWidget*>())
                expandEverything(tree);
            QTest::qWait(100);
            look(choice, QStringLiteral("item choice"));
            failure = compare(choice, QStringLiteral("tour-item-choice"));
        }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // About, What's New, the accelerator page of the preferences and its
    // memory limit.
    void dialogs()
    {
        QString failure;
        QVERIFY(throughDialog([this] { windowAction(*m_window, QStringLiteral("About"))->trigger(); },
                              [&](QWidget* about) {
                                  look(about, QStringLiteral("About"));
                                  failure = compare(about, QStringLiteral("tour-about"));
                              }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(throughDialog([this] { windowAction(*m_window, QStringLiteral("What is new"))->trigger(); },
                              [&](QWidget* news) {
                                  look(news, QStringLiteral("What's New"));
                                  failure = compare(news, QStringLiteral("tour-whats-new"));
                              }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList keys;
        QVERIFY(throughDialog([this] { windowAction(*m_window, QStringLiteral("Preferences..."))->trigger(); },
                              [&](QWidget* preferences) {
                                  auto* pages = preferences->findChild<QListWidget*>();
                                  for (int row = 0; pages && row < pages->count(); ++row)
                                      if (pages->item(row)->text() == QLatin1String("Accelerator"))
                                          pages->setCurrentRow(row);
                                  QTest::qWait(100);
                                  look(preferences, QStringLiteral("Preferences"));
                                  for (QTableWidget* table : preferences->findChildren<QTableWidget*>())
                                      for (int row = 0; table->isVisible() && row < table->rowCount(); ++row)
                                          if (QTableWidgetItem* cell = table->item(row, 1))
                                              keys << cell->text();
                              }));
        QVERIFY(keys.contains(QStringLiteral("Alt + R")));
        QVERIFY(keys.contains(QStringLiteral("Ctrl+ Right Mouse Button + Drag")));
        for (const QString& key : qAsConst(keys))
            QVERIFY2(!key.contains(QChar(0x2318)) && !key.contains(QLatin1String("Option")), qPrintable(key));

        // The memory limit as typed; the sample case takes far less than a
        // gigabyte, so no limit warns of reduced speed.
        QVERIFY(MemoryManager()->getMemoryUsageTotal() > 0);
        QVERIFY(MemoryManager()->getMemoryUsageTotal() < (1LL << 30));
        QStringList shown;
        QVERIFY(throughDialog([this] { windowAction(*m_window, QStringLiteral("Preferences..."))->trigger(); },
                              [&](QWidget* preferences) {
                                  auto* pages = preferences->findChild<QListWidget*>();
                                  for (int row = 0; pages && row < pages->count(); ++row)
                                      if (pages->item(row)->text() == QLatin1String("Memory"))
                                          pages->setCurrentRow(row);
                                  auto* limit = preferences->findChild<QSpinBox*>(QStringLiteral("m_pMemoryLimitE"));
                                  auto* warning = preferences->findChild<QLabel*>(QStringLiteral("m_pMemoryWarn"));
                                  if (!limit || !warning)
                                      return;
                                  // A fraction is the nearest whole limit, never
                                  // its digits without the point. The box shows
                                  // the value it took once the focus leaves it;
                                  // where the dialog is not the active window (a
                                  // loaded machine's X server may not have made
                                  // it so yet) the Tab moves no focus, so the
                                  // box is told that the focus left it.
                                  for (const char* typed : {"300", "0.5", "1"}) {
                                      limit->setFocus();
                                      limit->selectAll();
                                      QTest::keyClicks(limit, QString::fromLatin1(typed));
                                      QTest::keyClick(limit, Qt::Key_Tab);
                                      QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
                                      QApplication::sendEvent(limit, &left);
                                      shown << QStringLiteral("%1 (%2)%3")
                                                   .arg(limit->text())
                                                   .arg(limit->value())
                                                   .arg(warning->isVisible() ? " warned" : "");
                                  }
                                  look(preferences, QStringLiteral("Preferences, Memory"));
                              }));
        QCOMPARE(shown, (QStringList{"300 GB (300)", "1 GB (1)", "1 GB (1)"}));
    }

    // The analysis window opens on the screen, over the main window, even
    // with the main window half off the screen's bottom right; a force
    // distribution's properties fit its property panel.
    void analysisWindow()
    {
        const QRect home = m_window->geometry();
        const QRect available = m_window->screen()->availableGeometry();
        m_window->move(available.right() - home.width() / 2, available.bottom() - home.height() / 2);
        QTest::qWait(200);
        windowAction(*m_window, QStringLiteral("Analyze Window"))->trigger();
        CAnalysisWindow* analysis = m_window->getAnalysisWindow();
        QVERIFY(QTest::qWaitForWindowExposed(analysis));
        QTest::qWait(200);
        QVERIFY2(onScreen(analysis), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(analysis->frameGeometry().x())
                                                    .arg(analysis->frameGeometry().y())
                                                    .arg(analysis->frameGeometry().width())
                                                    .arg(analysis->frameGeometry().height())));
        m_window->setGeometry(home);

        const qint64 view = m_window->getActiveViewId();
        const qint64 simulationId = SimulationManager()->getActiveSimulationId(view);
        CAnalyzeItem* plot = AnalyzeItemManager()->createItem(ANALYZEITEM_SCATTER_2D);
        auto* filter = new CForceDistributionDataFilter(simulationId, view, true);
        CDataSource source(plot->getId(), filter->getId());
        source.setDataIdList({0}, 0);
        plot->addDataSource(source);
        SimulationManager()->getSimulation(simulationId)->initializeDataFilter(filter);
        auto* properties = analysis->findChild<CAnalyzeItemPropertyDock*>();
        QVERIFY(properties);
        properties->SlotAnalyzeItemActivated(plot->getId());
        properties->m_pTabWidget->setCurrentIndex(0);
        QTest::qWait(300);
        // The sample source's rows, the distribution's direction among them.
        auto* rows = properties->findChild<QTreeWidget*>(QStringLiteral("m_pDataTree"));
        QVERIFY(rows);
        const QLabel* direction = nullptr;
        for (const QLabel* label : rows->findChildren<QLabel*>())
            if (label->text() == QLatin1String("Distribution Direction"))
                direction = label;
        QVERIFY(direction);
        for (QTreeWidgetItemIterator it(rows); *it; ++it)
            if (QWidget* editor = rows->itemWidget(*it, 0))
                if (editor->isAncestorOf(direction))
                    rows->scrollToItem(*it, QAbstractItemView::PositionAtCenter);
        QTest::qWait(100);
        QVERIFY(rows->viewport()->rect().contains(direction->mapTo(rows->viewport(), QPoint(0, 0))));
        QVERIFY(direction->width() >= direction->fontMetrics().horizontalAdvance(direction->text()));
        look(analysis, QStringLiteral("analysis window"));
        const QString failure = compare(analysis, QStringLiteral("tour-analysis-window"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        windowAction(*m_window, QStringLiteral("Analyze Window"))->trigger();
        AnalyzeItemManager()->removeItem(plot->getId());
    }

    // A new Nubra case of two zones with walls and farfields, through every
    // dock of the module, saved and opened again.
    void nubraCase()
    {
        visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Nubra"})->trigger();
        QTest::qWait(300);
        const qint64 view = m_window->getActiveViewId();
        auto* simulation = dynamic_cast<CNubraSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        const QString grid = m_case.filePath(QStringLiteral("row.x"));
        const IVector3D n(4, 3, 3);
        QVERIFY(nubracase::writeGrid(grid, {n, n}, [](qint64 b, qint64 i, qint64 j, qint64 k) {
            return DVector3D(double(i) + 3.0 * double(b), 0.5 * double(j), 0.7 * double(k));
        }));
        QVector<CZone*> zones;
        for (qint64 b = 0; b < 2; ++b) {
            CZone* zone = nubracase::zoneOnBlock(simulation, QStringLiteral("Wing section %1").arg(b + 1), grid, b, n);
            zone->createSelectable(-1);
            zones << zone;
        }
        m_window->SlotActiveSimulationChanged();
        auto* module = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        QVERIFY(module);
        const auto face = [&](CZone* zone, Face_e which) -> ISelectable* {
            for (ISelectable* s :
                 SelectableManager()->getItemSelectableList(view, simulation->getId(), zone->getItemId(), 64))
                if (auto* surface = dynamic_cast<CSurfaceSelectable*>(s))
                    if (surface->getFace() == which)
                        return s;
            return nullptr;
        };
        const auto select = [&](const QVector<ISelectable*>& list) {
            SelectableManager()->selectOnly(view, simulation->getId(), list);
            module->refreshActions(view, simulation->getId());
        };
        for (CZone* zone : zones)
            for (Face_e which : {FACE_JMIN, FACE_JMAX, FACE_KMIN}) {
                select({face(zone, which)});
                module->getCommandAction(which == FACE_KMIN ? QStringLiteral("Farfield") : QStringLiteral("Wall"))
                    ->trigger();
            }
        select({});
        m_window->zoomViewToFit(view);
        QTest::qWait(300);

        // The boundary conditions tell themselves apart: the panel shows each
        // whole (scrolling sideways where it must) and holds it as a tool tip.
        auto* panel = m_window->findChild<QDockWidget*>(QStringLiteral("m_pSimulationItemPanel"));
        for (auto* tree : panel->findChildren<QTreeWidget*>(QStringLiteral("m_pCategoryTreeList")))
            if (tree->isVisible()) {
                expandEverything(tree);
                QStringList tips;
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    if ((*it)->text(1).startsWith(QLatin1String("Wall @ ")))
                        tips << (*it)->toolTip(0);
                QCOMPARE(tips.size(), 4);
                QCOMPARE(QSet<QString>(tips.begin(), tips.end()).size(), 4);
            }
        look(panel, QStringLiteral("Nubra item panel"));
        QString failure = compare(panel, QStringLiteral("tour-nubra-item-panel"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        for (QMenu* menu : module->getMenuList()) {
            const QImage image = openMenu(menu, QStringLiteral("Nubra menu ") + menu->title());
            if (menu->title() == QLatin1String("Tools")) {
                failure = checkWidgetImage(image, QStringLiteral("app"), QStringLiteral("tour-nubra-tools-menu"),
                                           kTolerance, kAllowedPixels);
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
            }
        }

        // The zone dock, the boundary-condition dock with its components.
        emit SelectableManager()->SignalSelectableDoubleClicked(zones.first()->getMainSelectable(view));
        QTest::qWait(300);
        sweepOpenDocks(QStringLiteral("zone"));
        QVector<ISelectable*> bcs;
        for (qint64 id : zones.first()->getBCIdList())
            for (CNubraBCSelectable* bc : zones.first()->getBCSelectable(view, id))
                bcs << bc;
        QVERIFY(!bcs.isEmpty());
        select({bcs.first()});
        module->getCommandAction(QStringLiteral("Modify"))->trigger();
        QTest::qWait(300);
        sweepOpenDocks(QStringLiteral("boundary condition"));
        auto* components = m_window->findChild<QTableWidget*>(QStringLiteral("m_pComponentsTable"));
        QVERIFY(components);
        // The inert row reads dark on its grey, also while the table is off.
        QVERIFY(!components->isEnabled());
        bool inert = false;
        for (int row = 0; row < components->rowCount(); ++row)
            if (components->item(row, 1) && components->item(row, 1)->text() == QLatin1String("Inert")) {
                inert = true;
                for (int column = 0; column < 2; ++column)
                    QCOMPARE(components->item(row, column)->foreground().color(), QColor(Qt::black));
            }
        QVERIFY(inert);
        if (auto* area = qobject_cast<QScrollArea*>(components->parentWidget()->parentWidget()->parentWidget()))
            area->ensureWidgetVisible(components);
        failure = compare(components, QStringLiteral("tour-nubra-components"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The docks the Create commands open, and the solver dock.
        select({bcs.first()});
        for (const char* create : {"Body", "Formation", "Integrator", "Vertex", "Region", "Ellipse", "Ellipsoid",
                                   "Cylinder", "Fan"}) {
            module->refreshActions(view, simulation->getId());
            QAction* action = module->getCommandAction(QString::fromLatin1(create));
            QVERIFY2(action && action->isEnabled(), create);
            action->trigger();
            QTest::qWait(300);
            sweepOpenDocks(QString::fromLatin1(create));
        }
        module->getCommandAction(QStringLiteral("Solver..."))->trigger();
        QTest::qWait(300);
        auto* solver = m_window->findChild<CSolverDataDock*>();
        QVERIFY(solver && solver->isVisible());
        sweep(solver, QStringLiteral("solver"));
        auto* pages = solver->findChild<QToolBox*>();
        QVERIFY(pages);
        for (int page = 0; page < pages->count(); ++page)
            if (pages->itemText(page) == QLatin1String("Numerical Scheme"))
                pages->setCurrentIndex(page);
        QTest::qWait(100);
        failure = compare(solver, QStringLiteral("tour-nubra-numerical-scheme"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // Saved and opened again: its display comes back without a word on
        // the console.
        const QString saved = m_case.filePath(QStringLiteral("wing.orvel"));
        QVERIFY(module->startSaveSimulation(saved, simulation->getId()));
        SimulationManager()->removeSimulation(simulation->getId(), view);
        m_window->SlotOpenSimulation(saved);
        QTest::qWait(300);
        QVERIFY(dynamic_cast<CNubraSimulation*>(m_window->getActiveSimulation(view)));
    }

    void unstructuredCases_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("Selka") << "Selka";
        QTest::newRow("Dravo") << "Dravo";
    }

    // A new Selka or Dravo case with a cube: its block, boundary-condition
    // and solver docks.
    void unstructuredCases()
    {
        QFETCH(QString, module);
        visibleMenuAction(m_window.get(), {"File", "New Simulation...", module})->trigger();
        QTest::qWait(300);
        const qint64 view = m_window->getActiveViewId();
        auto* simulation = dynamic_cast<CUnstructuredSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        const QString cube = unscase::writeCube(m_case.path(), module + ".cgns", 2, 0.0);
        QVERIFY(!cube.isEmpty());
        QVERIFY(unscase::addBlock(simulation, cube, QStringLiteral("cube")));
        simulation->refreshViews();
        m_window->SlotActiveSimulationChanged();
        QTest::qWait(300);
        look(m_window->findChild<QDockWidget*>(QStringLiteral("m_pSimulationItemPanel")), module + " item panel");
        QSet<qint64> kinds;
        for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(view, simulation->getId())) {
            if (kinds.contains(selectable->getMask()))
                continue;
            kinds.insert(selectable->getMask());
            emit SelectableManager()->SignalSelectableDoubleClicked(selectable);
            QTest::qWait(300);
            sweepOpenDocks(module);
        }
        auto* owner = dynamic_cast<CUnstructuredSolverModule*>(ModuleManager()->getModule(simulation->getModuleType()));
        QVERIFY(owner);
        owner->getSolverAction()->trigger();
        QTest::qWait(300);
        QVERIFY(!openDocks().isEmpty());
        sweepOpenDocks(module + " solver");
    }
};

} // namespace tst_gl_windowtour

using tst_gl_windowtour::TestGlWindowTour;

QTEST_MAIN(TestGlWindowTour)
#include "tst_gl_windowtour.moc"
