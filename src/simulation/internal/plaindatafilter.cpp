// CPlainDataFilter: the answers shared by the kinds without samples of their own.
#include "simulation/internal/plaindatafilter.h"

#include "core/storedstream.h"
#include "simulation/drawable.h"
#include "simulation/drawablekinds.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <algorithm>
#include <climits>

// Construction alone does not add the filter to the manager. That is left to finishConstruction,
// so a kind can set itself up first.
CPlainDataFilter::CPlainDataFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDataFilter(type, simulationId, false)
{
    m_nViewId = viewId;
    m_nItemId = itemId;
}

CPlainDataFilter::~CPlainDataFilter() = default;

// The manager receives this pointer, so the call belongs at the end of the kind's own constructor.
// While a base constructor runs, virtual calls still reach the plain answers of this class and not
// the kind's overrides.
void CPlainDataFilter::finishConstruction(bool registerFilter)
{
    if (registerFilter)
        DataFilterManager()->addDataFilter(this);
}

IDrawable* CPlainDataFilter::createPointCloudDisplay(const QVector<DVector3D>& points, const QColor& color,
                                                    qint64 simulationId, qint64 viewId, qint64 itemId)
{
    IDrawableKinds* kinds = DrawableKinds();
    IDrawable* display = kinds ? kinds->createPointCloudDrawable(points, simulationId, viewId, itemId) : nullptr;
    // Null covers both cases: no drawable kinds installed, and kinds that returned no drawable.
    if (!display)
        return nullptr;
    display->setShadeColor(color);
    display->setWireframeColor(color);
    display->setDisplayType(DISPLAY_NODES);
    display->setVisible(true);
    display->prepareArrays();
    display->refresh();
    return display;
}

void CPlainDataFilter::addSampleTimeProperties(qint64 levels)
{
    const QString time = QStringLiteral("Sample Time");
    // QPoint holds ints, so the level count is clamped to 1..INT_MAX. With 0 levels the range is
    // 1..1 rather than the inverted 1..0; with 5 it is 1..5.
    const int last = int(std::max<qint64>(1, std::min<qint64>(levels, INT_MAX)));
    setPropertyIcon(time, QStringLiteral(":/Icons/time.png"));
    // Hidden or not before they join the list: a modifiable descriptor taken
    // from the list afterwards would stop the list's name index until its
    // next change, and every look-up by name would search the list.
    const CDataProperty properties[3] = {
        CDataProperty(time, QStringLiteral("BindToCurrentTime"), QStringLiteral("Current Time Step"),
                      PROPERTY_CHECKBOX, QStringLiteral("1")),
        CDataProperty::SpinBoxProperty(time, QStringLiteral("TimeIndexMin"), QStringLiteral("Start Index"),
                                       QPoint(1, last), QString(), QStringLiteral("1"), false),
        CDataProperty::SpinBoxProperty(time, QStringLiteral("TimeIndexMax"), QStringLiteral("End Index"),
                                       QPoint(1, last), QString(), QString::number(levels), false)};
    // The array is const, so the loop takes each descriptor by value to have a copy it can still
    // change before handing it over.
    for (CDataProperty property : properties) {
        property.setParameter(QStringLiteral("IsHiddenData"), levels < 2, false);
        setDataProperty(property);
    }
    // The binding starts at "1", so both index rows start hidden, the same state
    // reactToSampleTimeEdit sets when the binding is switched on.
    setPropertyVisible(QStringLiteral("TimeIndexMin"), false);
    setPropertyVisible(QStringLiteral("TimeIndexMax"), false);
}

