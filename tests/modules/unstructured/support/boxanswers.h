// Answers the message boxes an import shows, from a timer, while the import
// waits in their event loop: the button given for the box's title (Yes for
// questions otherwise, OK for the rest), recording "title|text" of each in
// order. Where no user interface is installed, it installs the program's
// for its life, so that the case document's boxes show too, unless told to
// answer the widgets' boxes alone. Header-only.
#pragma once

#include "dialogs/documentgui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <memory>

class CBoxAnswers
{
public:
    explicit CBoxAnswers(bool documentBoxes = true)
    {
        if (documentBoxes && !DocumentGui()) {
            m_shown = std::make_unique<CDocumentGui>(CDocumentGui::AUDIENCE_ALWAYS);
            IDocumentGui::install(m_shown.get());
        }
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
    std::unique_ptr<CDocumentGui> m_shown;
};
