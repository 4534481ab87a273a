// Ui_CRegionDataDock is the region dock's Geometry page: the X, Y and Z
// columns of the start corner (the box's minimum) and the end corner (its
// maximum), each row with a pick button, then the box's picture. Pointers
// are named like the widgets' object names, by which the dock's slots are
// connected.
#pragma once

#include <QList>

class CLineEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

class Ui_CRegionDataDock
{
public:
    // Fills the page's grid layout.
    void setupUi(QWidget* page, QGridLayout* layout);
    void retranslateUi();
    // The widgets in tab order, and those the dock enables and disables.
    QList<QWidget*> tabOrder() const;
    QList<QWidget*> editors() const;
    // The three editors of a corner: 0 start, 1 end.
    QList<CLineEdit*> cornerEditors(int corner) const;

    QLabel* m_pXT = nullptr;
    QLabel* m_pYT = nullptr;
    QLabel* m_pZT = nullptr;
    QLabel* m_pStartT = nullptr;
    CLineEdit* m_pXminE = nullptr;
    CLineEdit* m_pYminE = nullptr;
    CLineEdit* m_pZminE = nullptr;
    QPushButton* m_pStartB = nullptr;
    QLabel* m_pEndT = nullptr;
    CLineEdit* m_pXmaxE = nullptr;
    CLineEdit* m_pYmaxE = nullptr;
    CLineEdit* m_pZmaxE = nullptr;
    QPushButton* m_pEndB = nullptr;
    QLabel* m_pPic = nullptr;
};