bool CPlainDataFilter::reactToSampleTimeEdit(const QString& name)
{
    if (name == QLatin1String("BindToCurrentTime")) {
        const bool bound = getPropertyValueBool(name, true);
        setPropertyVisible(QStringLiteral("TimeIndexMin"), !bound);
        setPropertyVisible(QStringLiteral("TimeIndexMax"), !bound);
        return true;
    }
    const bool first = name == QLatin1String("TimeIndexMin");
    if (!first && name != QLatin1String("TimeIndexMax"))
        return false;
    // Each index limits the other one's range. With 10 levels, a first index of 4 gives
    // TimeIndexMax the range 4..10; a last index of 7 then gives TimeIndexMin the range 1..7. Only
    // the side facing the edited index moves, and the partner's other limit is kept.
    const QString partner = first ? QStringLiteral("TimeIndexMax") : QStringLiteral("TimeIndexMin");
    const qint64 value = getPropertyValueInt(name, 999999);
    const QPoint range = getPropertyParameterQPoint(partner, QStringLiteral("Range"), QPoint(999999, 999999));
    // The property value is 64 bits wide and QPoint is not. A plain cast could wrap a large number
    // into a small, valid-looking limit, so it is clamped first.
    const int bound = int(std::max<qint64>(INT_MIN, std::min<qint64>(INT_MAX, value)));
    setPropertyParameter(partner, QStringLiteral("Range"), first ? QPoint(bound, range.y()) : QPoint(range.x(), bound));
    return true;
}

QByteArray CPlainDataFilter::saveToByteArray() const
{
    QByteArray bytes;
    appendFilterForm(bytes, true);
    return bytes;
}

// The base state is a byte array with its own length, so whatever a kind stored after it is left
// unread here. Bytes too short for that item fail the status check before the base class is asked
// to load anything.
bool CPlainDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    QByteArray base;
    in >> base;
    return in.status() == QDataStream::Ok && CDataFilter::loadFromByteArray(base, version);
}

void CPlainDataFilter::applyFilter(qint64 sampleLimit, bool notify)
{
    applyStandardFilter(sampleLimit, notify);
}

QString CPlainDataFilter::getDataIdName(qint64 dataId) const
{
    return getCommonDataIdName(dataId);
}

QIcon CPlainDataFilter::getDataIdIcon(qint64) const
{
    return QIcon();
}

// The sample index plays no part: the filter type is the same for every sample, and any other id
// gives 999999.
double CPlainDataFilter::getSampleData(qint64, qint64 dataId) const
{
    return dataId == DataId::FilterType ? double(getDataFilterType()) : 999999.0;
}

QVector<double> CPlainDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    return collectSampleData(dataId, range, visibleOnly);
}

QByteArray CPlainDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    return dataIdToBytes(dataId, QByteArray());
}

// The local id is written only on success, so unreadable bytes give -1. A stored id of -1 gives
// the same result.
qint64 CPlainDataFilter::convertByteArrayToDataId(QByteArray bytes) const
{
    qint64 dataId = -1;
    return dataIdFromBytes(bytes, dataId, nullptr, nullptr) ? dataId : -1;
}

QByteArray CPlainDataFilter::dataIdToBytes(qint64 dataId, const QByteArray& identification)
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << dataId << identification;
    return bytes;
}

QByteArray CPlainDataFilter::dataIdToBytes(qint64 dataId, const QString& name)
{
    QByteArray bytes;
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << dataId << name;
    return bytes;
}

// The length tells the forms apart: 8 bytes are the plain id, 12 or more an id with its field. Ten
// bytes yield an id but break off inside the field's length, so the result is false. Use the
// outputs only after true: dataId is set last, while identification may already be filled when
// reading the text fails.
bool CPlainDataFilter::dataIdFromBytes(const QByteArray& bytes, qint64& dataId, QByteArray* identification,
                                       QString* name)
{
    CStoredStream in(bytes);
    qint64 id = -1;
    in >> id;
    if (in.status() != QDataStream::Ok)
        return false;
    // The plain form is the id alone; the portable form adds at least the
    // four bytes of its second field's length.
    if (!in.atEnd()) {
        QByteArray field;
        in >> field;
        if (in.status() != QDataStream::Ok)
            return false;
        if (identification)
            *identification = field;
        if (name) {
            // A text is the same length field followed by UTF-16 code units.
            CStoredStream text(bytes);
            // The second stream starts at the front again, so the id has to be read past to reach
            // the text.
            qint64 skipped = 0;
            text >> skipped >> *name;
            if (text.status() != QDataStream::Ok)
                return false;
        }
    }
    dataId = id;
    return true;
}

