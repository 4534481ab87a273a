// The check-list dialog as a user sees it, on a real X display, compared with
// a reference image: a category partly checked with its counts, a disabled
// row, and a filled name list.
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
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return new CImageModule; });
        ModuleManager()->createModules();
        auto* simulation = new CTestSimulation;
        simulation->setModuleType(MODULE_PLOT3D);
        SimulationManager()->addSimulation(simulation, 61);
        std::vector<std::unique_ptr<CPlainSelectable>> owned;
        QVector<qint64> ids;
        int order = 0;
        for (const char* name : {"Fuselage", "Wing", "Tail", "Inlet", "Nozzle"}) {
            auto* s = new CPlainSelectable(order < 3 ? 1 : 2, simulation->getId(), 61, -1, 0, false);
            s->setColumnText(0, name);
            s->setItemOrder(order++);
            SelectableManager()->addSelectable(s);
            ids.append(s->getId());
            owned.emplace_back(s);
        }
        {
            CCheckList dialog(nullptr);
            dialog.initializeList(true, simulation->getId(), 61, "Select items to intersect", QVector<qint64>{1, 2},
                                  QVector<qint64>{ids[0], ids[2], ids[3]}, QVector<qint64>{ids[4]});
            dialog.resize(387, 422);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.m_pTreeWidget->expandAll();
            QCoreApplication::processEvents();
            const QString mismatch = checkWidgetImage(settledGrab(&dialog), "views", "checklist", 16, 60);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
        owned.clear();
        CTestSimulation::removeAllViews();
    }
};

QTEST_MAIN(TestCheckListImage)
#include "tst_gl_checklistimage.moc"
