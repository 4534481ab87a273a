// CIssuesDialog: the form, the issue lists and the actions on the items of
// one grid file at a time.
#include "dialogs/issuesdialog.h"

#include "dialogs/filebrowser.h"
#include "dialogs/internal/dialogresources.h"
#include "dialogs/listdialog.h"
#include "io/cgnscheck.h"
#include "io/cgnsfile.h"
#include "io/gridio.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "core/debugger.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QCommandLinkButton>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

// Parameter holding an item's block position in its grid file, counted from 0, with -1 as the
// default when it is absent. The form shows it plus one.
const QString kFileIndex = QStringLiteral("Grid.FileIndex");

QLabel* boldLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QCommandLinkButton* linkButton(const QString& objectName, const QString& icon, const QString& text,
                               QWidget* parent)
{
    auto* button = new QCommandLinkButton(text, parent);
    button->setObjectName(objectName);
    if (!icon.isEmpty())
        button->setIcon(QIcon(icon));
    return button;
}

// Grid type 1 is shown by three dimensions, such as "(65 x 33 x 17)". Any other type is shown as a
// point count taken from x alone, such as "(12000 Points)".
QString sizeText(qint64 gridType, const IVector3D& size)
{
    if (gridType == 1)
        return QStringLiteral("(%1 x %2 x %3)").arg(size.x).arg(size.y).arg(size.z);
    return QStringLiteral("(%1 Points)").arg(size.x);
}

} // namespace

CIssuesDialog::CIssuesDialog(QWidget* parent)
    : QDialog(parent)
{
    // Must come before buildForm, which loads icons by resource path.
    registerDialogResources();
    buildForm();
    // Connects the on_<object>_<signal> slots by object name, so it has to follow buildForm, where
    // the children are created and named. Renaming an object there without its slot silently cuts
    // the connection.
    QMetaObject::connectSlotsByName(this);
}

CIssuesDialog::~CIssuesDialog() = default;

