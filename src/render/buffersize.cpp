// CBufferSize: 64-bit element counts checked against one array's limits.
#include "render/buffersize.h"

#include <QStringList>

#include <limits>
#include <stdexcept>

qint64 CBufferSize::limit(size_t elementBytes, size_t elementAlignment)
{
    // The header Qt puts before the elements, padded to their alignment.
    const size_t header = sizeof(QArrayData) + (elementAlignment > alignof(QArrayData)
                                                     ? elementAlignment - alignof(QArrayData)
                                                     : 0);
    const size_t bytes = size_t(std::numeric_limits<int>::max()) - header;
    return qint64(bytes / std::max<size_t>(elementBytes, 1));
}

qint64 CBufferSize::product(std::initializer_list<qint64> factors, qint64 limit)
{
    qint64 n = 1;
    for (qint64 factor : factors) {
        if (factor < 0 || __builtin_mul_overflow(n, factor, &n))
            return -1;
    }
    return n <= limit ? n : -1;
}

void CBufferSize::refuse(const char* what, std::initializer_list<qint64> factors, qint64 limit)
{
    QStringList parts;
    for (qint64 factor : factors)
        parts << QString::number(factor);
    throw std::length_error(QStringLiteral("%1: %2 elements are more than the %3 one array can hold")
                                .arg(QString::fromUtf8(what), parts.join(QStringLiteral(" x ")))
                                .arg(limit)
                                .toStdString());
}
