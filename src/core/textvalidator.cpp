// Acceptance of typed texts for integer, real and triple fields.

#include "core/textvalidator.h"

#include <QStringList>

namespace {

bool inRange(double value, double min, double max)
{
    return min <= value && value <= max;
}

// One number of the given kind, converted and checked against the range.
bool isNumberInRange(const QString& text, bool integer, double min, double max)
{
    bool ok = false;
    const double value = integer ? double(text.toInt(&ok, 10)) : text.toDouble(&ok);
    return ok && inRange(value, min, max);
}

bool isTriple(const QString& text, bool integer, double min, double max)
{
    for (const QString& separator : {QStringLiteral(" "), QStringLiteral(",")}) {
        const QStringList parts = text.split(separator, Qt::SkipEmptyParts, Qt::CaseSensitive);
        if (parts.size() != 3)
            continue;
        bool good = true;
        for (const QString& part : parts) {
            if (!isNumberInRange(part, integer, min, max)) {
                good = false;
                break;
            }
        }
        if (good)
            return true;
    }
    return false;
}

} // namespace

bool CTextValidator::isValid(const QString& text, Validator_e kind, double min, double max)
{
    if (text.isEmpty())
        return true;
    switch (kind) {
    case Validator_Integer:
        return isNumberInRange(text, true, min, max);
    case Validator_Double:
        return isNumberInRange(text, false, min, max);
    case Validator_DVector:
        return isTriple(text, false, min, max);
    case Validator_IVector:
        return isTriple(text, true, min, max);
    default:
        return true;
    }
}
