// CBlock is the item of one structured grid block of a Plot3D simulation: its
// selectables in the views (item, six faces, boundary surfaces), the display
// state of its faces and surfaces, its identification bytes and the hit tests
// that find the cell containing a point.
#pragma once

#include "modules/plot3d/blockhittree.h"
#include "modules/plot3d/fvbndpatch.h"
#include "modules/plot3d/plot3ddisplayrecord.h"
#include "simulation/item.h"

#include <QJsonObject>
#include <QSet>
#include <QVector>

class CBlock : public CItem
{
public:
    CBlock();
    ~CBlock() override;

    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool copyItemData(CItem* source) override;
    void registerCopyOf(CItem* source) override;
    QByteArray getItemData() const override;
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    QJsonObject saveDispToJson(qint64 viewId) const override;
    bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version) override;
    // Of the block's grid; 0 when the grid registry has none.
    qint64 getNodeCount() const override;
    qint64 getCellCount() const override;
    QByteArray getCompleteIdentification() override;
    QByteArray getEntityIdentification() override;
    void transformItem(const CTransform& transform, bool compose) override;
    void flipDirection(qint64 direction) override;
    void createSelectable(qint64 viewId) const override;

    // The block's face (type 8), surface (type 1) and boundary surface (type
    // 128) selectables of one view, each in list order.
    struct SViewSelectables
    {
        QVector<ISelectable*> faces;
        QVector<ISelectable*> surfaces;
        QVector<ISelectable*> boundaries;
    };
    SViewSelectables viewSelectables(qint64 viewId) const;
    // The same loads with the block's selectables of the view already looked
    // up, for a document loading many blocks at once; `current`, when given,
    // is the block's display as saveDispToByteArray has just given it (nothing
    // changed since): a selectable whose bytes it holds is passed over
    // without being saved again to be compared.
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version,
                               const SViewSelectables& selectables, const QByteArray& current = QByteArray());
    bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version,
                          const SViewSelectables& selectables);

    // Creates a boundary surface in the view (every view for -1) for each
    // resolved patch that has none there yet.
    void createBoundarySelectables(qint64 viewId) const;
    // Appends the patch unless the block has it already; whether it was added.
    bool addBoundaryPatch(const SFvbndPatch& patch);
    const QVector<SFvbndPatch>& getBoundaryPatchList() const { return m_boundaryPatches; }
    // Counts every change of any block's boundary patches (GUI thread).
    static quint64 boundaryPatchRevision() { return s_boundaryPatchRevision; }

    // The cell (numbered by its lowest node, zero-based) of the node window
    // [iMin, iMax] x [jMin, jMax] x [kMin, kMax] that contains the point, or -1.
    qint64 blockHitTest(double x, double y, double z, qint64 iMin, qint64 iMax, qint64 jMin, qint64 jMax,
                        qint64 kMin, qint64 kMax, double timeCode) const;
    // Whether the point lies in the hexahedral cell of the eight node indices.
    bool quadHitTest(double x, double y, double z, const qint64* corners) const;
    static bool quadHitTest2D(double u, double v, const qint64* corners, const double* uValues,
                              const double* vValues);
    static bool pointInTriangle(double px, double py, double ax, double ay, double bx, double by, double cx,
                                double cy);
    // Bytes of the boxes kept for whole-block searches (0: none kept).
    qint64 getHitTreeBytes() const { return m_hitTree.getMemoryBytes(); }

private:
    // The drawable arrays of a display JSON, by the position of their record.
    struct SJsonDrawables
    {
        QVector<QJsonArray> faces;
        QVector<QJsonArray> surfaces;
        QVector<QJsonArray> boundaries;
    };
    // Applies parsed display state, the drawables from the arrays when given,
    // else from the records' bytes; stops at the first face, boundary surface
    // or surface that cannot be restored. `had`: the selectables' display
    // just saved, whose equal parts are passed over.
    bool applyDisplay(const CPlot3DDisplayRecord::SBlockDisplay& record, qint64 viewId, double version,
                      const SJsonDrawables* json, const SViewSelectables& selectables,
                      const CPlot3DDisplayRecord::SBlockDisplay* had = nullptr);
    // The grid path as stored with a simulation file.
    QString storedGridPath() const;

    QVector<SFvbndPatch> m_boundaryPatches;
    static quint64 s_boundaryPatchRevision;
    mutable QSet<qint64> m_boundaryViews;
    mutable CBlockHitTree m_hitTree;
};
