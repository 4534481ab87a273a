// The fan points file reader.
#include "modules/nubra/items/fanpointsfile.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>

namespace {

// One line without its line end (LF or CRLF).
QString nextLine(QIODevice& device)
{
    // At the end of the device readLine gives an empty array, so an empty device yields an empty
    // first line, which fails as a count.
    QByteArray line = device.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace

bool readFanPoints(QIODevice& device, QVector<DVector3D>& points)
{
    points.clear();
    bool ok = false;
    const qlonglong announced = nextLine(device).trimmed().toLongLong(&ok, 10);
    if (!ok || announced < 4)
        return false;
    // Built once and shared by every call; with SkipEmptyParts, leading, trailing and repeated
    // blanks make no fields.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!device.atEnd()) {
        const QStringList fields = nextLine(device).split(blanks, Qt::SkipEmptyParts);
        if (fields.size() != 3)
            continue;
        DVector3D point;
        for (int i = 0; i < 3; ++i) {
            const double value = fields.at(i).toDouble(&ok);
            // "nan", "inf" and values beyond the doubles are not numbers.
            if (!ok || !std::isfinite(value)) {
                points.clear();
                return false;
            }
            point[i] = value;
        }
        // Checked before the append, so the list never outgrows the announced count: with 4
        // announced, a fifth valid point line empties the list and fails the read.
        if (points.size() >= announced) {
            points.clear();
            return false;
        }
        points.append(point);
    }
    return true;
}
