// CDocumentGui answers the case document's requests to the user interface
// with this folder's dialogs: message boxes, the choose dialog, the closing
// question, the display file's save dialog and the list of display files.
// The application installs one at start-up (IDocumentGui::install). When no
// person can see a box (the platform is offscreen or minimal, or there is no
// GUI application), each box and question is written to the standard error
// instead, and a question takes the answer its box would take on Enter (for
// the question about edits: Discard), said on a line of its own.
#pragma once

#include "core/documentgui.h"

class CDocumentGui : public IDocumentGui
{
public:
    // Who sees the boxes: whoever the platform lets see them, or someone
    // always (a test that answers them from a timer on the offscreen
    // platform).
    enum Audience_e
    {
        AUDIENCE_BY_PLATFORM = 0,
        AUDIENCE_ALWAYS = 1
    };

    explicit CDocumentGui(Audience_e audience = AUDIENCE_BY_PLATFORM);
    ~CDocumentGui() override;

    // A view's global legend: hidden, at (200, 50); the document owns it
    // and hands it back to deleteViewLegend.
    CAnnotationColormap* createViewLegend() override;
    void deleteViewLegend(CAnnotationColormap* legend) override;
    bool isAttended() const override;
    void showCriticalMessage(const QString& title, const QString& text) override;
    void showWarningMessage(const QString& title, const QString& text) override;
    void showInformationMessage(const QString& title, const QString& text) override;
    // The box is a child of parent, when it is a widget, as QMessageBox's
    // own static functions make it.
    void showMessage(Icon_e icon, const QString& title, const QString& text, QObject* parent) override;
    // Runs a CChooseDialog without parent.
    qint64 chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                        const QStringList& options) override;
    CloseAnswer_e askCloseSimulation(const QString& simulationName) override;
    LostDisplayAnswer_e askLostDisplay(const QString& text, bool quitting) override;
    bool confirm(const QString& title, const QString& text) override;
    SaveAnswer_e askSaveChanges(const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text) override;
    bool askQuestion(const SQuestion& question) override;
    // The chooser is the file browser's folder dialog.
    QString askLocateFolder(const QString& title, const QString& text, const QString& startFolder) override;
    QString getSaveDisplayFileName(const QString& directory) override;
    // Runs a CListDialog without parent.
    QString chooseDisplayFile(const QStringList& paths, const QString& currentPath,
                              const QString& preferredPath) override;

private:
    Audience_e m_eAudience = AUDIENCE_BY_PLATFORM;
};
