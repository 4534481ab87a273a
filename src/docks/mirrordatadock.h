// CMirrorDataDock mirrors the items behind the selected selectables across
// one of the three coordinate planes through the origin: a live preview while
// open, the mirror applied on OK as one undoable action, and the chosen plane
// kept for the next opening. It picks no points.
#pragma once

#include "docks/transformdatadock.h"

class QComboBox;
class QLabel;

class CMirrorDataDock : public CTransformDataDock
{
    Q_OBJECT

public:
    explicit CMirrorDataDock(QWidget* parent = nullptr);

    void setSelectableList(QVector<ISelectable*> list) override;
    void initializeData() override;
    CTransform buildTransform() const override;

    QLabel* label = nullptr;
    QComboBox* m_pMirrorPlaneCB = nullptr;

public slots:
    void on_m_pMirrorPlaneCB_currentIndexChanged(int index);

protected:
    bool picksPoints() const override { return false; }
    void writeState(QDataStream& stream) const override;
    void readState(QDataStream& stream) override;
};
