// A Nubra case as the global-log section readers meet it, with every stored
// change of its solver and items as one sorted text. Header-only.
#pragma once

#include "modules/nubra/items/body.h"
#include "support/logdump.h"
#include "support/nubracase.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QStringList>

namespace globallogcase {

using namespace nubracase;

inline QString valueText(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue& entry : value.toArray())
            parts << valueText(entry);
        return QStringLiteral("(%1)").arg(parts.join(QLatin1Char(',')));
    }
    return value.toString();
}

// A case as the readers meet it: zones "wing" and "relic" and body "b1" of an
// earlier import, then the import's zones wing (33 x 17 x 9), tail and fin and
// bodies b1, b2 and b3.
class CGlobalLogCase
{
public:
    explicit CGlobalLogCase(qint64 view) : m_simulation(registeredCase(view)), m_view(view)
    {
        add(0, "wing", IVector3D(33, 17, 9), "old wing");
        add(0, "relic", IVector3D(3, 3, 3), "old relic");
        add(1, "b1", IVector3D(), "old b1");
        m_simulation->setItemIdOffset(m_items.last().first->getItemId());
        add(0, "wing", IVector3D(33, 17, 9), "wing");
        add(0, "tail", IVector3D(2, 3, 4), "tail");
        add(0, "fin", IVector3D(5, 5, 5), "fin");
        add(1, "b1", IVector3D(), "b1");
        add(1, "b2", IVector3D(), "b2");
        add(1, "b3", IVector3D(), "b3");
        m_before = packs();
    }
    ~CGlobalLogCase()
    {
        SimulationManager()->removeSimulation(m_simulation->getId(), m_view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CNubraSimulation* operator->() const { return m_simulation; }
    CNubraSimulation& operator*() const { return *m_simulation; }

    // Takes the case as it stands as the state that changes() compares with.
    void rebase() { m_before = packs(); }

    // The section's lines under its heading, as the kept lines of a log.
    void setSection(const QString& heading, const QStringList& lines)
    {
        QStringList kept{QStringLiteral("# Execution H-hour: 2026-12-19 07:30:00"), heading};
        for (const QString& line : lines)
            kept << QStringLiteral("# ") + line;
        kept << QStringLiteral("#############");
        m_simulation->setGlobalLogLineList(kept);
    }

    // What changed since the case was made, sorted: "owner:key=value" and
    // "owner:key-" for a removed key; ids in "2D." keys are written as the
    // items' labels.
    QString changes() const
    {
        const QMap<QString, QJsonObject> after = packs();
        QStringList out;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const QJsonObject before = m_before.value(it.key());
            for (auto entry = it.value().begin(); entry != it.value().end(); ++entry)
                if (before.value(entry.key()) != entry.value())
                    out << QStringLiteral("%1:%2=%3").arg(it.key(), label(entry.key()), valueText(entry.value()));
            for (auto entry = before.begin(); entry != before.end(); ++entry)
                if (!it.value().contains(entry.key()))
                    out << QStringLiteral("%1:%2-").arg(it.key(), label(entry.key()));
        }
        out.sort();
        return out.join(QLatin1Char(' '));
    }

    CZone* zone(const QString& label) const { return dynamic_cast<CZone*>(item(label)); }
    CItem* item(const QString& label) const
    {
        for (const auto& entry : m_items)
            if (entry.second == label)
                return entry.first;
        return nullptr;
    }

private:
    void add(qint64 type, const char* logName, const IVector3D& size, const char* label)
    {
        CNubraItem* item = type == 0 ? static_cast<CNubraItem*>(createItem<CZone>(m_simulation, 0, logName))
                                     : static_cast<CNubraItem*>(createItem<CBody>(m_simulation, 1, logName));
        if (type == 0)
            item->setDimension(size);
        item->setAnalyzeName(QLatin1String(logName));
        m_items.append({item, QLatin1String(label)});
    }

    QMap<QString, QJsonObject> packs() const
    {
        QMap<QString, QJsonObject> out;
        logdump::dumpPack(m_simulation->getSolver(), QString(), out[QStringLiteral("solver")]);
        for (const auto& entry : m_items)
            logdump::dumpPack(*entry.first, QString(), out[entry.second]);
        return out;
    }

    QString label(QString key) const
    {
        if (!key.startsWith(QLatin1String("2D.")))
            return key;
        for (const auto& entry : m_items)
            key.replace(QStringLiteral(".%1.").arg(entry.first->getItemId()), QLatin1Char('.') + entry.second + '.');
        return key;
    }

    CNubraSimulation* m_simulation;
    qint64 m_view;
    QVector<QPair<CItem*, QString>> m_items;
    QMap<QString, QJsonObject> m_before;
};

inline QString sorted(const QString& text)
{
    QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    parts.sort();
    return parts.join(QLatin1Char(' '));
}

} // namespace globallogcase
