// CPlot3DDialog: the tree of grid/Q pairs, function files, FieldView restart
// set and display file of a Plot3D import, its row texts, result packs and
// OK check. The push-button actions are in plot3ddialogactions.cpp.
#include "modules/plot3d/plot3ddialog.h"

#include "analysis/customdatawidget.h"
#include "core/filerefusal.h"
#include "core/ivector3d.h"
#include "core/readingfile.h"
#include "dialogs/messageboxes.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "modules/plot3d/internal/plot3ddialogkeys.h"
#include "modules/plot3d/internal/plot3ddialogresources.h"
#include "modules/plot3d/misc.h"

#include "ui_plot3ddialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>

using namespace plot3ddialog;

namespace
{
// A result pack: the first pack of the list, with every pack's file name
// when there are two or more.
CDataPack firstWithNames(const QVector<CDataPack>& packs)
{
    // Apart from the names, the result carries the settings of the first pack alone. A pack
    // without a file still adds an empty name, so that the position in the list keeps matching the
    // grid/Q pair.
    if (packs.isEmpty())
        return CDataPack();
    CDataPack first = packs.first();
    if (packs.size() >= 2) {
        QStringList names;
        for (const CDataPack& pack : packs)
            names.append(pack.getParameterString(kFileName, QString()));
        first.setParameter(kFileNameList, names, QStringList());
    }
    return first;
}

// The next id after the last one of the list; 1 for an empty list.
qint64 nextId(qint64 lastId, bool empty)
{
    // Counting on from the last id keeps ids unique within an ascending list, even with gaps: 1, 3
    // is followed by 4.
    return empty ? 1 : lastId + 1;
}
}   // namespace

CPlot3DDialog::CPlot3DDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CPlot3DDialog)
{
    // Has to come before initializeTree, which loads the row icons from these resources.
    registerPlot3DDialogResources();
    m_pUi->setupUi(this);
    m_pUi->m_pTreeWidget->setColumnWidth(0, 200);
    initializeTree();
    // With no packs yet, this hides the transient check box.
    updateTransientPoints();
}

CPlot3DDialog::~CPlot3DDialog()
{
    delete m_pUi;
}

// ---- Filling ----------------------------------------------------------------

void CPlot3DDialog::setData(QString gridFile, QVector<qint64> blockIndices, QString qFile, QStringList functionFiles,
                            QVector<QStringList> variableNames, bool isTransient)
{
    // An empty name becomes an empty list rather than a list with one empty entry, so no pair row
    // appears for a grid that was not given.
    QStringList grids;
    if (!gridFile.isEmpty())
        grids.append(gridFile);
    QStringList qs;
    if (!qFile.isEmpty())
        qs.append(qFile);
    setData(grids, blockIndices, qs, functionFiles, variableNames, isTransient);
}

// Replaces all packs, then rebuilds the rows from them. Grids and Q files are paired by position,
// and Q files beyond the number of grids are ignored. It can block on a modal dialog for each
// function file whose variable names do not fit.
void CPlot3DDialog::setData(QStringList gridFiles, QVector<qint64> blockIndices, QStringList qFiles,
                            QStringList functionFiles, QVector<QStringList> variableNames, bool isTransient)
{
    m_gridInfoList.clear();
    m_qInfoList.clear();
    m_gridPairIdList.clear();
    for (int i = 0; i < gridFiles.size(); ++i) {
        CDataPack grid = probe(gridFiles.at(i), kKindGrid);
        // The block choice belongs to the first grid. The others start with no blocks chosen,
        // which the check behind the OK button refuses until a choice is made.
        if (i == 0)
            grid.setParameter(kFileIndexList, blockIndices, QVector<long long>());
        m_gridInfoList.append(grid);
        // A missing Q file still gets an empty pack, so that m_qInfoList stays index for index
        // with m_gridInfoList.
        CDataPack q;
        if (i < qFiles.size() && !qFiles.at(i).isEmpty())
            q = probe(qFiles.at(i), kKindQ);
        m_qInfoList.append(q);
    }

    m_functionInfoList.clear();
    m_functionRowIdList.clear();
    m_refusedFunctionList.clear();
    for (int j = 0; j < functionFiles.size(); ++j) {
        CDataPack function = probe(functionFiles.at(j), kKindFunction);
        // Set aside before the names are asked for, so that no dialog opens for an unusable file.
        // storedFilesRefusal reports it later.
        if (!function.getParameterBool(kIsValid, true)) {
            m_refusedFunctionList.append(function);
            continue;
        }
        // value(j) gives an empty list when there are fewer name lists than files, and the names
        // then come from the defaults and the dialog.
        const QStringList names = CMisc::getFunctionVariableNameList(function.getParameterString(kFileName, QString()),
                                                                     variableNames.value(j));
        // No names, for instance after a cancelled dialog, drops the file without recording it as
        // refused.
        if (names.isEmpty())
            continue;
        function.setParameter(kVariableNameList, names, QStringList());
        m_functionInfoList.append(function);
    }

    m_isTransient = isTransient;
    m_pUi->m_pTransientCB->setChecked(isTransient);
    // The packs have to be complete before this, because the rows and the transient label are
    // built from them.
    updateTree();
    updateTransientPoints();
}

