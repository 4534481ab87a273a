// CNubraSimulation: construction, identity, saved bytes, items, closing,
// flow values, run settings and derived display objects of a Nubra case.
#include "modules/nubra/nubrasimulation.h"

#include "core/debugger.h"
#include "dialogs/issuesdialog.h"
#include "modules/nubra/body.h"
#include "modules/nubra/formation.h"
#include "modules/nubra/logitem.h"
#include "modules/nubra/logreaderutilities.h"
#include "modules/nubra/internal/nubraresources.h"
#include "modules/nubra/nubramodule.h"
#include "modules/nubra/phantom.h"
#include "modules/nubra/vertex.h"
#include "modules/nubra/solver/forcepolygonreader.h"
#include "modules/nubra/zone.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/polygonpackselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/fluxdatafilter.h"
#include "simulation/forcedataidsearch.h"
#include "simulation/forcedistributiondatafilter.h"
#include "simulation/forceintegrationdatafilter.h"
#include "simulation/documentgui.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QCursor>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <memory>

namespace {

// This key is written to the solver's settings, not to the document's pack: setId and
// loadFromByteArray both store the document's id under it, so the two places have to change
// together.
const QString kSimulationId = QStringLiteral("#SimulationId");
const QString kDirectory = QStringLiteral("Directory");
const QString kSolverPath = QStringLiteral("Run.SolverPath");
const QString kOSGroup = QStringLiteral("OSGroup");
const QString kCorePerBoardCount = QStringLiteral("Run.CorePerBoardCount");
const QString kBoardCount = QStringLiteral("Run.BoardCount");
const QString kCropMethod = QStringLiteral("Run.CropMethod");
const QString kCropMaximumPoints = QStringLiteral("Run.CropMaximumPoints");
const QString kIsBatchMode = QStringLiteral("IsBatchMode");

const qint64 kBodyMask = 256;
const qint64 kStreamlineMask = 524288;

bool readOk(const QDataStream& stream)
{
    // QDataStream keeps its first error until it is reset, so one call after a chain of reads
    // covers the whole chain. Values read after the error are not usable.
    return stream.status() == QDataStream::Ok;
}

// The value when it lies strictly inside (low, high).
bool inside(double value, double low, double high)
{
    // Both bounds are excluded, and NaN fails both comparisons, so a NaN setting counts as outside
    // and callers use their fallback.
    return value > low && value < high;
}

} // namespace

CNubraSimulation::CNubraSimulation()
    : ISimulation(MODULE_NUBRA)
{
    m_solver.initializeData();
    // Drag, side and lift start as the x, y and z unit vectors. initializeDataFilter hands them to
    // the force filters.
    m_dragDirection = DVector3D(1.0, 0.0, 0.0);
    m_sideDirection = DVector3D(0.0, 1.0, 0.0);
    m_liftDirection = DVector3D(0.0, 0.0, 1.0);
    // One counter for each item type from 0 to 8, all starting at zero. takeInputFileNumber and
    // setInputFileNumber check the type against this size.
    m_inputFileNumberList = QVector<qint64>(9, 0);
    setName(QStringLiteral("NUBRA"));
    m_nLoadLevel = NUBRA_LOAD_INTERACTIVE;
    m_nOpenMode = 0;
    m_bIsContinueRun = false;
    setParameter(kSolverPath, CNubraModule::getDefaultNubraExectuable(), QString());
}

CNubraSimulation::~CNubraSimulation()
{
    // The solver settings are about to be destroyed with the document, so they need no notice of
    // each id. Deleting the items here, while the members still exist, also leaves the base
    // destructor an empty list.
    destroyItems(false);
}

// Deletes the items the document owns. With tellSolver set, the solver settings also hear of each
// id, which matters when the document lives on.
void CNubraSimulation::destroyItems(bool tellSolver)
{
    // The list is copied and emptied before the first delete, so code that runs during the loop
    // and looks into m_itemList meets no item that is already gone. The copy shares its data until
    // the clear, so it costs little.
    const QVector<CItem*> items = m_itemList;
    m_itemList.clear();
    for (CItem* item : items) {
        if (tellSolver)
            m_solver.itemIdDeleted(item->getItemId());
        delete item;
    }
}

// ---- Identity --------------------------------------------------------------

void CNubraSimulation::setId(qint64 id)
{
    ISimulation::setId(id);
    // The solver settings hold their own copy of the id, so a changed id has to be passed on here.
    m_solver.setParameter(kSimulationId, static_cast<long long>(id), -1LL);
}

