// Acceptance of typed texts for integer, real and triple fields.

#include "core/textvalidator.h"

#include <QStringList>
#include <QtMath>

namespace {

// Both ends count as inside. A NaN bound makes a comparison false, so it refuses every value.
bool inRange(double value, double min, double max)
{
    return min <= value && value <= max;
}

// One number of the given kind, converted and checked against the range.
bool isNumberInRange(const QString& text, bool integer, double min, double max)
{
    bool ok = false;
    // Integers go through toInt in base 10, so "1.5", "1e3" and values beyond 32 bits fail to
    // convert instead of being rounded; a double holds every int exactly.
    const double value = integer ? double(text.toInt(&ok, 10)) : CTextValidator::readNumber(text, ok);
    return ok && inRange(value, min, max);
}

// One separator must yield all three numbers: "1, 2, 3" fails on spaces ("1," is no number) but
// passes on commas, as the conversion ignores blanks around a number. "1 2,3" gives two parts
// either way and is refused. Empty parts are dropped, so repeated separators do no harm.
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
    // An empty field passes whatever its kind, even when 0 lies outside the range.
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

double CTextValidator::readNumber(const QString& text, bool& ok)
{
    const double value = text.toDouble(&ok);
    if (ok && !qIsFinite(value))
        ok = false;
    return ok ? value : 0.0;
}

bool CTextValidator::readNumber(const QString& text, double& value)
{
    bool ok = false;
    // Read into a local first, since the other form returns 0.0 on failure and value must then
    // stay untouched.
    const double read = readNumber(text, ok);
    if (ok)
        value = read;
    return ok;
}

DVector3D CTextValidator::extractPoint(const QString& text, const QString& separator, bool& ok, bool emptyIsUnset)
{
    if (text.isEmpty()) {
        ok = emptyIsUnset;
        return DVector3D(999999.0, 999999.0, 999999.0);
    }
    double components[3] = {0.0, 0.0, 0.0};
    // Empty parts are kept here, unlike in isTriple, so a doubled separator is refused. Text of
    // blanks alone is not empty above; it trims to one empty part and fails, even with
    // emptyIsUnset.
    const QStringList parts = text.trimmed().split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    ok = false;
    if (parts.isEmpty() || parts.size() > 3)
        return DVector3D(0.0, 0.0, 0.0);
    for (int i = 0; i < parts.size(); ++i) {
        bool converted = false;
        const double value = readNumber(parts[i], converted);
        // The components read so far are still returned, with ok false: "4,x" split by commas
        // gives (4, 0, 0).
        if (!converted)
            return DVector3D(components[0], components[1], components[2]);
        components[i] = value;
    }
    ok = true;
    return DVector3D(components[0], components[1], components[2]);
}
