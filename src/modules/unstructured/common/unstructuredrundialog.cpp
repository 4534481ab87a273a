// CUnstructuredRunDialog: the form, the handlers that store each run setting,
// the remote computers, the grid table's uploads and the checks of Start.
#include "modules/unstructured/common/unstructuredrundialog.h"

#include "analysis/customdatawidget.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/messageboxes.h"
#include "dialogs/serverprocessdialog.h"
#include "modules/unstructured/common/unstructuredmodule.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "remote/botanconnection.h"
#include "dialogs/remotebrowser.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTableWidget>

namespace
{
// The button belongs to its parent. The object name is more than a label: connectSlotsByName uses
// it to find the matching click handler.
QPushButton* flatIconButton(QWidget* parent, const char* name, const QString& icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFixedSize(28, 28);
    button->setIcon(QIcon(icon));
    return button;
}

QLabel* formLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Whether two local paths name one file.
bool isSameLocalFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    // Canonical paths resolve symbolic links but are empty for files that do not exist, so they
    // are compared only when both files do. Otherwise the cleaned absolute paths decide, by which
    // "/g/a/../wing.cgns" and "/g/wing.cgns" are equal.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}
} // namespace

// Builds the form without binding it to a simulation; setSimulationId does that and fills the
// fields. The handlers look the document up on each call and skip storing when there is none.
CUnstructuredRunDialog::CUnstructuredRunDialog(QWidget* parent, const QString& objectName, const QString& solverName)
    : QDialog(parent)
    , m_solverName(solverName)
{
    setObjectName(objectName);
    resize(752, 658);
    setWindowIcon(QIcon(QStringLiteral(":/Icons/media_play.png")));
    setWindowTitle(QStringLiteral("Start Run"));

    gridLayout_2 = new QGridLayout(this);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));

    m_pParallelMethodT = formLabel(this, "m_pParallelMethodT", QStringLiteral("Parallel Method"));
    m_pParallelMethodCB = new QComboBox(this);
    m_pParallelMethodCB->setObjectName(QStringLiteral("m_pParallelMethodCB"));
    // Index 0, the one entry added here. applyRowRules also has rules for index 1 and for higher
    // ones.
    m_pParallelMethodCB->addItem(QStringLiteral("MPI"));

    m_pProcessCountT = formLabel(this, "m_pProcessCountT", QStringLiteral("Process Count"));
    m_pProcessCountE = new QSpinBox(this);
    m_pProcessCountE->setObjectName(QStringLiteral("m_pProcessCountE"));
    // The lower bound of 1 also clamps what setSimulationId loads: a stored 0 would show as 1.
    m_pProcessCountE->setRange(1, 10000);

    m_pThreadT = formLabel(this, "m_pThreadT", QStringLiteral("Threads Per Rank"));
    m_pThreadE = new QSpinBox(this);
    m_pThreadE->setObjectName(QStringLiteral("m_pThreadE"));
    m_pThreadE->setRange(1, 100000);

    m_pPerformanceBalanceT = formLabel(this, "m_pPerformanceBalanceT", QStringLiteral("Performance Balance"));
    m_pPerformanceBalanceCB = new QComboBox(this);
    m_pPerformanceBalanceCB->setObjectName(QStringLiteral("m_pPerformanceBalanceCB"));
    // The index is what gets stored, with 1 (Balanced) as the fallback, so reordering these
    // entries would change the meaning of saved simulations.
    m_pPerformanceBalanceCB->addItems({QStringLiteral("Low memory & speed"), QStringLiteral("Balanced"),
                                       QStringLiteral("High memory & speed")});

    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_pServerT = formLabel(this, "m_pServerT", QStringLiteral("Server"));
    m_pServerCB = new QComboBox(this);
    m_pServerCB->setObjectName(QStringLiteral("m_pServerCB"));
    // The positions are fixed: index 1 is tested as "remote" throughout the dialog, and
    // setRemoteLabel rewrites the text of that item.
    m_pServerCB->addItems({QStringLiteral("Local"), QStringLiteral("Remote")});
    m_pServerB = flatIconButton(this, "m_pServerB", QStringLiteral(":/Icons/computer.png"));

    m_pWorkingDirectoryT = formLabel(this, "m_pWorkingDirectoryT", QStringLiteral("Working Directory"));
    m_pWorkingDirectoryE = new QLineEdit(this);
    m_pWorkingDirectoryE->setObjectName(QStringLiteral("m_pWorkingDirectoryE"));
    m_pWorkingDirectoryE->setPlaceholderText(QStringLiteral("Not Set"));
    m_pWorkingDirectoryB = flatIconButton(this, "m_pWorkingDirectoryB", QStringLiteral(":/Icons/Browse.png"));

    m_pSolverPathT = formLabel(this, "m_pSolverPathT", QStringLiteral("Solver Path"));
    m_pSolverPathE = new QLineEdit(this);
    m_pSolverPathE->setObjectName(QStringLiteral("m_pSolverPathE"));
    m_pSolverPathE->setPlaceholderText(QStringLiteral("Not Set"));
    m_pSolverPathB = flatIconButton(this, "m_pSolverPathB", QStringLiteral(":/Icons/Browse.png"));

    m_pLocalRemoteGridTable = new QTableWidget(this);
    m_pLocalRemoteGridTable->setObjectName(QStringLiteral("m_pLocalRemoteGridTable"));
    m_pLocalRemoteGridTable->setColumnCount(2);
    m_pLocalRemoteGridTable->setHorizontalHeaderLabels({QStringLiteral("Local Grid Path"), QStringLiteral("Remote Grid Path")});
    m_pLocalRemoteGridTable->horizontalHeader()->setDefaultSectionSize(150);
    m_pLocalRemoteGridTable->horizontalHeader()->setStretchLastSection(true);

    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pStartB = new QPushButton(QStringLiteral("Start"), this);
    m_pStartB->setObjectName(QStringLiteral("m_pStartB"));
    m_pStartB->setDefault(true);

    gridLayout_2->addWidget(m_pParallelMethodT, 0, 0);
    gridLayout_2->addWidget(m_pParallelMethodCB, 0, 1);
    gridLayout_2->addWidget(m_pProcessCountT, 1, 0);
    gridLayout_2->addWidget(m_pProcessCountE, 1, 1);
    gridLayout_2->addWidget(m_pThreadT, 2, 0);
    gridLayout_2->addWidget(m_pThreadE, 2, 1);
    gridLayout_2->addWidget(m_pPerformanceBalanceT, 3, 0);
    gridLayout_2->addWidget(m_pPerformanceBalanceCB, 3, 1);
    gridLayout_2->addWidget(line, 4, 0, 1, 3);
    gridLayout_2->addWidget(m_pServerT, 5, 0);
    gridLayout_2->addWidget(m_pServerCB, 5, 1);
    gridLayout_2->addWidget(m_pServerB, 5, 2);
    gridLayout_2->addWidget(m_pWorkingDirectoryT, 6, 0);
    gridLayout_2->addWidget(m_pWorkingDirectoryE, 6, 1);
    gridLayout_2->addWidget(m_pWorkingDirectoryB, 6, 2);
    gridLayout_2->addWidget(m_pSolverPathT, 7, 0);
    gridLayout_2->addWidget(m_pSolverPathE, 7, 1);
    gridLayout_2->addWidget(m_pSolverPathB, 7, 2);
    gridLayout_2->addWidget(m_pLocalRemoteGridTable, 8, 0, 1, 3);
    // The expanding spacer takes up the free height, which keeps the buttons at the bottom when
    // the grid table is hidden.
    gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 0);
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    gridLayout->addWidget(m_pCancelB, 0, 1);
    gridLayout->addWidget(m_pStartB, 0, 2);
    gridLayout_2->addLayout(gridLayout, 10, 0, 1, 3);

    setTabOrder(m_pParallelMethodCB, m_pProcessCountE);
    setTabOrder(m_pProcessCountE, m_pThreadE);
    setTabOrder(m_pThreadE, m_pPerformanceBalanceCB);
    setTabOrder(m_pPerformanceBalanceCB, m_pServerCB);
    setTabOrder(m_pServerCB, m_pServerB);
    setTabOrder(m_pServerB, m_pWorkingDirectoryE);
    setTabOrder(m_pWorkingDirectoryE, m_pWorkingDirectoryB);
    setTabOrder(m_pWorkingDirectoryB, m_pSolverPathE);
    setTabOrder(m_pSolverPathE, m_pSolverPathB);
    setTabOrder(m_pSolverPathB, m_pLocalRemoteGridTable);
    setTabOrder(m_pLocalRemoteGridTable, m_pStartB);
    setTabOrder(m_pStartB, m_pCancelB);

    // Connects the on_<object name>_<signal> slots, so the children must exist and carry their
    // names by now. Coming last, it also keeps the index changes caused by filling the combo boxes
    // from reaching the handlers.
    QMetaObject::connectSlotsByName(this);
}

