// Screenshots of the bundled sample case saved through File > Export >
// Screenshot at sizes other than the screen's: each PNG, brought back to the
// view's (or the window's) own size, shows what the screen shows, within a
// pixel for line rasterisation. Images larger than one framebuffer come in
// tiles that join without seams; the view on screen is neither resized nor
// repainted by a capture and keeps its camera, and after a run of captures
// of the view and of the whole window the framebuffer the window shows
// holds the same picture as before, background and overlays included.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/imageconverter.h"
#include "core/preferences.h"
#include "dialogs/screenshotdialog.h"
#include "dialogs/support/modalanswer.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/caseviewfixture.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QComboBox>
#include <QDir>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_gl_screenshotscales
{

// Counts the resize events a widget receives while it lives.
class CResizeCounter : public QObject
{
public:
    explicit CResizeCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~CResizeCounter() override { m_widget->removeEventFilter(this); }
    int m_nCount = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            ++m_nCount;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_widget;
};

// The raw colours the screen shows: the view's framebuffer keeps an alpha
// channel that the window does not blend with.
QImage screenColours(const QImage& image)
{
    QImage copy = CImageConverter::convert(image, QImage::Format_ARGB32_Premultiplied);
    copy.reinterpretAsFormat(QImage::Format_RGB32);
    return CImageConverter::convert(copy, QImage::Format_RGB32);
}

// The share of pixels of `image` that no pixel of `screen` within one pixel
// of the same place matches within `tolerance` in every channel (a line
// drawn at another scale may land a pixel aside). Both have the same size.
// The failing pixels are marked red in `difference`.
double mismatchShare(const QImage& image, const QImage& screen, int tolerance, QImage* difference)
{
    const QImage a = CImageConverter::convert(image, QImage::Format_RGB32);
    const QImage b = CImageConverter::convert(screen, QImage::Format_RGB32);
    *difference = QImage(a.size(), QImage::Format_RGB32);
    const int w = a.width(), h = a.height();
    qint64 failing = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(difference->scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = row[x];
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                if (y + dy < 0 || y + dy >= h)
                    continue;
                const QRgb* other = reinterpret_cast<const QRgb*>(b.constScanLine(y + dy));
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    if (x + dx < 0 || x + dx >= w)
                        continue;
                    const QRgb q = other[x + dx];
                    matched = std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance
                              && std::abs(qBlue(p) - qBlue(q)) <= tolerance;
                }
            }
            failing += matched ? 0 : 1;
            const int grey = qGray(p) / 3;
            out[x] = matched ? qRgb(grey, grey, grey) : qRgb(255, 0, 0);
        }
    }
    return double(failing) / double(qMax(1, w * h));
}

// Compares the PNG, brought to the screen picture's size, with it; the
// picture, the PNG at that size and the differences are written to the
// build folder to be looked at.
QString compareWithScreen(const QImage& png, const QImage& screen, const QString& name, int tolerance,
                          double allowedShare)
{
    const QString folder = QStringLiteral(ORVEL_BINARY_DIR "/widget-images");
    QDir().mkpath(folder);
    const QImage scaled = CImageConverter::smoothScaled(png, screen.size());
    QImage difference;
    const double share = mismatchShare(scaled, screen, tolerance, &difference);
    scaled.save(folder + QStringLiteral("/%1.scaled.png").arg(name));
    screen.save(folder + QStringLiteral("/%1.screen.png").arg(name));
    difference.save(folder + QStringLiteral("/%1.difference.png").arg(name));
    if (share <= allowedShare)
        return QString();
    return QStringLiteral("%1: %2% of the pixels differ from the screen (allowed %3%); images in %4")
        .arg(name).arg(100 * share, 0, 'f', 2).arg(100 * allowedShare, 0, 'f', 2).arg(folder);
}