QIcon CNubraSimulation::getTabIcon() const
{
    // The icon paths point into Qt resources, which have to be registered before QIcon looks them
    // up.
    registerNubraResources();
    return QIcon(isAnalysis() ? QStringLiteral(":/Icons/analyze.png") : QStringLiteral(":/Icons/edit.png"));
}

QByteArray CNubraSimulation::saveIdentification() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // isMatchIdentification reads these four fields back in the same order and with the same
    // types, so a change here needs the same change there. The casts fix the width of the two
    // numbers at 64 bits.
    stream << static_cast<qint64>(getModuleType()) << getFilePath() << getParameterString(kDirectory, QString())
           << static_cast<qint64>(m_nOpenMode);
    return bytes;
}

// Compares field by field and stops at the first difference. Empty or truncated bytes fail the
// status check after the read that runs short, so they give false rather than a match on default
// values.
bool CNubraSimulation::isMatchIdentification(QByteArray bytes) const
{
    QDataStream stream(bytes);
    qint64 moduleType = 0;
    stream >> moduleType;
    if (!readOk(stream) || moduleType != getModuleType())
        return false;
    QString text;
    stream >> text;
    if (!readOk(stream) || text != getFilePath())
        return false;
    stream >> text;
    if (!readOk(stream) || text != getParameterString(kDirectory, QString()))
        return false;
    qint64 openMode = 0;
    stream >> openMode;
    return readOk(stream) && openMode == m_nOpenMode;
}

void CNubraSimulation::setOSGroup(QString group) { setParameter(kOSGroup, group, QString()); }
QString CNubraSimulation::getOSGroup() const { return getParameterString(kOSGroup, QString()); }

// ---- Saved bytes -----------------------------------------------------------

QByteArray CNubraSimulation::saveToByteArray() const
{
    if (isAnalysis())
        return QByteArray();
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Each part is written as a QByteArray with its own length in front, so loadFromByteArray can
    // separate the two without knowing their contents. The order has to stay the same on both
    // sides.
    stream << ISimulation::saveToByteArray() << m_solver.saveToByteArray();
    return bytes;
}

bool CNubraSimulation::loadFromByteArray(QByteArray bytes, double version)
{
    QDataStream stream(bytes);
    QByteArray simulationBytes;
    QByteArray solverBytes;
    stream >> simulationBytes >> solverBytes;
    if (!readOk(stream))
        return false;
    // Bytes the solver settings refuse are found before the document changes;
    // the base refuses its own damaged bytes before it changes anything.
    CSolver check;
    if (!check.loadFromByteArray(solverBytes, version))
        return false;
    if (!ISimulation::loadFromByteArray(simulationBytes, version))
        return false;
    // During an import the solver bytes have only been checked: the document takes the base's part
    // and keeps the solver settings it already has.
    if (!getIsImporting()) {
        // The result can be ignored, because the same bytes with the same version have just passed
        // the trial load into check.
        m_solver.loadFromByteArray(solverBytes, version);
        // The bytes may come from a case saved under another id, so the current one is written
        // over whatever they brought.
        m_solver.setParameter(kSimulationId, static_cast<long long>(getId()), -1LL);
    }

    // Grid issues are settled before the clamping and before the selectables are made, so both
    // work on the items as the dialog leaves them.
    settleGridIssues();

    for (CItem* item : getItemList(-1))
        item->clampData();
    m_solver.clampData(-1);
    createSelectable(-1, -1);
    return true;
}

void CNubraSimulation::settleGridIssues()
{
    CIssuesDialog::settleGridIssues(getId(), false);
}

// ---- Display state: nothing of its own yet ---------------------------------

QByteArray CNubraSimulation::saveDispToByteArray(qint64) const { return QByteArray(); }
// Accepts whatever bytes it is given and changes nothing, which fits the empty bytes that
// saveDispToByteArray returns. The file operations below report false instead, as they neither
// write nor read a file.
bool CNubraSimulation::loadDispFromByteArray(QByteArray, qint64, double) { return true; }
QJsonObject CNubraSimulation::saveDispToJson(qint64) { return QJsonObject(); }
double CNubraSimulation::getDispVersion() const { return 1.0; }
bool CNubraSimulation::backupDisplayToFile(qint64) { return false; }
bool CNubraSimulation::restoreDisplayFromFile(qint64) { return false; }
bool CNubraSimulation::importDispFromFile(const QString&, qint64) { return false; }

