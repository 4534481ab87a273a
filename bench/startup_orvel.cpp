// Orvel's own start-up, to the first painted 3D view: the same run as the
// program (CStartup::run with the program's services), which prints
// "first frame" once the first 3D view has swapped its first frame and then
// quits. bench/compare_startup.py times it from the process start.
#include "app/startup.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QEvent>
#include <QOpenGLWidget>

#include <cstdio>

namespace {

// Connects to the first drawing surface before anything paints it.
class CFirstFrameWatch : public QObject
{
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* surface = qobject_cast<COpenGLDrawer*>(object);
        if (surface && !m_bWatching && event->type() != QEvent::Paint) {
            m_bWatching = true;
            connect(surface, &QOpenGLWidget::frameSwapped, [] {
                std::puts("first frame");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_bWatching = false;
};

} // namespace

int main(int argc, char** argv)
{
    return CStartup::run(argc, argv, [] {
        CStartup::installServices();
        qApp->installEventFilter(new CFirstFrameWatch);
    });
}
