// CWaitCursor shows the wait cursor for the length of a command; the event
// loop runs once so that the cursor is on screen before the work starts.
#pragma once

#include <QApplication>

class CWaitCursor
{
public:
    CWaitCursor()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
    }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