// Builds the fixed part of the form only. Texts that depend on the issue stay empty until
// updateIssueData sets them, as it does each time the shown issue changes.
void CIssuesDialog::buildForm()
{
    setObjectName(QStringLiteral("CIssuesDialog"));
    resize(817, 453);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));

    m_pHeadlineT = new QLabel(this);
    m_pHeadlineT->setObjectName(QStringLiteral("m_pHeadlineT"));
    QFont headline = m_pHeadlineT->font();
    headline.setPointSize(10);
    headline.setBold(false);
    m_pHeadlineT->setFont(headline);
    grid->addWidget(m_pHeadlineT, 0, 0, 1, 2);

    m_pUpdateDimensionsB = linkButton(QStringLiteral("m_pUpdateDimensionsB"), QStringLiteral(":/Icons/submit.png"),
                                      QString(), this);
    grid->addWidget(m_pUpdateDimensionsB, 1, 0, 1, 2);
    m_pBrowseB = linkButton(QStringLiteral("m_pBrowseB"), QStringLiteral(":/Icons/Browse.png"),
                            QStringLiteral("Browse grid file..."), this);
    grid->addWidget(m_pBrowseB, 2, 0, 1, 2);
    m_pDiscardB = linkButton(QStringLiteral("m_pDiscardB"), QStringLiteral(":/Icons/Delete.png"), QString(), this);
    grid->addWidget(m_pDiscardB, 3, 0, 1, 2);
    m_pDiscardDisplayB = linkButton(QStringLiteral("m_pDiscardDisplayB"), QStringLiteral(":/Icons/grid.png"),
                                    QStringLiteral("Continue without grids display"), this);
    grid->addWidget(m_pDiscardDisplayB, 4, 0);
    m_pDecideB = linkButton(QStringLiteral("m_pDecideB"), QString(), QString(), this);
    grid->addWidget(m_pDecideB, 5, 0, 1, 2);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 6, 0, 1, 2);

    m_pDetailsCB = new QCheckBox(QStringLiteral("More Details"), this);
    m_pDetailsCB->setObjectName(QStringLiteral("m_pDetailsCB"));
    grid->addWidget(m_pDetailsCB, 7, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 7, 1);

    // Page 0 holds the table for several items and page 1 the labels for a single one.
    // updateIssueData selects them by these indexes, so the order in which they are added matters.
    m_pDetailsStackWidget = new QStackedWidget(this);
    m_pDetailsStackWidget->setObjectName(QStringLiteral("m_pDetailsStackWidget"));
    // Created without a parent; addWidget on the stack takes the page over.
    auto* tablePage = new QWidget;
    tablePage->setObjectName(QStringLiteral("page"));
    auto* tableLayout = new QGridLayout(tablePage);
    tableLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pDetailsTable = new QTableWidget(0, 4, tablePage);
    m_pDetailsTable->setObjectName(QStringLiteral("m_pDetailsTable"));
    m_pDetailsTable->setHorizontalHeaderItem(0, new QTableWidgetItem(QIcon(QStringLiteral(":/Icons/zone.ico")),
                                                                     QStringLiteral("Zone")));
    m_pDetailsTable->setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("File Index")));
    m_pDetailsTable->setHorizontalHeaderItem(2, new QTableWidgetItem(QStringLiteral("Dimensions")));
    m_pDetailsTable->setHorizontalHeaderItem(3, new QTableWidgetItem(QStringLiteral("File Dimensions")));
    m_pDetailsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pDetailsTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pDetailsTable->horizontalHeader()->setDefaultSectionSize(200);
    m_pDetailsTable->horizontalHeader()->setStretchLastSection(true);
    tableLayout->addWidget(m_pDetailsTable, 0, 0);
    m_pDetailsStackWidget->addWidget(tablePage);

    auto* labelPage = new QWidget;
    labelPage->setObjectName(QStringLiteral("page_2"));
    auto* labelLayout = new QGridLayout(labelPage);
    labelLayout->setObjectName(QStringLiteral("gridLayout_2"));
    labelLayout->setColumnStretch(1, 1);
    m_pDetailFilePathT = boldLabel(QStringLiteral("m_pDetailFilePathT"), QStringLiteral("File Path:"), labelPage);
    m_pDetailFilePathE = new QLabel(labelPage);
    m_pDetailFilePathE->setObjectName(QStringLiteral("m_pDetailFilePathE"));
    m_pDetailDimentionT =
        boldLabel(QStringLiteral("m_pDetailDimentionT"), QStringLiteral("Dimensions:"), labelPage);
    m_pDetailDimensionE = new QLabel(labelPage);
    m_pDetailDimensionE->setObjectName(QStringLiteral("m_pDetailDimensionE"));
    m_pDetailFileDimensionT =
        boldLabel(QStringLiteral("m_pDetailFileDimensionT"), QStringLiteral("File Dimensions:"), labelPage);
    m_pDetailFileDimensionE = new QLabel(labelPage);
    m_pDetailFileDimensionE->setObjectName(QStringLiteral("m_pDetailFileDimensionE"));
    labelLayout->addWidget(m_pDetailFilePathT, 0, 0);
    labelLayout->addWidget(m_pDetailFilePathE, 0, 1);
    labelLayout->addWidget(m_pDetailDimentionT, 1, 0);
    labelLayout->addWidget(m_pDetailDimensionE, 1, 1);
    labelLayout->addWidget(m_pDetailFileDimensionT, 2, 0);
    labelLayout->addWidget(m_pDetailFileDimensionE, 2, 1);
    labelLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    m_pDetailsStackWidget->addWidget(labelPage);
    grid->addWidget(m_pDetailsStackWidget, 8, 0, 1, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 0);

    // The details start closed, in step with the unticked box, and the display button stays hidden
    // until enableDiscardDisplay is called.
    m_pDetailsCB->setChecked(false);
    m_pDetailsStackWidget->hide();
    m_pDiscardDisplayB->hide();
}

ISimulation* CIssuesDialog::simulation() const
{
    // Looked up by id at each use instead of keeping a pointer, so a simulation that has gone away
    // gives null, which callers check for.
    return SimulationManager()->getSimulation(m_nSimulationId);
}

