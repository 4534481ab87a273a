// Ui::CIntegratorDataDock is the form of the Nubra integrator dock: name,
// type and subtype, the table of subjects (zone and face with its clipping),
// the face of the current subject and its first and last indices in the two
// directions that span the face, the "Add Zones" action of the table's
// context menu, and Close. Its pointers are named like the widgets' object
// names, by which the dock's on_<object name>_<signal> slots are connected.
#pragma once

class CRangeSlider;
class CTableWidget;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace Ui {

class CIntegratorDataDock
{
public:
    // The dock's own name, size, features and title, which it has before
    // its widgets are built.
    static void setupDock(QDockWidget* dock);
    // Builds the widgets as children of the dock, sets the texts and
    // connects the dock's slots by name.
    void setupUi(QDockWidget* dock);
    // Every text of the form, translated in the context "CIntegratorDataDock".
    void retranslateUi(QDockWidget* dock);

    QWidget* dockWidgetContents = nullptr;
    QLabel* m_pNameT = nullptr;
    QLineEdit* m_pNameE = nullptr;
    QLabel* m_pTypeT = nullptr;
    QComboBox* m_pTypeCB = nullptr;
    QLabel* m_pSubTypeT = nullptr;
    QComboBox* m_pSubTypeCB = nullptr;
    CTableWidget* m_pSubjectTable = nullptr;
    QLabel* m_pFaceT = nullptr;
    QComboBox* m_pFaceCB = nullptr;
    QWidget* m_pLimitW = nullptr;
    QLabel* m_pStartT = nullptr;
    QLabel* m_pEndT = nullptr;
    QLabel* m_pMDirectionT = nullptr;
    QSpinBox* m_pMDirectionStartE = nullptr;
    CRangeSlider* m_pMDirectionSlider = nullptr;
    QSpinBox* m_pMDirectionEndE = nullptr;
    QLabel* m_pNDirectionT = nullptr;
    QSpinBox* m_pNDirectionStartE = nullptr;
    CRangeSlider* m_pNDirectionSlider = nullptr;
    QSpinBox* m_pNDirectionEndE = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QAction* actionAdd_Zones = nullptr;
};

} // namespace Ui
