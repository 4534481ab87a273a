// The computational line filter in the real main window on a generated
// Plot3D block: the point cloud of its samples drawn in the filter's colour
// (against reference images), and a complete restart whose filter block
// holds the older form of the filter's bytes (the base state alone, data ids
// as plain numbers) read back with the saved case and the filter.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/tabwidget.h"
#include "core/imageconverter.h"
#include "dialogs/support/modalanswer.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "render/pointclouddrawable.h"
#include "selectables/pointcloudselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/restartfile.h"
#include "simulation/simulationmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QDataStream>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_coordinateline {

using namespace plot3dimport;

namespace
{
// Chosen once for both drawing and counting. With the tolerance used below it matches red 248 to
// 255, green 33 to 47 and blue 0 to 7, a band the rest of the scene must stay out of for the pixel
// counts to mean anything.
const QColor kCloudColor(255, 40, 0);

// The filter block with the bytes of every computational line cut back to
// the base state: the form written before the range-filter trailer existed.
QByteArray olderFilterBlock(const QByteArray& block)
{
    // Both streams use the default QDataStream version, so the fields that are passed through come
    // out with the bytes they had. The fields must be read and written in this one order.
    QDataStream in(block);
    qint64 count = 0;
    in >> count;
    QByteArray older;
    QDataStream out(&older, QIODevice::WriteOnly);
    out << count;
    for (qint64 n = 0; n < count; ++n) {
        qint64 kind = -1;
        qint64 view = -1;
        QByteArray simulation, item, identification, bytes;
        in >> kind >> view >> simulation >> item >> identification >> bytes;
        // Kind 0 is the computational line. Its payload opens with the base state as a nested byte
        // array, and what follows that array is the trailer. Reading the one array and writing it
        // alone cuts the rest: a base of 10 bytes becomes a payload of 14, the length prefix of 4
        // and the bytes.
        if (kind == 0) {
            QByteArray base;
            QDataStream read(bytes);
            read >> base;
            // A write stream on a byte array starts at position 0 and does not shorten it, so
            // without the clear the old trailer would stay behind the base.
            bytes.clear();
            QDataStream write(&bytes, QIODevice::WriteOnly);
            write << base;
        }
        out << kind << view << simulation << item << identification << bytes;
    }
    return older;
}

// Pixels of the colour, within a few steps per channel.
int colouredPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    // One known pixel format first, so that the framebuffer's own format has no part in the
    // comparison.
    const QImage rgb = CImageConverter::convert(image, QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            count += std::abs(qRed(p) - color.red()) < 8 && std::abs(qGreen(p) - color.green()) < 8
                             && std::abs(qBlue(p) - color.blue()) < 8
                         ? 1
                         : 0;
        }
    return count;
}
} // namespace

// The tests share one window, one case and one filter. Qt Test runs the slots in the order they
// are declared, and the restart test takes up the filter that the point cloud test made, coloured
// and showed, so the two cannot be swapped or run apart.
class TestCoordinateLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pointCloudInTheFilterColour();
    void olderRestartReopensTheFilter();

private:
    COglViewer* pane() const { return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex()); }
    CTabWidget* tabs() const { return m_pWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList")); }
    // Tab 0 is closed until its simulation id reads -1, which is also the answer for an empty
    // list. The reply is set again before each request, so that a question raised by the close
    // finds one waiting.
    void closeAllTabs()
    {
        while (tabs()->m_pTabBar->m_listSimulationId.value(0, -1) != -1) {
            m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
            emit tabs()->tabCloseRequested(0);
        }
    }
    // Null for no filter and for more than one, so a caller's check of the pointer also proves
    // that exactly one filter exists.
    CCoordinateLineDataFilter* theFilter() const
    {
        const QVector<CDataFilter*> filters = DataFilterManager()->getDataFilterList();
        return filters.size() == 1 ? dynamic_cast<CCoordinateLineDataFilter*>(filters.first()) : nullptr;
    }
    // Looked up by the display id alone, with -1 for simulation and view. The cast gives null when
    // the id belongs to nothing or to another kind of selectable.
    CPointCloudSelectable* cloudOf(const CCoordinateLineDataFilter* filter) const
    {
        return dynamic_cast<CPointCloudSelectable*>(
            SelectableManager()->getSelectable(-1, -1, filter->getDisplaySelectableId()));
    }
    // The wait keeps the event loop running, so the requested repaint is done before the
    // framebuffer is read.
    QImage drawn()
    {
        m_pWindow->refreshView(-1, true, false);
        QTest::qWait(300);
        return pane()->m_pOglDrawer->grabFramebuffer();
    }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    qint64 m_nViewId = -1;
    // Not owned here. Closing the tabs in the restart test ends the case it points to, and the
    // pointer is then fetched anew from the manager.
    CPlot3DSimulation* m_pCase = nullptr;
};

