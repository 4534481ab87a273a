// CMultipleRenamingDialog shows a list of names in a one-column table, lets the
// user overwrite any of them (never clear one) and closes only when all names
// differ. The caller reads m_NameList after an accepted dialog.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QPushButton;

class CMultipleRenamingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMultipleRenamingDialog(QWidget* parent);

    void setNameList(QStringList names);
    void setHeadline(QString headline);

    // The names being edited, one per table row.
    QStringList m_NameList;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pTable_itemChanged(QTableWidgetItem* item);

private:
    QLabel* m_pHeadlineT = nullptr;
    QTableWidget* m_pTable = nullptr;
    QPushButton* m_pOKB = nullptr;
    // Set while setNameList fills the table.
    bool m_bUpdating = false;
};