void CIssuesDialog::setSimulationId(qint64 id)
{
    m_nSimulationId = id;
    // Fills the form at once; with no issues in the simulation this already accepts the dialog.
    updateIssueData();
}

void CIssuesDialog::enableDiscardDisplay()
{
    m_pDiscardDisplayB->show();
}

QStringList CIssuesDialog::getIssuedFileList(qint64 kind) const
{
    return getIssuedFileList(m_nSimulationId, kind);
}

// Lists each file once, in the order its first item appears: items naming a, b, a give a, b. Kind
// 0 stands for a grid not found or not readable, 1 for differing dimensions, and -1 for either. An
// unknown simulation gives an empty list.
QStringList CIssuesDialog::getIssuedFileList(qint64 simulationId, qint64 kind)
{
    QStringList files;
    ISimulation* owner = SimulationManager()->getSimulation(simulationId);
    if (!owner)
        return files;
    for (CItem* item : owner->getItemList(-1)) {
        const qint64 issue = item->getIssue();
        // An item's own issue of -1 means it has none, so it is left out even when any kind is
        // asked for.
        if (issue == -1 || (kind != -1 && issue != kind))
            continue;
        // The name may be empty when an item records no grid file, so callers have to expect an
        // empty entry.
        const QString file = getGridAbsoluteFileName(*item);
        if (!files.contains(file))
            files.append(file);
    }
    return files;
}

// Works in three steps: note which items have issues, let the user settle them or log them when
// there is no main window, then record what was lost. The first step has to come before the
// dialog, because settling changes or removes the very items it lists.
void CIssuesDialog::settleGridIssues(qint64 simulationId, bool allowDiscardDisplay)
{
    ISimulation* owner = SimulationManager()->getSimulation(simulationId);
    if (!owner)
        return;
    // What a case file's load could not read: the items of each issued
    // file that are gone or still have their issue once the user is done.
    struct SIssuedFile
    {
        QString name;
        qint64 kind = 0;
        QVector<qint64> ids;
    };
    QVector<SIssuedFile> issued;
    // Only the loading of a case file that is not an import keeps this record. Otherwise the list
    // stays empty and recordLost adds nothing.
    if (owner->getIsLoadingCaseFile() && !owner->getIsImporting()) {
        const CCaseFileLocator locator = owner->getCaseFileLocator();
        for (qint64 kind : {0, 1}) {
            for (const QString& file : getIssuedFileList(simulationId, kind)) {
                SIssuedFile entry{file, kind, {}};
                for (CItem* item : owner->getItemList(-1)) {
                    // Both kind and file must match, since one file can have items of either kind
                    // and each pair gets an entry of its own.
                    if (item->getIssue() != kind || getGridAbsoluteFileName(*item) != file)
                        continue;
                    // A file found but refused by its own name, one found
                    // nowhere by where the case looked for it.
                    if (entry.ids.isEmpty() && kind == 0 && !QFileInfo(file).isFile())
                        entry.name = locator.expectedFile(
                            file, item->getParameterString(QStringLiteral("Grid.RelativeFileName"), QString()));
                    entry.ids.append(item->getItemId());
                }
                issued.append(entry);
            }
        }
    }
    // Compares the noted ids with the simulation as it is now. The simulation is looked up again
    // because the dialog runs an event loop in between, during which it may have been removed.
    const auto recordLost = [&]() {
        ISimulation* loaded = SimulationManager()->getSimulation(simulationId);
        if (!loaded)
            return;
        for (const SIssuedFile& entry : qAsConst(issued)) {
            qint64 lost = 0;
            for (qint64 id : entry.ids) {
                CItem* item = loaded->getItem(id, -1);
                // An item counts as lost if it is gone or still has an issue. Of three items, one
                // discarded, one given a new file and one left missing, two are lost.
                if (!item || item->getIssue() == 0 || item->getIssue() == 1)
                    ++lost;
            }
            // A file whose items were all settled is not reported.
            if (lost == 0)
                continue;
            // Kind 1 always means differing blocks. For kind 0 the disk decides: a file that is
            // there could not be read, otherwise it was not found.
            const QString reason = entry.kind == 1               ? QStringLiteral("its blocks differ from the case's")
                                   : QFileInfo(entry.name).isFile() ? QStringLiteral("could not be read")
                                                                    : QStringLiteral("not found");
            loaded->addLoadProblem(entry.name, reason, lost);
        }
    };
    // Without a main window no dialog is shown: the issues are logged and left on the items, so
    // the record counts them as lost.
    if (!WidgetManager()->getWidget(WIDGET_MAIN_WINDOW)) {
        // A zone that names no grid file (a run's log gave it none) has none
        // to be missing.
        for (const QString& file : getIssuedFileList(simulationId, 0))
            if (!file.isEmpty())
                Debugger()->Debug(
                    QStringLiteral("Simulation '%1': grid file not found: %2").arg(owner->getName(), file),
                    DebugLevelLow);
        for (const QString& file : getIssuedFileList(simulationId, 1))
            Debugger()->Debug(
                QStringLiteral("Simulation '%1': grid dimensions differ from the file: %2").arg(owner->getName(), file),
                DebugLevelLow);
        recordLost();
        return;
    }
    // Nothing to settle, so neither the cursor nor the dialog is touched.
    if (getIssuedFileList(simulationId, -1).isEmpty())
        return;
    // A wait cursor set by the caller would cover the dialog too. It is taken off for the dialog
    // and set again afterwards; the events are processed so that each change shows at once.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting) {
        QApplication::restoreOverrideCursor();
        QApplication::processEvents();
    }
    CIssuesDialog dialog(nullptr);
    // The id has to be set before the loop, since hasIssuedFiles looks for issues in that
    // simulation.
    dialog.setSimulationId(simulationId);
    if (allowDiscardDisplay)
        dialog.enableDiscardDisplay();
    // Closing the window rejects the dialog; it comes back while issues remain.
    while (dialog.hasIssuedFiles()) {
        // Acceptance comes from updateIssueData once no issue is left. Any other result leads back
        // to the loop's test, which ends it if the issues have gone in the meantime.
        if (dialog.exec() == QDialog::Accepted)
            break;
    }
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
    }
    // Runs after the dialog, so only what the user left unsettled or discarded is recorded.
    recordLost();
}

