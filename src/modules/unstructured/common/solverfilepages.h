// CSolverFilePages holds the logic that the output, table and log pages of
// an unstructured solver dock share: each page is a list table of file
// entries, a tab widget (Data and Parameters) for the current entry and a
// table of the entry's chosen parameters with their scopes. It fills the
// list and parameter tables, fills the Data tabs and stores their edits
// (applying the table-type rule), adds, renames and removes entries and
// parameters, and runs the scope dialog; the dock forwards its slots and
// names its widgets. Every change is one undoable action of the bound case.
#pragma once

#include "core/ivector3d.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

struct SSolverScopeTable;
class CSolverScopeDialog;
class CTableWidget;
class CUnstructuredSolverSettings;
class ISimulation;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTableWidgetItem;
class QWidget;

class CSolverFilePages
{
public:
    // The three file lists; a page's list table has the id 2 * page and its
    // parameter table 2 * page + 1.
    enum Page
    {
        Output = 0,
        Log = 1,
        Table = 2
    };

    struct PageWidgets
    {
        CTableWidget* files = nullptr;
        QTabWidget* tabs = nullptr;
        CTableWidget* parameters = nullptr;
    };

    // The table page's widgets that its type rule shows and hides.
    struct TableTypeWidgets
    {
        QList<QWidget*> points; // the six editors and the axis labels
        QLabel* startingPoint = nullptr;
        QLabel* endPoint = nullptr;
        QList<QWidget*> bcName; // the BC name label and editor
        QString startingText, endText, pointText, normalText;
    };

    // The Data tabs' editors. The format and type combos hold one item per
    // value of their value lists.
    struct DataWidgets
    {
        QSpinBox* outputWriteInterval = nullptr;
        QComboBox* outputPositionStamp = nullptr;
        QComboBox* outputFileFormat = nullptr;
        QSpinBox* tableWriteInterval = nullptr;
        QComboBox* tablePositionStamp = nullptr;
        QComboBox* tableShape = nullptr;
        QComboBox* tableType = nullptr;
        // Starting point X, Y, Z, then end point X, Y, Z.
        QLineEdit* points[6] = {};
        QLineEdit* bcName = nullptr;
        QComboBox* logWriteInterval = nullptr;
        QComboBox* logWriteToTerminal = nullptr;
        TableTypeWidgets typeWidgets;
        QVector<int> fileFormatValues;
        QVector<int> tableTypeValues;
    };

    // updating is the dock's guard flag; simulationId its bound case;
    // newDialog makes the scope dialog.
    CSolverFilePages(const SSolverScopeTable& table, bool& updating, const qint64& simulationId,
                     std::function<CSolverScopeDialog*()> newDialog);

    void setPage(Page page, const PageWidgets& widgets);
    void setDataWidgets(const DataWidgets& widgets) { m_data = widgets; }
    const PageWidgets& page(Page page) const { return m_pages[page]; }

    // The bound case and its settings; null when the id names none.
    ISimulation* simulation() const;
    CUnstructuredSolverSettings* settings() const;
    // The page's current row when it is an existing entry, else -1.
    qint64 currentEntry(Page page) const;

    // The list from the settings; selects row 0 and refreshes its tabs.
    void refreshList(Page page);
    // Enables the tab widget for an existing current entry; false otherwise.
    bool enableTabs(Page page);
    // The parameters of the current entry whose scope is named and whose
    // name the scope's vocabulary holds, one row each, carrying its stored
    // position (Qt::UserRole of column 0).
    void refreshParameters(Page page);
    // The selection change: Data and Parameters tabs, parameter selection
    // cleared.
    void selectionChanged(Page page);
    void addEntry(Page page);
    void renameEntry(Page page, QTableWidgetItem* item);
    // A delete request of one of the six tables (kind = table id).
    void deleteItems(const QList<QTableWidgetItem*>& items, qint64 kind);
    // The scope dialog for the current entry; its choice replaces both lists.
    void chooseParameters(Page page);

    // The page's Data tab from the current entry, filled under the guard so
    // that it writes nothing; the table page applies its type rule itself.
    void refreshData(Page page);
    // The Data-tab edits of the current entry, one key in one undo step each;
    // nothing while filling, without an entry or for a combo position -1.
    void storeEntry(Page page, const QString& name, long long value, long long def);
    void storeIndex(Page page, const QString& name, int index, long long def);
    void storeFileFormat(int index);
    // The type rule for the position, then its value stored.
    void tableTypeChanged(int index);
    // Table point coordinate 0 to 5 as typed: the number (0 when empty or no
    // finite number) and its flag (the text is not empty), in one action.
    void storePoint(int coordinate);
    void storeBCName();
    void storeWriteToScreen(int index);
    // The table-type rule for the type combo position (0 ray, 1 plane.bc, 2 bc).
    static void applyTableType(const TableTypeWidgets& widgets, int index);

    // "Output.%1", "Log.%1" or "Table.%1" of the entry at the position.
    QString entryKey(Page page, qint64 index) const;
    // One undo step around a change of the bound case's settings.
    void change(const std::function<void(CUnstructuredSolverSettings&)>& store);

private:
    qint64 entryCount(Page page) const;
    QString scopeText(ISimulation* simulation, const IVector3D& triple) const;

    const SSolverScopeTable& m_table;
    bool& m_bUpdating;
    const qint64& m_nSimulationId;
    std::function<CSolverScopeDialog*()> m_newDialog;
    PageWidgets m_pages[3];
    DataWidgets m_data;
};
