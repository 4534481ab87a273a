// Answers the next modal window (a dialog or a message box) or popup menu from
// a timer, the way a user would, while the code under test waits in exec().
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Waits for the next modal window (or popup, when asked), a busy window
// aside, and hands it to the answer, which must close it. Without a window in time the wait gives up
// and m_answered stays false.
class CModalAnswer : public QObject
{
public:
    explicit CModalAnswer(std::function<void(QWidget*)> answer, bool popup = false)
        : m_answer(std::move(answer)), m_popup(popup)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* window = m_popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
            // A task's busy window (a load or a check outlasting its delay
            // on a loaded machine) ends with its task: closing it would
            // cancel the work. The answer waits for the window after it.
            if (window && window != m_ignored && !qobject_cast<QProgressDialog*>(window)) {
                m_timer.stop();
                m_answered = true;
                m_answer(window);
            } else if (++m_ticks > 500) {
                m_timer.stop();
            }
        });
        m_timer.start();
    }

    // A modal window already open that is not the one to answer.
    void ignore(QWidget* window) { m_ignored = window; }

    bool m_answered = false;

private:
    std::function<void(QWidget*)> m_answer;
    bool m_popup = false;
    QWidget* m_ignored = nullptr;
    QTimer m_timer;
    int m_ticks = 0;
};

// Closes the next modal window and keeps its title, its picture and, for a
// message box, its text.
class CMessageBoxRecorder : public CModalAnswer
{
public:
    CMessageBoxRecorder()
        : CModalAnswer([this](QWidget* window) {
              m_title = window->windowTitle();
              if (auto* box = qobject_cast<QMessageBox*>(window))
                  m_text = box->text();
              m_picture = window->grab().toImage();
              window->close();
          })
    {
    }

    QString m_title;
    QString m_text;
    QImage m_picture;
};

// Puts the path into an open file dialog's name field as if typed there. The
// dialog leaves the field alone while it has the focus (the user may be
// typing), so whether the name arrived would depend on when the window got the
// focus; the field gives the focus up first.
inline void selectFileAsTyped(QFileDialog* dialog, const QString& path)
{
    if (QWidget* focus = dialog->focusWidget())
        focus->clearFocus();
    dialog->selectFile(path);
}

// Answers the next file dialog with the path (accepted as a user would after
// typing it), or cancels it for an empty path.
inline std::unique_ptr<CModalAnswer> answerFileDialog(const QString& path)
{
    return std::make_unique<CModalAnswer>([path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog || path.isEmpty()) {
            window->close();
            return;
        }
        selectFileAsTyped(dialog, path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}
