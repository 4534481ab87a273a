// CListDialog is the program's general picker: a table of rows under an
// optional filter line, an optional check box, OK and Cancel; it returns the
// chosen row numbers, which its caller maps back to its own list. Static
// operations use it to pick blocks of a structured grid file and a display
// file to import.
#pragma once

#include "core/ivector3d.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QIcon>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class CListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CListDialog(QWidget* parent);

    void setColumnCount(qint64 count);
    void setHeadline(QString headline);
    void setHeadline(QStringList labels);
    // Fills one column; with the flag row 0 reads "No Display" and the texts follow.
    void setItems(QStringList texts, qint64 column, bool noDisplayRow);
    // The table takes the items over, item i into row i.
    void setItems(QVector<QTableWidgetItem*> items, qint64 column);
    // File names in column 0 with their full paths as tool tips. A pinned path
    // that is not empty moves to (or is inserted at) the front of both lists,
    // which are changed in place, and its row is bold.
    void setItemsBoldPinned(QStringList& paths, QStringList& names, const QString& pinned);
    void setIcon(QIcon icon, qint64 column);
    void enableFilter(bool visible, bool caseSensitive);
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    void setSelectedItems(QVector<qint64> rows);
    void setOKButtonText(const QString& text);
    void setCancelButtonText(const QString& text);
    void addCheckBox(const QString& text, bool checked);

    // The rows OK stored, each once, in the order the table reported them.
    QVector<qint64> getSelectedItems() const { return m_selectedRows; }
    bool getCheckBoxState() const;

    // The display file to import, chosen in "Import Analyze Display" from full
    // paths (the last in order first) shown by their file names: the current
    // one pinned bold on top and preselected, with the "Read Data (Refresh)"
    // check box, whose state goes to refresh. Empty when cancelled.
    static QString chooseAnalyzeDisplay(QStringList paths, const QString& current, bool* refresh);
    // The 0-based block of the grid file to use, -1 for none; (0, 0, 0) offers every block.
    static qint64 selectGridFromFile(QString fileName, IVector3D dimensions);
    // The 0-based blocks to import, all of one dimensionality; empty for none.
    static QVector<qint64> importGridsFromFile(QString fileName);
    // Refuses a file picked as a grid that has no blocks, in a box that says
    // why in the file's terms when no grid type fits it (a damaged CGNS
    // file with the reason every reader gives for it).
    static void refuseGridFile(const QString& fileName);
    // How many of the three sizes differ from 1.
    static int getDim(IVector3D dimensions);

    QLineEdit* m_pFilterE = nullptr;
    QTableWidget* m_pTable = nullptr;
    QPushButton* m_pOKB = nullptr;
    QPushButton* m_pCancelB = nullptr;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pFilterE_textChanged(const QString& text);

private:
    QVector<qint64> m_selectedRows;
    bool m_bFilterCaseSensitive = false;
    QGridLayout* m_pLayout = nullptr;
    QCheckBox* m_pCheckBox = nullptr;
};
