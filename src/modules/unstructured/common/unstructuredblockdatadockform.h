// Ui::CUnstructuredBlockDataDock is the form of the unstructured block docks:
// the grid scaling editor over a Close button. Its pointers carry the widgets' object
// names, by which the dock's on_<object name>_<signal> slots connect.
#pragma once

class CLineEdit;
class QDockWidget;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace Ui {

class CUnstructuredBlockDataDock
{
public:
    // Builds the widgets as children of the dock, sets the texts and
    // connects the dock's slots by name; a dock without an object name is
    // named "CSelkaUnsBlockDataDock".
    void setupUi(QDockWidget* dock);
    // Every text, translated in the context "CSelkaUnsBlockDataDock".
    void retranslateUi(QDockWidget* dock);

    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QLabel* m_pScaleT = nullptr;
    CLineEdit* m_pScaleE = nullptr;
    QGridLayout* gridLayout = nullptr;
    QPushButton* m_pCloseB = nullptr;
};

} // namespace Ui
