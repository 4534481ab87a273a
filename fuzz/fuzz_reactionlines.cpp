// Feeds arbitrary text to the reaction-line reader, line by line, against
// the first species of the component list. Besides crashes it stops when a
// species is reported twice or outside the list, when a line without
// exactly two pieces at its bars names a species, or when a reported
// species does not occur in the part before the bar.
#include "modules/nubra/docks/solver/internal/reactionlines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList names{"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e", "CO2", "H2O"};
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QVector<qint64> found;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int before = found.size();
        reactionlines::addLineSpecies(line, names, found);
        const QStringList pieces = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (pieces.size() != 2 && found.size() != before)
            std::abort();
        for (int i = before; i < found.size(); ++i) {
            const qint64 id = found.at(i);
            if (id < 0 || id >= names.size() || found.indexOf(id) != i)
                std::abort();
            if (!pieces.first().contains(names.at(int(id))))
                std::abort();
        }
    }
    return 0;
}