CUnstructuredRunDialog::~CUnstructuredRunDialog() = default;

// Looks the document up by id each time instead of keeping a pointer, so a simulation closed in
// the meantime shows up as null. Callers that open another dialog or menu ask again afterwards.
CUnstructuredSimulation* CUnstructuredRunDialog::simulation() const
{
    return dynamic_cast<CUnstructuredSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
}

// The position in this list is the row in the grid table. Without a document the list is empty, so
// loops over it need no check of their own.
QVector<CItem*> CUnstructuredRunDialog::blocks() const
{
    CUnstructuredSimulation* document = simulation();
    return document ? document->getItemList(0) : QVector<CItem*>();
}

void CUnstructuredRunDialog::critical(const QString& title, const QString& text)
{
    CMessageBoxes::critical(this, title, text);
}

// Each handler passes its own new index and reads the other from its combo box. Parallel 0 with a
// local server shows the process count alone, parallel 1 shows the threads alone, and parallel 2
// with a local server shows both. A remote server hides the process count and shows the grid
// table.
void CUnstructuredRunDialog::applyRowRules(int parallelIndex, int serverIndex)
{
    // A remote run takes its process counts from the server list, so the single count applies to
    // local runs only.
    const bool processCount = parallelIndex != 1 && serverIndex == 0;
    m_pProcessCountT->setVisible(processCount);
    m_pProcessCountE->setVisible(processCount);
    const bool threads = parallelIndex != 0;
    m_pThreadT->setVisible(threads);
    m_pThreadE->setVisible(threads);
    m_pServerB->setEnabled(serverIndex == 1);
    m_pLocalRemoteGridTable->setVisible(serverIndex == 1);
}