// Matches the kind exactly: here -1 is no wildcard and would select the items without an issue.
QVector<qint64> CIssuesDialog::getIssuedItemIdList(QString file, qint64 kind) const
{
    QVector<qint64> ids;
    ISimulation* owner = simulation();
    if (!owner)
        return ids;
    for (CItem* item : owner->getItemList(-1))
        if (item->getIssue() == kind && getGridAbsoluteFileName(*item) == file)
            ids.append(item->getItemId());
    return ids;
}

bool CIssuesDialog::hasIssuedFiles() const
{
    return !getIssuedFileList(-1).isEmpty();
}

// Turns the noted ids back into items at each call, so no item pointer is kept between user
// actions. An item whose issue or file has changed since the ids were noted drops out.
QVector<CItem*> CIssuesDialog::currentItems() const
{
    QVector<CItem*> items;
    ISimulation* owner = simulation();
    if (!owner)
        return items;
    QSet<qint64> ids;
    ids.reserve(m_currentItemIdList.size());
    for (qint64 id : m_currentItemIdList)
        ids.insert(id);
    // Occurrences share an id: each one that has the shown issue counts.
    for (CItem* item : owner->getItemList(-1))
        if (ids.contains(item->getItemId()) && item->getIssue() == m_nIssueKind &&
            getGridAbsoluteFileName(*item) == m_currentFile)
            items.append(item);
    return items;
}

QString CIssuesDialog::itemSizeText(CItem* item) const
{
    return sizeText(item->getGridType(), item->getDimension());
}

