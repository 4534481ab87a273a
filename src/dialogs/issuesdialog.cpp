// CIssuesDialog: the form, the issue lists and the user's actions.
#include "dialogs/issuesdialog.h"

#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "io/gridio.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTableWidget>

namespace {
const char* const kFileIndex = "Grid.FileIndex";

ISimulation* findSimulation(qint64 id) { return SimulationManager()->getSimulation(id); }

QLabel* boldLabel(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QCommandLinkButton* linkButton(const QString& name, const QString& icon, const QString& text)
{
    auto* button = new QCommandLinkButton(text);
    button->setObjectName(name);
    if (!icon.isEmpty())
        button->setIcon(QIcon(icon));
    return button;
}
} // namespace

CIssuesDialog::CIssuesDialog(QWidget* parent) : QDialog(parent)
{
    buildForm();
    QMetaObject::connectSlotsByName(this);
    m_pDetailsCB->setChecked(false);
    m_pDetailsStackWidget->hide();
    m_pDiscardDisplayB->hide();
}

CIssuesDialog::~CIssuesDialog() = default;

void CIssuesDialog::buildForm()
{
    setObjectName(QStringLiteral("CIssuesDialog"));
    resize(817, 453);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    m_pHeadlineT = new QLabel;
    m_pHeadlineT->setObjectName(QStringLiteral("m_pHeadlineT"));
    QFont headline = m_pHeadlineT->font();
    headline.setPointSize(10);
    headline.setBold(false);
    m_pHeadlineT->setFont(headline);
    grid->addWidget(m_pHeadlineT, 0, 0, 1, 2);
    m_pUpdateDimensionsB = linkButton(QStringLiteral("m_pUpdateDimensionsB"), QStringLiteral(":/Icons/submit.png"),
                                      QString());
    grid->addWidget(m_pUpdateDimensionsB, 1, 0, 1, 2);
    m_pBrowseB = linkButton(QStringLiteral("m_pBrowseB"), QStringLiteral(":/Icons/Browse.png"),
                            QStringLiteral("Browse grid file..."));
    grid->addWidget(m_pBrowseB, 2, 0, 1, 2);
    m_pDiscardB = linkButton(QStringLiteral("m_pDiscardB"), QStringLiteral(":/Icons/Delete.png"), QString());
    grid->addWidget(m_pDiscardB, 3, 0, 1, 2);
    m_pDiscardDisplayB = linkButton(QStringLiteral("m_pDiscardDisplayB"), QStringLiteral(":/Icons/grid.png"),
                                    QStringLiteral("Continue without grids display"));
    grid->addWidget(m_pDiscardDisplayB, 4, 0);
    m_pDecideB = linkButton(QStringLiteral("m_pDecideB"), QString(), QString());
    grid->addWidget(m_pDecideB, 5, 0, 1, 2);
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 6, 0, 1, 2);
    m_pDetailsCB = new QCheckBox(QStringLiteral("More Details"));
    m_pDetailsCB->setObjectName(QStringLiteral("m_pDetailsCB"));
    grid->addWidget(m_pDetailsCB, 7, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 7, 1);

    m_pDetailsStackWidget = new QStackedWidget;
    m_pDetailsStackWidget->setObjectName(QStringLiteral("m_pDetailsStackWidget"));
    auto* tablePage = new QWidget;
    tablePage->setObjectName(QStringLiteral("page"));
    auto* tableLayout = new QGridLayout(tablePage);
    tableLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pDetailsTable = new QTableWidget(0, 4);
    m_pDetailsTable->setObjectName(QStringLiteral("m_pDetailsTable"));
    m_pDetailsTable->setHorizontalHeaderItem(
        0, new QTableWidgetItem(QIcon(QStringLiteral(":/Icons/zone.ico")), QStringLiteral("Zone")));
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
    m_pDetailFilePathT = boldLabel(QStringLiteral("File Path:"), QStringLiteral("m_pDetailFilePathT"));
    m_pDetailFilePathE = new QLabel;
    m_pDetailFilePathE->setObjectName(QStringLiteral("m_pDetailFilePathE"));
    m_pDetailDimentionT = boldLabel(QStringLiteral("Dimensions:"), QStringLiteral("m_pDetailDimentionT"));
    m_pDetailDimensionE = new QLabel;
    m_pDetailDimensionE->setObjectName(QStringLiteral("m_pDetailDimensionE"));
    m_pDetailFileDimensionT = boldLabel(QStringLiteral("File Dimensions:"), QStringLiteral("m_pDetailFileDimensionT"));
    m_pDetailFileDimensionE = new QLabel;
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
}

