// CZone: the plain setters of a boundary condition's record, one key each,
// as the log reader and the condition dock store single values.
#include "modules/nubra/items/zone.h"

namespace zonebcrecord {

// Serves as both the write default and the read fallback: storing 999999 removes the entry, and a
// missing entry reads back as 999999, so that number cannot be kept as a real value.
const double kUnsetValue = 999999.0;

// Id 3 with the name "Priority" gives "BC.3.Priority".
QString recordKey(qint64 bcId, const QString& name) { return QStringLiteral("BC.%1.%2").arg(bcId).arg(name); }

} // namespace zonebcrecord

using zonebcrecord::recordKey;

void CZone::setBCSubType(qint64 bcId, qint64 subType)
{
    setParameter(recordKey(bcId, QStringLiteral("BCSubType")), static_cast<long long>(subType), -1LL);
}

void CZone::setBCPriority(qint64 bcId, qint64 priority)
{
    setParameter(recordKey(bcId, QStringLiteral("Priority")), static_cast<long long>(priority), 0LL);
}

// True is the default, so only false leaves an entry in the record.
void CZone::setBCIsForce(qint64 bcId, bool isForce)
{
    setParameter(recordKey(bcId, QStringLiteral("IsForce")), isForce, true);
}

void CZone::setBCIsEntity(qint64 bcId, bool isEntity)
{
    setParameter(recordKey(bcId, QStringLiteral("IsEntity")), isEntity, true);
}

// Takes a number rather than a bool: 0 and 1 are both stored, while the default 2 leaves no entry.
void CZone::setBCIsDistance(qint64 bcId, qint64 isDistance)
{
    setParameter(recordKey(bcId, QStringLiteral("IsDistance")), static_cast<long long>(isDistance), 2LL);
}

void CZone::setBCWallFunction(qint64 bcId, qint64 wallFunction)
{
    setParameter(recordKey(bcId, QStringLiteral("WallFunc")), static_cast<long long>(wallFunction), 2LL);
}

void CZone::setBCUseComponents(qint64 bcId, bool useComponents)
{
    setParameter(recordKey(bcId, QStringLiteral("UseComponents")), useComponents, false);
}

void CZone::setBCParameter(qint64 bcId, const QString& name, double value)
{
    setParameter(recordKey(bcId, QStringLiteral("Parameter.") + name), value, zonebcrecord::kUnsetValue);
}

QVector<double> CZone::getBCParameterList(qint64 bcId, const QStringList& names) const
{
    // Fetches the "Parameter" group that setBCParameter writes into once, so each name below is
    // looked up without its full key.
    const CDataPack parameters = getDataPack(recordKey(bcId, QStringLiteral("Parameter")));
    QVector<double> values;
    values.reserve(names.size());
    // The result keeps the order and length of names; a parameter without an entry yields 999999
    // in its place.
    for (const QString& name : names)
        values.append(parameters.getParameterDouble(name, zonebcrecord::kUnsetValue));
    return values;
}

// Fractions live outside the condition's "BC" record, for example under "BCComp.3.1.Data", so
// removing that record does not remove them.
void CZone::setBCComponentFraction(qint64 bcId, qint64 component, double value)
{
    setParameter(QStringLiteral("BCComp.%1.%2.Data").arg(bcId).arg(component), value, zonebcrecord::kUnsetValue);
}