// Changes just the shown names. m_displayFile and m_isFieldViewLoaded, which the OK check looks
// at, are not touched here.
void CPlot3DDialog::setLoadedFiles(const QString& displayFile, const QString& fieldViewFile)
{
    if (!displayFile.isEmpty())
        showNameRow(TopDisplay, displayFile);
    if (!fieldViewFile.isEmpty())
        showNameRow(TopFieldView, fieldViewFile);
}

namespace
{
// What a recognised file is, for saying why it does not fit a row.
QString fileKindText(FileType_e type)
{
    // Tested before the general structured check, so that a CGNS file is named as such whatever
    // isStructured says about it.
    if (type == FILETYPE_CGNS_STRUCTURED)
        return QStringLiteral("a structured CGNS file");
    if (CGridIO::isStructured(type))
        return QStringLiteral("a Plot3D grid file");
    if (type == FILETYPE_STARCD_ASCII)
        return QStringLiteral("a StarCD vertex file");
    if (type == FILETYPE_CGNS_UNSTRUCTURED)
        return QStringLiteral("an unstructured CGNS file");
    if (CSolutionIO::isQFile(type))
        return QStringLiteral("a Plot3D Q file");
    if (CSolutionIO::isFFile(type))
        return QStringLiteral("a Plot3D function file");
    if (CSolutionIO::isBFile(type))
        return QStringLiteral("a Plot3D B file");
    // Whatever is left over ends here, so the caller must not pass FILETYPE_NONE; refusalText
    // tests for that first.
    return QStringLiteral("a Plot3D G file");
}

QString rowKindText(const QString& kind)
{
    if (kind == kKindGrid)
        return QStringLiteral("a grid file");
    return kind == kKindQ ? QStringLiteral("a Q file") : QStringLiteral("a function file");
}

CFileRefusal::Kind_e rowKind(const QString& kind)
{
    if (kind == kKindGrid)
        return CFileRefusal::KIND_PLOT3D_GRID;
    return kind == kKindQ ? CFileRefusal::KIND_PLOT3D_Q : CFileRefusal::KIND_PLOT3D_FUNCTION;
}
}   // namespace

// Explains a refused file in one of two ways. A recognised type means the file is fine but of
// another kind than the row takes; an unrecognised one sends the question to the grid or solution
// reader, which looks at the file again for the reason.
QString CPlot3DDialog::refusalText(const QString& text, const CDataPack& pack, const QString& kind,
                                   const QVector<IVector3D>& gridBlocks)
{
    const QString path = pack.getParameterString(kFileName, QString());
    const FileType_e type = FileType_e(pack.getParameterInt(kFileType, 0));
    // Starts as the kind the row expects. The readers get its address, and describe uses the value
    // they leave in it.
    CFileRefusal::Kind_e taken = rowKind(kind);
    QString reason;
    if (type != FILETYPE_NONE)
        reason = CFileRefusal::otherKind(fileKindText(type), rowKindText(kind));
    else if (kind == kKindGrid)
        reason = CGridIO::refusalReason(path, &taken);
    else
        reason = CSolutionIO::refusalReason(path, taken, &taken, gridBlocks);
    return CFileRefusal::describe(text, path, taken, reason);
}