void CUnstructuredRunDialog::setRemoteLabel(qint64 processes)
{
    // Rewrites the text of the "Remote" entry in place. The index stays the same, so the server
    // handler does not run.
    m_pServerCB->setItemText(1, QStringLiteral("Remote (%1 processes)").arg(processes));
}

// ---- Binding ------------------------------------------------------------------------

void CUnstructuredRunDialog::setSimulationId(qint64 simulationId)
{
    // Checked before the id is stored: with an unsuitable simulation the dialog closes as rejected
    // and its former binding is unchanged.
    if (!dynamic_cast<CUnstructuredSimulation*>(SimulationManager()->getSimulation(simulationId))) {
        reject();
        return;
    }
    // The id must be set before the widgets are filled, because their change signals run handlers
    // that write through simulation().
    m_nSimulationId = simulationId;
    CUnstructuredSimulation* document = simulation();
    const int parallel = int(document->getParameterInt(QStringLiteral("Run.ParallelMethod"), 0));
    m_pParallelMethodCB->setCurrentIndex(parallel);
    // Called by hand because setCurrentIndex emits nothing when the index stays the same. With a
    // stored 0 and the box already at 0, the row rules would otherwise not be applied.
    on_m_pParallelMethodCB_currentIndexChanged(parallel);
    // The fallbacks used here (0 for the method, false for remote, 1 for the others) equal the
    // last arguments the handlers pass to setParameter. Change both places together.
    m_pProcessCountE->setValue(int(document->getParameterInt(QStringLiteral("Run.ProcessCount"), 1)));
    m_pThreadE->setValue(int(document->getParameterInt(QStringLiteral("Run.ThreadPerRank"), 1)));
    m_pPerformanceBalanceCB->setCurrentIndex(int(document->getParameterInt(QStringLiteral("Run.PerformanceBalance"), 1)));
    const int server = document->getParameterBool(QStringLiteral("Run.IsRemoteServer"), false) ? 1 : 0;
    m_pServerCB->setCurrentIndex(server);
    on_m_pServerCB_currentIndexChanged(server);
    // Only the computers still configured count.
    setRemoteLabel(document->getRemoteServerProcessCount());
    // setText does not emit editingFinished, so loading the two paths does not write them back to
    // the document.
    m_pWorkingDirectoryE->setText(document->getWorkingDirectory());
    m_pSolverPathE->setText(document->getSolverPath());
    m_pLocalRemoteGridTable->setVisible(server == 1);
    updateGridTable();
}

