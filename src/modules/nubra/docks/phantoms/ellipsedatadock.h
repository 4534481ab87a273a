// CEllipseDataDock is the dock in which the user edits one ellipse phantom of
// a Nubra case: the axis ends A1 and A2, typed or picked in a view, the
// semi-axis B, the angle about the axis and the span. The other pages are the
// phantom docks' shared ones. The ellipsoid dock reuses its A1, A2 and B.
#pragma once

#include "modules/nubra/docks/phantoms/phantomdatadock.h"

class Ui_CEllipseDataDock;

class CEllipseDataDock : public CPhantomDataDock
{
    Q_OBJECT

public:
    explicit CEllipseDataDock(QWidget* parent = nullptr);
    ~CEllipseDataDock() override;

    // A1 (first) or A2. The text form parses the point (blanks, else commas).
    void changePoint(const QString& text, bool first);
    void changePoint(const DVector3D& point, bool first);

    // The Geometry page, for tests and the window's pictures.
    Ui_CEllipseDataDock* getForm() const { return ui; }

    // The angle and span boxes' slots; connected by hand, since the
    // ellipsoid's page has neither box.
    void on_m_pAngleE_editingFinished();
    void on_m_pAngleE_valueChanged(double value);
    void on_m_pSpanE_editingFinished();
    void on_m_pSpanE_valueChanged(double value);

protected:
    // The ellipsoid's page: no angle and span rows.
    CEllipseDataDock(QWidget* parent, bool sweep);

    qint64 phantomKind() const override { return 1; }
    void fillGeometry(CPhantom* phantom) override;
    void clearGeometry() override;
    QList<QWidget*> geometryWidgets() const override;
    bool showPickedPoint(qint64 target, const DVector3D& point) override;
    void applyPoint(qint64 target, const DVector3D& point) override;

    // The shape's axis ends and semi-axis B, as the phantom shows them.
    virtual DVector3D axisEnd(CPhantom* phantom, bool first) const;
    virtual void setAxisEnd(CPhantom* phantom, bool first, const DVector3D& point);
    virtual double semiAxis(CPhantom* phantom) const;
    virtual void setSemiAxis(CPhantom* phantom, double b);

private slots:
    void on_m_pA1E_editingFinished();
    void on_m_pA1B_clicked();
    void on_m_pA2E_editingFinished();
    void on_m_pA2B_clicked();
    void on_m_pBE_editingFinished();
    void on_m_pBE_valueChanged(double value);

private:
    // Stores a box's value through write when the user changed it and it
    // differs from the stored one; returns whether it was stored.
    bool storeBoxValue(QDoubleSpinBox* box, const std::function<double(CPhantom*)>& read,
                       const std::function<void(CPhantom*, double)>& write);

    void createWidgets() override;

    CDockForm<Ui_CEllipseDataDock> ui{this};
    // The ellipse's angle and span rows; the ellipsoid has none.
    bool m_bSweep;
};
