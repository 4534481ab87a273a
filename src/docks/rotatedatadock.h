// CRotateDataDock rotates the items behind the selected selectables by an
// angle in degrees about an axis that runs from a start point either along a
// coordinate direction or towards an end point. Both points can be typed or
// picked in a 3D view; the rotation is previewed while the dock is open and
// applied on OK as one undoable action.
#pragma once

#include "core/dvector3d.h"
#include "docks/transformdatadock.h"

class CLineEdit;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;

class CRotateDataDock : public CTransformDataDock
{
    Q_OBJECT

public:
    explicit CRotateDataDock(QWidget* parent = nullptr);

    void initializeData() override;
    CTransform buildTransform() const override;
    void handleMouseClick(DVector3D point, IVector3D index) override;

    double getAngle() const { return m_dAngle; }
    DVector3D getStartPoint() const { return m_dStartPoint; }
    DVector3D getEndPoint() const { return m_dEndPoint; }
    qint64 getPickTarget() const { return m_nPickTarget; }

    QLabel* m_pRotateAngleT = nullptr;
    CLineEdit* m_pRotateAngleE = nullptr;
    QRadioButton* m_pRotationAxisCB = nullptr;
    QComboBox* m_pRotationAxisE = nullptr;
    QRadioButton* m_pPointRotationCB = nullptr;
    QFrame* m_pPointF = nullptr;
    QLabel* m_pStartPointT = nullptr;
    QPushButton* m_pStartPointB = nullptr;
    QLabel* m_pXStartT = nullptr;
    QLabel* m_pYStartT = nullptr;
    QLabel* m_pZStartT = nullptr;
    CLineEdit* m_pXStartE = nullptr;
    CLineEdit* m_pYStartE = nullptr;
    CLineEdit* m_pZStartE = nullptr;
    QLabel* m_pEndPointT = nullptr;
    QPushButton* m_pEndPointB = nullptr;
    QLabel* m_pXEndT = nullptr;
    QLabel* m_pYEndT = nullptr;
    QLabel* m_pZEndT = nullptr;
    CLineEdit* m_pXEndE = nullptr;
    CLineEdit* m_pYEndE = nullptr;
    CLineEdit* m_pZEndE = nullptr;

public slots:
    void on_m_pRotationAxisCB_clicked();
    void on_m_pPointRotationCB_clicked();
    void on_m_pRotationAxisE_currentIndexChanged(int index);
    void on_m_pStartPointB_clicked();
    void on_m_pEndPointB_clicked();
    void on_m_pRotateAngleE_textChanged(const QString& text);
    void on_m_pXStartE_textChanged(const QString& text);
    void on_m_pYStartE_textChanged(const QString& text);
    void on_m_pZStartE_textChanged(const QString& text);
    void on_m_pXEndE_textChanged(const QString& text);
    void on_m_pYEndE_textChanged(const QString& text);
    void on_m_pZEndE_textChanged(const QString& text);

protected:
    // No preview and no change on OK for a zero axis or a zero angle.
    bool isEffective() const override;
    void endPicking() override;
    void writeState(QDataStream& stream) const override;
    void readState(QDataStream& stream) override;

private:
    QWidget* createPointGroup(QWidget* parent, bool start);
    void setEndPointWidgetsEnabled(bool enabled);
    // The end point one unit from the start point along the chosen direction.
    void followAxisDirection(int direction);
    void fillStartEditors();
    void fillEndEditors();
    // Takes a typed number into the value unless the dock fills its own
    // editors or the text does not convert; true when it was taken.
    bool takeTypedNumber(const QString& text, double& value) const;
    void startCoordinateChanged(int axis, const QString& text);
    void endCoordinateChanged(int axis, const QString& text);

    double m_dAngle = 0.0;
    DVector3D m_dStartPoint{0.0, 0.0, 0.0};
    DVector3D m_dEndPoint{1.0, 0.0, 0.0};
    qint64 m_nPickTarget = -1;   // -1 none, 0 start point, 1 end point
};
