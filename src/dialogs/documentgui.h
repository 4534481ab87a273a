// CDocumentGui answers the case document's requests to the user interface
// with this folder's dialogs: critical message boxes and the choose dialog.
// The application installs one at start-up (IDocumentGui::install).
#pragma once

#include "simulation/documentgui.h"

class CDocumentGui : public IDocumentGui
{
public:
    CDocumentGui();
    ~CDocumentGui() override;

    // No colour-bar annotation class is built yet: no legend is made, and
    // the document keeps none.
    CAnnotationColormap* createViewLegend() override;
    void deleteViewLegend(CAnnotationColormap* legend) override;
    void showCriticalMessage(const QString& title, const QString& text) override;
    // Runs a CChooseDialog without parent.
    qint64 chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                        const QStringList& options) override;
};
