// IDocumentGui is what the layers below the windows need from the user interface.
#include "core/documentgui.h"

#include <QtGlobal>

#include <atomic>

namespace
{
// Loaders on worker threads ask for the interface while the window thread
// installs or removes it.
std::atomic<IDocumentGui*>& installed()
{
    // A function-local static is initialised on first use, and thread-safely, so the pointer is
    // ready even for a call made during static initialisation.
    static std::atomic<IDocumentGui*> gui{nullptr};
    return gui;
}
}  // namespace

IDocumentGui::~IDocumentGui()
{
    // The slot is cleared only if it still holds this object, so destroying a replaced
    // implementation leaves its successor installed. The local copy is needed because a failed
    // exchange overwrites its first argument.
    IDocumentGui* self = this;
    installed().compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

bool IDocumentGui::isAttended() const
{
    return true;
}

void IDocumentGui::showInformationMessage(const QString&, const QString&) {}

// The parent is dropped, since the three functions called here open boxes without one.
void IDocumentGui::showMessage(Icon_e icon, const QString& title, const QString& text, QObject*)
{
    switch (icon) {
    case ICON_CRITICAL:
        showCriticalMessage(title, text);
        break;
    case ICON_WARNING:
        showWarningMessage(title, text);
        break;
    case ICON_INFORMATION:
    case ICON_QUESTION:
        showInformationMessage(title, text);
        break;
    }
}

IDocumentGui::SaveAnswer_e IDocumentGui::askSaveChanges(const QString&, const QString&)
{
    return SAVE_CANCEL;
}

IDocumentGui::LostDisplayAnswer_e IDocumentGui::askLostDisplay(const QString& text, bool)
{
    showWarningMessage(QStringLiteral("Close Simulation"), text);
    return LOST_QUIT;
}

bool IDocumentGui::ask(const QString& title, const QString& text)
{
    return confirm(title, text);
}

// Only title and text go on; details, icon, buttons and parent are lost here. Through ask the
// question ends in confirm, where OK counts as Yes.
bool IDocumentGui::askQuestion(const SQuestion& question)
{
    return ask(question.title, question.text);
}

QString IDocumentGui::askLocateFolder(const QString& title, const QString& text, const QString&)
{
    showWarningMessage(title, text);
    return QString();
}

void IDocumentGui::install(IDocumentGui* gui)
{
    // The release store pairs with the acquire load in DocumentGui(), so a thread that sees the
    // pointer also sees the object as it was set up before installation.
    installed().store(gui, std::memory_order_release);
}

IDocumentGui* DocumentGui()
{
    return installed().load(std::memory_order_acquire);
}

void TellUser(IDocumentGui::Icon_e icon, const QString& title, const QString& text)
{
    // The pointer is loaded once, so the test and the call use the same value.
    if (IDocumentGui* gui = DocumentGui())
        gui->showMessage(icon, title, text, nullptr);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

bool AskUser(const IDocumentGui::SQuestion& question)
{
    IDocumentGui* gui = DocumentGui();
    return gui && gui->askQuestion(question);
}
