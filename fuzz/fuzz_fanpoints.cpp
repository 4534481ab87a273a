// Feeds arbitrary bytes to the fan points file reader. Besides crashes it
// stops when a failed read leaves points, a good one gives a coordinate that
// is not finite, or more points than the text has lines.
#include "modules/nubra/items/fanpointsfile.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        std::abort();
    QVector<DVector3D> points;
    const bool ok = readFanPoints(buffer, points);
    if (!ok && !points.isEmpty())
        std::abort();
    if (points.size() > bytes.count('\n') + 1)
        std::abort();
    for (const DVector3D& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            std::abort();
    return 0;
}
