// CClearButton gives a line edit Qt's clear button once its text first stops
// being empty: the button shows only beside text, and making it looks the
// clear icon up in the desktop's icon theme, which costs the window's start
// several milliseconds for a field that starts empty.
#pragma once

class QLineEdit;

class CClearButton
{
public:
    // As edit->setClearButtonEnabled(true) as far as the user sees: at once
    // when the edit holds text, else with the first change to a text.
    static void enableWithText(QLineEdit* edit);
};
