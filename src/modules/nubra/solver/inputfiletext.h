// Text helpers of the Nubra input-file writers: the one number format of
// every command and the cleaning of case text that goes into a command line.
#pragma once

#include <QString>

// The value with the given significant digits, in the shortest of fixed and
// exponent notation ("%.<digits>g").
QString nubraNumber(double value, int digits = 6);

// The text with its control characters (below U+0020, U+2028, U+2029) turned
// into blanks, so that a stored text never breaks a command across lines.
QString nubraLineText(const QString& text);