void TestCoordinateLine::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    CItemPanel::installItemPanelCreator();
    const QString script = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/make_line_cases.py");
    // Blocks until the script ends and gives its exit code; the block files read further down
    // exist only after it has succeeded.
    QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {script, m_dir.filePath("case")}), 0);
    m_pWindow = showMainWindow(QSize(900, 700));
    m_nViewId = m_pWindow->getActiveViewId();
    m_pCase = new CPlot3DSimulation;
    SimulationManager()->addSimulation(m_pCase, m_nViewId);
    QVERIFY(m_pCase->updateComputationalData(gridPack(m_dir.filePath("case/block.x")),
                                             probed(m_dir.filePath("case/block.q")), {}, false, false));
    m_pCase->setName(QStringLiteral("line"));
    // The manager is told first and the window second, since the window's slot brings itself in
    // line with what the manager holds as active. The zoom comes after the pending events.
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    QCoreApplication::processEvents();
    m_pWindow->SlotZoomToFit();
}

void TestCoordinateLine::cleanupTestCase()
{
    // Filters go before the window, and the window before the views.
    DataFilterManager()->clearDataFilters();
    m_pWindow.reset();
    // A copy of the ids, because the loop removes views from the manager it got them from.
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    // The installed interface is a member of this test object and must not stay registered after
    // it.
    IDocumentGui::install(nullptr);
}

void TestCoordinateLine::pointCloudInTheFilterColour()
{
    const qint64 block = m_pCase->getItemIdList(0).first();
    // Left alive at the end of the test: the next one finds it through the filter manager, and the
    // cleanup clears it there.
    auto* f = new CCoordinateLineDataFilter(m_nViewId, m_pCase->getId(), block, true);
    // The constant-K surface K = 2: 45 points.
    f->setPropertyValue("SampleOn", QStringLiteral("2"));
    f->setPropertyValue("RangeDirection", QStringLiteral("2"));
    f->setPropertyValue("KValue", QStringLiteral("2"));
    QCOMPARE(f->getSampleCount(), 45LL);
    QCOMPARE(f->getSampleIJKList().first(), IVector3D(1, 1, 2));
    m_pWindow->SlotZoomToFit();
    const QImage without = drawn();
    // While the filter is invisible it has no selectable, shown by the display id -1.
    QCOMPARE(f->getDisplaySelectableId(), -1LL);
    // The zero baseline: pixels of this colour in the next picture can then come from the cloud
    // alone.
    QCOMPARE(colouredPixels(without, kCloudColor), 0);

    f->setPropertyValue("Color", kCloudColor);
    f->setPropertyValue("IsVisible", QStringLiteral("1"));
    CPointCloudSelectable* cloud = cloudOf(f);
    QVERIFY(cloud);
    QCOMPARE(cloud->getViewId(), m_nViewId);
    QCOMPARE(cloud->getDrawable()->getXYZList().size(), 45);
    QCOMPARE(cloud->getWireframeColor(), kCloudColor);
    const QImage with = drawn();
    // With one pixel for a point the count could not pass 45, so a larger one shows that points
    // are drawn bigger than a pixel.
    QVERIFY2(colouredPixels(with, kCloudColor) > 45, qPrintable(QString::number(colouredPixels(with, kCloudColor))));
    const QString failure = checkWidgetImage(with, "app", "coordinate-line-point-cloud", 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // One cloud: an update replaces its points.
    const int before = SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_pCase->getId()).size();
    f->setRangeFilter(DataId::I, QPointF(2, 6));
    QCOMPARE(cloud->getDrawable()->getXYZList().size(), 25);
    QCOMPARE(SelectableManager()->getAllSimulationSelectableList(m_nViewId, m_pCase->getId()).size(), before);
}

