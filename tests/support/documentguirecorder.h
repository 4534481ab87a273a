// CDocumentGuiRecorder stands in for the program's user interface while it
// lives: it keeps the kind, title and text of the first message or question
// that reaches the user and answers the questions as scripted, where the
// window layers would show a box.
#pragma once

#include "core/documentgui.h"

#include <QString>

class CDocumentGuiRecorder : public IDocumentGui
{
public:
    CDocumentGuiRecorder() : m_previous(DocumentGui()) { IDocumentGui::install(this); }
    ~CDocumentGuiRecorder() override
    {
        if (DocumentGui() == this)
            IDocumentGui::install(m_previous);
    }

    CAnnotationColormap* createViewLegend() override { return nullptr; }
    void deleteViewLegend(CAnnotationColormap*) override {}
    void showCriticalMessage(const QString& title, const QString& text) override { record("critical", title, text); }
    void showWarningMessage(const QString& title, const QString& text) override { record("warning", title, text); }
    void showInformationMessage(const QString& title, const QString& text) override
    {
        record("information", title, text);
    }
    qint64 chooseOption(const QString& windowTitle, const QString&, const QString& title, const QStringList&) override
    {
        record("choose", windowTitle, title);
        return -1;
    }
    CloseAnswer_e askCloseSimulation(const QString& simulationName) override
    {
        record("close", simulationName, QString());
        return CLOSE_CANCEL;
    }
    bool confirm(const QString& title, const QString& text) override
    {
        record("confirm", title, text);
        return m_answer;
    }
    // Yes with m_answer set, else No.
    bool ask(const QString& title, const QString& text) override
    {
        record("ask", title, text);
        return m_answer;
    }
    QString getSaveDisplayFileName(const QString& directory) override
    {
        record("saveas", directory, QString());
        return QString();
    }
    QString chooseDisplayFile(const QStringList&, const QString&, const QString&) override
    {
        record("displayfile", QString(), QString());
        return QString();
    }

    bool m_answer = false;
    bool m_answered = false;
    QString m_kind;
    QString m_title;
    QString m_text;

private:
    void record(const char* kind, const QString& title, const QString& text)
    {
        if (m_answered)
            return;
        m_answered = true;
        m_kind = QString::fromLatin1(kind);
        m_title = title;
        m_text = text;
    }

    IDocumentGui* m_previous = nullptr;
};
