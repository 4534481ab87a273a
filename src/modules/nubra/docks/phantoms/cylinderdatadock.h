// CCylinderDataDock is the dock in which the user edits one cylinder phantom
// of a Nubra case: the centres of its two faces, typed or picked in a view,
// and each face's inner and outer radius. The other pages are the phantom
// docks' shared ones.
#pragma once

#include "modules/nubra/docks/phantoms/phantomdatadock.h"

#include <QPointF>

class QDoubleSpinBox;
class Ui_CCylinderDataDock;

class CCylinderDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    explicit CCylinderDataDock(QWidget* parent = nullptr);
    ~CCylinderDataDock() override;

    // Face 1 or 2. The text form parses the point (blanks, else commas).
    void changeCenter(const QString& text, int face);
    void changeCenter(const DVector3D& point, int face);
    // Stores one radius of a face; the pair's other radius stays.
    void changeRadius(double value, int face, bool inner, bool showMessage);

    // The Geometry page, for tests and the window's pictures.
    Ui_CCylinderDataDock* getForm() const { return ui; }

protected:
    qint64 phantomKind() const override { return 3; }
    void fillGeometry(CPhantom* phantom) override;
    void clearGeometry() override;
    QList<QWidget*> geometryWidgets() const override;
    bool showPickedPoint(qint64 target, const DVector3D& point) override;
    void applyPoint(qint64 target, const DVector3D& point) override;

private slots:
    void on_m_pCenter1E_editingFinished();
    void on_m_pCenter1B_clicked();
    void on_m_pInner1E_editingFinished();
    void on_m_pOuter1E_editingFinished();
    void on_m_pCenter2E_editingFinished();
    void on_m_pCenter2B_clicked();
    void on_m_pInner2E_editingFinished();
    void on_m_pOuter2E_editingFinished();
    void on_m_pInner1E_valueChanged(double value);
    void on_m_pOuter1E_valueChanged(double value);
    void on_m_pInner2E_valueChanged(double value);
    void on_m_pOuter2E_valueChanged(double value);

private:
    // The ranges, steps and (with setValues) values of a face's boxes.
    void showRadii(int face, QPointF radii, bool setValues);
    QDoubleSpinBox* radiusBox(int face, bool inner) const;
    // A box's editing-finished: only a value the user changed is written.
    void radiusLeft(int face, bool inner);

    void createWidgets() override;

    CDockForm<Ui_CCylinderDataDock> ui{this};
};
