// Ui_CEnvelopeDataDock is the form of the envelope dock: the zone's
// dimension, the box's start and end per direction as spin boxes and range
// sliders, the kill and revive check boxes, the table of cut items and Close.
// Its pointers are named like the widgets' object names, by which the dock's
// on_<object name>_<signal> slots are connected.
#pragma once

class CRangeSlider;
class CTableWidget;
class QAction;
class QCheckBox;
class QDockWidget;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;

class Ui_CEnvelopeDataDock
{
public:
    // The dock's own name, size, features and title, which it has before
    // its widgets are built.
    static void setupDock(QDockWidget* CEnvelopeDataDock);
    void setupUi(QDockWidget* CEnvelopeDataDock);
    void retranslateUi(QDockWidget* CEnvelopeDataDock);

    QAction* actionSelect_Items = nullptr;
    QAction* actionModify_Cutted_Items = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_pDimensionT = nullptr;
    QLabel* m_pDimensionE = nullptr;
    QLabel* m_pStartT = nullptr;
    QLabel* m_pEndT = nullptr;
    QLabel* m_pIT = nullptr;
    QLabel* m_pJT = nullptr;
    QLabel* m_pKT = nullptr;
    QSpinBox* m_pISE = nullptr;
    QSpinBox* m_pJSE = nullptr;
    QSpinBox* m_pKSE = nullptr;
    QSpinBox* m_pIEE = nullptr;
    QSpinBox* m_pJEE = nullptr;
    QSpinBox* m_pKEE = nullptr;
    CRangeSlider* m_pISlider = nullptr;
    CRangeSlider* m_pJSlider = nullptr;
    CRangeSlider* m_pKSlider = nullptr;
    QCheckBox* m_pKillRegionCB = nullptr;
    QCheckBox* m_pReviveRegionCB = nullptr;
    CTableWidget* m_pCutHolesTable = nullptr;
    QPushButton* m_pCloseB = nullptr;
};
