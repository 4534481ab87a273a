// Answers the modal windows a test's call opens, in order: a timer polls for
// the active modal window and hands each new one to the next step, so a
// dialog's own exec() loop runs as it does for a user. Header-only.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class CModalSteps : public QObject
{
public:
    explicit CModalSteps(QVector<std::function<void(QWidget*)>> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window || !window->isVisible() || window == m_last || m_done >= m_steps.size()) {
                if (++m_ticks > 1500)
                    m_timer.stop();
                return;
            }
            m_last = window;
            m_steps[m_done++](window);
        });
        m_timer.start(10);
    }
    // Lets the step that follows answer the same window again.
    void again() { m_last = nullptr; }
    int m_done = 0;

private:
    QVector<std::function<void(QWidget*)>> m_steps;
    QWidget* m_last = nullptr;
    QTimer m_timer;
    int m_ticks = 0;
};
