// CNubraItemDock is the frame every item dock of a Nubra case shares: it keeps,
// for each simulation, the item the user last double-clicked there, binds the
// panel to the active simulation, forgets deleted and closed items, and opens
// one undo step around every edit. A dock adds its form, its kind's mask and
// how it fills and clears its editors.
#pragma once

#include "docks/dockwidget.h"

#include <QVector>

#include <functional>

class CItem;
class ISimulation;
class QDoubleSpinBox;
class QLineEdit;

class CNubraItemDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CNubraItemDock(QWidget* parent = nullptr);
    ~CNubraItemDock() override;

    // Empties the memory and the current ids, then clearData(); while widgets
    // put off are built, clearData() alone.
    void initializeData();
    virtual void clearData() = 0;
    virtual void updateData() = 0;
    // "<kind>: <full name>" of the current item, "<kind>: Not Selected" without one.
    virtual void refreshTitle();
    // Makes the simulation's kept item current (none when it keeps nothing),
    // shows it, and hides when the dock cannot serve that simulation.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Releases an armed pick, forgets the current simulation's entry, hides.
    void hideDock() override;

    qint64 getCurrentSimulationId() const { return m_nSimulationId; }
    qint64 getCurrentItemId() const { return m_nItemId; }
    const QVector<qint64>& getSimulationIdList() const { return m_simulationIds; }
    const QVector<qint64>& getItemIdList() const { return m_itemIds; }
    // The items the panel shows, in double-click order (duplicates stay); one
    // id, or none, for a dock that keeps a single item.
    const QVector<qint64>& getCurrentItemIds() const { return m_currentItemIds; }
    // Per kept simulation, parallel to getSimulationIdList(): the items last
    // double-clicked there (the first one is getItemIdList()'s entry).
    const QVector<QVector<qint64>>& getItemIdLists() const { return m_itemIdLists; }

protected:
    // The display mask of the dock's kind of item.
    virtual qint64 itemMask() const = 0;
    // The mask of the dock's items in a simulation of that module type; the
    // dock's one mask by default (the log dock's differs by solver).
    virtual qint64 itemMaskFor(qint64 simulationType) const;
    // The kind the title names, "Vertex" for instance.
    virtual QString titleKind() const = 0;
    // Whether the dock serves simulations of that module type; Nubra cases only.
    virtual bool servesSimulationType(qint64 type) const;

    // The double-click frame: the tests, the memory, the refresh and showing.
    // False when the selectable is not for this dock.
    bool showSelectable(ISelectable* pSelectable);
    // Drops a kept entry of the deleted selectable's item.
    void forgetSelectable(ISelectable* pSelectable);
    // The double-click frame for a dock that edits several items at once:
    // every selectable must be the dock's kind; the list counts for the first
    // one's simulation. The panel is read again only when the simulation or
    // the list (position by position) differs from what it shows. False, and
    // nothing changed, when the list is not for this dock.
    bool showSelectables(const QVector<ISelectable*>& list);
    // Removes the first occurrence of the deleted item from its simulation's
    // kept list; an emptied list forgets the simulation. The panel is read
    // again when it showed that simulation. False when nothing was kept.
    bool forgetSelectableFromList(ISelectable* pSelectable);
    // Arms picking for the target and announces the dock as the receiver.
    void armPick(qint64 target);
    // Drops the simulation's kept entry; the panel empties when it showed it.
    // Run when the registry removes a simulation, whose id a new case may get.
    void forgetSimulation(qint64 simulationId);

    // Whether the user edited the line edit since the dock filled it: a field
    // only tabbed through writes nothing.
    static bool isEdited(const QLineEdit* edit);
    // The edited text as a finite number; false when the editor was not
    // edited or its text is empty or not a finite number.
    static bool readEditedNumber(const QLineEdit* edit, double& value);
    // Whether the spin box shows another value than the stored one rounded to
    // its decimals.
    static bool differsFromStored(const QDoubleSpinBox* box, double stored);

    // One undo step around the write into the current item, looked up again;
    // false, and nothing written, when the item or its simulation is gone.
    bool editCurrentItem(const std::function<void(CItem*)>& write);
    // After a rename: the item panel's entry, every dock's title, this title.
    void refreshAfterRename(CItem* item);

    ISimulation* currentSimulation() const;
    // The current item, or null when it or its simulation is gone.
    CItem* currentItem() const;

    qint64 m_nPickTarget = -1;
    bool m_bGuard = false;

    void readPutOffPanel() override { updateData(); }
    // The title a change of simulation sets while the widgets are put off,
    // as updateData sets it: the current item's by default.
    virtual void refreshWaitingTitle() { refreshTitle(); }

private:
    bool acceptsSelectable(ISelectable* pSelectable) const;
    void removeEntry(int index);
    void setCurrent(qint64 simulationId, const QVector<qint64>& itemIds);

    QVector<qint64> m_simulationIds;
    QVector<qint64> m_itemIds;
    QVector<QVector<qint64>> m_itemIdLists;
    QVector<qint64> m_currentItemIds;
    qint64 m_nSimulationId = -1;
    qint64 m_nItemId = -1;
};
