// CIdDragPayload is the one writer and reader of the ids that drags carry
// between the item panel, the docks and the analysis items: a source tag,
// the view and simulation, and parallel lists of item ids, categories and
// selectable ids, as big-endian data-stream bytes under Qt's item-view MIME
// type. Payloads come from anywhere, so the reader checks every field and
// refuses anything malformed as a whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

class QMimeData;

class CIdDragPayload
{
public:
    // Selectables dragged out of the item panel (three lists).
    static constexpr qint64 kTagItemPanel = -1;
    // Analysis items out of the analysis data dock: one list, no view or simulation.
    static constexpr qint64 kTagAnalysisData = -2;

    // "application/x-qabstractitemmodeldatalist", the type every Qt item view accepts.
    static QString mimeType();

    qint64 m_nSourceTag = kTagItemPanel;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    QVector<qint64> m_itemIdList;
    QVector<qint64> m_categoryList;
    QVector<qint64> m_selectableIdList;
    // Lists written and read after the ids: 3, or 2 for a dock table's form;
    // the analysis tag always carries its one list.
    int m_nListCount = 3;

    QByteArray toByteArray() const;
    // A new payload holding the bytes under the MIME type; the caller owns it.
    QMimeData* toMimeData() const;

    // True and the payload filled when the bytes are well formed; otherwise
    // false and the payload untouched.
    static bool fromByteArray(const QByteArray& bytes, CIdDragPayload& payload);
    static bool fromMimeData(const QMimeData* mimeData, CIdDragPayload& payload);
};
