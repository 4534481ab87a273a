// The docks' shared number readers.
#include "docks/docknumbers.h"

#include <QString>
#include <QStringList>

#include <cmath>

namespace docknumbers {

bool readNumber(const QString& text, double& value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    const double read = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

DVector3D extractPoint(const QString& text, const QString& separator, bool& ok, bool emptyIsNotSet)
{
    if (text.isEmpty()) {
        ok = emptyIsNotSet;
        return DVector3D(999999.0, 999999.0, 999999.0);
    }
    ok = false;
    DVector3D point(0.0, 0.0, 0.0);
    const QStringList parts = text.trimmed().split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.isEmpty() || parts.size() > 3)
        return point;
    double* components[3] = {&point.x, &point.y, &point.z};
    for (int i = 0; i < parts.size(); ++i) {
        double value = 0.0;
        // A part that is not a number stops the reading; the components
        // read before it are kept.
        if (parts[i].isEmpty() || !readNumber(parts[i], value))
            return point;
        *components[i] = value;
    }
    ok = true;
    return point;
}

} // namespace docknumbers