// Narrows the answer of getFileInfo to one row kind. A Q file probed for a grid row keeps its
// name, type and sizes but gets IsValid false, and refusalText later uses that kept type to say
// what the file really is.
CDataPack CPlot3DDialog::probe(const QString& path, const QString& kind)
{
    // A probe that runs out of memory names the file it was reading.
    const CReadingFile reading(path);
    CDataPack pack = CMisc::getFileInfo(path);
    const long long type = pack.getParameterInt(kFileType, 0);
    bool valid = false;
    // Relies on the order of FileType_e: the accepted grid types must stay contiguous from the
    // first Plot3D type to structured CGNS.
    if (kind == kKindGrid)
        valid = type >= FILETYPE_PLOT3D_GRID_FIRST && type <= FILETYPE_CGNS_STRUCTURED;
    else if (kind == kKindQ)
        valid = CSolutionIO::isQFile(FileType_e(type));
    else
        valid = CSolutionIO::isFFile(FileType_e(type));
    pack.setParameter(kIsValid, valid, true);
    return pack;
}

// ---- The tree ---------------------------------------------------------------

namespace
{
// Builds a row without placing it; addRow does that. The address is kind in x and id in y, where
// -1 marks a header row, and it is how a click is traced to its row.
CCustomDataWidget* newRow(QPoint address, const QString& label, bool bold)
{
    auto* row = new CCustomDataWidget;
    row->setAddress(address);
    if (!label.isEmpty()) {
        // The row is the label's parent and deletes it.
        auto* text = new QLabel(label, row);
        QFont font = text->font();
        font.setWeight(bold ? 75 : QFont::Normal);
        text->setFont(font);
        row->addLabel(text);
    }
    return row;
}

void addText(CCustomDataWidget* row, const QString& text)
{
    const qint64 index = row->addTextLineEdit(text, QString());
    // Picks the edit just added by the index that addTextLineEdit returned. It is read-only, so
    // the text changes through code and not by typing.
    QLineEdit* edit = row->getLineEditList().value(int(index));
    edit->setReadOnly(true);
    edit->setClearButtonEnabled(false);
}
}   // namespace

// A null parent makes a top-level row. The buttons of all rows built here reach one slot, which
// has to tell them apart by the row's address.
QTreeWidgetItem* CPlot3DDialog::addRow(QTreeWidgetItem* parent, CCustomDataWidget* row)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pUi->m_pTreeWidget);
    connect(row, &CCustomDataWidget::SignalPushButton_clicked, this, &CPlot3DDialog::SlotPushButtonClicked);
    // The item must already be in the tree at this point. The tree takes over the row widget and
    // deletes it, so callers must not keep the pointer beyond the item's life.
    m_pUi->m_pTreeWidget->setItemWidget(item, 0, row);
    return item;
}

