// Answers the message boxes an import shows, from a timer, while the import
// waits in their event loop: the button given for the box's title (Yes for
// questions otherwise, OK for the rest), recording "title|text" of each in
// order. Header-only.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class CBoxAnswers
{
public:
    CBoxAnswers()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { poll(); });
        m_timer.start();
    }

    // The button to press in boxes of that title.
    void answer(const QString& title, QMessageBox::StandardButton button) { m_buttons.insert(title, button); }

    QStringList texts;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts << box->windowTitle() + QLatin1Char('|') + box->text();
        QMessageBox::StandardButton button = m_buttons.value(box->windowTitle(), QMessageBox::NoButton);
        if (button == QMessageBox::NoButton || !box->button(button))
            button = box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        if (QAbstractButton* pressed = box->button(button))
            pressed->click();
        else
            box->close();
    }

    QMap<QString, QMessageBox::StandardButton> m_buttons;
    QTimer m_timer;
};
