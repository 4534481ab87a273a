// CServerProcessDialog: the table of remote computers with a process count
// spin box per row.
#include "dialogs/serverprocessdialog.h"

#include "core/preferences.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTableWidget>

// Builds the form in code, gives each configured remote computer a table row, and on OK turns the
// spin boxes into two parallel lists. The position of an id in m_rowIdList is its table row, and
// presetting and reading back both rely on that match. Presets have to come after construction,
// which creates the rows; Cancel leaves the result lists as they were.
CServerProcessDialog::CServerProcessDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CServerProcessDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(400, 300);

    m_pServerTable = new QTableWidget(this);
    m_pServerTable->setObjectName(QStringLiteral("m_pServerTable"));
    m_pServerTable->setColumnCount(2);
    m_pServerTable->setHorizontalHeaderLabels({QStringLiteral("Server"), QStringLiteral("Process Count")});
    m_pServerTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pServerTable->horizontalHeader()->setDefaultSectionSize(150);
    m_pServerTable->horizontalHeader()->setStretchLastSection(true);

    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);

    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    auto* inner = new QGridLayout;
    inner->setObjectName(QStringLiteral("gridLayout"));
    inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    inner->addWidget(m_pCancelB, 0, 1);
    inner->addWidget(m_pOKB, 0, 2);
    outer->addWidget(m_pServerTable, 0, 0);
    outer->addLayout(inner, 1, 0);

    // Connects the on_..._clicked slots by object name, so both buttons must already exist and
    // carry exactly these names; renaming one loses its click without a compile error.
    QMetaObject::connectSlotsByName(this);
    initializeData();
}

CServerProcessDialog::~CServerProcessDialog() = default;

void CServerProcessDialog::initializeData()
{
    m_rowIdList = Preferences()->getSubParameterIdList(QStringLiteral("Remote"));
    m_pServerTable->setRowCount(m_rowIdList.size());
    for (int row = 0; row < m_rowIdList.size(); ++row) {
        auto* name = new QTableWidgetItem(Preferences()->getRemoteServerName(m_rowIdList[row]));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_pServerTable->setItem(row, 0, name);
        auto* count = new QSpinBox(m_pServerTable);
        count->setRange(0, 100000);
        count->setValue(0);
        // Qt shows this text in place of the minimum, so it stands for a count of 0 only while the
        // range starts at 0.
        count->setSpecialValueText(QStringLiteral("Not Used"));
        m_pServerTable->setCellWidget(row, 1, count);
    }
}

// Null when the row has no spin box; both callers check for it.
QSpinBox* CServerProcessDialog::countBox(int row) const
{
    return qobject_cast<QSpinBox*>(m_pServerTable->cellWidget(row, 1));
}

// Rows whose id is not in serverIds keep their present count, and for a repeated id the last entry
// wins.
void CServerProcessDialog::setServerProcessCountList(QVector<qint64> serverIds, QVector<qint64> processCounts)
{
    for (int i = 0; i < serverIds.size(); ++i) {
        const int row = m_rowIdList.indexOf(serverIds[i]);
        QSpinBox* box = row >= 0 ? countBox(row) : nullptr;
        if (!box)
            continue;
        const qint64 count = i < processCounts.size() ? processCounts[i] : 0;
        // Clamped as 64-bit before narrowing to int: 250000 becomes 100000 and -3 becomes 0.
        box->setValue(int(qBound<qint64>(box->minimum(), count, box->maximum())));
    }
}

void CServerProcessDialog::on_m_pOKB_clicked()
{
    // Emptied first so that a repeated OK does not append to older results. Both lists then grow
    // together: ids 4, 7, 9 with counts 2, 0, 3 give {4, 9} and {2, 3}.
    m_serverIdList.clear();
    m_processCountList.clear();
    for (int row = 0; row < m_rowIdList.size(); ++row) {
        QSpinBox* box = countBox(row);
        if (!box || box->value() == 0)
            continue;
        m_serverIdList.append(m_rowIdList[row]);
        m_processCountList.append(box->value());
    }
    accept();
}

void CServerProcessDialog::on_m_pCancelB_clicked()
{
    reject();
}
