// The polygon-pack selectable: its drawable, detail and texts.
#include "selectables/polygonpackselectable.h"

#include "core/preferences.h"
#include "render/polygonpackdrawable.h"
#include "selectables/internal/packtexts.h"
#include "selectables/selectablemanager.h"

// Shows one pack of polygons through a single drawable, which also keeps the polygon, node-id and
// name lists: the count and a duplicate's lists are read back from it. The texts go through the
// shared packtexts helpers, to which this class gives its own wording. Registration comes last,
// since the texts need the drawable to exist.
CPolygonPackSelectable::CPolygonPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                               const QVector<QVector<DVector3D>>& polygons,
                                               const QVector<QVector<qint64>>& nodeIds, const QStringList& names)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    m_pDrawable = new CPolygonPackDrawable(polygons, nodeIds, names, simulationId, viewId, itemId);
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    m_pDrawable->setWireframeColor(Qt::gray);
    m_pDrawable->setShadeColor(Qt::gray);
    m_pDrawable->setLineThickness(double(float(Preferences()->m_dLineThickness)));
    SelectableManager()->addSelectable(this);
}

CPolygonPackSelectable::~CPolygonPackSelectable() { unregister(); }

qint64 CPolygonPackSelectable::getPolygonCount() const { return m_pDrawable->getPolygonCount(); }

void CPolygonPackSelectable::setStatusbarDetail(const QString& detail) { packtexts::setDetail(*this, detail); }

QString CPolygonPackSelectable::getStatusbarDetail() const { return packtexts::detail(*this); }

QString CPolygonPackSelectable::getStatusbarString() const
{
    // The one arg call fills all four places together, so a percent sign in a name is not taken
    // for a place. Type Block, item Wing, detail Fx and 12 polygons give "Polygons: Block Wing
    // Fx[12]".
    return packtexts::statusbar(*this, [this](const CModuleInterface& module, CItem& item) {
        return QStringLiteral("Polygons: %1 %2 %3[%4]")
            .arg(module.getItemTypeName(item.getItemType()), item.getFullName(), getStatusbarDetail(),
                 QString::number(getPolygonCount()));
    });
}

QString CPolygonPackSelectable::getColumnText(qint64 column) const
{
    // The detail is filled in last, so a "%1" inside it stays as it is.
    return packtexts::column(*this, column,
                             QStringLiteral("%1 Polygons %2").arg(getPolygonCount()).arg(getStatusbarDetail()));
}

ISelectable* CPolygonPackSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CPolygonPackSelectable(getMask(), getSimulationId(), viewId, itemId,
                                                 m_pDrawable->getPolygonList(), m_pDrawable->getIndexList(),
                                                 m_pDrawable->getNameList());
    // The detail is no constructor argument and would be lost without this line.
    duplicate->setStatusbarDetail(getStatusbarDetail());
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