void CUnstructuredRunDialog::updateGridTable()
{
    const QVector<CItem*> list = blocks();
    // The rows have to exist before setCellWidget can place anything in them.
    m_pLocalRemoteGridTable->setRowCount(list.size());
    for (int row = 0; row < list.size(); ++row) {
        CItem* block = list[row];
        auto* local = new CCustomDataWidget(nullptr);
        // The address holds the row in x and the column in y. SlotCustomPushButtonClicked depends
        // on that order to find the block and the action.
        local->setAddress(QPoint(row, 0));
        local->initializeTextButton(getGridAbsoluteFileName(*block), QString(), true,
                                    QIcon(QStringLiteral(":/Icons/upload.png")),
                                    QStringLiteral("Upload to working directory"));
        auto* remote = new CCustomDataWidget(nullptr);
        remote->setAddress(QPoint(row, 1));
        // Typed text is not stored: only the buttons store a remote path.
        remote->initializeTextButton(block->getGridRemoteFileName(), getGridAbsoluteFileName(*block), false,
                                     QIcon(QStringLiteral(":/Icons/Browse.png")), QStringLiteral("Browse grid file"));
        // Both columns share one slot, which tells them apart by the address set above.
        for (CCustomDataWidget* widget : {local, remote})
            connect(widget, &CCustomDataWidget::SignalPushButton_clicked, this,
                    &CUnstructuredRunDialog::SlotCustomPushButtonClicked);
        // The table takes ownership of a cell widget and deletes the one it replaces, which is why
        // the widgets are created without a parent and can be rebuilt on each call.
        m_pLocalRemoteGridTable->setCellWidget(row, 0, local);
        m_pLocalRemoteGridTable->setCellWidget(row, 1, remote);
    }
    m_pLocalRemoteGridTable->resizeColumnsToContents();
}

// ---- Single settings ----------------------------------------------------------------

void CUnstructuredRunDialog::on_m_pParallelMethodCB_currentIndexChanged(int index)
{
    // The row rules are applied even when no document is bound; only the storing depends on one.
    applyRowRules(index, m_pServerCB->currentIndex());
    if (CUnstructuredSimulation* document = simulation())
        document->setParameter(QStringLiteral("Run.ParallelMethod"), (long long)index, 0LL);
}