// ---- Closing ---------------------------------------------------------------

QString CNubraSimulation::startClosingSimulation()
{
    if (isAnalysis())
        return QString();
    // There is no "changed" flag: the case counts as saved when writing it now gives exactly the
    // bytes of the last save. An edit that has been taken back therefore raises no question, while
    // any difference in the written bytes does.
    const QByteArray current = saveToByteArray();
    const QByteArray saved = getSavedSimulationBytes();
    const bool isSaved = current.size() == saved.size() && current == saved;
    const bool running = getIsRunning();
    if (isSaved && !running)
        return QString();
    // A saved case that is idle has already returned, so a saved case reaching this line is
    // running and the question is about the run alone.
    if (isSaved)
        return QStringLiteral("Closing simulation '%1' will terminate its run. Continue?").arg(getName());
    if (running)
        return QStringLiteral("Simulation '%1' data is not saved. Closing the simulation will also terminate its "
                              "run. Continue?")
            .arg(getName());
    return QStringLiteral("Simulation '%1' data is not saved. Continue?").arg(getName());
}

// Unlike in the destructor, the document stays alive here, so the solver settings have to be told
// about each id that disappears.
void CNubraSimulation::releaseMemory() { destroyItems(true); }

// ---- Items -----------------------------------------------------------------

void CNubraSimulation::clearItemList(qint64 type)
{
    // The solver settings are told first, because the ids can no longer be collected once the base
    // has removed the items.
    for (CItem* item : getItemList(type))
        m_solver.itemIdDeleted(item->getItemId());
    ISimulation::clearItemList(type);
}

void CNubraSimulation::removeItem(qint64 id, qint64 occurrence)
{
    ISimulation::removeItem(id, occurrence);
    // Several items can share an id and differ by occurrence, so the solver settings hear of a
    // removal only when no item with that id is left. With occurrences 0 and 1 of id 7, removing 0
    // still finds id 7 and tells nothing; removing 1 then reports it.
    if (getItemIndex(id, -1) == -1)
        m_solver.itemIdDeleted(id);
}

bool CNubraSimulation::checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId,
                                          qint64& occurrence, qint64& itemType, qint64& itemKind) const
{
    // A zone wraps its item bytes with its grid path, a phantom with its
    // three matrices; the other items do not wrap them.
    QDataStream stream(bytes);
    QByteArray inner;
    QString path;
    stream >> inner >> path;
    // The type is tested last because checkByteArray fills it in. The test is needed since bytes
    // of another layout might also happen to read as an array and a string. A failed trial can
    // leave values in the output arguments, so they count only when the result is true.
    if (readOk(stream) && CItem::checkByteArray(inner, version, itemId, occurrence, itemType, itemKind) &&
        itemType == ITEM_TYPE_ZONE)
        return true;
    // A fresh stream starts again at the first byte with a good status; the one above has moved on
    // and may hold an error.
    QDataStream phantomStream(bytes);
    DMatrix4x4 display, shape, phantom;
    phantomStream >> inner >> display >> shape >> phantom;
    if (readOk(phantomStream) && CItem::checkByteArray(inner, version, itemId, occurrence, itemType, itemKind) &&
        itemType == ITEM_TYPE_PHANTOM)
        return true;
    // The bytes are now tried as plain item bytes. A zone or phantom found this way lacks its
    // wrapping and is refused.
    return CItem::checkByteArray(bytes, version, itemId, occurrence, itemType, itemKind) &&
           itemType != ITEM_TYPE_ZONE && itemType != ITEM_TYPE_PHANTOM;
}

