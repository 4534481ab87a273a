// CEllipsoidDataDock is the dock in which the user edits one ellipsoid
// phantom of a Nubra case: the axis ends A1 and A2, typed or picked in a
// view, and the semi-axis B across the axis, edited as in the ellipse dock.
// The other pages are the phantom docks' shared ones.
#pragma once

#include "modules/nubra/docks/phantoms/ellipsedatadock.h"

class CEllipsoidDataDock : public CEllipseDataDock
{
    Q_OBJECT

public:
    explicit CEllipsoidDataDock(QWidget* parent = nullptr);
    ~CEllipsoidDataDock() override;

protected:
    qint64 phantomKind() const override { return 2; }
    DVector3D axisEnd(CPhantom* phantom, bool first) const override;
    void setAxisEnd(CPhantom* phantom, bool first, const DVector3D& point) override;
    double semiAxis(CPhantom* phantom) const override;
    void setSemiAxis(CPhantom* phantom, double b) override;
};
