// CNubraSimulation: the transforms and index conversions of the new items,
// the force directions and the legends of a global log.
#include "modules/nubra/nubrasimulation.h"

#include "modules/nubra/importeditems.h"
#include "modules/nubra/logreaderutilities.h"
#include "modules/nubra/nubraitem.h"

namespace nubrasimulationtransforms {

// The kept lines that hold transformation sections: each line naming
// "# Transformations for" and the lines after it up to and with the line that
// ends its section. Every item's section reads the same from these as from
// the whole header, without a scan of the whole header per item.
CGlobalLog transformationLines(const QStringList& lines)
{
    const QString marker = QStringLiteral("# Transformations for");
    QStringList kept;
    bool inSection = false;
    for (const QString& line : lines) {
        const bool header = line.contains(marker);
        if (!header && !inSection)
            continue;
        kept.append(line);
        const bool exception = line.contains(QLatin1String("convert I")) || line.contains(QLatin1String("convert J"))
                               || line.contains(QLatin1String("convert K"));
        inSection = header || !line.contains(QLatin1String("#############")) || exception;
    }
    CGlobalLog log;
    log.setLineList(kept);
    return log;
}

} // namespace nubrasimulationtransforms

bool CNubraSimulation::readTransformationData(bool analysis)
{
    const CGlobalLog sections = nubrasimulationtransforms::transformationLines(getGlobalLogLineList());
    // Formations first, then bodies, then zones: each transform composes with
    // what the item's parents already gave it.
    const QPair<qint64, QString> kinds[] = {{ITEM_TYPE_FORMATION, QStringLiteral("formation")},
                                            {ITEM_TYPE_BODY, QStringLiteral("body")},
                                            {ITEM_TYPE_ZONE, QStringLiteral("zone")}};
    for (const auto& kind : kinds)
        for (CItem* item : getImportedItems(*this, kind.first)) {
            auto* nubraItem = dynamic_cast<CNubraItem*>(item);
            if (!nubraItem)
                continue;
            const QString name = nubraItem->getAnalyzeName();
            const CTransform transform = sections.getItemTransform(kind.second, name);
            if (!transform.m_bIdentity)
                item->transformItem(transform, true);
            if (kind.first == ITEM_TYPE_ZONE)
                item->setConvert(sections.getItemConvert(kind.second, name), analysis);
        }
    return true;
}

bool CNubraSimulation::readDragSideLiftDirection()
{
    m_dragDirection = DVector3D(1, 0, 0);
    m_sideDirection = DVector3D(0, 1, 0);
    m_liftDirection = DVector3D(0, 0, 1);
    const QPair<QString, DVector3D*> labels[] = {{QStringLiteral("Drag direction vector"), &m_dragDirection},
                                                 {QStringLiteral("Side direction vector"), &m_sideDirection},
                                                 {QStringLiteral("Lift direction vector"), &m_liftDirection}};
    const QStringList section =
        getGlobalLogSection(QStringLiteral("## Forces "), QStringLiteral("#############"), QString());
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
    return true;
}

bool CNubraSimulation::readLegendData()
{
    m_legendNameList.clear();
    m_legendValueList.clear();
    const QStringList section =
        getGlobalLogSection(QStringLiteral("##### Legends "), QStringLiteral("#############"), QString());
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
        m_legendNameList.append(label);
        m_legendValueList.append(-value);
    }
    return true;
}
