// CDocumentGui answers the case document's requests with this folder's dialogs.
#include "dialogs/documentgui.h"

#include "colormap/annotationcolormap.h"
#include "dialogs/choosedialog.h"
#include "dialogs/internal/dialogresources.h"
#include "dialogs/listdialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

CDocumentGui::CDocumentGui() = default;
CDocumentGui::~CDocumentGui() = default;

CAnnotationColormap* CDocumentGui::createViewLegend()
{
    auto* legend = new CAnnotationColormap;
    legend->m_bVisible = false;
    legend->setPosition(QPoint(200, 50));
    return legend;
}

void CDocumentGui::deleteViewLegend(CAnnotationColormap* legend)
{
    delete legend;
}

void CDocumentGui::showCriticalMessage(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.exec();
}

void CDocumentGui::showWarningMessage(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
    box.exec();
}

qint64 CDocumentGui::chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                                  const QStringList& options)
{
    registerDialogResources();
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

IDocumentGui::CloseAnswer_e CDocumentGui::askCloseSimulation(const QString& simulationName)
{
    QMessageBox box;
    box.setWindowTitle(QCoreApplication::translate("CSimulationManager", "Close Simulation"));
    box.setText(QStringLiteral("Would you like to save '%1' display file with a different name?").arg(simulationName));
    box.setIcon(QMessageBox::Question);
    QPushButton* saveAs =
        box.addButton(QCoreApplication::translate("CSimulationManager", "Save As..."), QMessageBox::AcceptRole);
    QPushButton* close =
        box.addButton(QCoreApplication::translate("CSimulationManager", "Close"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == saveAs)
        return CLOSE_SAVE_AS;
    if (box.clickedButton() == close)
        return CLOSE_CLOSE;
    return CLOSE_CANCEL;
}

bool CDocumentGui::confirm(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

QString CDocumentGui::getSaveDisplayFileName(const QString& directory)
{
    return QFileDialog::getSaveFileName(nullptr, QCoreApplication::translate("CSimulationManager", "Save Display File"),
                                        directory,
                                        QCoreApplication::translate("CSimulationManager", "Display Files (*.disp)"));
}

QString CDocumentGui::chooseDisplayFile(const QStringList& paths, const QString& currentPath)
{
    CListDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Select Display File"));
    dialog.setHeadline(QStringLiteral("Available Display Files"));
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.setCancelButtonText(QStringLiteral("Skip"));
    QStringList rows = paths;
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    dialog.setItemsBoldPinned(rows, names, currentPath);
    dialog.setSelectedItems({0});
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QVector<qint64> chosen = dialog.getSelectedItems();
    return chosen.isEmpty() ? QString() : rows.value(int(chosen.first()));
}
