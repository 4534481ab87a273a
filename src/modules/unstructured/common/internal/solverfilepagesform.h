// Ui::CSolverFilePagesForm is the part of the Selka and Dravo solver dock
// forms that holds their Output, Table and Log pages: each a list of file
// entries with remove and add buttons over a Data tab and a Parameters tab.
// It builds the pages into the form's tool box, sets their texts and hands
// their widgets to the shared file page logic.
#pragma once

#include <QVector>

class CLineEdit;
class CSolverFilePages;
class CTableWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolBox;
class QWidget;

namespace Ui {

class CSolverFilePagesForm
{
public:
    // Output page.
    QWidget* m_pOutputPage = nullptr;
    CTableWidget* m_pOutputFilesTable = nullptr;
    QPushButton* m_pRemoveOutputFileB = nullptr;
    QPushButton* m_pAddOutputFileB = nullptr;
    QTabWidget* m_pOutputTabWidget = nullptr;
    QWidget* tab = nullptr;
    QLabel* m_pOutputWriteIntervalT = nullptr;
    QSpinBox* m_pOutputWriteIntervalE = nullptr;
    QLabel* m_pOutputPositionStampT = nullptr;
    QComboBox* m_pOutputPositionStampCB = nullptr;
    QLabel* m_pOutputFileFormatT = nullptr;
    QComboBox* m_pOutputFileFormatCB = nullptr;
    QWidget* tab_2 = nullptr;
    CTableWidget* m_pOutputParametersTable = nullptr;
    QPushButton* m_pAddOutputParameterB = nullptr;

    // Table page.
    QWidget* Table = nullptr;
    CTableWidget* m_pTableFilesTable = nullptr;
    QPushButton* m_pRemoveTableFileB = nullptr;
    QPushButton* m_pAddTableFileB = nullptr;
    QTabWidget* m_pTableTabWidget = nullptr;
    QWidget* tab_9 = nullptr;
    QLabel* m_pTableWriteIntervalT = nullptr;
    QSpinBox* m_pTableWriteIntervalE = nullptr;
    QLabel* m_pTablePositionStampT = nullptr;
    QComboBox* m_pTablePositionStampCB = nullptr;
    QLabel* m_pTableShapeT = nullptr;
    QComboBox* m_pTableShapeCB = nullptr;
    QLabel* m_pTableTypeT = nullptr;
    QComboBox* m_pTableTypeCB = nullptr;
    // The column headings over the point editors.
    QLabel* m_pTableYT = nullptr;
    QLabel* m_pTableXT = nullptr;
    QLabel* m_pTableZT = nullptr;
    QLabel* m_pStartingPointT = nullptr;
    CLineEdit* m_pStartingPointXE = nullptr;
    CLineEdit* m_pStartingPointYE = nullptr;
    CLineEdit* m_pStartingPointZE = nullptr;
    QLabel* m_pEndPointT = nullptr;
    CLineEdit* m_pEndPointXE = nullptr;
    CLineEdit* m_pEndPointYE = nullptr;
    CLineEdit* m_pEndPointZE = nullptr;
    QLabel* m_pBCNameT = nullptr;
    QLineEdit* m_pBCNameE = nullptr;
    QWidget* tab_10 = nullptr;
    CTableWidget* m_pTableParametersTable = nullptr;
    QPushButton* m_pAddTableParameterB = nullptr;

    // Log page.
    QWidget* m_pLogPage = nullptr;
    CTableWidget* m_pLogFilesTable = nullptr;
    QPushButton* m_pRemoveLogFileB = nullptr;
    QPushButton* m_pAddLogFileB = nullptr;
    QTabWidget* m_pLogTabWidget = nullptr;
    QWidget* tab_3 = nullptr;
    QLabel* m_pLogWriteIntervalT = nullptr;
    QComboBox* m_pLogWriteIntervalCB = nullptr;
    QLabel* m_pLogWriteToTerminalT = nullptr;
    QComboBox* m_pLogWriteToTerminalCB = nullptr;
    QWidget* tab_4 = nullptr;
    CTableWidget* m_pLogParametersTable = nullptr;
    QPushButton* m_pAddLogParameterB = nullptr;

    // Hands the pages' widgets to the file page logic; context is the
    // dock's translation context. The format and type combos hold one item
    // per value of their value lists.
    void bindFilePages(CSolverFilePages& pages, const char* context, const QVector<int>& fileFormatValues,
                       const QVector<int>& tableTypeValues) const;

protected:
    // The object names of a page's layouts: the page's grid, the grid of
    // the list and its buttons, the Data tab's and the Parameters tab's.
    struct SPageLayoutNames
    {
        const char* page;
        const char* list;
        const char* data;
        const char* parameters;
    };

    // Each page built and appended to the tool box.
    void setupOutputPage(QToolBox* toolBox, const SPageLayoutNames& names);
    void setupTablePage(QToolBox* toolBox, const SPageLayoutNames& names);
    void setupLogPage(QToolBox* toolBox, const SPageLayoutNames& names);
    // The pages' texts, translated in context, with their tool box titles.
    void retranslateFilePages(QToolBox* toolBox, const char* context);
};

} // namespace Ui
