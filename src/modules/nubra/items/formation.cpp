// CFormation: reference values, stages and the "-formation" block.
#include "modules/nubra/items/formation.h"

#include "core/storedstream.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/nubraenums.h"

#include <QIODevice>

namespace {

// These names are the keys of the reference values in the parameter pack. The accessors,
// copyItemData, getItemData and exportInputFile share them, together with the default passed on
// each call.
const QString kRefArea = QStringLiteral("1D.RefArea");
const QString kRefLength = QStringLiteral("1D.RefLength");
const QString kRefPoint = QStringLiteral("1D.RefPoint");
const QString kRefPointInside = QStringLiteral("1D.RefPointInside");
const QString kStage = QStringLiteral("Stage");
// Stands for "not set": exportInputFile writes no line for an area, length or point that still
// holds it. kUnsetVector is built from it and has to come after it.
const double kUnset = 999999.0;
const DVector3D kUnsetVector(kUnset, kUnset, kUnset);

// Stage 3 with "SpanMin" gives "Stage.3.SpanMin". The number in the middle is the stage id that
// the id list under kStage returns.
QString stageKey(qint64 stageId, const char* name)
{
    return QStringLiteral("Stage.%1.%2").arg(stageId).arg(QLatin1String(name));
}

QString number(double value)
{
    return nubraNumber(value, 10);
}

} // namespace

CFormation::CFormation()
{
    setItemType(ITEM_TYPE_FORMATION);
    setItemMask(512);
    setIsContainer(true);
    setDescription(QStringLiteral("0 Item(s)"));
}

CFormation::~CFormation() = default;

bool CFormation::copyItemData(CItem* source)
{
    // Checked before anything is changed, so a null source or an item of another type leaves this
    // formation as it was.
    if (!source || source->getItemType() != getItemType())
        return false;
    // Reading with the unset default carries "not set" over as well: a source without an area
    // yields 999999, which replaces an area held here.
    setParameter(kRefArea, source->getParameterDouble(kRefArea, kUnset), kUnset);
    setParameter(kRefLength, source->getParameterDVector3D(kRefLength, kUnsetVector), kUnsetVector);
    setParameter(kRefPoint, source->getParameterDVector3D(kRefPoint, kUnsetVector), kUnsetVector);
    setParameter(kRefPointInside, source->getParameterBool(kRefPointInside, false), false);
    setName(source->getName(0), 0);
    return true;
}

QByteArray CFormation::getItemData() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    const DVector3D length = getRefLength();
    const DVector3D point = getRefPoint();
    // The order of the fields is the format: area, lengths, point, inside flag, then the first
    // name or an empty string. Unset values go in as 999999; stages are not part of the bytes.
    stream << getParameterDouble(kRefArea, kUnset) << length.x << length.y << length.z << point.x << point.y
           << point.z << getParameterBool(kRefPointInside, false)
           << (m_nameList.isEmpty() ? QString() : m_nameList.first());
    return bytes;
}

bool CFormation::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    const QString name = getNameInFile(-1);
    stream << QStringLiteral("-formation new %1\n").arg(name);
    const double area = getParameterDouble(kRefArea, kUnset);
    if (area != kUnset)
        stream << QStringLiteral("-formation refarea %1\n").arg(number(area));
    const DVector3D length = getRefLength();
    // Only x decides whether the vector counts as set; y and z are then written as they stand.
    if (length.x != kUnset)
        stream << QStringLiteral("-formation reflen %1 %2 %3\n")
                      .arg(number(length.x), number(length.y), number(length.z));
    const DVector3D point = getRefPoint();
    const bool hasPoint = point.x != kUnset;
    const bool inside = getParameterBool(kRefPointInside, false);
    const QString vertexName = QStringLiteral("%1.vertex").arg(name);
    // The multi-argument arg() fills all places in one pass, so a percent sign in the name is not
    // taken for a later place marker.
    const QString vertexLine = QStringLiteral("-vertex %1 %2 %3 %4\n")
                                   .arg(vertexName, number(point.x), number(point.y), number(point.z));
    if (hasPoint) {
        // The refpoint line names the vertex in both cases. The flag only decides where the vertex
        // itself is written: ahead of that line inside the block, or after "-formation clear".
        if (inside)
            stream << vertexLine;
        stream << QStringLiteral("-formation refpoint %1\n").arg(vertexName);
    }
    if (getStageCount() > 0) {
        stream << "-dof\n";
        for (qint64 position = 0; position < getStageCount(); ++position) {
            // The loop runs over positions because ids can have gaps: with ids 1 and 3, position 1
            // gives id 3.
            const qint64 id = getStageId(position);
            stream << QStringLiteral("span start %1 end %2\n")
                          .arg(number(getStageSpanMin(id)), number(getStageSpanMax(id)));
        }
    }
    // The children's sections have to stand between "-formation new" and "-formation clear". Their
    // result is held until the end, so the closing lines are written even when it is false.
    const bool written = CNubraItem::exportInputFile(stream, excludedIds);
    stream << "-formation clear\n";
    if (hasPoint && !inside)
        stream << vertexLine;
    return written;
}

DVector3D CFormation::getRefLength() const { return getParameterDVector3D(kRefLength, kUnsetVector); }
void CFormation::setRefLength(const DVector3D& lengths) { setParameter(kRefLength, lengths, kUnsetVector); }
DVector3D CFormation::getRefPoint() const { return getParameterDVector3D(kRefPoint, kUnsetVector); }
void CFormation::setRefPoint(const DVector3D& point) { setParameter(kRefPoint, point, kUnsetVector); }

qint64 CFormation::getStageCount() const { return getSubParameterIdList(kStage).size(); }

qint64 CFormation::getStageId(qint64 position) const
{
    const QVector<long long> ids = getSubParameterIdList(kStage);
    return position >= 0 && position < ids.size() ? ids.at(static_cast<int>(position)) : -1;
}

qint64 CFormation::createStage()
{
    const QVector<long long> ids = getSubParameterIdList(kStage);
    // Counts on from the last id, not from the number of stages: ids 1 and 3 give 4. Deleting the
    // last stage frees its id, so 1, 2, 3 without 3 gives 3 again.
    const qint64 id = ids.isEmpty() ? 1 : ids.last() + 1;
    // A stage exists only through parameters under its id. This placeholder makes the new id show
    // up in the list before a span is set.
    setParameter(stageKey(id, "Junk"), 1.0, kUnset);
    return id;
}

void CFormation::deleteStage(qint64 stageId)
{
    // Clears everything under the stage's prefix, the placeholder included; the other stages keep
    // their ids. An unknown id does nothing.
    if (getSubParameterIdList(kStage).contains(stageId))
        clearSubParameter(QStringLiteral("Stage.%1").arg(stageId));
}

// The span accessors take a stage id, not a position. A limit that was never set reads as 999999.
double CFormation::getStageSpanMin(qint64 stageId) const { return getParameterDouble(stageKey(stageId, "SpanMin"), kUnset); }
void CFormation::setStageSpanMin(qint64 stageId, double value) { setParameter(stageKey(stageId, "SpanMin"), value, kUnset); }
double CFormation::getStageSpanMax(qint64 stageId) const { return getParameterDouble(stageKey(stageId, "SpanMax"), kUnset); }
void CFormation::setStageSpanMax(qint64 stageId, double value) { setParameter(stageKey(stageId, "SpanMax"), value, kUnset); }
