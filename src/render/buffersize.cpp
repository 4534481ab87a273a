// CBufferSize: 64-bit element counts checked against one array's limits.
#include "render/buffersize.h"

#include "core/vectorstorage.h"

#include <QStringList>

#include <stdexcept>

qint64 CBufferSize::limit(size_t elementBytes, size_t elementAlignment)
{
    return CVectorStorage::limit(elementBytes, elementAlignment);
}

qint64 CBufferSize::product(std::initializer_list<qint64> factors, qint64 limit)
{
    qint64 n = 1;
    for (qint64 factor : factors) {
        // Checking each step keeps a wrapped product from passing as a small count. A zero factor
        // is valid and gives 0, unless the factors before it already overflowed.
        if (factor < 0 || __builtin_mul_overflow(n, factor, &n))
            return -1;
    }
    // Factors 3 and 4 with a limit of 10 give 12, hence -1.
    return n <= limit ? n : -1;
}

void CBufferSize::refuse(const char* what, std::initializer_list<qint64> factors, qint64 limit)
{
    // The factors are listed unmultiplied, as in "3 x 4", because their product may not fit 64
    // bits.
    QStringList parts;
    for (qint64 factor : factors)
        parts << QString::number(factor);
    throw std::length_error(QStringLiteral("%1: %2 elements are more than the %3 one array can hold")
                                .arg(QString::fromUtf8(what), parts.join(QStringLiteral(" x ")))
                                .arg(limit)
                                .toStdString());
}
