// The dialog in which a list of names is made unique.
#include "dialogs/multiplerenamingdialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>

// Keeps two copies of the names in step: the table the user edits and m_NameList, which the caller
// reads. setNameList fills both, an edit of a cell travels through the itemChanged slot into the
// list, and OK compares the list's entries, not the table's cells. Row and list index are the same
// number, so the table must not be sorted or have rows moved.
CMultipleRenamingDialog::CMultipleRenamingDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CMultipleRenamingDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(400, 300);

    m_pHeadlineT = new QLabel(QStringLiteral("Set variable names"), this);
    m_pHeadlineT->setObjectName(QStringLiteral("m_pHeadlineT"));
    QFont bold = m_pHeadlineT->font();
    bold.setWeight(75);
    m_pHeadlineT->setFont(bold);

    m_pTable = new QTableWidget(this);
    m_pTable->setObjectName(QStringLiteral("m_pTable"));
    m_pTable->setColumnCount(1);
    m_pTable->setHorizontalHeaderLabels({QStringLiteral(" Names")});
    m_pTable->setAlternatingRowColors(true);
    m_pTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTable->horizontalHeader()->setStretchLastSection(true);

    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);

    auto* gridLayout_2 = new QGridLayout(this);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->addWidget(m_pHeadlineT, 0, 0);
    gridLayout_2->addWidget(m_pTable, 1, 0);
    auto* gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    gridLayout->addWidget(m_pOKB, 0, 1);
    gridLayout_2->addLayout(gridLayout, 2, 0);

    QMetaObject::connectSlotsByName(this);
}

void CMultipleRenamingDialog::setNameList(QStringList names)
{
    // Setting an item makes the table report a change; the flag keeps the slot from treating the
    // filling as edits by the user.
    m_bUpdating = true;
    m_NameList = names;
    m_pTable->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row)
        m_pTable->setItem(row, 0, new QTableWidgetItem(names[row]));
    m_bUpdating = false;
}

void CMultipleRenamingDialog::setHeadline(QString headline)
{
    m_pHeadlineT->setText(headline);
}

void CMultipleRenamingDialog::on_m_pTable_itemChanged(QTableWidgetItem* item)
{
    if (m_bUpdating || !item)
        return;
    const int row = item->row();
    const QString text = item->text();
    if (!text.isEmpty()) {
        // The list is written by row, so a cell without an entry in the list changes nothing
        // there.
        if (row >= 0 && row < m_NameList.size())
            m_NameList[row] = text;
        return;
    }
    // A name is never cleared: the row gets its name back (this comes back
    // through this slot and stores the same name again).
    item->setText(row >= 0 && row < m_NameList.size() ? m_NameList[row] : QStringLiteral("-"));
}

void CMultipleRenamingDialog::on_m_pOKB_clicked()
{
    // Compares each pair once, case and blanks included: "p" and "P" pass as different, while "p",
    // "T", "p" stops at the pair 0 and 2 and leaves the dialog open. An empty list or a single
    // name passes.
    for (int i = 0; i < m_NameList.size(); ++i) {
        for (int j = i + 1; j < m_NameList.size(); ++j) {
            if (m_NameList[i] == m_NameList[j]) {
                QMessageBox::critical(this, QStringLiteral("Unique Names"), QStringLiteral("Please set unique name"));
                return;
            }
        }
    }
    accept();
}
