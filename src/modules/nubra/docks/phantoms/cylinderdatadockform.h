// Ui_CCylinderDataDock is the cylinder dock's Geometry page: for each face a
// bold title, the centre with its pick button and the inner and outer radius
// boxes, then the cylinder's picture. Pointers are named like the widgets'
// object names, by which the dock's slots are connected.
#pragma once

#include <QList>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class Ui_CCylinderDataDock
{
public:
    // Fills the page's grid layout.
    void setupUi(QWidget* page, QGridLayout* layout);
    void retranslateUi();
    // The widgets in tab order, and those the dock enables and disables.
    QList<QWidget*> tabOrder() const;
    QList<QWidget*> editors() const;

    QLabel* m_pFace1T = nullptr;
    QLabel* m_pCenter1T = nullptr;
    QLineEdit* m_pCenter1E = nullptr;
    QPushButton* m_pCenter1B = nullptr;
    QLabel* m_pInner1T = nullptr;
    QDoubleSpinBox* m_pInner1E = nullptr;
    QLabel* m_pOuter1T = nullptr;
    QDoubleSpinBox* m_pOuter1E = nullptr;
    QLabel* m_pFace2T = nullptr;
    QLabel* m_pCenter2T = nullptr;
    QLineEdit* m_pCenter2E = nullptr;
    QPushButton* m_pCenter2B = nullptr;
    QLabel* m_pInner2T = nullptr;
    QDoubleSpinBox* m_pInner2E = nullptr;
    QLabel* m_pOuter2T = nullptr;
    QDoubleSpinBox* m_pOuter2E = nullptr;
    QLabel* m_pPic = nullptr;
};
