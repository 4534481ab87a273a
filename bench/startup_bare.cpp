// The peer of Orvel's start-up benchmark: a bare Qt program that shows one
// QOpenGLWidget clearing to a colour, with the same application attributes and
// surface format, its window's own surface asked single-sampled and without
// depth or stencil as Orvel's main window asks it, and prints "first frame"
// when it swapped its first frame.
#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QWindow>

#include <cstdio>

namespace {

class CClearWidget : public QOpenGLWidget, protected QOpenGLFunctions
{
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override
    {
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QSurfaceFormat format(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSamples(8);
    format.setOption(QSurfaceFormat::DebugContext, true);
    QSurfaceFormat::setDefaultFormat(format);
    QApplication application(argc, argv);
    CClearWidget widget;
    widget.resize(1093, 659);
    // The widget draws into its own frame buffer of the default format; the
    // window's surface only receives the finished picture.
    widget.setAttribute(Qt::WA_NativeWindow);
    QSurfaceFormat composing = widget.windowHandle()->requestedFormat();
    composing.setSamples(0);
    composing.setDepthBufferSize(0);
    composing.setStencilBufferSize(0);
    widget.windowHandle()->setFormat(composing);
    QObject::connect(&widget, &QOpenGLWidget::frameSwapped, [] {
        std::puts("first frame");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    widget.show();
    return QApplication::exec();
}
