// CDocumentWaitCursor shows the wait cursor while a document loads or is written;
// batch tools run without a GUI application and get none.
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class CDocumentWaitCursor
{
public:
    CDocumentWaitCursor() : m_gui(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CDocumentWaitCursor()
    {
        if (m_gui && !m_paused)
            QGuiApplication::restoreOverrideCursor();
    }
    // Steps aside while the user answers a question, and comes back.
    void pause()
    {
        if (m_gui && !m_paused)
            QGuiApplication::restoreOverrideCursor();
        m_paused = true;
    }
    void resume()
    {
        if (m_gui && m_paused)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_paused = false;
    }
    CDocumentWaitCursor(const CDocumentWaitCursor&) = delete;
    CDocumentWaitCursor& operator=(const CDocumentWaitCursor&) = delete;

private:
    bool m_gui;
    bool m_paused = false;
};
