// Ui_CFanDataDock is the fan dock's Geometry page: the current point's spin
// box with the add, remove and import buttons, the point's coordinates with
// their pick button, the span, then the fan's picture. Pointers are named
// like the widgets' object names, by which the dock's slots are connected.
#pragma once

#include <QList>

class CDVectorLineEdit;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

class Ui_CFanDataDock
{
public:
    // Fills the page's grid layout.
    void setupUi(QWidget* page, QGridLayout* layout);
    void retranslateUi();
    // The widgets in tab order, and those the dock enables and disables.
    QList<QWidget*> tabOrder() const;
    QList<QWidget*> editors() const;

    QLabel* m_pPointT = nullptr;
    QSpinBox* m_pPointSB = nullptr;
    QPushButton* m_pPointAddB = nullptr;
    QPushButton* m_pPointRemoveB = nullptr;
    QPushButton* m_pImportB = nullptr;
    QLabel* m_pXYZT = nullptr;
    CDVectorLineEdit* m_pXYZE = nullptr;
    QPushButton* m_pXYZB = nullptr;
    QLabel* m_pSpanT = nullptr;
    QDoubleSpinBox* m_pSpanE = nullptr;
    QLabel* m_pPic = nullptr;
};