// What the window shows of the view: its framebuffer as last painted, read
// without painting it again (a grab paints afresh).
QImage shownFramebuffer(COpenGLDrawer* view)
{
    view->makeCurrent();
    const QSize pixels = view->size() * view->devicePixelRatio();
    QOpenGLFramebufferObject plain(pixels);
    QOpenGLExtraFunctions* gl = view->context()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, view->defaultFramebufferObject());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plain.handle());
    gl->glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(), pixels.height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, view->defaultFramebufferObject());
    const QImage image = screenColours(plain.toImage());
    view->doneCurrent();
    return image;
}

class TestGlScreenshotScales : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_case;
    QTemporaryDir m_images;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    COpenGLDrawer* surface() const { return m_window->getOglViewer(m_window->getActiveViewIndex())->m_pOglDrawer; }

    // File > Export > Screenshot with the target and the width typed (the
    // height follows the target's shape): the PNG saved, or a null image.
    QImage saveThroughDialog(int target, int width, const QString& name)
    {
        const QString file = m_images.filePath(name + QStringLiteral(".png"));
        bool saved = false;
        CModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<CScreenshotDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->m_pScreenshotTargetCB->setCurrentIndex(target);
            dialog->m_pImageWidthE->setValue(width);
            auto files = answerFileDialog(file);
            files->ignore(dialog);
            dialog->m_pSaveImageB->click();
            saved = files->m_answered;
            dialog->m_pCloseB->click();
        });
        QAction* screenshot = visibleMenuAction(m_window.get(), {"File", "Export", "Screenshot"});
        if (!screenshot)
            return QImage();
        screenshot->trigger();
        if (!answer.m_answered || !saved)
            return QImage();
        return QImage(file);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_case.isValid() && m_images.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        const QString folder = m_case.filePath(QStringLiteral("sample"));
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), folder});
        QVERIFY2(script.waitForFinished(60000) && script.exitCode() == 0, script.readAll().constData());
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel_samplecase"), {folder});
        QVERIFY2(tool.waitForFinished(120000) && tool.exitCode() == 0, tool.readAll().constData());

        CStartup::installServices();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1100, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The pivot marker, which images leave out, stays off the screen too.
        Preferences()->m_nRotationAxisVisibility = 0;
        m_window->SlotOpenSimulation(folder + QStringLiteral("/sample.orvel"));
        QVERIFY(SimulationManager()->getActiveSimulationId(m_window->getActiveViewId()) >= 0);
        QVERIFY(!settledImage(surface()).isNull());
        QCOMPARE(m_gui.m_messages, QStringList());
    }

    void cleanupTestCase()
    {
        m_window->startExit();
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    // "Active View" at multiples of the drawing surface's width, and at one
    // past what a framebuffer holds (the view's tile limit forced small).
    void activeView_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("tileLimit");
        QTest::newRow("half") << 0.5 << 0;
        QTest::newRow("the screen's size") << 1.0 << 0;
        QTest::newRow("one and a half") << 1.5 << 0;
        QTest::newRow("twice") << 2.0 << 0;
        QTest::newRow("three times") << 3.0 << 0;
        QTest::newRow("twice, in tiles of 300") << 2.0 << 300;
    }

    void activeView()
    {
        QFETCH(double, scale);
        QFETCH(int, tileLimit);
        COpenGLDrawer* view = surface();
        const QImage screen = screenColours(settledImage(view));
        const QSize size = view->size();
        const QByteArray camera = view->getCamera().toByteArray();
        const qint64 paints = view->m_nPaintCount;
        CResizeCounter resizes(view);

        view->m_nImageTileLimit = tileLimit;
        const int width = int(std::lround(scale * size.width()));
        const QString name = QStringLiteral("screenshot-scale-%1%2").arg(scale).arg(tileLimit ? "-tiles" : "");
        const QImage png = saveThroughDialog(1, width, name);
        view->m_nImageTileLimit = 0;
        QVERIFY(!png.isNull());
        QCOMPARE(png.width(), width);
        QCOMPARE(png.height(), int(std::lround(double(width) * size.height() / size.width())));

        const QString failure = compareWithScreen(png, screen, name, 40, 0.01);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // At the screen's own size, pixel for pixel.
        if (scale == 1.0)
            QCOMPARE(differingPixels(png, screen), 0);

        // The view on screen was not resized or repainted, and shows what it did.
        QCOMPARE(resizes.m_nCount, 0);
        QCOMPARE(view->m_nPaintCount, paints);
        QCOMPARE(view->size(), size);
        QCOMPARE(view->getCamera().toByteArray(), camera);
        QCOMPARE(differingPixels(screenColours(view->grabFramebuffer()), screen), 0);
        if (tileLimit > 0) {
            // The tiles join into the picture of one framebuffer.
            const QImage whole = saveThroughDialog(1, width, name + QStringLiteral("-whole"));
            QCOMPARE(whole.size(), png.size());
            QImage difference;
            QVERIFY(mismatchShare(png, whole, 8, &difference) < 0.0005);
        }
        if (scale == 2.0 && tileLimit == 0) {
            const QString reference = checkWidgetImage(png, QStringLiteral("app"), QStringLiteral("screenshot-sample-2x"),
                                                       24, 400);
            QVERIFY2(reference.isEmpty(), qPrintable(reference));
        }
    }

    // "Active View" at 610, 1000, 1920, 2440 and 3000 wide, then "Entire
    // Window" at 610 and 1000: the framebuffer the window shows keeps its
    // picture (the whole-window capture once left it painted without its
    // background and overlays until the next paint).
    void exportsLeaveTheViewDrawn()
    {
        COpenGLDrawer* view = surface();
        settledImage(view);
        const QImage before = shownFramebuffer(view);
        const QString folder = QStringLiteral(ORVEL_BINARY_DIR "/widget-images/");
        before.save(folder + QStringLiteral("exports-view-before.png"));
        const QVector<QPair<int, int>> exports{{1, 610}, {1, 1000}, {1, 1920}, {1, 2440}, {1, 3000}, {0, 610}, {0, 1000}};
        for (const auto& capture : exports) {
            const QString name = QStringLiteral("exports-%1-%2").arg(capture.first ? "view" : "window").arg(capture.second);
            QVERIFY2(!saveThroughDialog(capture.first, capture.second, name).isNull(), qPrintable(name));
            QCoreApplication::processEvents();
            const QImage shown = shownFramebuffer(view);
            shown.save(folder + name + QStringLiteral(".shown.png"));
            QVERIFY2(differingPixels(shown, before) == 0,
                     qPrintable(QStringLiteral("after %1 the view shows another picture (%2%3.shown.png)")
                                    .arg(name, folder, name)));
        }
    }

    // "Entire Window" 800 and 2400 wide: the widgets drawn at the scale and
    // the 3D pane rendered at it, against the window on screen.
    void entireWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("800 wide") << 800;
        QTest::newRow("2400 wide") << 2400;
    }

    void entireWindow()
    {
        QFETCH(int, width);
        settledImage(surface());
        const QImage screen = screenColours(settledGrab(m_window));
        const QString name = QStringLiteral("screenshot-window-%1").arg(width);
        const QImage png = saveThroughDialog(0, width, name);
        QVERIFY(!png.isNull());
        QCOMPARE(png.width(), width);
        QCOMPARE(png.height(), int(std::lround(double(width) * m_window->height() / m_window->width())));
        // Text laid out at another size differs in its glyphs' edges.
        const QString failure = compareWithScreen(png, screen, name, 48, 0.03);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (width == 800) {
            const QString reference = checkWidgetImage(png, QStringLiteral("app"),
                                                       QStringLiteral("screenshot-sample-window-800"), 24, 400);
            QVERIFY2(reference.isEmpty(), qPrintable(reference));
        }
    }
};

} // namespace tst_gl_screenshotscales

// The views get the program's own multisampled format and shared contexts.
int main(int argc, char** argv)
{
    CStartup::prepareOpenGL();
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    tst_gl_screenshotscales::TestGlScreenshotScales test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_screenshotscales.moc"
