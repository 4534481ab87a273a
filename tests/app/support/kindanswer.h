// Answers the next modal window of a kind (a message box, a list dialog)
// from a timer, passing over the other modal windows that open before it;
// gives up after ten seconds. Header-only.
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

template <class T>
class CKindAnswer : public QObject
{
public:
    explicit CKindAnswer(std::function<void(T*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_answer(window);
            } else if (++m_ticks > 1000) {
                m_timer.stop();
            }
        });
        m_timer.start();
    }

private:
    std::function<void(T*)> m_answer;
    QTimer m_timer;
    int m_ticks = 0;
};
