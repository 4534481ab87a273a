// The velocity-gradient variables of a Plot3D case in the real main window:
// a block of a vortex tube leaning along z, its velocity the Q file's
// momentum over its density. The scalar ones of the six variables are listed
// by the iso-surface dock's variable dialog beside the Q file's, the six
// variables' values at every node
// agree with numpy's, and an iso-surface on the Q-criterion chosen with the
// dialog's OK lies where numpy's nodal Q-criterion crosses the iso value
// and draws the tube.
#include "docks/isosurfacedatadock.h"
#include "dialogs/lineedit.h"
#include "dialogs/variabledialog.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "support/dockinput.h"
#include "support/modalsteps.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using namespace plot3dimport;

namespace {

const IVector3D kDims(21, 17, 13);

// Grid lines stretched towards the tube: x and y in [-1, 1], z in [0, 1].
double line(qint64 n, qint64 count)
{
    const double t = 2.0 * double(n) / double(count - 1) - 1.0;
    return t * (0.6 + 0.4 * t * t);
}

DVector3D caseNode(int, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(line(i, kDims.x), line(j, kDims.y), 0.5 * (1.0 + line(k, kDims.z)));
}

// A Gaussian vortex whose axis leans in x as z grows, with a through-flow,
// in a density that varies: R, RU, RV, RW, RE.
std::array<double, 5> caseFlow(const DVector3D& p)
{
    const double cx = 0.15 * p.z, dx = p.x - cx;
    const double g = std::exp(-(dx * dx + p.y * p.y) / 0.2);
    const double u = -p.y * g, v = dx * g, w = 0.3 + 0.1 * p.x;
    const double rho = 1.0 + 0.2 * p.x * p.y + 0.1 * p.z;
    return {rho, rho * u, rho * v, rho * w, 2.5 + 0.5 * rho * (u * u + v * v + w * w)};
}

// numpy's columns per node (tests/support/numpy_gradients.py).
enum Column_e { VorticityX, VorticityY, VorticityZ, VorticityMag, QCriterion, Lambda2, Helicity, HelicityNorm, Columns };

} // namespace

class TestGradientVariables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void listedInTheVariableDialog();
    void valuesAgainstNumpy_data();
    void valuesAgainstNumpy();
    void isoSurfaceOnTheQCriterion();

private:
    qint64 variable(const QString& name) const
    {
        return VariableManager()->searchVariable(m_pCase->getId(), name, POSITION_NODES);
    }
    qint64 block() const { return m_pCase->getItemIdList(0).value(0, -1); }
    // A new iso-surface of the case's block, bound to the dock.
    CISOSurfaceSelectable* boundISOSurface();
    double numpy(qint64 node, int column) const { return m_expected[size_t(node * Columns + column)]; }
    // numpy's Q-criterion at a point on a grid edge, linear along the edge.
    bool qAlongEdge(const DVector3D& point, double* value) const;
    COglViewer* pane() const { return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex()); }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
    CISOSurfaceDataDock* m_pISODock = nullptr;
    qint64 m_nViewId = -1;
    std::vector<double> m_expected;
    std::vector<double> m_lines[3];
};

void TestGradientVariables::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    m_pWindow = showMainWindow(QSize(900, 700));
    m_nViewId = m_pWindow->getActiveViewId();
    m_pISODock = m_pWindow->findChild<CISOSurfaceDataDock*>();
    QVERIFY(m_nViewId != -1 && m_pISODock);

    const QString grid = m_dir.filePath(QStringLiteral("tube.x"));
    const QString q = m_dir.filePath(QStringLiteral("tube.q"));
    QVERIFY(plot3dfiles::writeGrid(grid, {kDims}, caseNode));
    QVERIFY(plot3dfiles::writeQ(q, {kDims}, caseNode, caseFlow));
    for (qint64 n = 0; n < kDims.x; ++n)
        m_lines[0].push_back(caseNode(0, n, 0, 0).x);
    for (qint64 n = 0; n < kDims.y; ++n)
        m_lines[1].push_back(caseNode(0, 0, n, 0).y);
    for (qint64 n = 0; n < kDims.z; ++n)
        m_lines[2].push_back(caseNode(0, 0, 0, n).z);

    const QString out = m_dir.filePath(QStringLiteral("numpy.bin"));
    QProcess run;
    run.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(ORVEL_SOURCE_DIR "/tests/support/numpy_gradients.py"), QStringLiteral("plot3d"), grid, q,
               out});
    QVERIFY(run.waitForFinished(60000));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), int(kDims.x * kDims.y * kDims.z * Columns * 8));
    m_expected.resize(size_t(bytes.size() / 8));
    std::memcpy(m_expected.data(), bytes.constData(), size_t(bytes.size()));

    m_pCase = new CPlot3DSimulation;
    SimulationManager()->addSimulation(m_pCase, m_nViewId);
    QVERIFY(m_pCase->updateComputationalData(gridPack(grid), probed(q), {}, false, false));
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    QCOMPARE(m_pCase->getItemCount(), 1LL);
}

