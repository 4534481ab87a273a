// CSelectableReconciler brings one kind of selectable of a document in a
// view in line with a stored display state: the existing selectables of the
// kind are reused by position, new ones are made past their end, and those
// the state did not keep are removed at the end. The display-state readers
// of the document kinds share it.
#pragma once

#include "simulation/displaystate/displayrecordstream.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QVector>

#include <functional>

class CItem;
class CISOSurfaceSelectable;
class CPlaneIntersector;
class ISelectable;
class DVector3D;
class QJsonObject;

class CSelectableReconciler
{
public:
    CSelectableReconciler(qint64 viewId, qint64 simulationId, qint64 kind);

    qint64 viewId() const { return m_nViewId; }
    qint64 simulationId() const { return m_nSimulationId; }
    qint64 kind() const { return m_nKind; }

    // The selectable at the position, or a new one made by create (which
    // returns its id); found again in the selectable manager and kept, or
    // null when the manager does not know it.
    ISelectable* reuseOrCreate(int position, const std::function<qint64()>& create);
    // Removes (and deletes) the selectables of the kind not kept.
    void removeRest();

    // One stored iso-surface: skipped without items (position unchanged);
    // else the selectable at the position (reused or a new iso-surface of the
    // kind) gets the items, then load. False when it cannot be found again.
    bool loadIsoEntry(int& position, const QVector<qint64>& ids, const std::function<void(CISOSurfaceSelectable*)>& load);

    // The byte sections the document kinds share; each ends with removeRest.
    // Coordinate surfaces (the Nubra, Selka and Dravo form): each one's
    // plane, then its display bytes. False when one is not found again.
    bool loadCoordinateSurfaces(const QVector<SStoredCoordinateSurface>& entries, double version,
                                const std::function<qint64()>& create);
    // Streamlines: each one's display bytes. False when one is not found again.
    bool loadStreamlines(const QVector<QByteArray>& displays, double version, const std::function<qint64()>& create);
    // Iso-surfaces: the items by their identifications through search (-1
    // dropped), then the display bytes. False when one is not found again.
    bool loadIsoSurfaces(const QVector<SStoredIsoSurface>& entries, double version,
                         const std::function<qint64(const QByteArray&)>& search);
    // Extreme points: each loaded and brought up to date; one the manager
    // does not find again is skipped.
    void loadExtremePoints(const QVector<QByteArray>& displays, double version, const std::function<qint64()>& create);
    // A coordinate surface as the byte sections keep it: its plane (none for
    // a selectable of another kind) and its display bytes.
    static SStoredCoordinateSurface saveCoordinateSurface(ISelectable* selectable);
    // An iso-surface as the byte sections keep it: the identifications of
    // its items, found through item (items it does not find are left out),
    // and its display bytes.
    static SStoredIsoSurface saveIsoSurface(ISelectable* selectable, const std::function<CItem*(qint64)>& item);

    // The JSON sections the document kinds share; each ends with removeRest.
    // Streamlines: an object entry is the streamline's JSON, anything else
    // Base64 display bytes. False when one is not found again.
    bool loadStreamlinesJson(const QJsonArray& entries, double version, const std::function<qint64()>& create);
    // Iso-surfaces: the items by "itemNames" (the first item of each name) or
    // else by Base64 "itemIdentifications" through search (-1 dropped), then
    // "drawables". False when one is not found again.
    bool loadIsoSurfacesJson(const QJsonArray& entries, double version, const QHash<QString, CItem*>& byName,
                             const std::function<qint64(const QByteArray&)>& search);
    // Extreme points: each loaded and brought up to date; one the manager
    // does not find again is skipped.
    void loadExtremePointsJson(const QJsonArray& entries, double version, const std::function<qint64()>& create);

    // The selectable kinds of one document type whose display a view's JSON
    // keeps.
    struct SDisplayKinds
    {
        qint64 coordinateSurface;
        qint64 streamline;
        qint64 isoSurface;
        qint64 extremePoint;
    };
    // Writes the view's "coordinateSurfaces", "streamlines", "isoSurfaces"
    // (each with its items' names, found through item; items it does not
    // find are left out) and "extremePoints" into the object.
    static void saveViewSelectablesJson(QJsonObject& into, qint64 viewId, qint64 simulationId,
                                        const SDisplayKinds& kinds, const std::function<CItem*(qint64)>& item);

    // The stored plane of a coordinate surface in four moves: the normal, the
    // value, the range, then the value clamped into the range (an inverted
    // range gives its minimum).
    static void loadCoordinatePlane(CPlaneIntersector* cut, const DVector3D& normal, double value, double rangeMin,
                                    double rangeMax);
    // The first item (list order) of each name.
    static QHash<QString, CItem*> firstItemByName(const QVector<CItem*>& items);
    // Reads the items' displays of a view's display JSON: the "meshBlocks"
    // array (older files: "blocks"), each entry's item found by its
    // "blockName" through byName, else by its base-64 "identification"
    // through byIdentification; its "disp" object, or its base-64 display
    // bytes when they differ from the item's own, loaded into the item for
    // the view. Entries whose item is not found are skipped.
    static void loadItemDisplaysJson(const QJsonObject& object, qint64 viewId, double version,
                                     const QHash<QString, CItem*>& byName,
                                     const std::function<CItem*(const QByteArray&)>& byIdentification);

private:
    qint64 m_nViewId;
    qint64 m_nSimulationId;
    qint64 m_nKind;
    QVector<ISelectable*> m_existing;
    QVector<qint64> m_kept;
};
