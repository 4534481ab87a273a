// Text helpers of the Nubra input-file writers: the one number format of
// every command and the cleaning of case text that goes into a command line.
#pragma once

#include <QString>
#include <QVector>

// The value with the given significant digits, in the shortest of fixed and
// exponent notation ("%.<digits>g").
QString nubraNumber(double value, int digits = 6);

// The text with its control characters (below U+0020, U+2028, U+2029) turned
// into blanks, so that a stored text never breaks a command across lines.
QString nubraLineText(const QString& text);

// The effective value of a stored choice: itself when the option's value
// list offers it, else the list's first value (0 for an empty list).
qint64 nubraOptionValue(qint64 value, const QVector<int>& values);
