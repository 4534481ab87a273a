// IDocumentGui is what the layers below the windows need from the user interface.
#include "core/documentgui.h"

#include <atomic>

namespace
{
// Loaders on worker threads ask for the interface while the window thread
// installs or removes it.
std::atomic<IDocumentGui*>& installed()
{
    static std::atomic<IDocumentGui*> gui{nullptr};
    return gui;
}
}  // namespace

IDocumentGui::~IDocumentGui()
{
    IDocumentGui* self = this;
    installed().compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

bool IDocumentGui::isAttended() const
{
    return true;
}

void IDocumentGui::showInformationMessage(const QString&, const QString&) {}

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

QString IDocumentGui::askLocateFolder(const QString& title, const QString& text, const QString&)
{
    showWarningMessage(title, text);
    return QString();
}

void IDocumentGui::install(IDocumentGui* gui)
{
    installed().store(gui, std::memory_order_release);
}

IDocumentGui* DocumentGui()
{
    return installed().load(std::memory_order_acquire);
}