void TestGradientVariables::cleanupTestCase()
{
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

// The dialog the iso-surface dock opens for its variable lists the scalar
// velocity-gradient variables with the Q file's derived ones (the vorticity,
// a vector, is not offered for a surface's value).
void TestGradientVariables::listedInTheVariableDialog()
{
    CISOSurfaceSelectable* iso = boundISOSurface();
    QVERIFY(iso);
    QStringList rows;
    QString kinds;
    CModalSteps steps({[&](QWidget* window) {
        auto* dialog = qobject_cast<CVariableDialog*>(window);
        QVERIFY(dialog);
        auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("m_pVariableTree"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            rows << (*it)->text(0);
            if ((*it)->text(0) == QLatin1String("Q-criterion[Q]"))
                kinds += (*it)->text(0) + QLatin1Char(' ') + (*it)->text(1) + QLatin1Char(';');
        }
        dialog->reject();
    }});
    m_pISODock->m_pVariableB->click();
    QCOMPARE(steps.m_done, 1);
    for (const char* name : {"R", "U[Q]", "Q-criterion[Q]", "Lambda2[Q]", "VorticityMag[Q]", "Helicity[Q]",
                             "HelicityNorm[Q]"})
        QVERIFY2(rows.contains(QString::fromLatin1(name)), qPrintable(name + QStringLiteral(" in ") + rows.join(',')));
    QCOMPARE(kinds, QStringLiteral("Q-criterion[Q] Scalar;"));
    SelectableManager()->removeSelectable(iso, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestGradientVariables::valuesAgainstNumpy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    QTest::newRow("Vorticity") << "Vorticity" << int(VorticityX);
    QTest::newRow("VorticityMag[Q]") << "VorticityMag[Q]" << int(VorticityMag);
    QTest::newRow("Q-criterion[Q]") << "Q-criterion[Q]" << int(QCriterion);
    QTest::newRow("Lambda2[Q]") << "Lambda2[Q]" << int(Lambda2);
    QTest::newRow("Helicity[Q]") << "Helicity[Q]" << int(Helicity);
    QTest::newRow("HelicityNorm[Q]") << "HelicityNorm[Q]" << int(HelicityNorm);
}

// Every node's value, the vorticity's three components, to 1e-9 of the
// field's largest magnitude.
void TestGradientVariables::valuesAgainstNumpy()
{
    QFETCH(QString, name);
    QFETCH(int, column);
    const qint64 id = variable(name);
    QVERIFY2(id != -1, qPrintable(name));
    ISolution* solution = SolutionManager()->getSolution(id, m_pCase->getId(), block(), -1.0, IVector3D(1, 1, 1), kDims);
    QVERIFY(solution);
    const bool vector = column == VorticityX;
    const qint64 nodes = kDims.x * kDims.y * kDims.z;
    double scale = 0.0;
    for (qint64 p = 0; p < nodes; ++p)
        for (int c = 0; c < (vector ? 3 : 1); ++c)
            scale = std::max(scale, std::abs(numpy(p, column + c)));
    QVERIFY(scale > 0.1);
    int off = 0;
    QString first;
    for (qint64 p = 0; p < nodes; ++p) {
        double got[3] = {solution->getScalar(p), 0.0, 0.0};
        if (vector)
            solution->getVec(p, got);
        for (int c = 0; c < (vector ? 3 : 1); ++c) {
            if (std::abs(got[c] - numpy(p, column + c)) <= 1e-9 * scale)
                continue;
            if (off++ == 0)
                first = QStringLiteral("node %1 component %2: %3, numpy %4")
                            .arg(p)
                            .arg(c)
                            .arg(got[c], 0, 'g', 17)
                            .arg(numpy(p, column + c), 0, 'g', 17);
        }
    }
    solution->Dispose();
    QVERIFY2(off == 0, qPrintable(QStringLiteral("%1 values differ, first %2").arg(off).arg(first)));
}

CISOSurfaceSelectable* TestGradientVariables::boundISOSurface()
{
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), m_pCase->createISOSurface(m_nViewId, false)));
    if (!iso)
        return nullptr;
    iso->setItemIdList(m_pCase->getItemIdList(0));
    iso->doubleClicked();
    return m_pISODock->getISOSurfaceId() == iso->getId() ? iso : nullptr;
}

