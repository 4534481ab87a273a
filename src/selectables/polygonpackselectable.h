// CPolygonPackSelectable shows a set of named polygons (force polygons read
// from a run directory) through one polygon-pack drawable, with a detail
// text in the status bar and the item panel.
#pragma once

#include "selectables/selectable.h"

#include <QStringList>

class CPolygonPackDrawable;

class CPolygonPackSelectable : public CSelectable
{
    Q_OBJECT

public:
    // The lists are parallel, one entry per polygon; always registers.
    CPolygonPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                           const QVector<QVector<DVector3D>>& polygons, const QVector<QVector<qint64>>& nodeIds,
                           const QStringList& names);
    ~CPolygonPackSelectable() override;

    // "Polygons: <item type> <item> <detail>[<count>]".
    QString getStatusbarString() const override;
    // Column 0 the item's, column 1 "<count> Polygons <detail>", others " ".
    QString getColumnText(qint64 column) const override;
    // A registered copy with the same polygons, detail and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    virtual qint64 getPolygonCount() const;
    void setStatusbarDetail(const QString& detail);
    QString getStatusbarDetail() const;

    CPolygonPackDrawable* getDrawable() const { return m_pDrawable; }

private:
    CPolygonPackDrawable* m_pDrawable = nullptr;
};