void CIssuesDialog::setSimulationId(qint64 id)
{
    m_nSimulationId = id;
    updateIssueData();
}

void CIssuesDialog::enableDiscardDisplay() { m_pDiscardDisplayB->show(); }

QStringList CIssuesDialog::getIssuedFileList(qint64 kind) const
{
    QStringList files;
    ISimulation* simulation = findSimulation(m_nSimulationId);
    if (!simulation)
        return files;
    for (qint64 id : simulation->getItemIdList(-1)) {
        CItem* item = simulation->getItem(id, -1);
        const qint64 issue = item ? item->getIssue() : -1;
        if (issue == -1 || (kind != -1 && issue != kind))
            continue;
        const QString file = getGridAbsoluteFileName(*item);
        if (!files.contains(file))
            files.append(file);
    }
    return files;
}

QVector<qint64> CIssuesDialog::getIssuedItemIdList(QString file, qint64 kind) const
{
    QVector<qint64> ids;
    ISimulation* simulation = findSimulation(m_nSimulationId);
    if (!simulation)
        return ids;
    for (qint64 id : simulation->getItemIdList(-1)) {
        CItem* item = simulation->getItem(id, -1);
        if (item && item->getIssue() == kind && getGridAbsoluteFileName(*item) == file)
            ids.append(id);
    }
    return ids;
}

bool CIssuesDialog::hasIssuedFiles() const { return !getIssuedFileList(-1).isEmpty(); }

QVector<CItem*> CIssuesDialog::currentItems() const
{
    QVector<CItem*> items;
    ISimulation* simulation = findSimulation(m_nSimulationId);
    if (!simulation)
        return items;
    for (qint64 id : m_currentItemIds)
        if (CItem* item = simulation->getItem(id, -1))
            items.append(item);
    return items;
}

QString CIssuesDialog::sizeText(CItem* item, bool inFile) const
{
    IVector3D size = item->getDimension();
    if (inFile) {
        const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(m_currentFile);
        const qint64 index = item->getParameterInt(QLatin1String(kFileIndex), -1);
        size = index >= 0 && index < blocks.size() ? blocks.at(int(index)) : IVector3D(0, 0, 0);
    }
    if (item->getGridType() == 1)
        return QStringLiteral("(%1 x %2 x %3)").arg(size.x).arg(size.y).arg(size.z);
    return QStringLiteral("(%1 Points)").arg(size.x);
}

void CIssuesDialog::updateIssueData()
{
    const QStringList missing = getIssuedFileList(0);
    const QStringList mismatched = getIssuedFileList(1);
    if (missing.isEmpty() && mismatched.isEmpty()) {
        accept();
        return;
    }
    m_nIssueKind = missing.isEmpty() ? 1 : 0;
    m_currentFile = (m_nIssueKind == 0 ? missing : mismatched).first();
    m_currentItemIds = getIssuedItemIdList(m_currentFile, m_nIssueKind);
    if (m_bDecidePerItem && m_currentItemIds.size() > 1)
        m_currentItemIds.resize(1);
    const QVector<CItem*> items = currentItems();
    CItem* shown = m_currentItemIds.size() == 1 ? items.value(0, nullptr) : nullptr;
    const bool missingKind = m_nIssueKind == 0;
    setWindowTitle(missingKind ? QStringLiteral("Grid Not Found") : QStringLiteral("Dimension Mismatch"));
    setWindowIcon(QIcon(missingKind ? QStringLiteral(":/Icons/cancel.png") : QStringLiteral(":/Icons/warning.png")));
    if (shown)
        m_pHeadlineT->setText((missingKind ? QStringLiteral("%1 grid was not found")
                                           : QStringLiteral("%1 dimensions mismatch"))
                                  .arg(shown->getFullName()));
    else
        m_pHeadlineT->setText((missingKind ? QStringLiteral("%1 was not found. %2 items effected.")
                                           : QStringLiteral("%1 has different dimensions for %2 items."))
                                  .arg(m_currentFile)
                                  .arg(m_currentItemIds.size()));
    m_pUpdateDimensionsB->setVisible(!missingKind);
    m_pUpdateDimensionsB->setText(shown ? QStringLiteral("Update dimensions") : QStringLiteral("Update all dimensions"));
    m_pDiscardB->setText(shown ? QStringLiteral("Discard item") : QStringLiteral("Discard all items"));
    m_pDecideB->setText(shown ? QStringLiteral("Let me decide for each file...")
                              : QStringLiteral("Let me decide for each item..."));
    m_pDetailsTable->setColumnHidden(3, missingKind);
    m_pDetailFileDimensionT->setVisible(!missingKind);
    m_pDetailFileDimensionE->setVisible(!missingKind);
    if (shown) {
        m_pDetailsStackWidget->setCurrentIndex(1);
        updateDetailInfo();
    } else {
        m_pDetailsStackWidget->setCurrentIndex(0);
        updateDetailTable();
    }
    adjustSize();
}

