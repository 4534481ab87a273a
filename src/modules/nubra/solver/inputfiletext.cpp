// Number format and line cleaning shared by the Nubra input-file writers.
#include "modules/nubra/solver/inputfiletext.h"

QString nubraNumber(double value, int digits)
{
    return QString::number(value, 'g', digits);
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