// An id of -1 asks for a new one. Passing an existing id with another occurrence adds a further
// item under the same id. The id in use is returned.
qint64 CNubraSimulation::createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                                    qint64 occurrence)
{
    CItem* item = nullptr;
    switch (type) {
    case ITEM_TYPE_ZONE:
        item = new CZone;
        break;
    case ITEM_TYPE_BODY:
        item = new CBody;
        break;
    case ITEM_TYPE_PHANTOM:
        // The kind selects the shape. A null result ends the call before an id is generated or the
        // list is touched, so a refused kind leaves the document as it was.
        item = CPhantom::createShape(kind);
        if (!item)
            return -1;
        break;
    case ITEM_TYPE_FORMATION:
        item = new CFormation;
        break;
    case ITEM_TYPE_VERTEX:
        item = new CVertex;
        break;
    case ITEM_TYPE_LOG:
        item = new CLogItem;
        break;
    default:
        return -1;
    }
    if (id == -1)
        id = generateItemId();
    item->setItemId(id);
    item->setDataKey(occurrence);
    item->setSimulationId(getId());
    // An index outside the list means "append": in a list of five items, -1 and 9 both become 5,
    // while 5 itself is already the end.
    if (index < 0 || index > m_itemList.size())
        index = m_itemList.size();
    // From here the list owns the item, and destroyItems deletes it. Its id, occurrence and
    // document id are set by now, so createSelectable below works on a complete item.
    m_itemList.insert(static_cast<int>(index), item);
    if (createSelectable)
        item->createSelectable(-1);
    return id;
}

// ---- Selection editing: nothing to do yet ----------------------------------

void CNubraSimulation::selectAdjacent(qint64) {}
void CNubraSimulation::editSelected(qint64) {}
void CNubraSimulation::deleteSelected(qint64) {}
void CNubraSimulation::duplicateSelected(qint64) {}
void CNubraSimulation::transformSelected(QVector<ISelectable*>, CTransform, bool) {}
bool CNubraSimulation::canEditSelected(qint64) { return false; }
bool CNubraSimulation::canDeleteSelected(qint64) { return false; }
bool CNubraSimulation::canDuplicateSelected(qint64) { return false; }
bool CNubraSimulation::canTransformSelected(qint64) { return false; }

// ---- Run files -------------------------------------------------------------

bool CNubraSimulation::readPolygonData(QString path)
{
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getId());
    const QString directory = QFileInfo(path).path();
    for (CItem* item : getItemList(ITEM_TYPE_ZONE)) {
        auto* zone = dynamic_cast<CNubraItem*>(item);
        if (!zone)
            continue;
        // Both parts are filled in by one arg call, so a "%1" or "%2" inside the directory name is
        // not taken for a place marker. For the zone "wing" and the log "/run/case.out" this gives
        // "/run/wing.force", and "/run/wing.force.fmt" as the text form.
        const QString binaryPath = QStringLiteral("%1/%2.force").arg(directory, zone->getAnalyzeName());
        const QString textPath = QStringLiteral("%1.fmt").arg(binaryPath);
        const bool binary = QFileInfo::exists(binaryPath);
        if (!binary && !QFileInfo::exists(textPath))
            continue;
        // The binary file wins when both exist. Text mode, which translates line ends, is used for
        // the text form alone, since it could alter binary data.
        QFile file(binary ? binaryPath : textPath);
        if (!file.open(binary ? QIODevice::ReadOnly : QIODevice::ReadOnly | QIODevice::Text)) {
            // The message needs the main window's interface and is left out when there is none.
            // Either way only this zone is skipped and the loop goes on.
            if (DocumentGui())
                DocumentGui()->showCriticalMessage(QObject::tr("Read File"),
                                                   QObject::tr("Failed to open file %1 for reading").arg(file.fileName()));
            continue;
        }
        QVector<QVector<DVector3D>> polygons;
        QStringList labels;
        if (binary)
            CForcePolygonReader::readBinary(file, polygons, labels);
        else
            CForcePolygonReader::readText(file, polygons, labels);
        file.close();
        if (polygons.isEmpty() || views.isEmpty())
            continue;
        QVector<QVector<qint64>> triangles;
        triangles.reserve(polygons.size());
        // Entry i of triangles belongs to entry i of polygons, so the two lists have to keep the
        // same length and order. The work is done once here and shared by the packs of the views.
        for (const QVector<DVector3D>& polygon : qAsConst(polygons))
            triangles.append(triangulatePolygon(polygon));
        for (qint64 view : views) {
            auto* pack =
                new CPolygonPackSelectable(0x20000, getId(), view, zone->getItemId(), polygons, triangles, labels);
            pack->setVisible(false, false);
        }
    }
    return true;
}

// ---- Data filters ----------------------------------------------------------

