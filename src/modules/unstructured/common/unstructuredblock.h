// CUnstructuredBlock is what the Selka and Dravo blocks share: an item that
// stands for one unstructured grid file with the boundary conditions (BCs)
// defined on its boundary faces. It registers its grid (marking the grid
// file as missing for the issues dialog when it cannot be found), keeps its
// transform, creates its selectables (the block and one face selectable per
// BC in every view) and saves and restores the display state of those faces.
// The BCs are the sub-packs "BC.<id>" of its parameters, ids in creation
// order: "BC.<id>.Name", "BC.<id>.BCType" (0 wall), "BC.<id>.BCSubType".
#pragma once

#include "simulation/item.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

class ISelectable;

class CUnstructuredBlock : public CItem
{
public:
    CUnstructuredBlock();
    // Removes the block's grids and solutions from their registries.
    ~CUnstructuredBlock() override;

    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool copyItemData(CItem* source) override;
    QByteArray getItemData() const override;
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    QJsonObject saveDispToJson(qint64 viewId) const override;
    bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version) override;
    // Of the registered grid; 0 while the block has none.
    qint64 getNodeCount() const override;
    qint64 getCellCount() const override;
    QByteArray getCompleteIdentification() override;
    QByteArray getEntityIdentification() override;
    void registerGrid() override;
    void transformItem(const CTransform& transform, bool compose) override;
    void createSelectable(qint64 viewId) const override;

    // Whether the bytes are a block's (item bytes and grid path), with the
    // keys, type and kind of the item bytes.
    static bool checkBlockByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                                    qint64& itemType, qint64& itemKind);

    // ---- Boundary conditions -------------------------------------------------
    // Adds a BC (id one more than the last, 1 for the first) with the name,
    // type and sub-type 1; with createSelectables its face selectable in
    // every view. Returns the id.
    qint64 createBC(const QString& name, qint64 type, bool createSelectables);
    // Stores the type and updates the BC's face selectables.
    void setBCType(qint64 bcId, qint64 type);
    // Removes the BC and its face selectables; -1 when the block has no such BC.
    qint64 deleteBC(qint64 bcId);
    qint64 getBCCount() const;
    // The id at a position, -1 outside; the position of an id, -1 when absent.
    qint64 getBCId(qint64 index) const;
    qint64 getBCIndex(qint64 bcId) const;
    QVector<qint64> getBCIdList() const;
    QString getBCName(qint64 bcId) const;
    qint64 getBCType(qint64 bcId) const;
    qint64 getBCSubType(qint64 bcId) const;
    void setBCSubType(qint64 bcId, qint64 subType);

    // The block's face selectables of the BC in the view (-1: every view).
    QVector<ISelectable*> getBCSelectable(qint64 viewId, qint64 bcId) const;
    void clearBCSelectable(qint64 viewId, qint64 bcId) const;
    // The BC's face selectable in the view (-1: every view of the
    // simulation), made when there is none, under the block's selectable.
    void createBCSelectable(qint64 viewId, qint64 bcId) const;
    // Whether the solver's input file takes the BC: false for one its
    // writer leaves out for having no type word.
    virtual bool hasInputFileType(qint64 bcId) const;

    // The block's selectable of the surface of its cells in the view (-1:
    // every view), which a block without boundary conditions draws instead
    // (createSelectable makes it); empty while the block has some.
    QVector<ISelectable*> getCellSurfaceSelectable(qint64 viewId) const;

protected:
    // A new registered face selectable of the solver's kind (mask 2).
    virtual ISelectable* newBCSelectable(qint64 viewId, qint64 bcId) const = 0;

private:
    ISimulation* simulation() const;
    // The grid path as stored with a simulation file.
    QString storedGridPath() const;
    bool hasRegisteredGrid() const;
    // Removes the view's face selectables not in the kept list.
    void removeFacesExcept(qint64 viewId, const QVector<ISelectable*>& kept) const;
    // The face selectables of the view by BC id (first of each id).
    ISelectable* faceOf(const QVector<ISelectable*>& faces, qint64 bcId) const;

    QByteArray m_entityIdentification;
    QByteArray m_completeIdentification;
    bool m_bIdentificationBuilt = false;
};
