// CApplication: the event handlers' exceptions caught and told.
#include "app/application.h"

#include "core/documentgui.h"
#include "io/memorymanager.h"
#include "simulation/loadcommand.h"

#include <QEvent>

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

// Events by which the user starts a command: each begins a step of its own.
bool startsStep(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

CApplication::CApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool CApplication::notify(QObject* receiver, QEvent* event)
{
    const bool step = startsStep(event);
    if (step)
        MemoryManager()->beginStep();
    try {
        const bool handled = QApplication::notify(receiver, event);
        // Data the step needed did not fit: it went on without them (their
        // loads answered at once) and is told once, as a failed step is.
        if (step && MemoryManager()->takeStepShortage())
            tellShortage();
        return handled;
    } catch (const std::bad_alloc& failure) {
        if (g_telling) {
            std::fputs("Not enough memory to finish the last step.\n", stderr);
            return false;
        }
        const CTelling telling;
        MemoryManager()->takeStepShortage();
        CLoadCommand::reportStep(stepTitle(), failure);
    } catch (const std::exception& error) {
        tell(QStringLiteral("The last step was stopped by an internal error: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        tell(QStringLiteral("The last step was stopped by an internal error."));
    }
    return false;
}

void CApplication::tellShortage()
{
    if (g_telling) {
        std::fputs("Not enough memory to finish the last step.\n", stderr);
        return;
    }
    const CTelling telling;
    CLoadCommand::tell(stepTitle(), QStringLiteral("Not enough memory to finish the last step."));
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