void CNubraSimulation::initializeDataFilter(CDataFilter* filter)
{
    if (!filter)
        return;
    if (auto* flux = dynamic_cast<CFluxDataFilter*>(filter)) {
        QVector<qint64> ids;
        // The list always gets four entries in the order R, U, V, W. Node values are preferred,
        // cell-centre values come second, and a variable found at neither position leaves -1 in
        // its place so that the later ones do not shift.
        for (const char* name : {"R", "U", "V", "W"}) {
            qint64 id = VariableManager()->searchVariable(getId(), QLatin1String(name), POSITION_NODES);
            if (id == -1)
                id = VariableManager()->searchVariable(getId(), QLatin1String(name), POSITION_CELL_CENTERS);
            ids.append(id);
        }
        flux->setFluxDataIdList(ids);
        return;
    }
    auto* integration = dynamic_cast<CForceIntegrationDataFilter*>(filter);
    auto* distribution = dynamic_cast<CForceDistributionDataFilter*>(filter);
    if (!integration && !distribution)
        return;
    const QVector<qint64> ids = searchForceDataIdList(getId());
    // A solver value left at "not set" keeps the filter's own value.
    auto giveSetting = [&](const char* key, const char* property) {
        // The mark is also passed as the default, so a missing key and a value stored as "not set"
        // end the same way.
        const double value = m_solver.getParameterDouble(QLatin1String(key), CSolver::kNotSet);
        if (value != CSolver::kNotSet)
            filter->setPropertyValue(QLatin1String(property), value);
    };
    // Both kinds of force filter take the static pressure; dynamic pressure and reference area go
    // to the integration filter alone.
    giveSetting("Reference.ForceSummationPressure", "StaticPressure");
    if (integration) {
        integration->setForceDataIdList(ids);
        // The order sets the property numbers: ProjectDirection0 is drag, 1 is side and 2 is lift.
        const DVector3D directions[3] = {m_dragDirection, m_sideDirection, m_liftDirection};
        for (int i = 0; i < 3; ++i)
            filter->setPropertyPointValue(QStringLiteral("ProjectDirection%1").arg(i), directions[i]);
        giveSetting("Flow.DynamicPressure", "DynamicPressure");
        giveSetting("Reference.RefArea", "RefArea");
    } else {
        distribution->setForceDataIdList(ids);
        // A distribution has a single direction, under a name without a number, and it gets the
        // lift direction.
        filter->setPropertyPointValue(QStringLiteral("ProjectDirection"), m_liftDirection);
    }
}

// ---- Flow values -----------------------------------------------------------

bool CNubraSimulation::getIsGradientAvailable() const { return true; }
bool CNubraSimulation::supportsGradientFunctions() const { return true; }

double CNubraSimulation::getGasGamma() const
{
    const double gamma = m_solver.getParameterDouble(QStringLiteral("Flow.Gamma"), 1.4);
    return inside(gamma, 1.0, 100.0) ? gamma : 1.4;
}

double CNubraSimulation::getGasConstant() const
{
    const double r = m_solver.getParameterDouble(QStringLiteral("Flow.R"), 287.22);
    return inside(r, 0.0, 100000.0) ? r : 287.22;
}

// Repeats the ranges of getGasGamma and getGasConstant, which have to stay equal to these. The
// defaults 1.4 and 287.22 lie inside them, so falling back on a default does not count as assumed,
// but a stored gamma of 1.0 does.
bool CNubraSimulation::getIsGasPropertyAssumed() const
{
    return !inside(m_solver.getParameterDouble(QStringLiteral("Flow.Gamma"), 1.4), 1.0, 100.0) ||
           !inside(m_solver.getParameterDouble(QStringLiteral("Flow.R"), 287.22), 0.0, 100000.0);
}

double CNubraSimulation::getFreeStreamMach() const
{
    const double mach = m_solver.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4);
    // Two fallbacks apply: a missing Mach number reads as 0.4 and is kept, while a stored one out
    // of range becomes 1.0. A stored 0 is not above the lower bound, so it gives 1.0 and
    // getIsFreeStreamAssumed reports true.
    return inside(mach, 0.0, 100.0) ? mach : 1.0;
}

bool CNubraSimulation::getIsFreeStreamAssumed() const
{
    return !inside(m_solver.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4), 0.0, 100.0);
}

// ---- Run settings ----------------------------------------------------------

