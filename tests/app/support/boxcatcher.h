// Answers every message box that opens while it lives, from a timer, and
// keeps their titles and texts; other modal windows (a progress dialog) are
// left alone. Header-only.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class CBoxCatcher : public QObject
{
public:
    // The button pressed on a box that has it (else the box is closed).
    explicit CBoxCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_answer(answer)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_titles << box->windowTitle();
            m_texts << box->text();
            m_infos << box->informativeText();
            m_pictures << box->grab().toImage();
            if (QAbstractButton* button = box->button(m_answer))
                button->click();
            else
                box->close();
        });
        m_timer.start();
    }

    QString title() const { return m_titles.value(0); }
    QString text() const { return m_texts.value(0); }

    QStringList m_titles;
    QStringList m_texts;
    QStringList m_infos;
    QList<QImage> m_pictures;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};
