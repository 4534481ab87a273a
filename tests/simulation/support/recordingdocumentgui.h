// CRecordingDocumentGui stands in for the user interface of the document: it
// records the messages and questions and gives scripted answers.
#pragma once

#include "simulation/documentgui.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CRecordingDocumentGui : public IDocumentGui
{
public:
    // One question put through chooseOption.
    struct SQuestion
    {
        QString windowTitle;
        QString iconPath;
        QString title;
        QStringList options;
    };

    CAnnotationColormap* createViewLegend() override { return nullptr; }
    void deleteViewLegend(CAnnotationColormap*) override {}
    void showCriticalMessage(const QString& title, const QString& text) override
    {
        m_messages.append(title + QStringLiteral(": ") + text);
    }
    // Answers with m_answer (-1: the user cancelled).
    qint64 chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                        const QStringList& options) override
    {
        m_questions.append(SQuestion{windowTitle, iconPath, title, options});
        return m_answer;
    }

    qint64 m_answer = -1;
    QStringList m_messages;
    QVector<SQuestion> m_questions;
};