QByteArray CPlainDataFilter::variableDataIdToBytes(qint64 dataId)
{
    // The filter type also passes the test for 0 and above and may pick up a variable's
    // identification. This does no harm, as variableDataIdFromBytes returns that id before it
    // looks at the field.
    const IVariable* variable = dataId >= 0 ? VariableManager()->getVariable(dataId) : nullptr;
    return dataIdToBytes(dataId, variable ? variable->saveIdentification() : QByteArray());
}

qint64 CPlainDataFilter::variableDataIdFromBytes(const QByteArray& bytes)
{
    qint64 dataId = -1;
    QByteArray identification;
    if (!dataIdFromBytes(bytes, dataId, &identification, nullptr))
        return -1;
    // The filter type names no variable, whatever variable has its number.
    if (dataId < 0 || dataId == DataId::FilterType)
        return dataId;
    // Ids of the plain form carry nothing to look the variable up by.
    if (bytes.size() == int(sizeof(qint64)))
        return dataId;
    // The stored number is dropped in favour of the search result: a variable saved as 12 that now
    // has id 15 reads back as 15.
    return VariableManager()->searchVariable(identification);
}

void CPlainDataFilter::writeRangeFilterTrailer(QDataStream& out) const
{
    // No count is written; the reader takes it from the restored range list, so the entries must
    // keep the list's order. The virtual conversion lets each kind store ids in its own form.
    for (qint64 dataId : m_rangeDataIdList)
        out << convertDataIdToByteArray(dataId);
}

void CPlainDataFilter::readRangeFilterTrailer(QDataStream& in)
{
    // The base state must be restored first, since its list sets how many entries are read. Ids
    // are converted in a copy, and those not reached when the bytes end or fail keep their stored
    // value.
    QVector<qint64> ids = m_rangeDataIdList;
    for (int n = 0; n < ids.size() && !in.atEnd(); ++n) {
        QByteArray bytes;
        in >> bytes;
        if (in.status() != QDataStream::Ok)
            break;
        ids[n] = convertByteArrayToDataId(bytes);
    }
    // Going backwards, a removal shifts only entries already handled. For ids 5, -1, 8 the 8 is
    // stored, the middle entry leaves both lists, then 5 is stored. Ids and ranges are matched by
    // position, so both lists must lose the same index.
    for (int n = ids.size() - 1; n >= 0; --n) {
        if (ids.at(n) == -1) {
            m_rangeDataIdList.remove(n);
            m_rangeList.remove(n);
        } else {
            m_rangeDataIdList[n] = ids.at(n);
        }
    }
}

const ISelectable* CPlainDataFilter::findSelectable(qint64 selectableId)
{
    // The two -1 arguments leave view and simulation open, so the id alone decides.
    const ISelectableRegistry* registry = SelectableRegistry();
    return registry ? registry->getSelectable(-1, -1, selectableId) : nullptr;
}

qint64 CPlainDataFilter::selectableSimulationId(qint64 selectableId)
{
    const ISelectable* s = findSelectable(selectableId);
    return s ? s->getSimulationId() : -1;
}

qint64 CPlainDataFilter::selectableViewId(qint64 selectableId)
{
    const ISelectable* s = findSelectable(selectableId);
    return s ? s->getViewId() : -1;
}

qint64 CPlainDataFilter::selectableItemId(qint64 selectableId)
{
    const ISelectable* s = findSelectable(selectableId);
    return s ? s->getItemId() : -1;
}
