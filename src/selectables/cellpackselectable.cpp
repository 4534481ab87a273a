// The cell-pack selectable: its drawable, detail and texts.
#include "selectables/cellpackselectable.h"

#include "render/cellpackdrawable.h"
#include "selectables/internal/packtexts.h"
#include "selectables/selectablemanager.h"

// Keeps the cells in the drawable alone: the count, the texts and duplicates all read them back
// from there. The detail text goes through the packtexts helpers, which also frame the status bar
// and column strings. Registration comes last in the constructor, once drawable and detail are in
// place.
CCellPackSelectable::CCellPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                         const QVector<IVector3D>& cells, qint64 cellLimit, QString detail)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    // With 10 cells, a limit of 3 keeps the first three, 20 or -1 keeps all, and -5 is raised to 0
    // and keeps none.
    const QVector<IVector3D> kept =
        cellLimit == -1 || cellLimit >= cells.size() ? cells : cells.mid(0, int(qMax<qint64>(cellLimit, 0)));
    m_pDrawable = new CCellPackDrawable(kept, simulationId, viewId, itemId);
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    setStatusbarDetail(detail);
    SelectableManager()->addSelectable(this);
}

CCellPackSelectable::~CCellPackSelectable() { unregister(); }

qint64 CCellPackSelectable::getCellCount() const { return m_pDrawable->getCellCount(); }

void CCellPackSelectable::setStatusbarDetail(const QString& detail) { packtexts::setDetail(*this, detail); }

QString CCellPackSelectable::getStatusbarDetail() const { return packtexts::detail(*this); }

QString CCellPackSelectable::getStatusbarString() const
{
    return packtexts::statusbar(*this, [this](const CModuleInterface& module, CItem& item) {
        // One arg call fills all places in a single pass, so a "%2" inside an item name stays as
        // it is.
        return QStringLiteral("%1: %2 %3 %4[%5]")
            .arg(module.getCategoryName(getMask()), module.getItemTypeName(item.getItemType()), item.getFullName(),
                 getStatusbarDetail(), QString::number(getCellCount()));
    });
}

QString CCellPackSelectable::getColumnText(qint64 column) const
{
    return packtexts::column(*this, column, QStringLiteral("%1 %2").arg(getCellCount()).arg(getStatusbarDetail()));
}

ISelectable* CCellPackSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The list was already cut when this pack was built, so -1 passes it on whole.
    auto* duplicate =
        new CCellPackSelectable(getMask(), getSimulationId(), viewId, itemId, m_pDrawable->getCellList(), -1, QString());
    duplicate->setStatusbarDetail(getStatusbarDetail());
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