void CUnstructuredRunDialog::on_m_pServerCB_currentIndexChanged(int index)
{
    applyRowRules(m_pParallelMethodCB->currentIndex(), index);
    if (CUnstructuredSimulation* document = simulation())
        document->setParameter(QStringLiteral("Run.IsRemoteServer"), index == 1, false);
}

void CUnstructuredRunDialog::on_m_pProcessCountE_valueChanged(int value)
{
    // Runs for each value change, including those made by setSimulationId, which then simply
    // stores the value just loaded.
    if (CUnstructuredSimulation* document = simulation())
        document->setParameter(QStringLiteral("Run.ProcessCount"), (long long)value, 1LL);
}

void CUnstructuredRunDialog::on_m_pThreadE_valueChanged(int value)
{
    if (CUnstructuredSimulation* document = simulation())
        document->setParameter(QStringLiteral("Run.ThreadPerRank"), (long long)value, 1LL);
}

void CUnstructuredRunDialog::on_m_pPerformanceBalanceCB_currentIndexChanged(int index)
{
    if (CUnstructuredSimulation* document = simulation())
        document->setParameter(QStringLiteral("Run.PerformanceBalance"), (long long)index, 1LL);
}

void CUnstructuredRunDialog::on_m_pWorkingDirectoryE_editingFinished()
{
    // Runs when the user leaves the field or presses Enter, not for each typed character. Text set
    // by code does not trigger it, so browse() calls it explicitly.
    if (CUnstructuredSimulation* document = simulation())
        document->setWorkingDirectory(m_pWorkingDirectoryE->text());
}

void CUnstructuredRunDialog::on_m_pSolverPathE_editingFinished()
{
    if (CUnstructuredSimulation* document = simulation())
        document->setSolverPath(m_pSolverPathE->text());
}

// ---- Remote computers and browsing --------------------------------------------------

void CUnstructuredRunDialog::on_m_pServerB_clicked()
{
    CUnstructuredSimulation* document = simulation();
    if (!document)
        return;
    CServerProcessDialog servers(nullptr);
    servers.setWindowIcon(QIcon(QStringLiteral(":/Icons/computer.png")));
    servers.setWindowTitle(QStringLiteral("Remote Servers"));
    // The dialog starts from the stored ids and counts and edits lists of its own, so cancelling
    // it leaves the document as it was.
    servers.setServerProcessCountList(document->getRemoteServerIdList(), document->getRemoteServerProcessCountList());
    if (servers.exec() != QDialog::Accepted)
        return;
    // The dialog ran an event loop of its own.
    document = simulation();
    // The simulation may have been closed while the dialog was open, so the pointer fetched before
    // exec() must not be used any more.
    if (!document)
        return;
    // Ids and counts belong together by position: on_m_pStartB_clicked reads the count of server i
    // at index i. Store both whenever either changes.
    document->setRemoteServerIdList(servers.m_serverIdList);
    document->setRemoteServerProcessCountList(servers.m_processCountList);
    // The label is updated from the lists just accepted: counts of 8 and 16 give "Remote (24
    // processes)".
    qint64 total = 0;
    for (qint64 count : qAsConst(servers.m_processCountList))
        total += count;
    setRemoteLabel(total);
}

