// CMessageBoxes is how the windows' widgets (docks, views, the modules'
// dialogs and commands) tell the user and ask. Their boxes are the program's
// own: shown through the installed CDocumentGui, which writes them to the
// standard error where no one can see a box; where a stand-in for the case
// document's user interface is installed (a test recording what the
// document says) or none is, through a CDocumentGui that shows every box.
#pragma once

#include "core/documentgui.h"

class QWidget;

class CMessageBoxes
{
public:
    // The installed CDocumentGui, or the one that shows every box.
    static IDocumentGui& gui();

    // A box with OK alone over parent's window (parent may be null).
    static void critical(QWidget* parent, const QString& title, const QString& text);
    static void warning(QWidget* parent, const QString& title, const QString& text);
    static void information(QWidget* parent, const QString& title, const QString& text);

    // A question with Yes and No over parent's window; true for Yes.
    static bool askYesNo(QWidget* parent, IDocumentGui::Icon_e icon, const QString& title, const QString& text,
                         IDocumentGui::DefaultButton_e defaultButton);
    // Any question; its parent is the caller's.
    static bool ask(const IDocumentGui::SQuestion& question);
};
