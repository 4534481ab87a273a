// Number format and line cleaning shared by the Nubra input-file writers.
#include "modules/nubra/solver/inputfiletext.h"

#include <charconv>

QString nubraNumber(double value, int digits)
{
    // The C library's "%.<digits>g" in the C locale: exact decimal expansion
    // with ties rounded to even, which past 17 digits can differ from
    // QString::number's rounding.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (result.ec != std::errc())
        return QString::number(value, 'g', digits);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

QString nubraLineText(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        const ushort code = c.unicode();
        if (code < 0x20 || code == 0x2028 || code == 0x2029)
            c = QLatin1Char(' ');
    }
    return clean;
}

qint64 nubraOptionValue(qint64 value, const QVector<int>& values)
{
    if (values.contains(static_cast<int>(value)) && static_cast<int>(value) == value)
        return value;
    return values.isEmpty() ? 0 : values.first();
}