QString CIssuesDialog::fileSizeText(CItem* item) const
{
    // An index outside the blocks last read for the current file gives a default size instead of
    // an access out of range.
    const qint64 index = item->getParameterInt(kFileIndex, -1);
    const IVector3D size = index >= 0 && index < m_currentFileBlocks.size()
                               ? m_currentFileBlocks.at(static_cast<int>(index))
                               : IVector3D();
    return sizeText(item->getGridType(), size);
}

// Chooses the next file to settle and fills the whole form for it. Every action ends here, so the
// dialog moves from file to file and accepts itself when both lists are empty.
void CIssuesDialog::updateIssueData()
{
    const QStringList missing = getIssuedFileList(0);
    const QStringList mismatched = getIssuedFileList(1);
    if (missing.isEmpty() && mismatched.isEmpty()) {
        m_currentFileBlocks.clear();
        accept();
        return;
    }
    // Missing files come first; mismatches are shown only when none of those is left. Two missing
    // files and one mismatched file are thus handled in that order, one at a time.
    m_nIssueKind = missing.isEmpty() ? 1 : 0;
    m_currentFile = (m_nIssueKind == 0 ? missing : mismatched).first();
    m_currentItemIdList = getIssuedItemIdList(m_currentFile, m_nIssueKind);
    // In per-item mode only the first id is kept, so the buttons act on that item alone; the next
    // refresh brings up the one after it.
    if (m_bDecidePerItem)
        m_currentItemIdList = m_currentItemIdList.mid(0, 1);
    // Read before the details are filled, because fileSizeText takes its sizes from this list.
    m_currentFileBlocks = CGridIO::getGridDimensionList(m_currentFile);
    const QVector<CItem*> items = currentItems();
    // Set when a single id is concerned, in either mode; it switches the texts and the details
    // page from the file to the item.
    CItem* shown = m_currentItemIdList.size() == 1 && !items.isEmpty() ? items.first() : nullptr;

    // A CGNS grid file that is there but cannot be read says why.
    const QString damage = m_nIssueKind == 0 ? CCgnsFile::refusal(m_currentFile) : QString();
    // Only the text about a damaged file, which carries a reason on a second line, is wrapped.
    m_pHeadlineT->setWordWrap(!damage.isEmpty());
    if (m_nIssueKind == 0 && !damage.isEmpty()) {
        setWindowTitle(QStringLiteral("Grid Cannot Be Read"));
        setWindowIcon(QIcon(QStringLiteral(":/Icons/cancel.png")));
        m_pHeadlineT->setText((shown ? QStringLiteral("%1 grid cannot be read").arg(shown->getFullName())
                                     : QStringLiteral("%1 cannot be read. %2 items effected.")
                                           .arg(m_currentFile, QString::number(m_currentItemIdList.size())))
                              + QLatin1Char('\n') + CCgnsCheck::cannotRead(m_currentFile, damage));
    } else if (m_nIssueKind == 0) {
        setWindowTitle(QStringLiteral("Grid Not Found"));
        setWindowIcon(QIcon(QStringLiteral(":/Icons/cancel.png")));
        m_pHeadlineT->setText(shown ? QStringLiteral("%1 grid was not found").arg(shown->getFullName())
                                    : QStringLiteral("%1 was not found. %2 items effected.")
                                          .arg(m_currentFile, QString::number(m_currentItemIdList.size())));
    } else {
        setWindowTitle(QStringLiteral("Dimension Mismatch"));
        setWindowIcon(QIcon(QStringLiteral(":/Icons/warning.png")));
        m_pHeadlineT->setText(shown ? QStringLiteral("%1 dimensions mismatch").arg(shown->getFullName())
                                    : QStringLiteral("%1 has different dimensions for %2 items.")
                                          .arg(m_currentFile, QString::number(m_currentItemIdList.size())));
    }
    // Taking over the file's dimensions needs a file that can be read, so the button is offered
    // for mismatches only.
    m_pUpdateDimensionsB->setVisible(m_nIssueKind == 1);
    m_pUpdateDimensionsB->setText(shown ? QStringLiteral("Update dimensions")
                                        : QStringLiteral("Update all dimensions"));
    m_pDiscardB->setText(shown ? QStringLiteral("Discard item") : QStringLiteral("Discard all items"));
    m_pDecideB->setText(shown ? QStringLiteral("Let me decide for each file...")
                              : QStringLiteral("Let me decide for each item..."));
    // A file that was not found or not read has no dimensions to compare with, so its column and
    // labels are hidden.
    const bool withFile = m_nIssueKind == 1;
    m_pDetailsTable->setColumnHidden(3, !withFile);
    m_pDetailFileDimensionT->setVisible(withFile);
    m_pDetailFileDimensionE->setVisible(withFile);
    if (shown) {
        m_pDetailsStackWidget->setCurrentIndex(1);
        // Drops the width an earlier table asked for; otherwise adjustSize would keep the dialog
        // as wide as that table.
        m_pDetailsTable->setMinimumWidth(0);
        updateDetailInfo();
    } else {
        m_pDetailsStackWidget->setCurrentIndex(0);
        updateDetailTable();
        // Sized to its contents the dialog would cut the table's columns
        // off: the table asks for the width of its visible columns.
        const int columns = withFile ? 4 : 3;
        // With the default section size of 200 the columns ask for 800 pixels in a mismatch and
        // 600 for a missing file, before the row header, scroll bar and frame are added.
        m_pDetailsTable->setMinimumWidth(m_pDetailsTable->verticalHeader()->sizeHint().width() +
                                         columns * m_pDetailsTable->horizontalHeader()->defaultSectionSize() +
                                         m_pDetailsTable->verticalScrollBar()->sizeHint().width() +
                                         2 * m_pDetailsTable->frameWidth());
    }
    // Comes last, when texts, page and minimum width are settled, since all of them affect the
    // size.
    adjustSize();
}

