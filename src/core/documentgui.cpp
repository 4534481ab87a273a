// IDocumentGui is what the layers below the windows need from the user interface.
#include "core/documentgui.h"

namespace
{
IDocumentGui*& installed()
{
    static IDocumentGui* gui = nullptr;
    return gui;
}
}  // namespace

IDocumentGui::~IDocumentGui()
{
    if (installed() == this) {
        installed() = nullptr;
    }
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
    installed() = gui;
}

IDocumentGui* DocumentGui()
{
    return installed();
}
