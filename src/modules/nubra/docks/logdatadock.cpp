// CLogDataDock: the table of a log item and its refresh.
#include "modules/nubra/docks/logdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "modules/nubra/docks/logdatadockform.h"
#include "modules/nubra/docks/logtablemodel.h"
#include "modules/nubra/items/logitem.h"
#include "simulation/item.h"
#include "simulation/simulation.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace {

// The readers by simulation type; GUI thread only.
QHash<qint64, CLogDataDock::LogReader>& logReaders()
{
    // Built on first use, so a reader can be registered at any point of start-up. An item that is
    // not a CLogItem is silently left unread.
    static QHash<qint64, CLogDataDock::LogReader> readers{{0, [](CItem* item) {
                                                               if (auto* log = dynamic_cast<CLogItem*>(item))
                                                                   log->readLogFile();
                                                           }}};
    return readers;
}

bool isConvergenceHistory(CItem* item)
{
    return item->getItemType() == 1000 || item->getItemType() == 1001;
}

} // namespace

CLogDataDock::CLogDataDock(QWidget* parent)
    : CNubraItemDock(parent)
{
    setObjectName(QStringLiteral("CLogDataDock"));
    resize(400, 492);
    setWindowTitle(tr("Log: Not Selected"));
    // The model must exist before the widgets are set up, because createWidgets attaches it to the
    // table. The dock owns it; the view does not.
    m_pModel = new CLogTableModel(this);
    setupWidgets();
}

void CLogDataDock::createWidgets()
{
    ui.reset(new Ui_CLogDataDock);
    ui->setupUi(this);
    ui->m_pLogDataTable->setModel(m_pModel);
    FontScaling().updateFont(this, false);
    initializeData();
}

// Defaulted here, where the form's type is complete; the header only declares it.
CLogDataDock::~CLogDataDock() = default;

bool CLogDataDock::isSupportedLogModule(qint64 type)
{
    // 397 is binary 110001101, so bits 0, 2, 3, 7 and 8 are set. For type 3, 397 >> 3 is 49, which
    // is odd and accepted; for type 4 it is 24, which is even and refused. The range check comes
    // first because shifting by a negative or too large count is undefined.
    return type >= 0 && type <= 8 && ((397 >> type) & 1);
}

qint64 CLogDataDock::expectedLogMask(qint64 type)
{
    // The cases must name the same types as the bits in isSupportedLogModule.
    switch (type) {
    case 0: return 262144;
    case 2:
    case 3:
    case 8: return 32;
    case 7: return 256;
    default: return -1;
    }
}

void CLogDataDock::setLogReader(qint64 simulationType, LogReader reader)
{
    // An empty reader unregisters the type, even the built-in one, and a second reader for a type
    // replaces the first.
    if (reader)
        logReaders().insert(simulationType, std::move(reader));
    else
        logReaders().remove(simulationType);
}

QString CLogDataDock::titleKind() const
{
    return tr("Log");
}

void CLogDataDock::refreshTitle()
{
    CItem* item = getCurrentItemId() == -1 ? nullptr : currentItem();
    if (!item) {
        setWindowTitle(tr("Log: Not Selected"));
        return;
    }
    const QString kind = isConvergenceHistory(item) ? tr("Convergence") : tr("Log");
    // Both values go into one arg call, so a log name that itself contains "%2" is not substituted
    // again.
    setWindowTitle(tr("%1: %2").arg(kind, item->getParameterString(QStringLiteral("LogName"), QString())));
}

void CLogDataDock::clearData()
{
    ui->m_pFileNameE->clear();
    m_pModel->clear();
    setWindowTitle(tr("Log: Not Selected"));
    update();
}

void CLogDataDock::updateData()
{
    CItem* item = currentItem();
    if (!item) {
        clearData();
        return;
    }
    refreshTitle();
    ui->m_pFileNameE->setText(item->getParameterString(QStringLiteral("FileName"), QString()));
    m_pModel->setTable(item->getLogColumnNameList(), item->getLogTextData());
    // The header measures a bounded number of rows, so this stays quick on
    // long logs.
    ui->m_pLogDataTable->resizeColumnsToContents();
    update();
}

void CLogDataDock::SlotSelectableDoubleClicked(ISelectable* pSelectable)
{
    showSelectable(pSelectable);
}

void CLogDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (selectables.size() == 1 && selectables.first())
        showSelectable(selectables.first());
}

void CLogDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    forgetSelectable(pSelectable);
}

void CLogDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CLogDataDock::on_m_pRefreshB_clicked()
{
    ISimulation* simulation = currentSimulation();
    CItem* item = currentItem();
    if (!simulation || !item)
        return;
    // An unregistered type yields an empty function; the table is then just refilled from what the
    // item already holds.
    const LogReader reader = logReaders().value(simulation->getModuleType());
    if (reader)
        reader(item);
    // updateData looks the current item up again instead of relying on the pointer fetched before
    // the reader ran.
    updateData();
}
