// CItem is the base of every item of a case (zones, bodies, phantoms, blocks,
// log items ...): a parameter pack with the keys by which its simulation finds
// it, its names, its byte form and identification bytes, and its place in the
// item tree with its selectables in the views and the items depending on it.
#pragma once

#include "core/datapack.h"
#include "core/dmatrix4x4.h"
#include "core/ivector3d.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

class CTransform;
class ISelectable;
class ISimulation;

// The kind of change an item passes to the items that depend on it.
enum DependChange_e
{
    DependDeleted = 0,        // the source item is gone
    DependPanelChanged = 1,   // the source item's rows in the item panel changed
    DependDisplayChanged = 2  // the source item's display changed
};

class CItem : public CDataPack
{
public:
    CItem();
    ~CItem() override;

    // Takes the source's whole byte form, item id included.
    void copyData(const CDataPack* source) override;
    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Whether loadFromByteArray would take the bytes, changing nothing; on
    // true the item id and data key they hold.
    static bool checkByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey);
    // The same, also giving the item type and kind the bytes hold.
    static bool checkByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                               qint64& itemType, qint64& itemKind);

    // Data that linked items share; nothing in the base.
    virtual bool copyItemData(CItem* source);
    virtual QByteArray getItemData() const;
    virtual void clampData();
    virtual void setIsSimulationClosing(bool closing);
    virtual bool getIsSimulationClosing();

    virtual QByteArray saveDispToByteArray(qint64 viewId) const;
    virtual bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version);
    virtual QJsonObject saveDispToJson(qint64 viewId) const;
    virtual bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version);

    virtual void setSimulationId(qint64 id);
    virtual qint64 getSimulationId();
    virtual void setItemId(qint64 id);
    virtual qint64 getItemId();
    virtual void setDataKey(qint64 key);
    virtual qint64 getDataKey();
    // The id under which the item files its grids in the grid registry: its data key.
    virtual qint64 getSubItemId();
    virtual void setItemType(qint64 type);
    virtual qint64 getItemType();
    virtual void setItemKind(qint64 kind);
    virtual qint64 getItemKind();
    virtual void setItemMask(qint64 mask);
    virtual qint64 getItemMask();
    // Grows the name list with empty names until number n exists; a negative
    // number changes nothing.
    virtual void setName(const QString& name, qint64 number);
    virtual QString getName(qint64 number);
    virtual void setNameCount(qint64 count);
    virtual qint64 getNameCount();
    virtual void setIsLinked(bool linked);
    virtual bool getIsLinked();
    // Name 0, then " @ name" for the further names up to the name count,
    // stopping at the first empty one.
    virtual QString getFullName();

    // Tabular data of log items; empty in the base.
    virtual bool isLogItem();
    virtual QString getLogFileName();
    virtual QStringList getLogColumnNameList();
    virtual qint64 getLogSampleCount();
    virtual QVector<QStringList> getLogTextData();
    virtual QVector<QVector<double>> getLogNumberData();
    virtual bool isLogColumnNumber(int column);

    virtual qint64 getNodeCount() const;
    virtual qint64 getCellCount() const;

    virtual QByteArray getCompleteIdentification();
    // Independent of placement: built from the children's identifications,
    // sorted, so that copies of one entity give equal bytes.
    virtual QByteArray getEntityIdentification();
    virtual void clearIdentificationCache();
    // Item id, item type and full name: a stored reference to this item.
    virtual QByteArray saveIdentification() const;
    virtual bool isMatchIdentification(QByteArray bytes, qint64 idOffset) const;

    virtual bool getIsContainer();
    virtual void setIsContainer(bool container);
    virtual QString getDescription();
    virtual void setDescription(QString description);
    virtual IVector3D getDimension();
    virtual void setDimension(IVector3D dimension);
    // -1 none, 0 grid file not found, 1 dimension mismatch.
    virtual qint64 getIssue();
    virtual void setIssue(qint64 issue);
    virtual void registerGrid();
    // Registers a copy that duplication made of the source (its byte form
    // and id set): by default its grid, as after loading.
    virtual void registerCopyOf(CItem* source);
    // 0 no grid, 1 structured, 2 unstructured.
    virtual qint64 getGridType();
    virtual void setGridType(qint64 type);
    virtual DMatrix4x4 getGridTransform();
    virtual void setGridTransform(DMatrix4x4 matrix);
    // "Grid.RemoteFileName": where the grid lies on the remote computer of a
    // remote run; empty when not set (an empty path removes the key).
    QString getGridRemoteFileName() const;
    void setGridRemoteFileName(const QString& path);
    // Stores the per-direction reversal flags; with apply, reverses every
    // direction whose flag is exactly 1.
    virtual void setConvert(IVector3D flags, bool apply);
    virtual IVector3D getConvert();
    virtual void setCellPointTolerance(double tolerance);
    virtual double getCellPointTolerance();
    // Moves the children and redraws this item's selectables; item classes
    // place their own data first and then call this.
    virtual void transformItem(const CTransform& transform, bool preview);
    virtual void flipDirection(qint64 direction);

    // Selectables of the item in the views.
    virtual ISelectable* getMainSelectable(qint64 viewId) const;
    virtual void setSelected(qint64 viewId) const;
    virtual void createSelectable(qint64 viewId) const;
    virtual void deleteSelectable(qint64 viewId) const;
    virtual void updateSelectableParent(CItem* newParent) const;
    virtual void connectParentChildSelectable(qint64 viewId) const;
    virtual void updateSelectableInItemPanel(qint64 mask) const;

    // Item tree.
    virtual qint64 getParentId() const;
    virtual void setParentId(qint64 parentId, bool storeOnly);
    virtual void removeFromParent();
    virtual QVector<qint64> getChildIdList(qint64 itemType, bool recursive) const;
    virtual void addChild(qint64 childId, bool storeOnly);
    virtual void removeChild(qint64 childId);
    virtual void removeAllChildren(bool storeOnly);

    // Items that depend on this one.
    virtual QVector<qint64> getDependedItemIdList() const;
    virtual void addDependedItemId(qint64 itemId);
    virtual void removeDependedItemId(qint64 itemId);
    virtual void notifyDependedItems(DependChange_e change);
    virtual void depandedChanged(qint64 sourceItemId, DependChange_e change);
    // Drops a deleted item as child, as parent and as depended item.
    virtual void itemIdDeleted(qint64 itemId);
    // The same for many items deleted at once, each told in the order
    // 'order' gives (the deletion's): the base looks only at the ids it
    // holds; items that hold ids elsewhere are told of every one.
    virtual void itemIdsDeleted(const QVector<qint64>& ids, const QHash<qint64, int>& order);
    // Moves the item id and the ids it holds by an import's offset.
    virtual void applyIdOffset(qint64 offset);

    // The item as a solver's input file names it: the whole item (cropIndex
    // -1) or one of its crop pieces. The base gives the full name; solver
    // items override it, and zones cut into pieces give their pieces.
    virtual QString getNameInFile(qint64 cropIndex);
    // The number of crop pieces (0 for an item never cropped) and whether the
    // item is written piece by piece (two pieces or more).
    virtual qint64 getCropCount() const;
    virtual bool getIsCropped() const;
    // The piece's corners, 1-based and inclusive; false for no such piece.
    virtual bool getCropRange(qint64 cropIndex, IVector3D& start, IVector3D& end) const;

protected:
    // The registered simulation of this item, or null.
    ISimulation* findSimulation() const;
    // Shows the "Item Error" box for an item outside any simulation.
    static void reportNotInSimulation();

    qint64 m_nSimulationId = -1;
    qint64 m_nItemId = -1;
    qint64 m_nDataKey = 0;
    qint64 m_nItemType = -1;
    qint64 m_nItemKind = -1;
    qint64 m_nItemMask = 0;
    QStringList m_nameList;
    qint64 m_nNameCount = 1;
    IVector3D m_dimension;

    qint64 m_nIssue = -1;
    QByteArray m_completeIdentificationCache;
    QByteArray m_entityIdentificationCache;

private:
    void collectChildIds(qint64 itemType, bool recursive, QVector<qint64>& result,
                         QVector<qint64>& visited) const;
    void storeChildIdList(const QVector<qint64>& ids);
    void updateContainerDescription(qint64 childCount);

    // Guards the entity identification against a cycle in a damaged tree.
    bool m_bComputingEntityIdentification = false;
    // Guards transformItem's walk over the children the same way.
    bool m_bTransforming = false;
};
