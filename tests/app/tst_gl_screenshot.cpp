// Screenshots of the main window at a requested size: the active view, an
// expanded pane, and the whole window with every 3D pane rendered afresh at
// the target scale; the screenshot dialog's PNG has the size it shows, and a
// large one is written while the window turns; sizes
// that cannot be held give null images, sizes past a framebuffer come in tiles.
#include "analysis/analyzeitemviewer.h"
#include "app/mainwindow.h"
#include "core/documentgui.h"
#include "core/imageconverter.h"
#include "dialogs/screenshotdialog.h"
#include "dialogs/support/modalanswer.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/testsimulation.h"
#include "support/widgetimage.h"
#include "support/windowwork.h"
#include "support/windowfixture.h"
#include "support/sanitized.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The number of pixels in which the two images differ by more than the
// tolerance in a channel; the sizes must agree.
int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    const QImage x = CImageConverter::convert(a, QImage::Format_ARGB32);
    const QImage y = CImageConverter::convert(b, QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (qAbs(qRed(p) - qRed(q)) > tolerance || qAbs(qGreen(p) - qGreen(q)) > tolerance ||
                qAbs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    }
    return count;
}

void settle()
{
    QTest::qWait(50);
}

// The longest the window may go without handling its events (its waits for
// a free processor not counted) while a large screenshot is made and saved:
// a tile of the view renders in some tens of milliseconds on a loaded
// machine (the sanitizers slow the window's own part of it).
const qint64 kHoldBoundMs = buildkind::kSanitized ? 600 : 150;

} // namespace

class TestScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void activeViewAtTheAskedSize();
    void dialogSizes_data();
    void dialogSizes();
    void largeImageWrittenWhileTheWindowTurns();
    void widthZeroGivesNothing();
    void expandedPaneCapturedAlone();
    void expandedAnalysisPaneWithoutItemFallsBack();
    void wholeWindowAtTwiceTheSize();
    void wholeWindowTallerThanTheWindow();
    void sizesThatCannotBeMade();

private:
    std::unique_ptr<CMainWindow> makeWindow(QSize size)
    {
        auto window = showMainWindow(size);
        settle();
        return window;
    }
    CRecordingDocumentGui m_gui;
};

void TestScreenshot::initTestCase()
{
    installStubModules();
    IDocumentGui::install(&m_gui);
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestScreenshot::cleanup()
{
    CTestSimulation::removeAllViews();
}

void TestScreenshot::activeViewAtTheAskedSize()
{
    auto window = makeWindow(QSize(900, 600));
    COglViewer* pane = window->getOglViewer(1);
    COpenGLDrawer* surface = pane->m_pOglDrawer;
    const double dpr = window->devicePixelRatioF();

    // Twice the drawing surface: the surface's own image at twice its size.
    const QImage image =
        window->saveScreenshotToImage(2 * surface->width(), 2 * surface->height(), 0, true, false, false, true);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), surface->size() * 2 * dpr);
    const QImage direct = surface->createImage(2.0, 0, true, false, false);
    QCOMPARE(image.size(), direct.size());
    QCOMPARE(differingPixels(image, direct, 2), 0);

    // Any other size is met exactly, the view fitted to its shape.
    for (const QSize asked : {QSize(641, 7), QSize(9, 1403), QSize(1222, 835)})
        QCOMPARE(window->saveScreenshotToImage(asked.width(), asked.height(), 0, true, false, false, true).size(),
                 asked * dpr);
}

void TestScreenshot::dialogSizes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("target");   // 0 "Entire Window", 1 "Active View"
    QTest::addColumn<bool>("typedWidth");
    QTest::addColumn<int>("typed");
    QTest::newRow("active view, 1222 wide") << QSize(1100, 800) << 1 << true << 1222;
    QTest::newRow("active view, odd width") << QSize(900, 600) << 1 << true << 333;
    QTest::newRow("active view of a tall window, 1301 high") << QSize(520, 1000) << 1 << false << 1301;
    QTest::newRow("active view, 65 wide") << QSize(900, 600) << 1 << true << 65;
    QTest::newRow("entire window, odd height") << QSize(900, 600) << 0 << false << 777;
}

