// CRecordingDocumentGui stands in for the user interface of the document: it
// records the messages and questions and gives scripted answers.
#pragma once

#include "core/documentgui.h"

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
    void showWarningMessage(const QString& title, const QString& text) override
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
    // Answers with the next of m_closeAnswers, Cancel when they have run out.
    CloseAnswer_e askCloseSimulation(const QString& simulationName) override
    {
        m_asked.append(QStringLiteral("close:") + simulationName);
        return m_closeAnswers.isEmpty() ? CLOSE_CANCEL : m_closeAnswers.takeFirst();
    }
    // Answers with the next of m_lostAnswers, Quit Anyway when they have run out.
    LostDisplayAnswer_e askLostDisplay(const QString& text, bool) override
    {
        m_asked.append(QStringLiteral("lost:") + text);
        return m_lostAnswers.isEmpty() ? LOST_QUIT : m_lostAnswers.takeFirst();
    }
    bool confirm(const QString& title, const QString& text) override
    {
        m_asked.append(QStringLiteral("confirm:") + title + QStringLiteral(": ") + text);
        return m_confirmAnswer;
    }
    // Answers with m_askAnswer.
    bool ask(const QString& title, const QString& text) override
    {
        m_asked.append(QStringLiteral("ask:") + title + QStringLiteral(": ") + text);
        return m_askAnswer;
    }
    // Records the warning; answers with the next of m_locatedFolders, empty
    // (the user closed the warning) when they have run out.
    QString askLocateFolder(const QString& title, const QString& text, const QString& startFolder) override
    {
        m_messages.append(title + QStringLiteral(": ") + text);
        m_locateStarts.append(startFolder);
        return m_locatedFolders.isEmpty() ? QString() : m_locatedFolders.takeFirst();
    }
    // Answers with the next of m_saveFileNames, empty when they have run out.
    QString getSaveDisplayFileName(const QString& directory) override
    {
        m_asked.append(QStringLiteral("saveas:") + directory);
        return m_saveFileNames.isEmpty() ? QString() : m_saveFileNames.takeFirst();
    }
    QString chooseDisplayFile(const QStringList& paths, const QString& currentPath,
                              const QString& preferredPath) override
    {
        m_offeredFiles = paths;
        m_offeredCurrent = currentPath;
        m_offeredPreferred = preferredPath;
        return m_chosenFile;
    }

    qint64 m_answer = -1;
    QStringList m_messages;
    QVector<SQuestion> m_questions;
    QVector<CloseAnswer_e> m_closeAnswers;
    QVector<LostDisplayAnswer_e> m_lostAnswers;
    bool m_confirmAnswer = false;
    bool m_askAnswer = false;
    QStringList m_locatedFolders;
    QStringList m_locateStarts;
    QStringList m_saveFileNames;
    QString m_chosenFile;
    QStringList m_asked;
    QStringList m_offeredFiles;
    QString m_offeredCurrent;
    QString m_offeredPreferred;
};