void CIssuesDialog::updateDetailTable()
{
    const QVector<CItem*> items = currentItems();
    m_pDetailsTable->setRowCount(items.size());
    int row = 0;
    for (CItem* item : items) {
        // The table owns its cell items and deletes the old one when a cell is set again, so
        // refilling needs no clearing first.
        m_pDetailsTable->setItem(row, 0, new QTableWidgetItem(item->getFullName()));
        // Shown counted from 1: index 0 appears as 1, and an absent index as 0.
        m_pDetailsTable->setItem(
            row, 1, new QTableWidgetItem(QString::number(item->getParameterInt(kFileIndex, -1) + 1)));
        m_pDetailsTable->setItem(row, 2, new QTableWidgetItem(itemSizeText(item)));
        m_pDetailsTable->setItem(row, 3, new QTableWidgetItem(fileSizeText(item)));
        ++row;
    }
    m_pDetailsTable->setRowCount(row);
}

void CIssuesDialog::updateDetailInfo()
{
    const QVector<CItem*> items = currentItems();
    // With no matching item the labels keep their earlier texts.
    if (items.isEmpty())
        return;
    CItem* item = items.first();
    m_pDetailFilePathE->setText(
        QStringLiteral("%1 : %2").arg(m_currentFile, QString::number(item->getParameterInt(kFileIndex, -1) + 1)));
    m_pDetailDimensionE->setText(itemSizeText(item));
    m_pDetailFileDimensionE->setText(fileSizeText(item));
}

void CIssuesDialog::on_m_pDetailsCB_clicked(bool checked)
{
    m_pDetailsStackWidget->setVisible(checked);
    // The hidden stack takes no room in the layout, so the dialog shrinks or grows with the tick.
    adjustSize();
}

// Gives the item the block's size, in its description as well, clears its issue and registers its
// grid. The file and the index must already be right on the item, which is why the browse action
// writes them first.
void CIssuesDialog::adoptBlock(CItem* item, const IVector3D& size)
{
    item->setDimension(size);
    item->setDescription(QStringLiteral("(%1 x %2 x %3)").arg(size.x).arg(size.y).arg(size.z));
    item->setIssue(-1);
    item->registerGrid();
}

