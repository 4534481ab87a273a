// The analysis window's least form: its menus and Create entries, the
// property dock beside the document area, and closing it without a main
// window.
#include "analysis/analysiswindow.h"
#include "analysis/analyzeitempropertydock.h"
#include "support/widgetimage.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

class TestAnalysisWindow : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void propertyDock();
    void closesWithoutMainWindow();
    void image();
};

void TestAnalysisWindow::form()
{
    CAnalysisWindow window;
    QCOMPARE(window.objectName(), QString("CAnalysisWindow"));
    QCOMPARE(window.windowTitle(), QString("Analysis Window"));
    QCOMPARE(window.size(), QSize(800, 600));
    QVERIFY(window.getMdiArea());

    QStringList menus;
    for (QAction* entry : window.menuBar()->actions())
        menus << entry->text();
    QCOMPARE(menus, QStringList({"Edit", "Create", "Window"}));

    QMenu* create = window.menuBar()->actions()[1]->menu();
    QStringList categories;
    for (QAction* entry : create->actions())
        categories << entry->text();
    QCOMPARE(categories, QStringList({"Table", "Plot"}));
    auto texts = [](QMenu* menu) {
        QStringList list;
        for (QAction* a : menu->actions())
            list << a->text();
        return list;
    };
    QCOMPARE(texts(create->actions()[0]->menu()),
             QStringList({"Custom Table", "Flux Integration", "Force / Moment Integration",
                          "Force / Moment Distribution", "Work Table"}));
    QCOMPARE(texts(create->actions()[1]->menu()),
             QStringList({"Custom 2D", "Force / Moment Distribution", "Time History"}));
    // Position in the create list is the item kind.
    QCOMPARE(window.getCreateActions().size(), 8);
    QCOMPARE(window.getCreateActions()[6]->text(), QString("Time History"));
    QCOMPARE(window.getCreateActions()[7]->text(), QString("Work Table"));
}

void TestAnalysisWindow::propertyDock()
{
    CAnalysisWindow window;
    window.show();
    CAnalyzeItemPropertyDock* dock = window.getPropertyDock();
    QVERIFY(dock);
    QCOMPARE(dock->objectName(), QString("ItemPropertyDock"));
    QCOMPARE(dock->windowTitle(), QString("Properties"));
    QCOMPARE(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QVERIFY(!dock->isVisible());
    QVERIFY(!dock->getIsSelectableReceiver());
    QVERIFY(!(dock->features() & QDockWidget::DockWidgetClosable));

    dock->show();
    dock->SlotAnalyzeItemActivated(5);
    QCOMPARE(dock->getAnalyzeItemId(), qint64(5));
    dock->hideDock();
    QVERIFY(!dock->isVisible());
    QCOMPARE(dock->getAnalyzeItemId(), qint64(-1));
}

void TestAnalysisWindow::closesWithoutMainWindow()
{
    CAnalysisWindow window;
    window.show();
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

// The window as a user first sees it with its property dock opened: menu bar,
// empty document area, the dock on the right.
void TestAnalysisWindow::image()
{
    CAnalysisWindow window;
    window.show();
    window.getPropertyDock()->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString failure = checkWidgetImage(window.grab().toImage(), "analysis", "analysiswindow", 24, 60);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TestAnalysisWindow)
#include "tst_analysiswindow.moc"