bool TestGradientVariables::qAlongEdge(const DVector3D& point, double* value) const
{
    // Two coordinates lie on grid lines; the third between two lines.
    qint64 lower[3], upper[3];
    double t = 0.0;
    int free = -1;
    for (int a = 0; a < 3; ++a) {
        const std::vector<double>& lines = m_lines[a];
        const auto at = std::lower_bound(lines.begin(), lines.end(), point[a] - 1e-12);
        if (at != lines.end() && std::abs(*at - point[a]) <= 1e-12) {
            lower[a] = upper[a] = qint64(at - lines.begin());
            continue;
        }
        if (free != -1 || at == lines.begin() || at == lines.end())
            return false;
        free = a;
        upper[a] = qint64(at - lines.begin());
        lower[a] = upper[a] - 1;
        t = (point[a] - lines[size_t(lower[a])]) / (lines[size_t(upper[a])] - lines[size_t(lower[a])]);
    }
    const auto node = [](const qint64* ijk) { return ijk[0] + kDims.x * (ijk[1] + kDims.y * ijk[2]); };
    const double a = numpy(node(lower), QCriterion), b = numpy(node(upper), QCriterion);
    *value = a + t * (b - a);
    return true;
}

// The Q-criterion chosen in the dock's variable dialog (its row, then OK):
// the surface's every point lies on a grid edge where numpy's nodal values,
// linear along the edge, give the iso value; the tube is drawn.
void TestGradientVariables::isoSurfaceOnTheQCriterion()
{
    CISOSurfaceSelectable* iso = boundISOSurface();
    QVERIFY(iso);
    bool picked = false;
    CModalSteps steps({[&](QWidget* window) {
        auto* dialog = qobject_cast<CVariableDialog*>(window);
        QVERIFY(dialog);
        auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("m_pVariableTree"));
        tree->clearSelection();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QLatin1String("Q-criterion[Q]")) {
                (*it)->setSelected(true);
                picked = true;
            }
        dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
    }});
    m_pISODock->m_pVariableB->click();
    QVERIFY(picked);
    QCOMPARE(iso->getISOVariable(), variable(QStringLiteral("Q-criterion[Q]")));
    QCOMPARE(m_pISODock->m_pVariableE->text(), QStringLiteral("Q-criterion[Q]"));
    dockinput::typeInto(m_pISODock->m_pValueCurE, QStringLiteral("0.5"));
    QCOMPARE(iso->getISOValue(), 0.5);
    // The frame drawn cuts the surface at the new value: the tube, and the
    // points checked below.
    m_pISODock->hide();
    SelectableManager()->deselectAll(m_nViewId, m_pCase->getId());
    for (qint64 mask : {8, 16})
        for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
            s->setVisible(false, false);
    QApplication::processEvents();
    QMatrix4x4 camera;
    camera.rotate(-60, 1, 0, 0);
    camera.rotate(-25, 0, 0, 1);
    COpenGLDrawer* drawer = pane()->m_pOglDrawer;
    drawerfit::fitToBox(*drawer, camera, DVector3D(-1, -1, 0), DVector3D(1, 1, 1));
    const QImage frame = drawer->grabFramebuffer();
    QCOMPARE(iso->getNotRefreshedPointCloudCount(), 0LL);

    int points = 0, off = 0;
    QString first;
    DVector3D low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
    for (const auto& cloud : iso->getPointsList())
        for (const DVector3D& p : cloud) {
            ++points;
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], p[a]);
                high[a] = std::max(high[a], p[a]);
            }
            double q = 0.0;
            if (qAlongEdge(p, &q) && std::abs(q - 0.5) <= 1e-9)
                continue;
            if (off++ == 0)
                first = QStringLiteral("(%1, %2, %3): %4").arg(p.x).arg(p.y).arg(p.z).arg(q, 0, 'g', 17);
        }
    QVERIFY(points > 300);
    QVERIFY2(off == 0, qPrintable(QStringLiteral("%1 of %2 points off the surface, first %3").arg(off).arg(points).arg(first)));
    // A tube about the leaning axis from the bottom to the top.
    QVERIFY(low.z < 0.01 && high.z > 0.99);
    QVERIFY(low.x > -0.6 && high.x < 0.75 && low.y > -0.6 && high.y < 0.6);
    const QString failure = checkWidgetImage(frame, QStringLiteral("app"), QStringLiteral("q_criterion_iso_surface"),
                                             16, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TestGradientVariables)
#include "tst_gl_gradientvariables.moc"
