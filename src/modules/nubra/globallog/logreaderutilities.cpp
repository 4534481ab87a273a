// The log reader's polygon triangulation and IJK text.
#include "modules/nubra/globallog/logreaderutilities.h"

#include "core/documentgui.h"
#include "model/geometry.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

QVector<qint64> triangulatePolygon(const QVector<DVector3D>& points)
{
    // An empty id list stands for 0 ... n - 1: the indices name the corners.
    return CGeometry::triangulate2DPolygon(CGeometry::convertPolygonTo2D(points), QVector<qint64>());
}

QString IVector3DToString(const IVector3D& ijk)
{
    return QStringLiteral("%1 %2 %3").arg(QString::number(ijk.x), QString::number(ijk.y), QString::number(ijk.z));
}

bool readLogInteger(const QString& text, long long& value)
{
    bool ok = false;
    const long long number = text.trimmed().toLongLong(&ok, 10);
    if (!ok || number == std::numeric_limits<long long>::max() || number == std::numeric_limits<long long>::min())
        return false;
    value = number;
    return true;
}

bool readLogReal(const QString& text, double& value)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

void reportAnalyzeError(const QString& text)
{
    const QString title = QCoreApplication::translate("CNubraSimulation", "Analyze Error");
    if (IDocumentGui* gui = DocumentGui())
        gui->showCriticalMessage(title, text);
    else
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
}