void CIssuesDialog::updateDetailTable()
{
    const QVector<CItem*> items = currentItems();
    m_pDetailsTable->setRowCount(items.size());
    for (int row = 0; row < items.size(); ++row) {
        CItem* item = items.at(row);
        const qint64 index = item->getParameterInt(QLatin1String(kFileIndex), -1);
        m_pDetailsTable->setItem(row, 0, new QTableWidgetItem(item->getFullName()));
        m_pDetailsTable->setItem(row, 1, new QTableWidgetItem(QString::number(index + 1)));
        m_pDetailsTable->setItem(row, 2, new QTableWidgetItem(sizeText(item, false)));
        m_pDetailsTable->setItem(row, 3, new QTableWidgetItem(sizeText(item, true)));
    }
}

void CIssuesDialog::updateDetailInfo()
{
    const QVector<CItem*> items = currentItems();
    if (items.isEmpty())
        return;
    CItem* item = items.first();
    const qint64 index = item->getParameterInt(QLatin1String(kFileIndex), -1);
    m_pDetailFilePathE->setText(QStringLiteral("%1 : %2").arg(m_currentFile).arg(index + 1));
    m_pDetailDimensionE->setText(sizeText(item, false));
    m_pDetailFileDimensionE->setText(sizeText(item, true));
}

void CIssuesDialog::on_m_pDetailsCB_clicked(bool checked)
{
    m_pDetailsStackWidget->setVisible(checked);
    adjustSize();
}

void CIssuesDialog::adoptBlock(CItem* item, const IVector3D& size, qint64 index)
{
    item->setParameter(QLatin1String(kFileIndex), index, qint64(-1));
    item->setDimension(size);
    item->setDescription(QStringLiteral("(%1 x %2 x %3)").arg(size.x).arg(size.y).arg(size.z));
    item->setIssue(-1);
    item->registerGrid();
}

void CIssuesDialog::on_m_pUpdateDimensionsB_clicked()
{
    if (findSimulation(m_nSimulationId)) {
        const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(m_currentFile);
        for (CItem* item : currentItems()) {
            const qint64 index = item->getParameterInt(QLatin1String(kFileIndex), -1);
            if (index < 0 || index >= blocks.size())
                item->setIssue(0);
            else
                adoptBlock(item, blocks.at(int(index)), index);
        }
    }
    updateIssueData();
}

void CIssuesDialog::on_m_pBrowseB_clicked()
{
    if (!findSimulation(m_nSimulationId)) {
        updateIssueData();
        return;
    }
    const QString file = CFileBrowser::getOpenFileName(nullptr, QStringLiteral("Select grid file"), QString(),
                                                       tr("Grid Files (*.xyz *.x *.vrt);; All Files (*)"));
    if (file.isEmpty())
        return;
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(file);
    if (blocks.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Invalid Grid File"),
                              QStringLiteral("The selected file is not a valid grid file"), QMessageBox::Ok);
        return;
    }
    qint64 picked = -1;
    if (m_bDecidePerItem) {
        picked = CListDialog::selectGridFromFile(file, IVector3D(0, 0, 0));
        if (picked == -1)
            return;
    }
    for (CItem* item : currentItems()) {
        const qint64 index = item->getGridType() == 2 ? 0
                             : picked != -1          ? picked
                                                     : item->getParameterInt(QLatin1String(kFileIndex), -1);
        if (index < 0 || index >= blocks.size()) {
            item->setIssue(0);
            continue;
        }
        setGridAbsoluteFileName(*item, file);
        adoptBlock(item, blocks.at(int(index)), index);
    }
    updateIssueData();
}

void CIssuesDialog::on_m_pDiscardB_clicked()
{
    if (ISimulation* simulation = findSimulation(m_nSimulationId))
        for (CItem* item : currentItems())
            simulation->removeItem(item->getItemId(), item->getDataKey());
    updateIssueData();
}

void CIssuesDialog::on_m_pDecideB_clicked()
{
    m_bDecidePerItem = !m_bDecidePerItem;
    updateIssueData();
}

void CIssuesDialog::on_m_pDiscardDisplayB_clicked()
{
    for (CItem* item : currentItems())
        item->setIssue(-1);
    updateIssueData();
}
