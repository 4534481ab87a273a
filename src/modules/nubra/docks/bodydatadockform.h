// Ui::CBodyDataDock is the form of the Nubra body dock: the body's name and
// position, its three switches (Multiblock, External, Cut Zones), the table
// of the zones inside it with the two actions of its context menu, and Close.
// Its pointers are named like the widgets' object names, by which the dock's
// on_<object name>_<signal> slots are connected.
#pragma once

class CTableWidget;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBox;
class QWidget;

namespace Ui {

class CBodyDataDock
{
public:
    // Builds the widgets as children of the dock, sets the texts and
    // connects the dock's slots by name.
    void setupUi(QDockWidget* dock);
    // Every text of the form, translated in the context "CBodyDataDock".
    void retranslateUi(QDockWidget* dock);

    QWidget* dockWidgetContents = nullptr;
    QToolBox* m_pToolBox = nullptr;
    QWidget* m_pDescriptionPage = nullptr;
    QLabel* m_pNameT = nullptr;
    QLineEdit* m_pNameE = nullptr;
    QLabel* m_pPositionT = nullptr;
    QLineEdit* m_pPositionE = nullptr;
    QLabel* m_pMultiblockT = nullptr;
    QComboBox* m_pMultiblockCB = nullptr;
    QLabel* m_pExternalT = nullptr;
    QComboBox* m_pExternalCB = nullptr;
    QLabel* m_pCutZonesT = nullptr;
    QComboBox* m_pCutZonesCB = nullptr;
    CTableWidget* m_pItemsInsideTable = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QAction* actionSelect_Zones_Items = nullptr;
    QAction* actionModify_Zones_Inside = nullptr;
};

} // namespace Ui