// Adds the top-level rows in the order of TopRow_e, because getItem uses those values as
// positions. A row inserted here without changing the enum would redirect later lookups to the
// wrong row.
void CPlot3DDialog::initializeTree()
{
    QTreeWidget* tree = m_pUi->m_pTreeWidget;
    // The tree owns the check box and clear() deletes it. Resetting the pointer first keeps
    // getIsNoDataRead from reading a deleted widget.
    m_pNoDataReadCB = nullptr;
    tree->clear();

    CCustomDataWidget* pairs = newRow(QPoint(RowGrid, -1), QStringLiteral("Grid, Solution, and Function Files"), true);
    pairs->addPushButton(QString(), QIcon(kAddIcon));
    addRow(nullptr, pairs);

    CCustomDataWidget* fieldView = newRow(QPoint(RowFieldView, -1), QStringLiteral("FieldView Restart"), true);
    fieldView->addPushButton(QString(), QIcon(kBrowseIcon));
    QTreeWidgetItem* fieldViewItem = addRow(nullptr, fieldView);
    CCustomDataWidget* fieldViewName = newRow(QPoint(RowFieldView, 0), QString(), false);
    addText(fieldViewName, QString());
    addRow(fieldViewItem, fieldViewName);

    CCustomDataWidget* display = newRow(QPoint(RowDisplay, -1), QStringLiteral("Display File"), true);
    display->addPushButton(QString(), QIcon(kBrowseIcon));
    QTreeWidgetItem* displayItem = addRow(nullptr, display);
    CCustomDataWidget* displayName = newRow(QPoint(RowDisplay, 0), QString(), false);
    addText(displayName, QString());
    addRow(displayItem, displayName);

    // This row holds a plain check box instead of a CCustomDataWidget, so firstLineEdit returns
    // null for it.
    auto* noDataItem = new QTreeWidgetItem(tree);
    m_pNoDataReadCB = new QCheckBox(QStringLiteral("No Data Read"));
    m_pNoDataReadCB->setToolTip(QStringLiteral("Apply the FieldView Restart or Display File on top of the "
                                               "simulation's existing data, without re-reading grid/Q files"));
    tree->setItemWidget(noDataItem, 0, m_pNoDataReadCB);

    tree->expandAll();
    tree->setHeaderHidden(true);
}

// Rebuilds the rows below the pairs header from the packs and leaves the FieldView and display
// rows with their names. Item pointers and row ids from before the call are no longer valid, since
// the ids start again at 1.
void CPlot3DDialog::updateTree()
{
    QTreeWidgetItem* header = getItem(TopPairs, -1);
    if (!header)
        return;
    const QList<QTreeWidgetItem*> children = header->takeChildren();
    // takeChildren hands over ownership, so the detached items have to be deleted here.
    qDeleteAll(children);
    m_gridPairIdList.clear();
    m_functionRowIdList.clear();
    for (int i = 0; i < m_gridInfoList.size(); ++i)
        addGridQPair(m_gridInfoList.at(i), m_qInfoList.value(i));
    m_pUi->m_pTreeWidget->expandAll();
}

// Adds rows and ids but no packs; the caller keeps m_gridInfoList and m_qInfoList in step. The Q
// row and the function header both hang below the grid row, in that order, and qItem depends on
// it.
void CPlot3DDialog::addGridQPair(CDataPack gridPack, CDataPack qPack)
{
    QTreeWidgetItem* header = getItem(TopPairs, -1);
    if (!header)
        return;
    // On an empty list value(-1) gives 0, which nextId then ignores.
    const qint64 pairId = nextId(m_gridPairIdList.value(m_gridPairIdList.size() - 1), m_gridPairIdList.isEmpty());
    m_gridPairIdList.append(pairId);

    CCustomDataWidget* grid = newRow(QPoint(RowGrid, int(pairId)), QStringLiteral("Grid:"), false);
    addText(grid, getDisplayText(gridPack, kKindGrid));
    grid->addPushButton(QString(), QIcon(kDeleteIcon));
    grid->addPushButton(QString(), QIcon(kBrowseIcon));
    QTreeWidgetItem* gridItem = addRow(header, grid);

    CCustomDataWidget* q = newRow(QPoint(RowQ, int(pairId)), QStringLiteral("Q:"), false);
    addText(q, getDisplayText(qPack, kKindQ));
    q->addPushButton(QString(), QIcon(kDeleteIcon));
    q->addPushButton(QString(), QIcon(kBrowseIcon));
    addRow(gridItem, q);

    CCustomDataWidget* functions = newRow(QPoint(RowFunction, -1), QStringLiteral("Function Files"), false);
    functions->addPushButton(QString(), QIcon(kAddIcon));
    QTreeWidgetItem* functionHeader = addRow(gridItem, functions);

    // The function files belong to the whole import, so each pair lists all of them.
    for (int k = 0; k < m_functionInfoList.size(); ++k) {
        // Ids run on across pairs, while k restarts. With two pairs and two files the list becomes
        // (1,0), (2,1), (3,0), (4,1), so rows 1 and 3 stand for the same file and a row id leads
        // back to its pack.
        const qint64 rowId = nextId(m_functionRowIdList.isEmpty() ? 0 : m_functionRowIdList.last().first,
                                    m_functionRowIdList.isEmpty());
        m_functionRowIdList.append(qMakePair(rowId, k));
        CCustomDataWidget* function = newRow(QPoint(RowFunction, int(rowId)), QStringLiteral("F:"), false);
        addText(function, getDisplayText(m_functionInfoList.at(k), kKindFunction));
        function->addPushButton(QString(), QIcon(kDeleteIcon));
        function->addPushButton(QString(), QIcon(kBrowseIcon));
        addRow(functionHeader, function);
    }
    functionHeader->setExpanded(true);
    gridItem->setExpanded(true);
}

