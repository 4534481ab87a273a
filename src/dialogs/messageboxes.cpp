// CMessageBoxes tells the user and asks for the windows' widgets.
#include "dialogs/messageboxes.h"

#include "dialogs/documentgui.h"

#include <QWidget>

// Sends each box and question through one gateway: the four helpers that take a parent and texts,
// and ask(), end in a call on gui(), which picks the object that shows them anew each time, so a
// change of the installed one takes effect at the next box.
IDocumentGui& CMessageBoxes::gui()
{
    if (auto* program = dynamic_cast<CDocumentGui*>(DocumentGui()))
        return *program;
    // Built on the first call that needs it and kept until the program ends, so the returned
    // reference stays valid.
    static CDocumentGui shown(CDocumentGui::AUDIENCE_ALWAYS);
    return shown;
}

void CMessageBoxes::critical(QWidget* parent, const QString& title, const QString& text)
{
    gui().showMessage(IDocumentGui::ICON_CRITICAL, title, text, parent);
}

void CMessageBoxes::warning(QWidget* parent, const QString& title, const QString& text)
{
    gui().showMessage(IDocumentGui::ICON_WARNING, title, text, parent);
}

void CMessageBoxes::information(QWidget* parent, const QString& title, const QString& text)
{
    gui().showMessage(IDocumentGui::ICON_INFORMATION, title, text, parent);
}

bool CMessageBoxes::askYesNo(QWidget* parent, IDocumentGui::Icon_e icon, const QString& title, const QString& text,
                             IDocumentGui::DefaultButton_e defaultButton)
{
    IDocumentGui::SQuestion question;
    question.icon = icon;
    question.title = title;
    question.text = text;
    question.defaultButton = defaultButton;
    question.parent = parent;
    return ask(question);
}

bool CMessageBoxes::ask(const IDocumentGui::SQuestion& question)
{
    return gui().askQuestion(question);
}