// Export > Screenshot: the PNG has the size the dialog shows once a side
// is typed (the other follows the target's shape).
void TestScreenshot::dialogSizes()
{
    QFETCH(QSize, window);
    QFETCH(int, target);
    QFETCH(bool, typedWidth);
    QFETCH(int, typed);
    auto shown = makeWindow(window);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    QSize asked;
    bool saved = false;
    CModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CScreenshotDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->m_pScreenshotTargetCB->setCurrentIndex(target);
        (typedWidth ? dialog->m_pImageWidthE : dialog->m_pImageHeightE)->setValue(typed);
        asked = QSize(dialog->m_pImageWidthE->value(), dialog->m_pImageHeightE->value());
        auto files = answerFileDialog(file);
        files->ignore(dialog);
        dialog->m_pSaveImageB->click();
        saved = files->m_answered;
        dialog->m_pCloseB->click();
    });
    shown->SlotExportScreenshot();
    QVERIFY(answer.m_answered && saved);
    QCOMPARE(typedWidth ? asked.width() : asked.height(), typed);
    const QImage png(file);
    QVERIFY(!png.isNull());
    QCOMPARE(png.size(), asked * shown->devicePixelRatioF());
}

// Export > Screenshot of a large image: its view is rendered in tiles with
// the window's events handled between them, and its PNG is encoded and
// written on the pool, the window's events running meanwhile (rendered at
// once, this view held the window 0.3 s at 8,000 pixels; the encoding alone
// held it half a second at 4,000), and the file is the image.
void TestScreenshot::largeImageWrittenWhileTheWindowTurns()
{
    auto shown = makeWindow(QSize(900, 600));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.png"));
    QSize asked;
    bool saved = false;
    int ticks = 0;
    CWindowWork work;
    CModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<CScreenshotDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->m_pScreenshotTargetCB->setCurrentIndex(1);
        dialog->m_pImageWidthE->setValue(8000);
        asked = QSize(dialog->m_pImageWidthE->value(), dialog->m_pImageHeightE->value());
        auto files = answerFileDialog(file);
        files->ignore(dialog);
        // The window's holds measured once the file is chosen, its turns
        // counted once its dialog is gone.
        QTimer turns;
        turns.setInterval(10);
        bool measuring = false;
        connect(&turns, &QTimer::timeout, [&] {
            if (!files->m_answered)
                return;
            if (!measuring)
                work.start();
            measuring = true;
            if (!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                ++ticks;
        });
        turns.start();
        dialog->m_pSaveImageB->click();
        turns.stop();
        work.stop();
        saved = files->m_answered;
        dialog->m_pCloseB->click();
    });
    shown->SlotExportScreenshot();
    QVERIFY(answer.m_answered && saved);
    QVERIFY2(ticks >= 3, qPrintable(QStringLiteral("the window turned %1 times while the image was saved").arg(ticks)));
    qInfo("the window was held at most %lld ms (%lld ms of wall time) while the image was made and saved",
          work.longestHeldMs(), work.longestWallMs());
    QVERIFY2(work.longestHeldMs() <= kHoldBoundMs,
             qPrintable(QStringLiteral("the window was held %1 ms").arg(work.longestHeldMs())));
    QVERIFY(m_gui.m_messages.isEmpty());
    const QImage png(file);
    QCOMPARE(png.size(), asked * shown->devicePixelRatioF());
}

void TestScreenshot::widthZeroGivesNothing()
{
    auto window = makeWindow(QSize(900, 600));
    QVERIFY(window->saveScreenshotToImage(0, 600, 0, false, false, false, true).isNull());
    QVERIFY(window->saveScreenshotToImage(0, 600, 0, false, false, false, false).isNull());
    QVERIFY(window->saveScreenshotToImage(-100, 600, 0, false, false, false, false).isNull());
    window->getOglViewer(1)->toggleExpand();
    settle();
    QVERIFY(window->saveScreenshotToImage(0, 600, 0, false, false, false, false).isNull());
}

