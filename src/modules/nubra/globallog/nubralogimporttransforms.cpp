// CNubraLogImport: the transforms and index conversions of the new items,
// the force directions and the legends of a global log.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/items/nubraitem.h"

#include <algorithm>

namespace nubrasimulationtransforms {

const QLatin1String kHeader("# Transformations for ");

bool endsBlock(const QString& line)
{
    return (line.contains(QLatin1String("#############")) || line.contains(QLatin1String("# Transformations for")))
           && !line.contains(QLatin1String("convert I")) && !line.contains(QLatin1String("convert J"))
           && !line.contains(QLatin1String("convert K"));
}

// The kept lines that hold transformation sections: each line naming
// "# Transformations for" and the lines after it up to and with the line that
// ends its section, with an index of the places an item's block header can
// start. An item's block reads the same from here as from the whole header,
// found by a binary search rather than a scan per item.
struct STransformationLines
{
    QStringList lines;
    // Each occurrence of kHeader in a kept line: the rest of that line after
    // it, and the line's position; sorted by the rest.
    QVector<QPair<QString, int>> starts;

    explicit STransformationLines(const QStringList& all)
    {
        const QString marker = QStringLiteral("# Transformations for");
        bool inSection = false;
        for (const QString& line : all) {
            const bool header = line.contains(marker);
            if (!header && !inSection)
                continue;
            lines.append(line);
            const bool exception = line.contains(QLatin1String("convert I")) || line.contains(QLatin1String("convert J"))
                                   || line.contains(QLatin1String("convert K"));
            inSection = header || !line.contains(QLatin1String("#############")) || exception;
            for (int at = line.indexOf(kHeader); at >= 0; at = line.indexOf(kHeader, at + 1))
                starts.append(qMakePair(line.mid(at + kHeader.size()), lines.size() - 1));
        }
        std::sort(starts.begin(), starts.end());
    }

    // The block of "# Transformations for kind: name ": its header, the first
    // kept line holding it, and the lines after it up to the line ending it.
    CGlobalLog block(const QString& kind, const QString& name) const
    {
        // Every line holding the header has a start that begins with the text
        // after kHeader; those starts sort together.
        const QString key = QStringLiteral("%1: %2 ").arg(kind, name);
        int first = -1;
        auto it = std::lower_bound(starts.begin(), starts.end(), qMakePair(key, -1));
        for (; it != starts.end() && it->first.startsWith(key); ++it)
            if (first < 0 || it->second < first)
                first = it->second;
        CGlobalLog log;
        if (first < 0)
            return log;
        int last = first + 1;
        while (last < lines.size() && !endsBlock(lines.at(last)))
            ++last;
        log.setLineList(lines.mid(first, last - first + 1));
        return log;
    }
};

} // namespace nubrasimulationtransforms

bool CNubraLogImport::readTransformationData(bool analysis)
{
    const nubrasimulationtransforms::STransformationLines sections(m_case.getGlobalLogLineList());
    // Formations first, then bodies, then zones: each transform composes with
    // what the item's parents already gave it.
    const QPair<qint64, QString> kinds[] = {{ITEM_TYPE_FORMATION, QStringLiteral("formation")},
                                            {ITEM_TYPE_BODY, QStringLiteral("body")},
                                            {ITEM_TYPE_ZONE, QStringLiteral("zone")}};
    for (const auto& kind : kinds)
        for (CItem* item : getImportedItems(m_case, kind.first)) {
            auto* nubraItem = dynamic_cast<CNubraItem*>(item);
            if (!nubraItem)
                continue;
            const QString name = nubraItem->getAnalyzeName();
            const CGlobalLog block = sections.block(kind.second, name);
            const CTransform transform = block.getItemTransform(kind.second, name);
            if (!transform.m_bIdentity)
                item->transformItem(transform, true);
            if (kind.first == ITEM_TYPE_ZONE)
                item->setConvert(block.getItemConvert(kind.second, name), analysis);
        }
    return true;
}

bool CNubraLogImport::readDragSideLiftDirection()
{
    DVector3D drag(1, 0, 0);
    DVector3D side(0, 1, 0);
    DVector3D lift(0, 0, 1);
    const QPair<QString, DVector3D*> labels[] = {{QStringLiteral("Drag direction vector"), &drag},
                                                 {QStringLiteral("Side direction vector"), &side},
                                                 {QStringLiteral("Lift direction vector"), &lift}};
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Forces "), QStringLiteral("#############"), QString());
    for (const QString& raw : section) {
        QString line = raw;
        line.remove(QLatin1Char('#'));
        for (const auto& label : labels) {
            if (!line.contains(label.first))
                continue;
            QString numbers = line.split(QLatin1Char('('), Qt::SkipEmptyParts).value(1);
            const QStringList parts = numbers.remove(QLatin1Char(')')).split(QLatin1Char(','), Qt::SkipEmptyParts);
            double xyz[3];
            bool read = parts.size() == 3;
            for (int d = 0; d < 3 && read; ++d)
                read = readLogReal(parts.at(d), xyz[d]);
            if (read)
                *label.second = DVector3D(xyz[0], xyz[1], xyz[2]);
        }
    }
    m_case.setForceDirections(drag, side, lift);
    return true;
}

bool CNubraLogImport::readLegendData()
{
    QStringList names;
    QVector<double> values;
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("##### Legends "), QStringLiteral("#############"), QString());
    for (const QString& line : section) {
        const QStringList parts = line.split(QLatin1Char(':'));
        if (parts.size() != 2)
            continue;
        const QStringList words = parts.last().split(QLatin1Char(' '));
        double value = 0.0;
        if (!readLogReal(words.first(), value))
            continue;
        QString label = parts.first();
        for (int i = 1; i < words.size(); ++i)
            label += QLatin1Char(' ') + words.at(i);
        names.append(label);
        values.append(-value);
    }
    m_case.setLegends(names, values);
    return true;
}