void CIssuesDialog::on_m_pUpdateDimensionsB_clicked()
{
    if (simulation()) {
        // Reads the file again instead of using the sizes on the form, so a change on disk since
        // then is taken into account.
        const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(m_currentFile);
        // The loop runs over a list built beforehand, so changing an item's issue inside it does
        // not disturb the walk.
        for (CItem* item : currentItems()) {
            const qint64 index = item->getParameterInt(kFileIndex, -1);
            // The file has no such block, as with index 3 in a file of 3 blocks. The item moves
            // from mismatched to missing and comes up again under that kind.
            if (index < 0 || index >= blocks.size())
                item->setIssue(0);
            else
                adoptBlock(item, blocks.at(static_cast<int>(index)));
        }
    }
    updateIssueData();
}

void CIssuesDialog::on_m_pBrowseB_clicked()
{
    // With the simulation gone both issue lists are empty, so the refresh closes the dialog.
    if (!simulation()) {
        updateIssueData();
        return;
    }
    const QString file = CFileBrowser::getOpenFileName(nullptr, tr("Select grid file"), QString(),
                                                       tr("Grid Files (*.xyz *.x *.vrt);; All Files (*)"));
    // On a cancel nothing has been changed yet, and the form stays as it is.
    if (file.isEmpty())
        return;
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(file);
    // Checked before any item is touched, so a file without readable blocks leaves every item with
    // its old path.
    if (blocks.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Invalid Grid File"),
                              QStringLiteral("The selected file is not a valid grid file"), QMessageBox::Ok);
        return;
    }
    // Stays -1 when all items are handled together, and each then keeps its own index in the new
    // file.
    qint64 picked = -1;
    if (m_bDecidePerItem) {
        picked = CListDialog::selectGridFromFile(file, IVector3D(0, 0, 0));
        // No block was picked, so the whole action is dropped.
        if (picked == -1)
            return;
    }
    for (CItem* item : currentItems()) {
        // Grid type 2 takes block 0 whatever was picked. For the others the picked block wins over
        // the item's own index: own index 4 with 2 picked gives 2, with none picked 4.
        const qint64 index =
            item->getGridType() == 2 ? 0 : picked != -1 ? picked : item->getParameterInt(kFileIndex, -1);
        if (index < 0 || index >= blocks.size()) {
            // The chosen file lacks this block: the item keeps its old path and index, and is
            // shown again as missing while the others go on.
            item->setIssue(0);
            continue;
        }
        setGridAbsoluteFileName(*item, file);
        // The position beside the case follows, or it would win over the
        // file chosen while the case loads from another place.
        const QString caseFile = simulation()->getFilePath();
        // For a case in /work/case and a grid /work/grids/w.xyz this gives "../grids/w.xyz". A
        // simulation without a file path gets an empty string, as there is no place to be relative
        // to.
        item->setParameter(QStringLiteral("Grid.RelativeFileName"),
                           caseFile.isEmpty() ? QString() : QFileInfo(caseFile).absoluteDir().relativeFilePath(file),
                           QString());
        // Written even if unchanged, so that the picked or forced block becomes the item's own
        // index for later reads.
        item->setParameter(kFileIndex, static_cast<long long>(index), -1LL);
        adoptBlock(item, blocks.at(static_cast<int>(index)));
    }
    updateIssueData();
}

void CIssuesDialog::on_m_pDiscardB_clicked()
{
    // The items are collected before the first removal, so the simulation's own list is not being
    // walked while removeItem changes it.
    if (ISimulation* owner = simulation()) {
        for (CItem* item : currentItems())
            owner->removeItem(item->getItemId(), item->getDataKey());
    }
    updateIssueData();
}

void CIssuesDialog::on_m_pDecideB_clicked()
{
    // Switches between one item and all items of the file. Only the selection and the texts
    // change; no item is altered until another button is pressed.
    m_bDecidePerItem = !m_bDecidePerItem;
    updateIssueData();
}

void CIssuesDialog::on_m_pDiscardDisplayB_clicked()
{
    // Clears the issue and leaves path, index and dimensions as they are. Such items no longer
    // hold the dialog open, and settleGridIssues does not count them as lost.
    for (CItem* item : currentItems())
        item->setIssue(-1);
    updateIssueData();
}