void TestScreenshot::expandedPaneCapturedAlone()
{
    auto window = makeWindow(QSize(900, 600));
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_EMPTY, 0);
    window->getOglViewer(2)->toggleExpand(); // the pane's own button
    settle();
    COglViewer* pane = window->getOglViewer(2);
    QVERIFY(pane->m_bExpanded);
    const QSize asked = pane->m_pOglDrawer->size() * 1.5;
    const QImage image = window->saveScreenshotToImage(asked.width(), asked.height(), 0, false, false, false, false);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), asked * window->devicePixelRatioF());
}

void TestScreenshot::expandedAnalysisPaneWithoutItemFallsBack()
{
    auto window = makeWindow(QSize(900, 600));
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_PLOTTER, 0);
    CAnalyzeItemViewer* analysis = window->getAnalyzeItemViewer(2);
    QVERIFY(analysis);
    analysis->setAnalyzeItemId(12345, false, false); // an item that does not exist
    analysis->toggleExpand();
    settle();
    QVERIFY(analysis->m_bExpanded);

    const COglViewer* active = window->getOglViewer(window->getActiveViewIndex());
    const QSize drawing = active->m_pOglDrawer->size();
    const QImage view = window->saveScreenshotToImage(drawing.width(), drawing.height(), 0, false, false, false, true);
    QVERIFY(!view.isNull());
    QCOMPARE(view.size(), drawing * window->devicePixelRatioF());

    const QImage whole = window->saveScreenshotToImage(window->width(), window->height(), 0, false, false, false,
                                                       false);
    QVERIFY(!whole.isNull());
    QCOMPARE(whole.size(), window->size() * window->devicePixelRatioF());
}

void TestScreenshot::wholeWindowAtTwiceTheSize()
{
    auto window = makeWindow(QSize(640, 420));
    window->SlotViewerSplit(1, Qt::Horizontal, VIEW_SPLIT_COPY, 0);
    settle();
    const QImage image =
        window->saveScreenshotToImage(2 * window->width(), 2 * window->height(), 0, true, true, true, false);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), window->size() * 2 * window->devicePixelRatioF());

    // Each pane is rendered afresh at the target scale where it lies.
    for (COglViewer* pane : window->getOglViewerList()) {
        COpenGLDrawer* surface = pane->m_pOglDrawer;
        const QImage own = surface->createImage(2.0, 0, true, true, true);
        const QPoint at = surface->mapTo(window.get(), QPoint(0, 0)) * 2;
        QCOMPARE(differingPixels(image.copy(QRect(at, own.size())), own, 2), 0);
    }
    const QString failure = checkWidgetImage(image, "app", "screenshot-window-2x", 24, 400);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestScreenshot::wholeWindowTallerThanTheWindow()
{
    auto window = makeWindow(QSize(600, 400));
    const QImage image = window->saveScreenshotToImage(600, 800, 0, false, false, false, false);
    QCOMPARE(image.size(), QSize(600, 800) * window->devicePixelRatioF());
    // The horizontal scale comes from the width: below the window the
    // canvas keeps the window colour.
    const QColor windowColor = window->palette().color(QPalette::Window);
    const QImage below = image.copy(0, image.height() - 300, image.width(), 300);
    QImage filled(below.size(), below.format());
    filled.fill(windowColor);
    QCOMPARE(differingPixels(below, filled, 0), 0);
}

void TestScreenshot::sizesThatCannotBeMade()
{
    auto window = makeWindow(QSize(600, 400));
    // A canvas over 2^31 - 1 bytes.
    QVERIFY(window->saveScreenshotToImage(1200, 500000, 0, false, false, false, false).isNull());
    // A pane whose image at the window's scale could not be held makes the
    // whole capture fail rather than leave the view out.
    const QImage beyond = window->saveScreenshotToImage(600 * 200, 10, 0, false, false, false, false);
    QVERIFY(beyond.isNull());
    // The active view alone at that width is a strip that many framebuffers
    // wide: rendered in tiles.
    QCOMPARE(window->saveScreenshotToImage(600 * 200, 10, 0, false, false, false, true).size(),
             QSize(600 * 200, 10) * window->devicePixelRatioF());
    // The window is still captured whole afterwards.
    QVERIFY(!window->saveScreenshotToImage(600, 400, 0, false, false, false, false).isNull());
}

QTEST_MAIN(TestScreenshot)
#include "tst_gl_screenshot.moc"