// Gathers the distinct time codes of all valid packs that belong to a series. The label counts
// codes, not files on disk: a grid series 10, 20 and a Q series 10, 20, 30 show as 3. Call it
// after each change to the packs.
void CPlot3DDialog::updateTransientPoints()
{
    QVector<long long> codes;
    auto collect = [&codes](const QVector<CDataPack>& packs) {
        for (const CDataPack& pack : packs) {
            if (!isValidPack(pack))
                continue;
            const QVector<long long> list = pack.getParameterIntList(kTransientTimeCodeList, QVector<long long>());
            // A single code is not a series, the same limit that findSeries sets.
            if (list.size() < 2)
                continue;
            for (long long code : list) {
                if (!codes.contains(code))
                    codes.append(code);
            }
        }
    };
    collect(m_gridInfoList);
    collect(m_qInfoList);
    collect(m_functionInfoList);
    // Hiding the box also switches transient reading off, because the OK handler treats a hidden
    // box as unchecked.
    m_pUi->m_pTransientCB->setVisible(!codes.isEmpty());
    m_pUi->m_pTransientCB->setText(QStringLiteral("Read transient data (%1 files)").arg(codes.size()));
}

// A grid with two of five blocks chosen and a series of three files reads "wing.x", a tab, then
// "(2 / 5 grids, 3 transient files)". An invalid or nameless pack gives empty text.
QString CPlot3DDialog::getDisplayText(const CDataPack& pack, QString kind) const
{
    if (!isValidPack(pack))
        return QString();
    const int grids = pack.getParameterIVector3DList(kGridDimList, QVector<IVector3D>()).size();
    const QString count =
        kind == kKindGrid
            ? QStringLiteral("%1 / %2 grids")
                  .arg(pack.getParameterIntList(kFileIndexList, QVector<long long>()).size())
                  .arg(grids)
            : QStringLiteral("%1 grids").arg(grids);
    const int series = pack.getParameterStringList(kTransientFileList, QStringList()).size();
    const QString seriesText = series == 0 ? QString() : QStringLiteral(", %1 transient files").arg(series);
    // The three texts go into one arg call, which fills them in a single pass. Chained calls would
    // also replace a "%2" that happens to stand in the file name.
    return QStringLiteral("%1\t(%2%3)").arg(pack.getParameterString(kFileName, QString()), count, seriesText);
}

// Turns the id in a row's address into the position used for the pack lists. The two differ once a
// pair in the middle is gone: with ids 1, 3 the id 3 is at position 1. An unknown id gives -1.
qint64 CPlot3DDialog::getGridPairIndex(qint64 pairId) const
{
    return m_gridPairIdList.indexOf(pairId);
}

// A negative child index asks for the top-level row itself; an index past the end gives null.
QTreeWidgetItem* CPlot3DDialog::getItem(qint64 topIndex, qint64 childIndex) const
{
    QTreeWidget* tree = m_pUi->m_pTreeWidget;
    if (topIndex < 0 || topIndex >= tree->topLevelItemCount())
        return nullptr;
    QTreeWidgetItem* top = tree->topLevelItem(int(topIndex));
    if (childIndex < 0)
        return top;
    return childIndex < top->childCount() ? top->child(int(childIndex)) : nullptr;
}