// Serves both browse buttons, for local and remote paths alike. folder selects the working
// directory, otherwise the solver path is chosen.
void CUnstructuredRunDialog::browse(bool folder)
{
    CUnstructuredSimulation* document = simulation();
    if (!document)
        return;
    const qint64 serverId = document->getMainRemoteServerId();
    const bool remote = m_pServerCB->currentIndex() == 1;
    // An id of -1 means that no main server is set. That stops remote browsing only; a local path
    // can be chosen without one.
    if (remote && serverId == -1) {
        critical(QStringLiteral("Remote Server"), QStringLiteral("Please first select the remote server(s)"));
        return;
    }
    QLineEdit* field = folder ? m_pWorkingDirectoryE : m_pSolverPathE;
    const QString caption = folder ? QStringLiteral("Select Working Directory")
                                   : QStringLiteral("Select %1 Solver Path").arg(m_solverName);
    QString chosen;
    if (remote)
        chosen = folder ? CRemoteBrowser::getExistingDirectory(serverId, this, caption, field->text())
                        : CRemoteBrowser::getOpenFileName(serverId, this, caption, field->text(), QString());
    else
        chosen = folder ? CFileBrowser::getExistingDirectory(this, caption, field->text(), QFileDialog::ShowDirsOnly)
                        : CFileBrowser::getOpenFileName(this, caption, field->text(), QString());
    // An empty result means the chooser gave no path; the field and the stored setting stay as
    // they are.
    if (chosen.isEmpty())
        return;
    // setText does not emit editingFinished, so the matching handler is called below to store the
    // path. It looks the document up afresh, which covers a simulation closed while the chooser
    // was open.
    field->setText(chosen);
    if (folder)
        on_m_pWorkingDirectoryE_editingFinished();
    else
        on_m_pSolverPathE_editingFinished();
}

void CUnstructuredRunDialog::on_m_pWorkingDirectoryB_clicked()
{
    browse(true);
}

void CUnstructuredRunDialog::on_m_pSolverPathB_clicked()
{
    browse(false);
}

// ---- Grid table -----------------------------------------------------------------------

QLineEdit* CUnstructuredRunDialog::cellField(int row, int column) const
{
    // qobject_cast turns an empty cell or a widget of another type into null. The result may
    // therefore be null, and callers have to test it.
    auto* widget = qobject_cast<CCustomDataWidget*>(m_pLocalRemoteGridTable->cellWidget(row, column));
    return widget && !widget->getLineEditList().isEmpty() ? widget->getLineEditList().first() : nullptr;
}

void CUnstructuredRunDialog::SlotCustomPushButtonClicked(QPoint cell, qint64)
{
    CUnstructuredSimulation* document = simulation();
    if (!document)
        return;
    // Checked ahead of both columns, because uploading and browsing for a remote file each need
    // the main server.
    const qint64 serverId = document->getMainRemoteServerId();
    if (serverId == -1) {
        critical(QStringLiteral("Remote Server"), QStringLiteral("Please first select the remote server(s)"));
        return;
    }
    const QVector<CItem*> list = blocks();
    // The table was filled earlier while the block list is read now, so the clicked row may lie
    // beyond its end.
    if (cell.x() < 0 || cell.x() >= list.size())
        return;
    CItem* block = list[cell.x()];
    if (cell.y() == 0) {
        uploadGrid(cell.x(), block);
        return;
    }
    if (cell.y() != 1)
        return;
    // The path shown in the cell is where the remote browser starts; without a field it gets an
    // empty path.
    QLineEdit* field = cellField(cell.x(), 1);
    const QString chosen = CRemoteBrowser::getOpenFileName(serverId, this, QStringLiteral("Select remote file location"),
                                                           field ? field->text() : QString(), QString());
    if (chosen.isEmpty())
        return;
    // The chooser ran an event loop of its own: the block may be gone.
    if (!blocks().contains(block))
        return;
    // Reached only while the block is still listed. The test above compares pointers without
    // following them, so it works for a deleted block too.
    block->setGridRemoteFileName(chosen);
    // The field is looked up again, since the cell may have been rebuilt while the chooser was
    // open.
    if (QLineEdit* shown = cellField(cell.x(), 1))
        shown->setText(chosen);
}

