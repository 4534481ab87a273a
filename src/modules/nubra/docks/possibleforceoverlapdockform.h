// Ui_CPossibleForceOverlapDock is the form of the candidate force overlap
// dock: a filter, the candidate list, the two tolerances, the zone-subset box
// and the Search, Create and Close buttons. Its pointers are named like the
// widgets' object names, by which the dock's slots are connected.
#pragma once

class CLineEdit;
class QCheckBox;
class QDockWidget;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

class Ui_CPossibleForceOverlapDock
{
public:
    void setupUi(QDockWidget* CPossibleForceOverlapDock);
    void retranslateUi(QDockWidget* CPossibleForceOverlapDock);

    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLineEdit* m_pFilterE = nullptr;
    QTreeWidget* m_pForcingList = nullptr;
    QLabel* m_pAngleToleranceT = nullptr;
    QDoubleSpinBox* m_pAngleToleranceE = nullptr;
    QLabel* m_pDistanceToleranceT = nullptr;
    CLineEdit* m_pDistanceToleranceE = nullptr;
    QCheckBox* m_pZonesSubSetCB = nullptr;
    QPushButton* m_pSearchB = nullptr;
    QPushButton* m_pCreateB = nullptr;
    QPushButton* m_pCloseB = nullptr;
};