namespace
{
// Null for a missing item, for a row with another kind of widget and for a row without a line
// edit. The setters that use it then do nothing.
QLineEdit* firstLineEdit(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    auto* row = qobject_cast<CCustomDataWidget*>(tree->itemWidget(item, 0));
    if (!row || row->getLineEditList().isEmpty())
        return nullptr;
    return row->getLineEditList().first();
}
}   // namespace

void CPlot3DDialog::setItemLineEdit(qint64 topIndex, qint64 childIndex, QString text) const
{
    if (QLineEdit* edit = firstLineEdit(m_pUi->m_pTreeWidget, getItem(topIndex, childIndex)))
        edit->setText(text);
}

QString CPlot3DDialog::getItemLineEdit(qint64 topIndex, qint64 childIndex) const
{
    QLineEdit* edit = firstLineEdit(m_pUi->m_pTreeWidget, getItem(topIndex, childIndex));
    return edit ? edit->text() : QString();
}

// Takes the item itself, which also reaches the Q and function rows; these lie deeper than getItem
// can address.
void CPlot3DDialog::setRowText(QTreeWidgetItem* item, const QString& text) const
{
    if (QLineEdit* edit = firstLineEdit(m_pUi->m_pTreeWidget, item))
        edit->setText(text);
}

// The edit holds just the file name and the tooltip the full path, so reading the text back does
// not give a usable path.
void CPlot3DDialog::showNameRow(qint64 topIndex, const QString& path)
{
    QLineEdit* edit = firstLineEdit(m_pUi->m_pTreeWidget, getItem(topIndex, 0));
    if (!edit)
        return;
    edit->setText(QFileInfo(path).fileName());
    edit->setToolTip(path);
}

// Takes a 0-based position, not a pair id. It must not be negative, as getItem would answer with
// the header row.
QTreeWidgetItem* CPlot3DDialog::pairItem(int pair) const
{
    return getItem(TopPairs, pair);
}

// The Q row is child 0 because addGridQPair adds it before the function header.
QTreeWidgetItem* CPlot3DDialog::qItem(int pair) const
{
    QTreeWidgetItem* grid = pairItem(pair);
    return grid && grid->childCount() > 0 ? grid->child(0) : nullptr;
}

// ---- Results ----------------------------------------------------------------

CDataPack CPlot3DDialog::getPlot3DInfo() const
{
    return firstWithNames(m_gridInfoList);
}

CDataPack CPlot3DDialog::getQInfo() const
{
    // Has an entry per grid pair, so a pair without a Q file shows up as an empty name among the
    // file names.
    return firstWithNames(m_qInfoList);
}

bool CPlot3DDialog::getIsNoDataRead() const
{
    return m_pNoDataReadCB && m_pNoDataReadCB->isChecked();
}

// ---- OK and Cancel ----------------------------------------------------------

void CPlot3DDialog::on_m_pOKB_clicked()
{
    // Nothing is read from grid files in this case, so the pair checks are skipped, provided there
    // is a restart or display file to apply. m_isTransient keeps its earlier value.
    if (getIsNoDataRead() && (m_isFieldViewLoaded || !m_displayFile.isEmpty())) {
        accept();
        return;
    }
    // Stops an unusable first grid with a short message; invalid grids further down get the
    // detailed one from pairsRefusal.
    if (m_gridInfoList.isEmpty() || !isValidPack(m_gridInfoList.first())) {
        critical(QStringLiteral("Grid File"), QStringLiteral("Please select a valid grid file"));
        return;
    }
    QString title;
    const QString refusal = pairsRefusal(&title, true);
    if (!refusal.isEmpty()) {
        critical(title, refusal);
        return;
    }
    // Hidden is asked rather than visible, so that the answer does not depend
    // on whether the dialog itself is on screen.
    m_isTransient = !m_pUi->m_pTransientCB->isHidden() && m_pUi->m_pTransientCB->isChecked();
    accept();
}

