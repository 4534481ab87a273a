// Ui_CVertexDataDock is the form of the vertex dock: the name and position
// name, the three coordinates with a pick button in a "Coordinate" group, and
// Close. Its pointers are named like the widgets' object names, by which the
// dock's on_<object name>_<signal> slots are connected.
#pragma once

class CLineEdit;
class QDockWidget;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class Ui_CVertexDataDock
{
public:
    void setupUi(QDockWidget* CVertexDataDock);
    void retranslateUi(QDockWidget* CVertexDataDock);

    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_pNameT = nullptr;
    QLineEdit* m_pNameE = nullptr;
    QLabel* m_pPositionT = nullptr;
    QLineEdit* m_pPositionE = nullptr;
    QGroupBox* m_pCoordinateG = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* m_pXT = nullptr;
    QLabel* m_pYT = nullptr;
    QLabel* m_pZT = nullptr;
    CLineEdit* m_pXE = nullptr;
    CLineEdit* m_pYE = nullptr;
    CLineEdit* m_pZE = nullptr;
    QPushButton* m_pPickB = nullptr;
    QPushButton* m_pCloseB = nullptr;
};
