// CApplication: the event handlers' exceptions caught and told.
#include "app/application.h"

#include "core/documentgui.h"
#include "simulation/loadcommand.h"

#include <QWidget>

#include <cstdio>
#include <exception>
#include <new>

namespace {

// The window the failed step belongs to: the modal one, else the active one.
QString stepTitle()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    const QString title = window ? window->windowTitle() : QString();
    return title.isEmpty() ? QStringLiteral("Orvel") : title;
}

// True while a failure is being told: a failure inside the box that tells
// one goes to the standard error instead of a box over the box.
bool g_telling = false;

class CTelling
{
public:
    CTelling() { g_telling = true; }
    ~CTelling() { g_telling = false; }
};

} // namespace

CApplication::CApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool CApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc& failure) {
        if (g_telling) {
            std::fputs("Not enough memory to finish the last step.\n", stderr);
            return false;
        }
        const CTelling telling;
        CLoadCommand::reportStep(stepTitle(), failure);
    } catch (const std::exception& error) {
        tell(QStringLiteral("The last step was stopped by an internal error: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        tell(QStringLiteral("The last step was stopped by an internal error."));
    }
    return false;
}

void CApplication::tell(const QString& text)
{
    IDocumentGui* gui = DocumentGui();
    if (g_telling || !gui) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    const CTelling telling;
    gui->showCriticalMessage(stepTitle(), text);
}
