// The real main window under a memory limit that holds a Plot3D case's grid
// but not its Q values, as a cluster's login node sets one: picking the ISO
// variable of an ISO surface ends its step once, told "Not enough memory to
// finish the last step.", instead of reading the Q file again for each of
// the values asked of it; the window goes on, and once memory is back the
// same pick shows the variable's range.
#include "app/application.h"
#include "dialogs/lineedit.h"
#include "dialogs/variabledialog.h"
#include "docks/isosurfacedatadock.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "support/addressspacelimit.h"
#include "support/windowfixture.h"
#include "support/sanitized.h"
#include "support/variablebyname.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace plot3dimport;

namespace {

// The sanitizers map their shadow memory and allocate as they see fit:
// a limit on the address space is no memory limit there.
using buildkind::kSanitized;

// One block of 128³ nodes: its Q variables take 16 MiB each in doubles.
const IVector3D kDims(128, 128, 128);
const long long kVariableBytes = 128LL * 128 * 128 * 8;

DVector3D cubeNode(int, qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), double(k)); }

// RE runs from 1 to 1 + 3 × 127.
std::array<double, 5> cubeFlow(const DVector3D& p) { return {1.0, 0.0, 0.0, 0.0, 1.0 + p.x + p.y + p.z}; }

// Picks the variable in the next variable dialog once it is up.
void pickInNextDialog(qint64 variable)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, variable]() {
        auto* dialog = qobject_cast<CVariableDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        dialog->m_nVariableId = variable;
        dialog->accept();
    });
    timer->start();
}

} // namespace

class TestMemoryShortage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void isoVariableThatDoesNotFitEndsItsStepOnce();

private:
    qint64 variable(const QString& name) const { return testvariables::byName(m_pCase->getId(), name); }
    QStringList shortageMessages() const
    {
        return m_gui.m_messages.filter(QStringLiteral("Not enough memory"));
    }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;
};

void TestMemoryShortage::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    m_pWindow = showMainWindow(QSize(900, 700));
    m_nViewId = m_pWindow->getActiveViewId();
    QVERIFY(m_nViewId != -1);

    const QString grid = m_dir.filePath(QStringLiteral("cube.x"));
    const QString q = m_dir.filePath(QStringLiteral("cube.q"));
    QVERIFY(plot3dfiles::writeGrid(grid, {kDims}, cubeNode));
    QVERIFY(plot3dfiles::writeQ(q, {kDims}, cubeNode, cubeFlow));
    m_pCase = new CPlot3DSimulation;
    SimulationManager()->addSimulation(m_pCase, m_nViewId);
    QVERIFY(m_pCase->updateComputationalData(gridPack(grid), probed(q), {}, false, false));
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    QVERIFY(variable(QStringLiteral("RE")) != -1);
}

void TestMemoryShortage::cleanupTestCase()
{
    closeProgramWindow(m_pWindow);
}

void TestMemoryShortage::isoVariableThatDoesNotFitEndsItsStepOnce()
{
    auto* dock = m_pWindow->findChild<CISOSurfaceDataDock*>();
    QVERIFY(dock);
    dock->setViewSimulationId(m_nViewId, m_pCase->getId());
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), m_pCase->createISOSurface(m_nViewId, false)));
    QVERIFY(iso);
    iso->setItemIdList(m_pCase->getItemIdList(0));
    iso->doubleClicked();
    QCOMPARE(dock->getISOSurfaceId(), iso->getId());

    // The grid loaded and in use, as a view showing it holds it.
    const qint64 item = m_pCase->getItemIdList(0).value(0);
    IGrid* held = GridManager()->getGrid(m_pCase->getId(), item, -1, -1.0);
    QVERIFY(held);
    QCOMPARE(held->getP(IVector3D(128, 128, 128)), DVector3D(127, 127, 127));

    const qint64 re = variable(QStringLiteral("RE"));
    // Under the sanitizers an address-space limit is no memory limit (their
    // shadow memory is mapped ahead): there only the pick with memory enough
    // is made.
    if (!kSanitized) {
        m_gui.m_messages.clear();
        bool limited = false;
        QElapsedTimer clock;
        {
            const CAddressSpaceLimit limit(kVariableBytes / 2);
            limited = limit.isSet();
            pickInNextDialog(re);
            clock.start();
            QTest::mouseClick(dock->m_pVariableB, Qt::LeftButton);
        }
        const qint64 elapsed = clock.elapsed();
        QVERIFY(limited);
        QCOMPARE(iso->getISOVariable(), re);
        // One step, told once; it read the file a few times, not once per value
        // (which took minutes).
        QCOMPARE(shortageMessages().size(), 1);
        QVERIFY2(shortageMessages().first().endsWith(QStringLiteral("Not enough memory to finish the last step.")),
                 qPrintable(shortageMessages().first()));
        QVERIFY2(elapsed < 30000, qPrintable(QString::number(elapsed)));
        // No range was made of values that were never read.
        QVERIFY(dock->m_pValueMaxE->text() != QStringLiteral("0"));
    }

    // The window goes on: with memory back, the next pick reads the values.
    m_gui.m_messages.clear();
    pickInNextDialog(re);
    QTest::mouseClick(dock->m_pVariableB, Qt::LeftButton);
    QVERIFY(shortageMessages().isEmpty());
    QCOMPARE(dock->m_pValueMinE->text(), QStringLiteral("1"));
    QCOMPARE(dock->m_pValueMaxE->text(), QStringLiteral("382"));
    held->Dispose();
}

int main(int argc, char** argv)
{
    // The program's own application object, which tells the steps' ends.
    CApplication application(argc, argv);
    TestMemoryShortage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_memoryshortage.moc"
