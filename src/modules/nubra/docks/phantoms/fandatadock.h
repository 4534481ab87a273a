// CFanDataDock is the dock in which the user edits one fan phantom of a Nubra
// case: its outline points one at a time (chosen with a spin box, typed or
// picked in a view, added and removed, or all read from a points file), with
// a point marker on the current point in the 3D view, and the span. The other
// pages are the phantom docks' shared ones.
#pragma once

#include "modules/nubra/docks/phantoms/phantomdatadock.h"

class CPointDrawable;
class Ui_CFanDataDock;

class CFanDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    explicit CFanDataDock(QWidget* parent = nullptr);
    ~CFanDataDock() override;

    // Moves the point marker to the view, then binds the dock to the
    // simulation as every item dock does.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    void updateData() override;
    void hideDock() override;

    // One point of the fan (index from 0). The text form parses the point
    // (blanks, else commas).
    void changePoint(qint64 index, const QString& text);
    void changePoint(qint64 index, const DVector3D& point);
    // Asks for a points file and reads it; empty when nothing was read.
    QVector<DVector3D> importFanPoints();
    // Reads the points file, reporting a file that cannot be opened or
    // breaks the format; empty then.
    QVector<DVector3D> readPointsFile(const QString& path);

    // The Geometry page and the point marker, for tests and the window.
    Ui_CFanDataDock* getForm() const { return ui; }
    CPointDrawable* getMarker() const { return m_pMarker; }

    // Its other overload is the base's.
    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    // As every phantom dock, then registers the point marker under the
    // double-clicked view and simulation.
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;

protected:
    qint64 phantomKind() const override { return 4; }
    void fillGeometry(CPhantom* phantom) override;
    void clearGeometry() override;
    QList<QWidget*> geometryWidgets() const override;
    bool showPickedPoint(qint64 target, const DVector3D& point) override;
    void applyPoint(qint64 target, const DVector3D& point) override;

private slots:
    void on_m_pPointSB_valueChanged(int value);
    void on_m_pPointAddB_clicked();
    void on_m_pPointRemoveB_clicked();
    void on_m_pXYZE_editingFinished();
    void on_m_pXYZB_clicked();
    void on_m_pSpanE_editingFinished();
    void on_m_pSpanE_valueChanged(double value);
    void on_m_pImportB_clicked();

private:
    // Shows point index in the field and puts the marker there (the guard
    // flag is raised).
    void showPoint(qint64 index);
    void refreshViews() const;

    void createWidgets() override;

    CDockForm<Ui_CFanDataDock> ui{this};
    CPointDrawable* m_pMarker = nullptr;
};
