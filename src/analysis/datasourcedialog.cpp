// CDataSourceDialog: the choice of a filter's data ids for an analysis item.
#include "analysis/datasourcedialog.h"

#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "simulation/datafiltermanager.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CDataSourceDialog::CDataSourceDialog(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pCaption = new QLabel(this);
    m_pList = new QListWidget(this);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_pCaption);
    layout->addWidget(m_pList);
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CDataSourceDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CDataSourceDialog::reject);
    connect(m_pList, &QListWidget::itemChanged, this, [this] { updateState(); });
    updateState();
}

CDataSourceDialog::~CDataSourceDialog() = default;

void CDataSourceDialog::initializeDataFilterTree(qint64 filterId, bool numbersOnly)
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(filterId);
    if (!filter)
        return;
    m_dataIdList = numbersOnly ? filter->getNumberDataIdList() : filter->getDataIdList();
    m_dataNameList.clear();
    m_pList->clear();
    for (qint64 id : qAsConst(m_dataIdList)) {
        m_dataNameList.append(filter->getDataIdName(id));
        auto* row = new QListWidgetItem(filter->getDataIdIcon(id), m_dataNameList.last(), m_pList);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    updateState();
}

void CDataSourceDialog::selectAnalyzeItemData(qint64 itemId, QVector<qint64> ids)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (!item) {
        reject();
        return;
    }
    m_nGroupCount = std::max<qint64>(1, item->getDataGroupCount());
    m_countRange = item->getDataCountRange();
    const QStringList labels = item->getDataNameList();
    if (!labels.isEmpty())
        m_pList->setToolTip(labels.join(QStringLiteral(", ")));
    setCheckedDataIdList(ids);
}

void CDataSourceDialog::setCheckedDataIdList(const QVector<qint64>& ids)
{
    for (int i = 0; i < m_pList->count(); ++i)
        m_pList->item(i)->setCheckState(ids.contains(m_dataIdList.value(i)) ? Qt::Checked : Qt::Unchecked);
    updateState();
}

void CDataSourceDialog::setBaseTitle(const QString& title)
{
    m_sBaseTitle = title;
    setWindowTitle(title);
    updateState();
}

QVector<qint64> CDataSourceDialog::checkedIds() const
{
    QVector<qint64> ids;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->checkState() == Qt::Checked)
            ids.append(m_dataIdList.value(i));
    return ids;
}

void CDataSourceDialog::updateState()
{
    const qint64 n = checkedIds().size();
    const bool fits = n >= m_countRange.x() && (m_countRange.y() < 0 || n <= m_countRange.y());
    QString range = m_countRange.y() < 0 ? tr("at least %1").arg(m_countRange.x())
                                         : tr("%1 to %2").arg(m_countRange.x()).arg(m_countRange.y());
    m_pCaption->setText(tr("%1: choose %2 data ids").arg(m_sBaseTitle, range));
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(fits);
}

void CDataSourceDialog::accept()
{
    m_selectedDataIdList = QVector<QVector<qint64>>(int(m_nGroupCount));
    m_selectedDataIdList[0] = checkedIds();
    QDialog::accept();
}
