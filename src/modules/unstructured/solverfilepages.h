// CSolverFilePages holds the logic that the output, table and log pages of
// an unstructured solver dock share: each page is a list table of file
// entries, a tab widget (Data and Parameters) for the current entry and a
// table of the entry's chosen parameters with their scopes. It fills the
// list and parameter tables, adds, renames and removes entries and
// parameters, stores the table points and applies the table-type rule, and
// runs the scope dialog; the dock keeps its Data-tab editors and says how
// to refresh them. Every change is one undoable action of the bound case.
#pragma once

#include "core/ivector3d.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

struct SSolverScopeTable;
class CSolverScopeDialog;
class CTableWidget;
class CUnstructuredSolverSettings;
class ISimulation;
class QLabel;
class QLineEdit;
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

    // updating is the dock's guard flag; simulationId its bound case;
    // refreshData fills a page's Data tab; newDialog makes the scope dialog.
    CSolverFilePages(const SSolverScopeTable& table, bool& updating, const qint64& simulationId,
                     std::function<void(Page)> refreshData, std::function<CSolverScopeDialog*()> newDialog);

    void setPage(Page page, const PageWidgets& widgets);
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

    // One table point coordinate as typed: the number (0 when empty or no
    // number) and its flag (the text is not empty), in one action.
    void storePoint(const QString& valueKey, const QString& flagKey, const QString& text);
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
    std::function<void(Page)> m_refreshData;
    std::function<CSolverScopeDialog*()> m_newDialog;
    PageWidgets m_pages[3];
};
