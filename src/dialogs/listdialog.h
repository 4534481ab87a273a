// CListDialog lets the user pick entries of a list under a headline; the
// entries may carry full paths behind shown names, and one of them can be
// pinned to the top row in bold (the display file in use).
#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QStringList>
#include <QVector>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

class CListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CListDialog(QWidget* parent);

    void setHeadline(QString headline);
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    void setCancelButtonText(QString text);
    // The rows show the names; the full paths stay behind them. A pinned path
    // that is not empty moves to the top row of both lists (inserted there
    // with its file name when absent) and is shown in bold.
    void setItemsBoldPinned(QStringList fullPaths, QStringList names, QString pinnedPath);
    void setSelectedItems(QVector<int> rows);
    // The selected rows, ascending; they index getFullPathList().
    QVector<int> getSelectedRows() const;
    QStringList getFullPathList() const { return m_fullPathList; }

    QLabel* m_pHeadlineT;
    QListWidget* m_pListLW;
    QPushButton* m_pOKB;
    QPushButton* m_pCancelB;

private:
    QStringList m_fullPathList;
};