void TestCoordinateLine::olderRestartReopensTheFilter()
{
    CCoordinateLineDataFilter* f = theFilter();
    QVERIFY(f);
    f->setRangeFilter(DataId::I, QPointF(2, 6));
    // Copies taken now, because closing the tabs removes the filter and these lists are what the
    // reopened one is compared with.
    const QVector<IVector3D> samples = f->getSampleIJKList();
    const QVector<qint64> visible = f->getVisibleSampleList();
    const QString folder = m_dir.filePath(QStringLiteral("case"));
    {
        // The slot runs the file dialog modally and does not return until it is answered, so the
        // answer must be in place before the call and live until the slot is done.
        const auto answer = answerFileDialog(folder + QStringLiteral("/case"));
        m_pWindow->SlotSaveAsSimulation();
    }
    QCOMPARE(m_pCase->getFilePath(), folder + QStringLiteral("/case.orvel"));
    const QString path = m_dir.filePath(QStringLiteral("line.crst"));
    {
        const auto answer = answerFileDialog(path);
        m_pWindow->SlotExportCompleteRestart();
    }
    // The same file as the older form would have written it.
    QByteArray bytes;
    QVERIFY(CRestartFile::readFile(path, bytes));
    SCompleteRestart contents;
    QCOMPARE(CRestartFile::readComplete(bytes, contents), CRestartFile::READ_OK);
    const QByteArray older = olderFilterBlock(contents.filters);
    QVERIFY(older.size() < contents.filters.size()); // the trailer of the range filter is gone
    contents.filters = older;
    QVERIFY(CRestartFile::writeFile(path, CRestartFile::writeComplete(contents)));

    closeAllTabs();
    // With no filter left, whatever is found after the import must come from the file.
    QVERIFY(DataFilterManager()->getDataFilterList().isEmpty());
    {
        const auto answer = answerFileDialog(path);
        m_pWindow->SlotImportCompleteRestart();
    }
    QCoreApplication::processEvents();
    // The import builds a new case, so both pointers are fetched again, and the filter's ids below
    // are compared with the new case.
    m_pCase = dynamic_cast<CPlot3DSimulation*>(
        SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(m_nViewId)));
    QVERIFY(m_pCase);
    QCOMPARE(m_pCase->getFilePath(), folder + QStringLiteral("/case.orvel"));
    f = theFilter();
    QVERIFY(f);
    QCOMPARE(f->getViewId(), m_nViewId);
    QCOMPARE(f->getSimulationId(), m_pCase->getId());
    QCOMPARE(f->getItemId(), m_pCase->getItemIdList(0).first());
    // The base state by itself still carries the filter on I, and therefore the same 25 points
    // come back without the trailer.
    QCOMPARE(f->getRangeFilterIdList(), QVector<qint64>{DataId::I});
    QCOMPARE(f->getSampleIJKList(), samples);
    QCOMPARE(f->getVisibleSampleList(), visible);
    CPointCloudSelectable* cloud = cloudOf(f);
    QVERIFY(cloud);
    QCOMPARE(cloud->getDrawable()->getXYZList().size(), 25);
    QCOMPARE(cloud->getWireframeColor(), kCloudColor);
    const QString failure = checkWidgetImage(drawn(), "app", "coordinate-line-reopened", 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

} // namespace tst_gl_coordinateline

using tst_gl_coordinateline::TestCoordinateLine;

QTEST_MAIN(TestCoordinateLine)
#include "tst_gl_coordinateline.moc"
