// Ui_CLogDataDock is the form of the log dock: the log file's name with a
// refresh button, the read-only table of the log, and Close. Its pointers are
// named like the widgets' object names, by which the dock's
// on_<object name>_<signal> slots are connected.
#pragma once

class QDockWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

class Ui_CLogDataDock
{
public:
    void setupUi(QDockWidget* CLogDataDock);
    void retranslateUi(QDockWidget* CLogDataDock);

    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_pFileNameT = nullptr;
    QLineEdit* m_pFileNameE = nullptr;
    QPushButton* m_pRefreshB = nullptr;
    QTableView* m_pLogDataTable = nullptr;
    QPushButton* m_pCloseB = nullptr;
};
