// CUnsWaitCursor shows the wait cursor from construction until restore() or
// destruction, so that every way out of a long command gives the normal
// cursor back; without a GUI application (one that has cursors) it does
// nothing.
#pragma once

#include <QCursor>
#include <QGuiApplication>

class CUnsWaitCursor
{
public:
    // processEvents: let the event loop run once so that the cursor shows.
    explicit CUnsWaitCursor(bool processEvents)
        : m_gui(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        if (processEvents)
            QCoreApplication::processEvents();
    }
    ~CUnsWaitCursor() { restore(); }
    CUnsWaitCursor(const CUnsWaitCursor&) = delete;
    CUnsWaitCursor& operator=(const CUnsWaitCursor&) = delete;

    void restore()
    {
        if (m_gui && !m_restored)
            QGuiApplication::restoreOverrideCursor();
        m_restored = true;
    }

private:
    bool m_gui;
    bool m_restored = false;
};
