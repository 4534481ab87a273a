// The solution points filter in the real main window on a generated Plot3D
// block with its surface K = 1: the sample cloud alone, the green line with
// its red end markers, the yellow marker on the first selected sample (all
// against reference images), and a point picked by a real click in the view.
#include "app/mainwindow.h"
#include "core/imageconverter.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/drawerfit.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/solutiondatafilter.h"
#include "simulation/simulationmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/sweepcase.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QCursor>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_gl_solutionpoints {

namespace
{
const QColor kCloud(170, 0, 255);

// Counts the pixels whose red, green and blue each lie less than 8 from the colour. For kCloud
// that is red 163 to 177, green 0 to 7 and blue 248 to 255, so edge pixels blended with the
// background mostly drop out.
int pixelsOf(const QImage& image, const QColor& color)
{
    int count = 0;
    const QImage rgb = CImageConverter::convert(image, QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            count += std::abs(qRed(p) - color.red()) < 8 && std::abs(qGreen(p) - color.green()) < 8 &&
                             std::abs(qBlue(p) - color.blue()) < 8
                         ? 1
                         : 0;
        }
    return count;
}
} // namespace

// The window, simulation and surface are made once in initTestCase() and shared by the tests. Each
// test makes its own filter, and cleanup() clears it away so the next image starts without it.
class TestSolutionPoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void cloudAlone();
    void lineEndsAndMarker();
    void pointPickedInTheView();

private:
    // Null when the window has no viewer. initTestCase() checks this once, and Qt Test skips the
    // test functions if that fails, so drawn() and clickAt() use the result unchecked.
    COpenGLDrawer* drawer() const
    {
        COglViewer* pane = m_pWindow->getOglViewerList().value(0);
        return pane ? pane->m_pOglDrawer : nullptr;
    }
    QImage drawn()
    {
        m_pWindow->refreshView(-1, true, false);
        // The wait keeps the event loop running, so updates queued by the refresh are handled
        // before the grab.
        QTest::qWait(300);
        return drawer()->grabFramebuffer();
    }
    // Makes the filter visible under the given type and only then sets type 0, so the two callers
    // reach the same final type by different ways: 1 tests a switch after the display exists, 0
    // sets the same type again.
    CSolutionDataFilter* shownFilter(int type)
    {
        auto* filter = new CSolutionDataFilter(m_pSurface->getId(), true);
        filter->setPropertyValue(QStringLiteral("Color"), kCloud);
        filter->setPropertyValue(QStringLiteral("Type"), QString::number(type));
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
        filter->setPropertyValue(QStringLiteral("Type"), QStringLiteral("0"));
        filter->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("9"));
        filter->setPropertyValue(QStringLiteral("Point1"), QStringLiteral("0.1, 0.2, 0"));
        filter->setPropertyValue(QStringLiteral("Point2"), QStringLiteral("0.9, 0.8, 0"));
        return filter;
    }
    void clickAt(const DVector3D& point);

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    // Reset in cleanupTestCase(), before the recording gui and the temporary directories go; these
    // are declared earlier and so outlive it in any case.
    std::unique_ptr<CMainWindow> m_pWindow;
    qint64 m_nViewId = -1;
    CSurfaceSelectable* m_pSurface = nullptr;
};

void TestSolutionPoints::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    const QString script = QStringLiteral(ORVEL_SOURCE_DIR "/tests/app/make_timehistory_series.py");
    // Blocks until the script has written the grid and flow files read below. A script that can't
    // be started gives a negative result, so the comparison with 0 catches that too.
    QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {script, m_dir.filePath("steady"), "--steady"}),
             0);
    m_pWindow = showMainWindow(QSize(900, 700));
    m_nViewId = m_pWindow->getActiveViewId();
    auto* simulation = new CPlot3DSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, m_nViewId);
    SimulationManager()->setActiveSimulationId(m_nViewId, id);
    m_pWindow->SlotActiveSimulationChanged();
    CDataPack grid = CMisc::getFileInfo(m_dir.filePath(QStringLiteral("steady/grid.x")));
    grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
    const CDataPack q = CMisc::getFileInfo(m_dir.filePath(QStringLiteral("steady/flow100.q")));
    QVERIFY(simulation->updateComputationalData(grid, q, {}, true, false));
    // The surface K = 1 spans [0, 1] x [0, 1] in z = 0; the view looks down on it.
    m_pSurface = sweepcase::addSurface(simulation, m_nViewId, 0, DIRECTION_K, 1, -1);
    QVERIFY(m_pSurface);
    QVERIFY(drawer());
    // The box leaves a margin of 0.2 around the unit square, so the corner (1, 1) clicked later
    // lies inside the view and not on its edge.
    drawerfit::fitToBox(*drawer(), QMatrix4x4(), DVector3D(-0.2, -0.2, 0.0), DVector3D(1.2, 1.2, 0.0));
}

void TestSolutionPoints::cleanup()
{
    DataFilterManager()->clearDataFilters();
    // Objects released with deleteLater() would otherwise wait for the event loop; this deletes
    // them now, before the next test draws.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A pick test that stops halfway leaves its filter registered for clicks, so the receiver is
    // dropped here.
    m_pWindow->SlotMouseClickReceiver(nullptr);
}

