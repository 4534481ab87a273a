// CListDialog lets the user pick entries of a list under a headline.
#include "dialogs/listdialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CListDialog::CListDialog(QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pHeadlineT = new QLabel(this);
    m_pListLW = new QListWidget(this);
    auto* buttons = new QDialogButtonBox(this);
    m_pOKB = buttons->addButton(QDialogButtonBox::Ok);
    m_pCancelB = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(m_pHeadlineT);
    layout->addWidget(m_pListLW);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pListLW, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void CListDialog::setHeadline(QString headline)
{
    m_pHeadlineT->setText(headline);
}

void CListDialog::setSelectionMode(QAbstractItemView::SelectionMode mode)
{
    m_pListLW->setSelectionMode(mode);
}

void CListDialog::setCancelButtonText(QString text)
{
    m_pCancelB->setText(text);
}

void CListDialog::setItemsBoldPinned(QStringList fullPaths, QStringList names, QString pinnedPath)
{
    while (names.size() < fullPaths.size())
        names.append(QFileInfo(fullPaths.at(names.size())).fileName());
    if (!pinnedPath.isEmpty()) {
        const int at = fullPaths.indexOf(pinnedPath);
        QString name = at >= 0 ? names.at(at) : QFileInfo(pinnedPath).fileName();
        if (at >= 0) {
            fullPaths.removeAt(at);
            names.removeAt(at);
        }
        fullPaths.prepend(pinnedPath);
        names.prepend(name);
    }
    m_fullPathList = fullPaths;
    m_pListLW->clear();
    for (int i = 0; i < fullPaths.size(); ++i) {
        auto* item = new QListWidgetItem(names.at(i), m_pListLW);
        item->setToolTip(fullPaths.at(i));
        if (i == 0 && !pinnedPath.isEmpty()) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
}

void CListDialog::setSelectedItems(QVector<int> rows)
{
    m_pListLW->clearSelection();
    for (int row : rows) {
        if (QListWidgetItem* item = m_pListLW->item(row)) {
            item->setSelected(true);
            m_pListLW->setCurrentItem(item);
        }
    }
}

QVector<int> CListDialog::getSelectedRows() const
{
    QVector<int> rows;
    for (QListWidgetItem* item : m_pListLW->selectedItems())
        rows.append(m_pListLW->row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}
