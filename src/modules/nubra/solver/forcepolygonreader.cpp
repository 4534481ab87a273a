// CForcePolygonReader: the binary and text force polygon files.
#include "modules/nubra/solver/forcepolygonreader.h"

#include "core/namelists.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

// Reads force polygons from a binary or a text device and appends them to two parallel lists, one
// label per polygon. Neither reader clears the lists or reports an error; polygons completed
// before the input ends or stops making sense are kept. The binary reader builds its labels from
// record headers through recordLabel, while the text reader takes them from lines with a hash
// sign.
bool readInt(QIODevice& device, qint32& value)
{
    char bytes[4];
    if (device.read(bytes, 4) != 4)
        return false;
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool readDouble(QIODevice& device, double& value)
{
    char bytes[8];
    if (device.read(bytes, 8) != 8)
        return false;
    // The bytes are put in host order as an integer first and only then copied bit by bit into the
    // double.
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    std::memcpy(&value, &bits, 8);
    return true;
}

// The bytes the device still holds, or -1 when it cannot say (a stream).
qint64 bytesLeft(const QIODevice& device)
{
    return device.isSequential() ? -1 : device.size() - device.pos();
}

} // namespace

QString CForcePolygonReader::recordLabel(qint32 face, qint32 i, qint32 j, qint32 k, qint32 count, double s,
                                         double sq)
{
    // A face without a name gives an empty text. Six significant digits are kept, so 0.123456789
    // is shown as 0.123457.
    return QStringLiteral("%1 IJK: [%2, %3, %4], N: %5, S: %6, Sq: %7")
        .arg(getFaceNameList().value(face))
        .arg(i)
        .arg(j)
        .arg(k)
        .arg(count)
        .arg(QString::number(s, 'g', 6), QString::number(sq, 'g', 6));
}

// A record is a header of five integers and two doubles, 5 x 4 + 2 x 8 = 36 bytes, followed by
// count polygons, each with its own point count. Reading ends at the first incomplete header or at
// a face outside 0 to 5.
void CForcePolygonReader::readBinary(QIODevice& device, QVector<QVector<DVector3D>>& polygons, QStringList& labels)
{
    for (;;) {
        qint32 face = 0;
        qint32 ijk[3] = {0, 0, 0};
        qint32 count = 0;
        double s = 0.0;
        double sq = 0.0;
        if (!readInt(device, face) || face < 0 || face > 5 || !readInt(device, ijk[0]) || !readInt(device, ijk[1])
            || !readInt(device, ijk[2]) || !readInt(device, count) || !readDouble(device, s) || !readDouble(device, sq))
            return;
        const QString label = recordLabel(face, ijk[0], ijk[1], ijk[2], count, s, sq);
        for (qint32 n = 0; n < count; ++n) {
            qint32 pointCount = 0;
            if (!readInt(device, pointCount) || pointCount <= 0)
                break; // the next record starts right after this count
            // Nothing is reserved beyond what the file still holds.
            const qint64 left = bytesLeft(device);
            // A point takes three doubles of 8 bytes, so 4 points need 96 bytes. The product is
            // formed in 64 bits because a large point count times 24 would overflow 32.
            if (left >= 0 && qint64(pointCount) * 24 > left)
                return;
            QVector<DVector3D> polygon;
            if (left >= 0)
                polygon.reserve(pointCount);
            for (qint32 p = 0; p < pointCount; ++p) {
                DVector3D point;
                // A polygon cut short is dropped, as it joins the list only after its last point.
                if (!readDouble(device, point.x) || !readDouble(device, point.y) || !readDouble(device, point.z))
                    return;
                polygon.append(point);
            }
            polygons.append(polygon);
            labels.append(label);
        }
    }
}

void CForcePolygonReader::readText(QIODevice& device, QVector<QVector<DVector3D>>& polygons, QStringList& labels)
{
    QString label;
    QVector<DVector3D> polygon;
    while (!device.atEnd()) {
        QString line = QString::fromUtf8(device.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A label line is not finished here: one with a bracket also passes through the point
        // branch, where "# A [1, 2, 3], N: 4" splits into four parts and is skipped, leaving the
        // label set and the polygon open.
        const bool isLabel = line.contains(QLatin1Char('#'));
        if (isLabel) {
            line.remove(QLatin1Char('#'));
            label = line;
        }
        if (line.contains(QLatin1Char('['))) {
            const QStringList parts =
                line.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']')).split(QLatin1Char(','));
            if (parts.size() != 3)
                continue;
            bool ok[3] = {false, false, false};
            const DVector3D point(parts.at(0).toDouble(&ok[0]), parts.at(1).toDouble(&ok[1]),
                                  parts.at(2).toDouble(&ok[2]));
            // A bracket line counts only when all three numbers parse, as in "[0.5, 1, 2]";
            // otherwise it is ignored and the polygon goes on.
            if (ok[0] && ok[1] && ok[2])
                polygon.append(point);
            continue;
        }
        // Any other line ends the polygon, a label line with its own label.
        if (!polygon.isEmpty()) {
            polygons.append(polygon);
            labels.append(label);
            polygon.clear();
            // Without this a following polygon that has no label line would inherit the old label;
            // it gets an empty one instead.
            label.clear();
        }
    }
    // The last polygon has no closing line when the text ends right after its points.
    if (!polygon.isEmpty()) {
        polygons.append(polygon);
        labels.append(label);
    }
}
