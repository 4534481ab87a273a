// Text helpers of the Selka input-file writers: the one number form of the
// file, the word of a stored choice, and case text made safe for one line.
#pragma once

#include "modules/nubra/solver/inputfiletext.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace selka_input
{
// Qt's general form with six significant digits, whatever the locale
// (101325, 287.04, 1e-05, 1.23457e+06).
inline QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// The word at a stored position; empty for a position outside the list, as
// a hand-edited case may hold.
inline QString word(const QStringList& words, qint64 position)
{
    return position >= 0 && position < words.size() ? words.at(int(position)) : QString();
}

// Case text (names, paths) with its control characters turned into blanks,
// so that it cannot start a line, option or section of its own.
inline QString text(const QString& caseText)
{
    return nubraLineText(caseText);
}
} // namespace selka_input
