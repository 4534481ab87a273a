// CTranslateDataDock moves the items behind the selected selectables by an
// offset: the difference of two points picked in a 3D view, or a vector
// typed into the dock. It listens for picked points as soon as it opens,
// previews the move while open and applies it on OK as one undoable action.
#pragma once

#include "core/dvector3d.h"
#include "docks/transformdatadock.h"

class CDVectorLineEdit;
class QFrame;
class QLabel;

class CTranslateDataDock : public CTransformDataDock
{
    Q_OBJECT

public:
    explicit CTranslateDataDock(QWidget* parent = nullptr);

    void initializeData() override;
    CTransform buildTransform() const override;
    void handleMouseClick(DVector3D point, IVector3D index) override;

    DVector3D getStartPoint() const { return m_dStartPoint; }
    DVector3D getEndPoint() const { return m_dEndPoint; }
    qint64 getPickCount() const { return m_nPickCount; }

    QFrame* frame = nullptr;
    QLabel* m_pStartPointT = nullptr;
    QLabel* m_pStartPointXT = nullptr;
    QLabel* m_pStartPointYT = nullptr;
    QLabel* m_pStartPointZT = nullptr;
    QLabel* m_pStartPointXE = nullptr;
    QLabel* m_pStartPointYE = nullptr;
    QLabel* m_pStartPointZE = nullptr;
    QLabel* m_pEndPointT = nullptr;
    QLabel* m_pEndPointXT = nullptr;
    QLabel* m_pEndPointYT = nullptr;
    QLabel* m_pEndPointZT = nullptr;
    QLabel* m_pEndPointXE = nullptr;
    QLabel* m_pEndPointYE = nullptr;
    QLabel* m_pEndPointZE = nullptr;
    QLabel* m_pDistanceT = nullptr;
    QLabel* m_pDistanceE = nullptr;
    QLabel* m_pOffsetT = nullptr;
    CDVectorLineEdit* m_pOffsetE = nullptr;
    QPushButton* m_pClearB = nullptr;

public slots:
    // Resets the points and the offset and announces the dock for picking
    // again, without bringing back the stored inputs.
    void on_m_pClearB_clicked();
    void on_m_pOffsetE_returnPressed();

protected:
    void writeState(QDataStream& stream) const override;
    void readState(QDataStream& stream) override;

private:
    // The points, labels, distance, offset and pick count of a fresh opening.
    void resetInputs();
    void showPoint(const DVector3D& point, QLabel* x, QLabel* y, QLabel* z);

    DVector3D m_dStartPoint{0.0, 0.0, 0.0};
    DVector3D m_dEndPoint{0.0, 0.0, 0.0};
    qint64 m_nPickCount = 0;   // points taken since the last reset; a typed offset counts 2
};
