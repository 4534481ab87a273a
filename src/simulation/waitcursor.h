// CWaitCursor shows the wait cursor while a document loads or is written;
// batch tools run without a GUI application and get none.
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class CWaitCursor
{
public:
    CWaitCursor() : m_gui(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CWaitCursor()
    {
        if (m_gui)
            QGuiApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_gui;
};
