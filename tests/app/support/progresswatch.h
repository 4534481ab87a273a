// Notes whether a progress dialog was shown anywhere in the program while
// it lives: a recording or other long work that began. Header-only.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>

class CProgressWatch : public QObject
{
public:
    CProgressWatch() { qApp->installEventFilter(this); }
    ~CProgressWatch() override { qApp->removeEventFilter(this); }

    bool m_bShown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched))
            m_bShown = true;
        return false;
    }
};
