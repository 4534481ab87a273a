// The item panel as a user sees it, rendered on a real X display and compared
// with a reference image: categories and groups with the counts of their rows
// shown in the view and of all, a row disabled by the display mask, a
// highlighted row in bold and a selected row.
#include "dialogs/treewidget.h"
#include "support/panelfixture.h"
#include "support/widgetimage.h"

#include <QtTest>

class TestItemPanelImages : public QObject
{
    Q_OBJECT

    CPanelModule* m_pModule = nullptr;
    CPanelMainWindow m_mainWindow;

private slots:
    void initTestCase()
    {
        ModuleManager()->setModuleFactory(MODULE_PLOT3D, [this] {
            m_pModule = new CPanelModule;
            return m_pModule;
        });
        ModuleManager()->createModules();
        CItemPanel::installItemPanelCreator();
        WidgetManager()->addWidget(&m_mainWindow, WIDGET_MAIN_WINDOW);
    }

    void panel()
    {
        m_pModule->m_mask = 1 | 4;
        CPanelFixture f(51, &m_mainWindow);
        const qint64 none = std::numeric_limits<qint64>::min();
        f.announce(1, "Fuselage", none, nullptr, -1, 1); // drawn
        CPlainSelectable* wing = f.announce(1, "Wing");
        f.announce(2, "Inlet face");
        f.announce(4, "outer", none, nullptr, -1, 1);
        f.announce(4, "Inner");
        f.announce(4, "outer");
        f.announce(4, "");
        CItemPanel* panel = f.m_pPanel;
        panel->resize(320, 360);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        panel->m_pCategoryTreeList->expandAll();
        panel->m_pCategoryTreeList->topLevelItem(0)->child(0)->setSelected(true);
        wing->setIsHighlighted(true);
        QCoreApplication::processEvents();
        const QString mismatch = checkWidgetImage(settledGrab(panel), "app", "itempanel", 16, 60);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        panel->hide();
    }
};

QTEST_MAIN(TestItemPanelImages)
#include "tst_gl_itempanelimages.moc"