// Copies the block's grid into a "grids" folder under the working directory on the main server,
// then records the remote path. With "/work/run1" and a local "wing.cgns" that path is
// "/work/run1/grids/wing.cgns". Each failed step returns before the block is changed. The caller
// must have made sure that the document exists, as its server id is read without a test.
void CUnstructuredRunDialog::uploadGrid(int row, CItem* block)
{
    QString directory = m_pWorkingDirectoryE->text().trimmed();
    if (directory.isEmpty()) {
        critical(QStringLiteral("Working Directory"), QStringLiteral("Please set the simulation working directory"));
        return;
    }
    // The slash is added here because the folder name below is joined on without one.
    if (!directory.endsWith(QLatin1Char('/')))
        directory += QLatin1Char('/');
    CBotanConnection connection;
    if (!connection.startConnection(simulation()->getMainRemoteServerId()))
        return; // the connection has told why
    if (!connection.isDirectory(directory)) {
        critical(QStringLiteral("Working Directory"), QStringLiteral("Failed to locate working directory %1").arg(directory));
        return;
    }
    const QString grids = QStringLiteral("%1grids").arg(directory);
    if (!connection.createDirectory(grids, false)) {
        critical(QStringLiteral("Grids Directory"), QStringLiteral("Failed to create the grids folder in %1").arg(directory));
        return;
    }
    // Only the file name is carried over, so grids from different local folders can end up at the
    // same remote path. The loop below watches for that.
    const QString local = getGridAbsoluteFileName(*block);
    const QString remote = QStringLiteral("%1/%2").arg(grids, QFileInfo(local).fileName());
    // Two grids of one name would overwrite each other there.
    for (CItem* other : blocks()) {
        // A clash needs another block, the same remote path and a different local file. Blocks
        // with "/a/wing.cgns" and "/b/wing.cgns" clash, while two blocks that use one local grid
        // may share the uploaded copy.
        if (other != block && other->getGridRemoteFileName() == remote
            && !isSameLocalFile(getGridAbsoluteFileName(*other), local)) {
            critical(QStringLiteral("Upload Failed"),
                     QStringLiteral("Block %1 already uses %2; choose another remote location with the browse button")
                         .arg(other->getName(0), remote));
            return;
        }
    }
    // Any result other than 1 counts as a failure, so the returned value must not be treated as a
    // plain true or false.
    if (connection.uploadFile(local, remote, true) != 1) {
        critical(QStringLiteral("Upload Failed"), connection.withJobError(QStringLiteral("Failed to upload grid file")));
        return;
    }
    // Stored only after the upload succeeded, so a failed attempt leaves the former remote path in
    // the block and in the cell.
    block->setGridRemoteFileName(remote);
    if (QLineEdit* field = cellField(row, 1))
        field->setText(remote);
}

// ---- Start and Cancel -----------------------------------------------------------------

