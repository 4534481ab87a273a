// CMessageBox is the program's box of a message: a QMessageBox whose text,
// should it be taller than the screen has room for (a list of many files,
// each with its reason), scrolls in an area of the box, so that the box and
// its buttons stay on the screen.
#pragma once

#include <QMessageBox>

class QScrollArea;

class CMessageBox : public QMessageBox
{
public:
    CMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                QWidget* parent = nullptr);

    // The area the text scrolls in; null when the text fits.
    QScrollArea* textArea() const { return m_textArea; }

private:
    // Puts the text into a scrolling area when it is too tall for the
    // screen the box opens on.
    void fitTextToScreen();

    QScrollArea* m_textArea = nullptr;
};
