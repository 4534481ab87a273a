// Answers the modal windows a test's call opens, in order: a timer polls for
// the active modal window and hands each new one to the next step, so a
// dialog's own exec() loop runs as it does for a user. Header-only.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class CModalSteps : public QObject
{
public:
    explicit CModalSteps(QVector<std::function<void(QWidget*)>> steps)
    {
        for (std::function<void(QWidget*)>& step : steps)
            m_steps.append([step = std::move(step)](QWidget* window) {
                step(window);
                return true;
            });
        start();
    }
    // Steps that say whether the window was theirs (CModalSteps(steps,
    // CModalSteps::OWN_WINDOWS)): one that was not (a dialog active again for
    // a moment while its box closes) is neither taken nor remembered, and the
    // step waits for the next.
    enum OwnWindows_e { OWN_WINDOWS };
    CModalSteps(QVector<std::function<bool(QWidget*)>> steps, OwnWindows_e) : m_steps(std::move(steps)) { start(); }
    // Lets the step that follows answer the same window again.
    void again() { m_last = nullptr; }
    int m_done = 0;

private:
    void start()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || !window->isVisible() || window == m_last || m_done >= m_steps.size()) {
                if (++m_ticks > 1500)
                    m_timer.stop();
                return;
            }
            m_last = window;
            const int step = m_done++;
            if (!m_steps[step](window)) {
                // Not this step's window: not remembered either.
                --m_done;
                m_last = nullptr;
            }
        });
        m_timer.start(10);
    }

    QVector<std::function<bool(QWidget*)>> m_steps;
    QWidget* m_last = nullptr;
    QTimer m_timer;
    int m_ticks = 0;
};

// A step (for CModalSteps::OWN_WINDOWS) that presses the button of that text
// on a message box that has it, keeping the box's title and text; any other
// window is not its own.
inline std::function<bool(QWidget*)> pressBoxButton(const QString& button, QStringList* texts)
{
    return [button, texts](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box)
            return false;
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == button) {
                *texts << box->windowTitle() + QStringLiteral(": ") + box->text();
                candidate->click();
                return true;
            }
        return false;
    };
}
