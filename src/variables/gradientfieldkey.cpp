// Hashing and building of gradient-field keys.
#include "variables/gradientfieldkey.h"

#include <cstring>

namespace
{

// Qt's hash of a 64-bit integer.
inline uint hash64(quint64 v, uint seed)
{
    // Folds the upper bits into the lower 32, so ids that differ only above bit 31 still differ:
    // 2^32 gives 0 ^ 2 = 2, not 0.
    return uint((v ^ (v >> 31)) & 0xffffffffu) ^ seed;
}

inline void combine(uint& h, quint64 v, uint seed)
{
    // The shifts of the running hash make order matter, as it does in operator==: components 5, 7
    // and 7, 5 are different keys.
    h ^= hash64(v, seed) + 0x9e3779b9u + (h << 6) + (h >> 2);
}

} // namespace

uint qHash(const SGradientFieldKey& key, uint seed)
{
    uint h = hash64(quint64(key.simulationId), seed);
    combine(h, quint64(key.itemId), seed);
    // -0 and 0 compare equal, so they must hash alike.
    const double time = key.timeCode == 0.0 ? 0.0 : key.timeCode;
    // The hash takes the bits of the double, not a rounded integer, so times 0.25 and 0.5 do not
    // collapse into one value.
    quint64 timeBits = 0;
    std::memcpy(&timeBits, &time, sizeof(timeBits));
    combine(h, timeBits, seed);
    for (long long id : key.componentIds)
        combine(h, quint64(id), seed);
    combine(h, quint64(qint64(key.quantity)), seed);
    return h;
}

SGradientFieldKey makeVelocityGradientKey(long long simulationId, long long itemId, double timeCode,
                                          long long velocityX, long long velocityY, long long velocityZ)
{
    SGradientFieldKey key;
    key.simulationId = simulationId;
    key.itemId = itemId;
    key.timeCode = timeCode;
    // Skipped ids leave no gap: 4, -1, 6 becomes the list 4, 6, in which 6 is component 1.
    for (long long id : {velocityX, velocityY, velocityZ})
        if (id != -1)
            key.componentIds.append(id);
    return key;
}

SGradientFieldKey makeGradientQuantityKey(long long simulationId, long long itemId, double timeCode,
                                          long long velocityX, long long velocityY, long long velocityZ,
                                          qint32 quantity)
{
    SGradientFieldKey key = makeVelocityGradientKey(simulationId, itemId, timeCode, velocityX, velocityY, velocityZ);
    key.quantity = quantity;
    return key;
}