void CNubraSimulation::setCorePerBoardCount(qint64 count)
{
    // The last argument is the same default the getter below falls back on. Keep the two equal
    // here and in the other run settings.
    setParameter(kCorePerBoardCount, static_cast<long long>(count), 1LL);
}
qint64 CNubraSimulation::getCorePerBoardCount() const { return getParameterInt(kCorePerBoardCount, 1); }
void CNubraSimulation::setBoardCount(qint64 count) { setParameter(kBoardCount, static_cast<long long>(count), 1LL); }
qint64 CNubraSimulation::getBoardCount() const { return getParameterInt(kBoardCount, 1); }
void CNubraSimulation::setCropMethod(qint64 method) { setParameter(kCropMethod, static_cast<long long>(method), 0LL); }
qint64 CNubraSimulation::getCropMethod() const { return getParameterInt(kCropMethod, 0); }
void CNubraSimulation::setCropMaximumPoints(qint64 points)
{
    setParameter(kCropMaximumPoints, static_cast<long long>(points), 0LL);
}
qint64 CNubraSimulation::getCropMaximumPoints() const { return getParameterInt(kCropMaximumPoints, 0); }
// Held in a member, not in the parameter pack like the settings around it, so saveToByteArray does
// not write it and a new document starts with false.
void CNubraSimulation::setIsContinueRun(bool continueRun) { m_bIsContinueRun = continueRun; }
bool CNubraSimulation::getIsContinueRun() const { return m_bIsContinueRun; }
void CNubraSimulation::setIsBatchMode(bool batch) { setParameter(kIsBatchMode, batch, false); }
bool CNubraSimulation::getIsBatchMode() const { return getParameterBool(kIsBatchMode, false); }

qint64 CNubraSimulation::takeInputFileNumber(qint64 itemType)
{
    if (itemType < 0 || itemType >= m_inputFileNumberList.size())
        return 0;
    // Returns the number before raising it: after setInputFileNumber(0, 1), two calls for type 0
    // give 1 and 2 and leave 3 stored. A type outside the list gets 0 each time and counts
    // nothing.
    return m_inputFileNumberList[static_cast<int>(itemType)]++;
}

void CNubraSimulation::setInputFileNumber(qint64 itemType, qint64 value)
{
    if (itemType >= 0 && itemType < m_inputFileNumberList.size())
        m_inputFileNumberList[static_cast<int>(itemType)] = value;
}

// ---- Derived display objects -----------------------------------------------

qint64 CNubraSimulation::createCoordinateSurface(qint64 viewId, bool show)
{
    const qint64 simulationId = getId();
    auto* surface = new CCoordinateSurfaceSelectable(2, simulationId, viewId, -1, true);
    if (show) {
        // The current selection supplies the subjects, so it has to be read before selectOnly
        // below replaces it with the new surface.
        QVector<qint64> subjects;
        for (ISelectable* s : SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1))
            if (s->getCanAddToCoordinateSurface())
                subjects.append(s->getId());
        if (subjects.isEmpty()) {
            // The first selectable of each body.
            for (qint64 bodyId : getItemIdList(ITEM_TYPE_BODY)) {
                const QVector<ISelectable*> bodies =
                    SelectableManager()->getItemSelectableList(viewId, simulationId, bodyId, kBodyMask);
                if (!bodies.isEmpty())
                    subjects.append(bodies.first()->getId());
            }
        }
        // The subjects have to be in place before initializeBySubjects, which works from them, and
        // both come before the dock is opened on the surface.
        surface->getIntersector()->setSubjectIdList(subjects);
        surface->getIntersector()->initializeBySubjects();
        surface->doubleClicked();
        SelectableManager()->selectOnly(viewId, simulationId, static_cast<ISelectable*>(surface));
        refreshViews();
    }
    return surface->getId();
}

qint64 CNubraSimulation::createStreamline(qint64 viewId, bool show)
{
    auto* streamline = new CStreamlineSelectable(kStreamlineMask, getId(), viewId, -1, true);
    if (show) {
        streamline->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), static_cast<ISelectable*>(streamline));
    }
    // The views are refreshed even when show is false, unlike in the other two create methods.
    refreshViews();
    return streamline->getId();
}

qint64 CNubraSimulation::createISOSurface(qint64 viewId, bool show)
{
    auto* iso = new CISOSurfaceSelectable(4, getId(), viewId, -1, true);
    if (show) {
        // The surface covers all zones of the case, set before its dock opens. With show false the
        // zone list is left for the caller to set through the returned id.
        iso->setItemIdList(getItemIdList(ITEM_TYPE_ZONE));
        iso->doubleClicked();
        SelectableManager()->selectOnly(viewId, getId(), static_cast<ISelectable*>(iso));
        refreshViews();
    }
    return iso->getId();
}
