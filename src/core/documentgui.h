// IDocumentGui is what the layers below the windows need from the user
// interface above them: the colour-bar legends the case document keeps per
// view, message boxes and the questions put to the user. The GUI installs an implementation at
// start-up, which also decides whether a person can see its boxes (without
// one, the messages and questions go to the standard error and each question
// takes its default answer); without any (tests) no legend is created,
// messages go to the Qt log and every question counts as cancelled.
#pragma once

#include <QString>
#include <QStringList>

class CAnnotationColormap;
class QObject;

class IDocumentGui
{
public:
    // The answers to the question asked before a simulation closes.
    enum CloseAnswer_e
    {
        CLOSE_CANCEL = -1,
        CLOSE_SAVE_AS = 0,
        CLOSE_CLOSE = 1
    };

    // The answers to a display that could not be kept when the window closes.
    enum LostDisplayAnswer_e
    {
        LOST_CANCEL = -1,
        LOST_SAVE_ELSEWHERE = 0,
        LOST_QUIT = 1
    };

    // The answers to the question whether to keep edits before they go.
    enum SaveAnswer_e
    {
        SAVE_CANCEL = -1,
        SAVE_SAVE = 0,
        SAVE_DISCARD = 1
    };

    // The icon of a message or a question.
    enum Icon_e
    {
        ICON_INFORMATION = 0,
        ICON_WARNING = 1,
        ICON_CRITICAL = 2,
        ICON_QUESTION = 3
    };

    // The button of a question that Enter presses.
    enum DefaultButton_e
    {
        DEFAULT_UNSET = 0,  // none named: the box's own choice
        DEFAULT_YES = 1,
        DEFAULT_NO = 2      // No, or Cancel where the question has Cancel
    };

    // A question with Yes and No (or Yes and Cancel).
    struct SQuestion
    {
        Icon_e icon = ICON_QUESTION;
        QString title;
        QString text;
        // The smaller text below the text; empty for none.
        QString details;
        // Cancel in place of No.
        bool cancelButton = false;
        DefaultButton_e defaultButton = DEFAULT_NO;
        // The widget whose window the box opens over; null for none.
        QObject* parent = nullptr;
    };

    virtual ~IDocumentGui();

    // Whether a person can see and answer the boxes; the base says yes.
    virtual bool isAttended() const;

    // A new colour-bar annotation, hidden, placed at (200, 50); the caller owns it.
    virtual CAnnotationColormap* createViewLegend() = 0;
    virtual void deleteViewLegend(CAnnotationColormap* legend) = 0;
    // A critical message box without parent and with a single OK button.
    virtual void showCriticalMessage(const QString& title, const QString& text) = 0;
    // A warning message box without parent and with a single OK button.
    virtual void showWarningMessage(const QString& title, const QString& text) = 0;
    // An information message box without parent and with a single OK
    // button; the base shows nothing.
    virtual void showInformationMessage(const QString& title, const QString& text);
    // A message box with a single OK button over the window of parent (a
    // widget; null: without parent). This base puts it through the
    // show…Message of its icon (the question's icon through the
    // information's).
    virtual void showMessage(Icon_e icon, const QString& title, const QString& text, QObject* parent);
    // A modal choice without parent: the window title and icon (a resource
    // path), a title text above one radio button per option with the first
    // preselected, OK and Cancel. The index of the chosen option when the
    // user accepts, -1 when the user cancels.
    virtual qint64 chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                                const QStringList& options) = 0;

    // A question without parent, titled "Close Simulation": whether to save
    // the display file of the named simulation under another name, with the
    // buttons "Save As...", "Close" and Cancel (also Escape).
    virtual CloseAnswer_e askCloseSimulation(const QString& simulationName) = 0;
    // A warning without parent, titled "Close Simulation", that a display
    // could not be kept (the text says whose, where and why), with the
    // buttons "Save Elsewhere...", "Quit Anyway" (when the program quits,
    // else "Close Anyway") and Cancel (also Escape). When no person can
    // answer: on without it. This base shows the warning
    // (showWarningMessage) and goes on without it.
    virtual LostDisplayAnswer_e askLostDisplay(const QString& text, bool quitting);
    // A warning without parent with OK and Cancel; true for OK.
    virtual bool confirm(const QString& title, const QString& text) = 0;
    // A question without parent whether to save edits before they go, with
    // Save, Discard and Cancel (also Escape). When no person can answer, the
    // edits are discarded; the base cancels.
    virtual SaveAnswer_e askSaveChanges(const QString& title, const QString& text);
    // A question without parent with Yes and No, No the default; true for
    // Yes. This base puts it through confirm.
    virtual bool ask(const QString& title, const QString& text);
    // The question as it says, true for Yes. When no person can answer, the
    // answer Enter would give: Yes where Yes is the default, else No. This
    // base puts its title and text through ask.
    virtual bool askQuestion(const SQuestion& question);
    // A warning without parent that says what could not be loaded, with the
    // buttons "Locate Folder..." and Close; Locate Folder... opens a folder
    // chooser at startFolder. The folder chosen, empty when the user closed
    // the warning or cancelled the chooser. This base shows the warning
    // (showWarningMessage) and answers empty.
    virtual QString askLocateFolder(const QString& title, const QString& text, const QString& startFolder);
    // The save-file dialog "Save Display File" starting in the folder, with
    // the filter "Display Files (*.disp)"; empty when cancelled.
    virtual QString getSaveDisplayFileName(const QString& directory) = 0;
    // The list dialog "Select Display File" over the display files (full
    // paths, newest first); the current display file, when not empty, is
    // pinned to the top row in bold and preselected, else the preferred one
    // (one of the paths) is, or the top row without one. The chosen full
    // path, empty for "Skip".
    virtual QString chooseDisplayFile(const QStringList& paths, const QString& currentPath,
                                      const QString& preferredPath) = 0;

    // Makes the implementation reachable through DocumentGui(); null removes it.
    static void install(IDocumentGui* gui);
};

// The installed implementation, or null.
IDocumentGui* DocumentGui();

// A message with OK alone, without parent, through the installed
// implementation; where none is installed, on the Qt log.
void TellUser(IDocumentGui::Icon_e icon, const QString& title, const QString& text);
// A question through the installed implementation; No where none is
// installed.
bool AskUser(const IDocumentGui::SQuestion& question);
