// CDocumentGui answers the case document's requests to the user interface
// with this folder's dialogs: message boxes, the choose dialog, the closing
// question, the display file's save dialog and the list of display files.
// The application installs one at start-up (IDocumentGui::install).
#pragma once

#include "simulation/documentgui.h"

class CDocumentGui : public IDocumentGui
{
public:
    CDocumentGui();
    ~CDocumentGui() override;

    // A view's global legend: hidden, at (200, 50); the document owns it
    // and hands it back to deleteViewLegend.
    CAnnotationColormap* createViewLegend() override;
    void deleteViewLegend(CAnnotationColormap* legend) override;
    void showCriticalMessage(const QString& title, const QString& text) override;
    void showWarningMessage(const QString& title, const QString& text) override;
    // Runs a CChooseDialog without parent.
    qint64 chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                        const QStringList& options) override;
    CloseAnswer_e askCloseSimulation(const QString& simulationName) override;
    bool confirm(const QString& title, const QString& text) override;
    QString getSaveDisplayFileName(const QString& directory) override;
    // Runs a CListDialog without parent.
    QString chooseDisplayFile(const QStringList& paths, const QString& currentPath) override;
};
