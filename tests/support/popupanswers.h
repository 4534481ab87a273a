// Answers the pop-up menus that open next, in order, from a timer: each
// entry's text is triggered, an empty text closes the menu unchosen; the
// hook runs first while the menu is open. The entries of each menu seen are
// kept, joined by "|". Header-only.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

class CPopupAnswers : public QObject
{
public:
    explicit CPopupAnswers(QStringList answers, std::function<void()> hook = {})
        : m_answers(std::move(answers)), m_hook(std::move(hook))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || m_answers.isEmpty() || m_busy)
                return;
            m_busy = true;
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << action->text();
            m_seen << texts.join('|');
            if (m_hook)
                m_hook();
            const QString answer = m_answers.takeFirst();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
                if (!answer.isEmpty() && action->text() == answer)
                    chosen = action;
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
            m_busy = false;
        });
        m_timer.start(5);
    }
    QStringList m_seen;

private:
    QStringList m_answers;
    std::function<void()> m_hook;
    QTimer m_timer;
    bool m_busy = false;
};
