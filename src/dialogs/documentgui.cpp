// CDocumentGui answers the case document's requests with this folder's dialogs.
#include "dialogs/documentgui.h"

#include "dialogs/choosedialog.h"

#include <QIcon>
#include <QMessageBox>

// The icons live in this static library; its resources must be registered
// before a path into them is used. (Q_INIT_RESOURCE may not stand inside a
// namespace.)
static void registerDialogIcons()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(dialogsicons);
        return true;
    }();
    (void)registered;
}

CDocumentGui::CDocumentGui() = default;
CDocumentGui::~CDocumentGui() = default;

CAnnotationColormap* CDocumentGui::createViewLegend()
{
    return nullptr;
}

void CDocumentGui::deleteViewLegend(CAnnotationColormap*) {}

void CDocumentGui::showCriticalMessage(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.exec();
}

qint64 CDocumentGui::chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                                  const QStringList& options)
{
    registerDialogIcons();
    CChooseDialog dialog(nullptr);
    dialog.setWindowTitle(windowTitle);
    dialog.setWindowIcon(QIcon(iconPath));
    dialog.setTitle(title);
    dialog.setOptionList(options);
    if (dialog.exec() != QDialog::Accepted) {
        return -1;
    }
    return dialog.m_nSelectedIndex;
}
