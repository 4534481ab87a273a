// CCellPackSelectable shows a list of structured cells given by their IJK
// (the cells named in a run's error and warning file) through one cell-pack
// drawable, with a detail text in the status bar and the item panel.
#pragma once

#include "selectables/selectable.h"

#include <QPointF>

class CCellPackDrawable;

class CCellPackSelectable : public CSelectable
{
    Q_OBJECT

public:
    // A cell limit other than -1 keeps only the first cells; always registers.
    CCellPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                        const QVector<IVector3D>& cells, qint64 cellLimit, QString detail);
    ~CCellPackSelectable() override;

    // "<mask name>: <item type> <item> <detail>[<count>]".
    QString getStatusbarString() const override;
    // Column 0 the item's, column 1 "<count> <detail>", others " ".
    QString getColumnText(qint64 column) const override;
    // A registered copy with the same cells, detail and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    virtual qint64 getCellCount() const;
    void setStatusbarDetail(const QString& detail);
    QString getStatusbarDetail() const;

    CCellPackDrawable* getDrawable() const { return m_pDrawable; }

private:
    CCellPackDrawable* m_pDrawable = nullptr;
};
