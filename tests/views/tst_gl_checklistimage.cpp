// The check-list dialog as a user sees it, on a real X display, compared with
// a reference image: a category partly checked with its counts, a disabled
// row, and a filled name list; a name too long for the list is elided inside
// it and held whole as its tool tip.
#include "selectables/selectablemanager.h"
#include "selectables/support/plainselectable.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "support/widgetimage.h"
#include "views/checklist.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace
{
// Fills the check-list dialog with five named selectables in two categories, shows it at a fixed
// size and compares a grab of it with the stored reference image. This stub module supplies the
// category names, and the single test goes from settings and simulation through selectables to the
// dialog. Before the image it checks the long name's text, tool tip and row width, so a fault
// there is reported in words.
class CImageModule : public CStubModule
{
public:
    CImageModule() : CStubModule(MODULE_PLOT3D, QStringLiteral("CheckListImage")) {}
    QString getCategoryName(qint64 mask) const override
    {
        return mask == 1 ? QStringLiteral("Blocks") : QStringLiteral("Faces");
    }
};
} // namespace

class TestCheckListImage : public QObject
{
    Q_OBJECT

private slots:
    void checkList()
    {
        QTemporaryDir config;
        // Set before the dialog is built, so that no geometry or column width kept from elsewhere
        // can alter the picture.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return new CImageModule; });
        ModuleManager()->createModules();
        auto* simulation = new CTestSimulation;
        simulation->setModuleType(MODULE_PLOT3D);
        SimulationManager()->addSimulation(simulation, 61);
        std::vector<std::unique_ptr<CPlainSelectable>> owned;
        QVector<qint64> ids;
        int order = 0;
        const QString longName = QStringLiteral("Tail_cone_of_the_long_range_transport_variant_B_with_fairing");
        for (const QString& name : {QStringLiteral("Fuselage"), QStringLiteral("Wing"), longName,
                                    QStringLiteral("Inlet"), QStringLiteral("Nozzle")}) {
            // The first three names (order 0 to 2) become Blocks, the last two Faces. The order is
            // raised only after it has served for both mask and item order.
            auto* s = new CPlainSelectable(order < 3 ? 1 : 2, simulation->getId(), 61, -1, 0, false);
            s->setColumnText(0, name);
            s->setItemOrder(order++);
            SelectableManager()->addSelectable(s);
            ids.append(s->getId());
            owned.emplace_back(s);
        }
        {
            // The dialog lives in its own block and is gone before the selectables it lists are
            // destroyed.
            CCheckList dialog(nullptr);
            // Checking ids 0, 2 and 3 gives Blocks 2 of 3 and Faces 1 of 2, both partly checked;
            // id 4, Nozzle, is the disabled row.
            dialog.initializeList(true, simulation->getId(), 61, "Select items to intersect", QVector<qint64>{1, 2},
                                  QVector<qint64>{ids[0], ids[2], ids[3]}, QVector<qint64>{ids[4]});
            dialog.resize(387, 422);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // A row under a collapsed category has no visual rectangle, so the tree must be
            // expanded before the row is measured below.
            dialog.m_pTreeWidget->expandAll();
            QCoreApplication::processEvents();
            QTreeWidgetItem* tail = dialog.m_pTreeWidget->topLevelItem(0)->child(2);
            QCOMPARE(tail->text(0), longName);
            QCOMPARE(tail->toolTip(0), longName);
            const QRect at = dialog.m_pTreeWidget->visualItemRect(tail);
            // text(0) returns the full name even when it is painted elided, so the fit is judged
            // by the row's rectangle. right() is the last pixel inside, hence strictly less than
            // the width.
            QVERIFY2(at.right() < dialog.m_pTreeWidget->viewport()->width(),
                     qPrintable(QStringLiteral("the name ends at %1 in a list %2 wide")
                                    .arg(at.right())
                                    .arg(dialog.m_pTreeWidget->viewport()->width())));
            QCOMPARE(dialog.m_pTreeWidget->topLevelItem(0)->toolTip(0), QStringLiteral("Blocks (2 / 3)"));
            // An empty string means the images agree; otherwise it holds the message that the test
            // prints.
            const QString mismatch = checkWidgetImage(settledGrab(&dialog), "views", "checklist", 16, 60);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
        owned.clear();
        CTestSimulation::removeAllViews();
    }
};

QTEST_MAIN(TestCheckListImage)
#include "tst_gl_checklistimage.moc"
