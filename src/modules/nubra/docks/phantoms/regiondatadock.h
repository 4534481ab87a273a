// CRegionDataDock is the dock in which the user edits one region phantom of a
// Nubra case: the axis-aligned box between a start and an end corner, each
// coordinate typed (empty for an open side) or the corner picked in a view.
// The other pages are the phantom docks' shared ones.
#pragma once

#include "modules/nubra/docks/phantoms/phantomdatadock.h"

class Ui_CRegionDataDock;

class CRegionDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    explicit CRegionDataDock(QWidget* parent = nullptr);
    ~CRegionDataDock() override;

    // Writes both corners from their editors: an editor the user changed
    // since the dock filled it gives its number, or an open side when empty;
    // untouched editors and text that is not a finite number keep the
    // stored coordinate. Ends a pending pick.
    void updatePhantomGeometry();

    // The Geometry page, for tests and the window's pictures.
    Ui_CRegionDataDock* getForm() const { return ui; }

protected:
    qint64 phantomKind() const override { return 0; }
    void fillGeometry(CPhantom* phantom) override;
    void clearGeometry() override;
    QList<QWidget*> geometryWidgets() const override;
    bool showPickedPoint(qint64 target, const DVector3D& point) override;
    // Sets the picked corner to the point itself, the other one from its editors.
    void applyPoint(qint64 target, const DVector3D& point) override;

private slots:
    void on_m_pStartB_clicked();
    void on_m_pEndB_clicked();
    void on_m_pXminE_editingFinished();
    void on_m_pYminE_editingFinished();
    void on_m_pZminE_editingFinished();
    void on_m_pXmaxE_editingFinished();
    void on_m_pYmaxE_editingFinished();
    void on_m_pZmaxE_editingFinished();

private:
    // The corners from the editors, with the picked corner (0 start, 1 end)
    // taken from the point when it is 0 or 1.
    void writeCorners(int pickedCorner, const DVector3D& picked);

    void createWidgets() override;

    CDockForm<Ui_CRegionDataDock> ui{this};
};