void TestSolutionPoints::cleanupTestCase()
{
    // Uses the window, so it has to come before the reset.
    cleanup();
    m_pWindow.reset();
}

void TestSolutionPoints::cloudAlone()
{
    // Made for the cut, the display has no line when it turns to a line.
    CSolutionDataFilter* filter = shownFilter(1);
    QCOMPARE(filter->getSampleCount(), qint64(9));
    QVERIFY(filter->getSampleDisplay() && !filter->getLineDisplay());
    const QImage image = drawn();
    // Nine samples need at least one pixel each; the count is a total and doesn't show that every
    // sample is drawn, which is left to the reference image.
    QVERIFY2(pixelsOf(image, kCloud) >= 9, qPrintable(QString::number(pixelsOf(image, kCloud))));
    QCOMPARE(pixelsOf(image, QColor(Qt::green)), 0);
    const QString failure = checkWidgetImage(image, "app", "solution-points-cloud", 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestSolutionPoints::lineEndsAndMarker()
{
    CSolutionDataFilter* filter = shownFilter(0);
    QVERIFY(filter->getLineDisplay() && filter->getEndPointDisplay());
    QImage image = drawn();
    QVERIFY(pixelsOf(image, QColor(Qt::green)) > 100);
    // Red rings around the first and last samples (the axes add a few red pixels).
    const int red = pixelsOf(image, QColor(Qt::red));
    QVERIFY2(red > 60, qPrintable(QString::number(red)));
    // No yellow before the selection, so the yellow counted after it comes from the marker.
    QCOMPARE(pixelsOf(image, QColor(Qt::yellow)), 0);
    QString failure = checkWidgetImage(image, "app", "solution-points-line", 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    filter->setSampleIsSelected(QVector<qint64>{7, 3}, -1);
    QVERIFY(filter->getHighlightMarker() && filter->getHighlightMarker()->getVisible());
    image = drawn();
    QVERIFY(pixelsOf(image, QColor(Qt::yellow)) > 20);
    failure = checkWidgetImage(image, "app", "solution-points-marker", 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Maps a model point to eye space, then linearly from the view bounds to a widget pixel, which
// fits a parallel projection where depth doesn't shift the point. With bounds -0.2 to 1.2 both
// ways and a 700 by 700 widget, (1, 1) gives x = 1.2 / 1.4 * 700 = 600 and y = 100, as widget rows
// count downwards.
void TestSolutionPoints::clickAt(const DVector3D& point)
{
    COpenGLDrawer* d = drawer();
    const QVector3D eye = d->m_matView.map(QVector3D(float(point.x), float(point.y), float(point.z)));
    const double x = (eye.x() - d->m_dLeft) / (d->m_dRight - d->m_dLeft) * d->width();
    const double y = (1.0 - (eye.y() - d->m_dBottom) / (d->m_dTop - d->m_dBottom)) * d->height();
    const QPoint pixel(int(std::lround(x)), int(std::lround(y)));
    // The events go to the top-level window, so Qt finds the widget under the point itself, as for
    // a real click. The position must therefore be in window coordinates.
    QWindow* window = m_pWindow->windowHandle();
    const QPoint inWindow = d->mapTo(m_pWindow.get(), pixel);
    // The real cursor moves too, so code asking QCursor::pos() sees the place the events carry.
    QCursor::setPos(d->mapToGlobal(pixel));
    QTest::qWait(20);
    QTest::mouseMove(window, inWindow);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
}

void TestSolutionPoints::pointPickedInTheView()
{
    // Not made by shownFilter(), which would set Point2 itself; here the point has to come from
    // the click.
    auto* filter = new CSolutionDataFilter(m_pSurface->getId(), true);
    // Starts the pick: the filter becomes the window's click receiver and the view goes into point
    // mode, as the next two checks show.
    filter->modifyProperty(QStringLiteral("Point2"));
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(filter));
    QCOMPARE(drawer()->m_eMouseMode, OGL_MOUSE_POINT);
    // Called for its refresh and wait, so the click meets a drawn view; the image isn't needed.
    drawn();
    clickAt(DVector3D(1.0, 1.0, 0.0));
    QTRY_VERIFY(filter->isPoint2Set());
    // One pixel covers about 1.4 / 900 = 0.0016 units or more, far above this tolerance, so the
    // pick has to land on the surface's corner itself and not merely near the clicked pixel.
    QVERIFY2((filter->getPoint2() - DVector3D(1.0, 1.0, 0.0)).length() < 1e-6,
             qPrintable(filter->getPropertyValueString(QStringLiteral("Point2"), QString())));
    QCOMPARE(filter->getPropertyValueString(QStringLiteral("Point2"), QString()),
             QStringLiteral("1.00000, 1.00000, 0.00000"));
    // A pick takes one click: afterwards the filter is no longer the receiver and the view is back
    // in select mode.
    QVERIFY(!filter->isPickPending());
    QVERIFY(!m_pWindow->getMouseClickReceiver());
    QCOMPARE(drawer()->m_eMouseMode, OGL_MOUSE_SELECT);
}

} // namespace tst_gl_solutionpoints

using tst_gl_solutionpoints::TestSolutionPoints;

QTEST_MAIN(TestSolutionPoints)
#include "tst_gl_solutionpoints.moc"