// Checks the files handed to setData without needing a click on OK. Pair problems come first;
// after them just the first refused function file is reported. The title pointer must not be null,
// and the title is set when the returned text is not empty.
QString CPlot3DDialog::storedFilesRefusal(QString* title) const
{
    // The blocks are the case's own, not a choice in the dialog.
    const QString refusal = pairsRefusal(title, false);
    if (!refusal.isEmpty() || m_refusedFunctionList.isEmpty())
        return refusal;
    const CDataPack& function = m_refusedFunctionList.first();
    *title = QStringLiteral("Invalid File");
    return refusalText(QStringLiteral("The file %1 is not valid").arg(function.getParameterString(kFileName, QString())),
                       function, kKindFunction);
}

// Goes through the pairs in order and stops at the first problem, so the user sees one message at
// a time. An empty result means no objection, and the title is then cleared. With chosenBlocks
// false an empty block list is accepted, but any listed index still has to fit.
QString CPlot3DDialog::pairsRefusal(QString* title, bool chosenBlocks) const
{
    const QString gridTitle = QStringLiteral("Grid File");
    if (m_gridInfoList.isEmpty() || m_gridInfoList.first().getParameterString(kFileName, QString()).isEmpty()) {
        *title = gridTitle;
        return QStringLiteral("Please select a valid grid file");
    }
    for (int i = 0; i < m_gridInfoList.size(); ++i) {
        const CDataPack& grid = m_gridInfoList.at(i);
        const QString gridFile = grid.getParameterString(kFileName, QString());
        // A further pair without a grid file is skipped together with its Q file.
        if (gridFile.isEmpty())
            continue;
        if (!grid.getParameterBool(kIsValid, true)) {
            *title = QStringLiteral("Invalid File");
            return refusalText(QStringLiteral("The file %1 is not valid").arg(gridFile), grid, kKindGrid);
        }
        // Set ahead of both block checks below, which share this title.
        const QVector<long long> blocks = grid.getParameterIntList(kFileIndexList, QVector<long long>());
        *title = gridTitle;
        if (chosenBlocks && blocks.isEmpty())
            return QStringLiteral("Please select the blocks for %1").arg(gridFile);
        const QVector<IVector3D> gridDims = grid.getParameterIVector3DList(kGridDimList, QVector<IVector3D>());
        for (long long block : blocks) {
            // The indices are 0-based: a grid of five blocks takes 0 to 4.
            if (block < 0 || block >= gridDims.size())
                return QStringLiteral("Block index exceeds grid size in %1").arg(gridFile);
        }
        const CDataPack q = m_qInfoList.value(i);
        const QString qFile = q.getParameterString(kFileName, QString());
        // A grid without a Q file is a complete pair.
        if (qFile.isEmpty())
            continue;
        // Tested before the sizes, so that an unreadable Q file is reported as invalid and not as
        // a mismatch. The grid's sizes go along for the solution reader to use in its reason.
        if (!q.getParameterBool(kIsValid, true)) {
            *title = QStringLiteral("Invalid File");
            return refusalText(QStringLiteral("The file %1 is not valid").arg(qFile), q, kKindQ, gridDims);
        }
        // Compares the full lists, in order, and not just the chosen blocks. Two equal blocks in
        // the Q file against three in the grid are a mismatch even if the third is not selected.
        if (q.getParameterIVector3DList(kGridDimList, QVector<IVector3D>()) != gridDims) {
            *title = QStringLiteral("Dimensions Mismatch");
            return QStringLiteral("Q file %1 does not match its grid file").arg(qFile);
        }
    }
    title->clear();
    return QString();
}

void CPlot3DDialog::on_m_pCancelB_clicked()
{
    // Does not restore the packs, so after a cancel they still hold whatever was set in the
    // dialog.
    reject();
}

void CPlot3DDialog::critical(const QString& title, const QString& text)
{
    CMessageBoxes::critical(this, title, text);
}

void CPlot3DDialog::warning(const QString& title, const QString& text)
{
    CMessageBoxes::warning(this, title, text);
}