void CUnstructuredRunDialog::on_m_pStartB_clicked()
{
    // Checks run in a fixed order: servers or process count, working directory, solver, then
    // remote grids. The first failure is reported and leaves the dialog open. The document is
    // changed only at the very end.
    CUnstructuredSimulation* document = simulation();
    if (!document)
        return;
    // Read from the document and not from the combo box; on_m_pServerCB_currentIndexChanged keeps
    // the two in step.
    const bool remote = document->getParameterBool(QStringLiteral("Run.IsRemoteServer"), false);
    const QVector<qint64> ids = document->getRemoteServerIdList();
    const QVector<qint64> counts = document->getRemoteServerProcessCountList();
    // Declared outside the remote branch because the directory, solver, grid and save folder
    // checks below all share this one connection.
    CBotanConnection connection;
    if (remote) {
        if (ids.isEmpty()) {
            critical(QStringLiteral("Invalid Servers"), QStringLiteral("Please set the remote server(s)"));
            return;
        }
        qint64 total = 0;
        // The ids decide how many counts are added up. value(i, 0) takes an absent count as 0, so
        // two ids with the single count 4 give a total of 4.
        for (int i = 0; i < ids.size(); ++i)
            total += counts.value(i, 0);
        if (total == 0) {
            critical(QStringLiteral("Invalid Process"), QStringLiteral("Please set a valid process count"));
            return;
        }
        // Only the main server is contacted, so the paths below are checked there and not on the
        // other servers.
        if (!connection.startConnection(document->getMainRemoteServerId())) {
            critical(QStringLiteral("Connection"), QStringLiteral("Failed to connect to remote server"));
            return;
        }
    } else if (m_pProcessCountE->value() == 0) {
        critical(QStringLiteral("Invalid Process"), QStringLiteral("Please set a valid process count"));
        return;
    }
    QString directory = m_pWorkingDirectoryE->text();
    bool directoryValid = !directory.isEmpty();
    if (directoryValid && remote) {
        if (!directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
        // In a remote run the path has to exist on the server. Looking it up locally would test
        // the wrong machine.
        directoryValid = connection.isDirectory(directory);
    } else if (directoryValid) {
        directoryValid = QFileInfo::exists(directory);
    }
    if (!directoryValid) {
        critical(QStringLiteral("Working Directory"), QStringLiteral("Please set a valid working directory"));
        return;
    }
    const QString solver = m_pSolverPathE->text();
    // The test for empty text comes first, so neither machine is asked about an empty path.
    const bool solverValid = !solver.isEmpty() && (remote ? connection.isFile(solver) : QFileInfo::exists(solver));
    if (!solverValid) {
        critical(QStringLiteral("Solver Path"), QStringLiteral("Please set a valid solver path"));
        return;
    }
    const QVector<CItem*> list = blocks();
    // A remote run needs every block's grid on the server already. Nothing is uploaded here, and
    // the first file not found ends the start.
    if (remote) {
        for (CItem* block : list) {
            const QString grid = block->getGridRemoteFileName();
            if (!connection.isFile(grid)) {
                critical(QStringLiteral("Invalid Grid"), QStringLiteral("Failed to locate remote grid file '%1'").arg(grid));
                return;
            }
        }
    }
    // A save folder holding the first block's restart asks whether to continue.
    const QString save = QStringLiteral("%1/save").arg(directory);
    // Stays empty when there is no save folder, in which case no question is asked and the run
    // starts afresh.
    QStringList names;
    if (remote) {
        if (connection.isDirectory(save))
            names = connection.listDirectory(save).getParameterStringList(QStringLiteral("FileList"), QStringList());
    } else if (QFileInfo(save).isDir()) {
        // Hidden and system files are listed as well. The sorting does not affect the outcome,
        // because one matching name is enough.
        names = QDir(save).entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    }
    // All remote checks are done by now, so the connection is not held open while the user decides
    // in the menu below.
    connection.endConnection();
    bool continueRun = false;
    const QString blockName = list.isEmpty() ? QString() : list.first()->getName(0);
    // Without blocks the name is empty, and startsWith would accept any file for an empty prefix,
    // so the search is skipped. The comparison is case-sensitive: for a block "wing" the file
    // "wing_1" matches and "Wing_1" does not.
    if (!list.isEmpty()) {
        for (const QString& name : qAsConst(names)) {
            if (!name.startsWith(blockName, Qt::CaseSensitive))
                continue;
            const QStringList entries{QStringLiteral("Continue Simulation"), QStringLiteral("Restart Simulation")};
            // The answer comes back as the text of the entry, so it is compared with the same list
            // that was shown.
            const QString chosen = CUnstructuredModule::execPopupMenu(entries);
            if (chosen == entries[0])
                continueRun = true;
            else if (chosen != entries[1])
                return; // dismissed: the dialog stays open
            // One match settles it; without the break the question would come up again for each
            // further file.
            break;
        }
    }
    // The menu waited for the user, and the simulation may be gone by now, so the document is
    // fetched again before it is written.
    document = simulation();
    if (!document)
        return;
    // The answer is stored before accept() closes the dialog, so that it is in place when the
    // caller sees the result. The solver is not launched in this handler.
    document->setIsContinueRun(continueRun);
    accept();
}

void CUnstructuredRunDialog::on_m_pCancelB_clicked()
{
    // Cancel gives up the start but not the edits: the handlers have already stored each changed
    // setting in the document, and nothing is rolled back here.
    reject();
}
