// CPlot3DDialog's push-button actions: adding, replacing and deleting pairs
// and function files, and reading a FieldView restart set or a display file
// whose data files then fill the dialog.
#include "modules/plot3d/plot3ddialog.h"

#include "analysis/customdatawidget.h"
#include "core/filerefusal.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "modules/plot3d/internal/plot3ddialogkeys.h"
#include "modules/plot3d/misc.h"

#include "ui_plot3ddialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidgetItem>

#include <cmath>

using namespace plot3ddialog;

namespace
{
// Button clicks in the tree arrive at one slot, which turns a row address and a button number into
// one action. An action that needs a file asks for it and probes or parses it before changing the
// pack lists and rows, so a cancelled or refused choice leaves them as they were. Grid packs, Q
// packs and pair ids are parallel lists indexed by the pair's position, so additions and removals
// must keep them aligned. Function rows reach their file through a separate table of row ids and
// indices.
CPlot3DDialog::FileChooser& chooserSlot()
{
    // One chooser serves all dialogs of the process. It starts empty, which chooseFile() takes as
    // the sign to use the file browser.
    static CPlot3DDialog::FileChooser chooser;
    return chooser;
}

// Every grid of a probed grid file: 0 to its number of grids - 1.
QVector<long long> everyGrid(const CDataPack& grid)
{
    QVector<long long> all;
    const int count = grid.getParameterIVector3DList(kGridDimList, QVector<IVector3D>()).size();
    for (int i = 0; i < count; ++i)
        all.append(i);
    return all;
}

// The strings of an array; an entry that is not a string reads as empty.
QStringList stringsOf(const QJsonValue& value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    // A bad entry keeps its place, because grid and Q files are matched by position: ["a.x", 5,
    // "b.x"] gives "a.x", "", "b.x".
    for (const QJsonValue& entry : array)
        list.append(entry.isString() ? entry.toString() : QString());
    return list;
}

// A path that no longer exists is looked for by its file name in the folder.
QString resolvePath(const QString& path, const QString& folder)
{
    // An empty path must return here: joined to the folder it would name the folder itself, which
    // exists and would pass for a file.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString candidate = folder + QDir::separator() + QFileInfo(path).fileName();
    // When neither place has the file, the stored path comes back unchanged, so the caller's own
    // existence check still fails on it.
    return QFileInfo::exists(candidate) ? candidate : path;
}

// A block index of a display file: truncated toward zero; -1 for an entry
// that is not a number or lies beyond the 64-bit range.
long long blockIndexOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return -1;
    const double number = std::trunc(value.toDouble());
    // Converting a double outside the 64-bit range is undefined in C++, so the limits sit just
    // inside it (2^63 is about 9.223e18). A fraction is already cut off here: 2.9 gives 2.
    if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18)
        return -1;
    return static_cast<long long>(number);
}
}   // namespace

void CPlot3DDialog::setFileChooser(FileChooser chooser)
{
    // Passing an empty function brings the file browser back.
    chooserSlot() = std::move(chooser);
}

QString CPlot3DDialog::chooseFile(const QString& caption, const QString& filter)
{
    const QString start = Preferences()->getRecentDirectory();
    const QString path = chooserSlot() ? chooserSlot()(caption, start, filter)
                                       : CFileBrowser::getOpenFileName(nullptr, caption, start, filter, nullptr,
                                                                       QFileDialog::Options());
    if (path.isEmpty())
        return QString();
    // The folder is recorded before the file is probed, so even a file that is refused afterwards
    // moves the start folder of the next choice.
    Preferences()->setRecentDirectory(QFileInfo(path).absolutePath());
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    return path;
}

int CPlot3DDialog::functionIndex(qint64 rowId) const
{
    for (const QPair<qint64, int>& row : m_functionRowIdList) {
        // The stored index is checked against the current list, so a row whose index now lies past
        // the end gives -1 and its click is ignored.
        if (row.first == rowId)
            return row.second < m_functionInfoList.size() ? row.second : -1;
    }
    return -1;
}

void CPlot3DDialog::SlotPushButtonClicked(QPoint address, qint64 button)
{
    // The address carries the row's kind in x and its id in y. The id -1 stands for the row that
    // adds a new entry, where only button 0 acts.
    const int kind = address.x();
    const qint64 id = address.y();
    if (kind == RowGrid && id == -1) {
        if (button == 0)
            addPair();
    } else if (kind == RowGrid || kind == RowQ) {
        // Rows carry ids instead of positions because deleting a pair shifts the positions of
        // those after it. An id that is no longer listed ends the click here.
        const int pair = int(getGridPairIndex(id));
        if (pair < 0)
            return;
        if (kind == RowGrid && button == 0)
            deletePair(pair);
        else if (kind == RowGrid)
            replaceGridFile(pair);
        else if (button == 0)
            removeQFile(pair);
        else
            replaceQFile(pair);
    } else if (kind == RowFunction && id == -1) {
        if (button == 0)
            addFunctionFile();
    } else if (kind == RowFunction) {
        const int function = functionIndex(id);
        if (function < 0)
            return;
        if (button == 0)
            deleteFunctionFile(function);
        else if (button == 1)
            replaceFunctionFile(function);
    } else if (kind == RowFieldView) {
        readFieldViewRestart();
    } else if (kind == RowDisplay) {
        readDisplayFile();
    }
}

// ---- Pairs ------------------------------------------------------------------

namespace
{
const QString kGridCaption = QStringLiteral("Select Grid File");
const QString kGridFilter = QStringLiteral("Grid Files (*.x *.xyz *.xyzb);; All Files (*)");
const QString kInvalidTitle = QStringLiteral("Invalid file");
const QString kInvalidText = QStringLiteral("The selected file could not be identified:");
}   // namespace

void CPlot3DDialog::refuseChoice(const CDataPack& pack, const QString& kind, const QVector<IVector3D>& gridBlocks)
{
    // The grid blocks matter for a Q file, whose size is explained against them; the grid and
    // function choices leave them empty.
    critical(kInvalidTitle, refusalText(kInvalidText, pack, kind, gridBlocks));
}

bool CPlot3DDialog::chooseGrid(CDataPack& grid)
{
    const QString path = chooseFile(kGridCaption, kGridFilter);
    if (path.isEmpty())
        return false;
    // The caller's pack is overwritten even if the choice then fails, so callers pass a local one
    // and store it only on true.
    grid = probe(path, kKindGrid);
    if (!grid.getParameterBool(kIsValid, true)) {
        refuseChoice(grid, kKindGrid);
        return false;
    }
    // No picked blocks counts as a cancelled choice and ends without a message.
    const QVector<qint64> blocks = CListDialog::importGridsFromFile(path);
    if (blocks.isEmpty())
        return false;
    // The picked blocks travel inside the grid pack, so replacing the pack also replaces the
    // earlier block choice.
    grid.setParameter(kFileIndexList, blocks, QVector<long long>());
    return true;
}

void CPlot3DDialog::addPair()
{
    CDataPack grid;
    if (!chooseGrid(grid))
        return;
    m_gridInfoList.append(grid);
    // The empty pack holds the Q place of the new pair; without it a Q file added later could land
    // at another grid's position.
    m_qInfoList.append(CDataPack());
    addGridQPair(grid, CDataPack());
    updateTransientPoints();
}

void CPlot3DDialog::deletePair(int pair)
{
    QTreeWidgetItem* header = getItem(TopPairs, -1);
    // The row is looked up by position, so this has to happen before the lists below shrink.
    QTreeWidgetItem* gridItem = pairItem(pair);
    // The function rows of the pair go with it.
    if (gridItem && gridItem->childCount() > 1) {
        QTreeWidgetItem* functionHeader = gridItem->child(1);
        for (int k = 0; k < functionHeader->childCount(); ++k) {
            auto* row = qobject_cast<CCustomDataWidget*>(
                m_pUi->m_pTreeWidget->itemWidget(functionHeader->child(k), 0));
            if (!row)
                continue;
            const qint64 rowId = row->getAddress().y();
            for (int r = 0; r < m_functionRowIdList.size(); ++r) {
                // Each function row has its own entry in the id table. The search stops at the
                // first match, so the removal cannot upset the running index.
                if (m_functionRowIdList.at(r).first == rowId) {
                    m_functionRowIdList.remove(r);
                    break;
                }
            }
        }
    }
    // The same position leaves all three lists, so later pairs move down together: after deleting
    // pair 1 of 0, 1 and 2, the old pair 2 is found at 1 in each.
    m_gridInfoList.remove(pair);
    // The Q list may be shorter than the grid list, in which case this pair has no entry to
    // remove.
    if (pair < m_qInfoList.size())
        m_qInfoList.remove(pair);
    m_gridPairIdList.remove(pair);
    // takeChild() only detaches the row from the tree and hands over ownership; the delete frees
    // it together with its child rows.
    if (header && gridItem)
        delete header->takeChild(header->indexOfChild(gridItem));
    updateTransientPoints();
}

void CPlot3DDialog::replaceGridFile(int pair)
{
    CDataPack grid;
    if (!chooseGrid(grid))
        return;
    // Only the grid pack and its row text change. The pair keeps its id and its Q file.
    m_gridInfoList[pair] = grid;
    setRowText(pairItem(pair), getDisplayText(grid, kKindGrid));
    updateTransientPoints();
}

void CPlot3DDialog::removeQFile(int pair)
{
    while (m_qInfoList.size() <= pair)
        m_qInfoList.append(CDataPack());
    // The entry is emptied, not removed, since removal would shift the Q files of all later pairs
    // onto the wrong grids.
    m_qInfoList[pair] = CDataPack();
    setRowText(qItem(pair), QString());
    updateTransientPoints();
}

void CPlot3DDialog::replaceQFile(int pair)
{
    const QString path = chooseFile(QStringLiteral("Select Q File"), QStringLiteral("Q Files (*.q);; All Files(*)"));
    if (path.isEmpty())
        return;
    const CDataPack q = probe(path, kKindQ);
    if (!q.getParameterBool(kIsValid, true)) {
        // value() gives an empty pack for a position outside the grid list, so the lookup cannot
        // run past its end.
        refuseChoice(q, kKindQ,
                     m_gridInfoList.value(pair).getParameterIVector3DList(kGridDimList, QVector<IVector3D>()));
        return;
    }
    // Pads up to the pair's position: with one entry and pair 2, two empty packs are added before
    // index 2 is written.
    while (m_qInfoList.size() <= pair)
        m_qInfoList.append(CDataPack());
    m_qInfoList[pair] = q;
    setRowText(qItem(pair), getDisplayText(q, kKindQ));
    updateTransientPoints();
}

// ---- Function files ---------------------------------------------------------

bool CPlot3DDialog::chooseFunction(CDataPack& function, bool refuseListed)
{
    const QString path =
        chooseFile(QStringLiteral("Select file"), QStringLiteral("Function Files (*.f);; All Files(*)"));
    if (path.isEmpty())
        return false;
    function = probe(path, kKindFunction);
    if (!function.getParameterBool(kIsValid, true)) {
        refuseChoice(function, kKindFunction);
        return false;
    }
    // Adding refuses a file that is already listed. Replacing skips the test, so the user can
    // choose the same file again, for instance to change its variable names.
    if (refuseListed) {
        const QString name = function.getParameterString(kFileName, QString());
        for (const CDataPack& listed : m_functionInfoList) {
            if (listed.getParameterString(kFileName, QString()) == name) {
                critical(QStringLiteral("Function Exists"),
                         QStringLiteral("The selected function file was already selected"));
                return false;
            }
        }
    }
    // An empty name list drops the choice without a message, so a listed function file chosen here
    // has at least one variable name.
    const QStringList names = CMisc::getFunctionVariableNameList(path, QStringList());
    if (names.isEmpty())
        return false;
    function.setParameter(kVariableNameList, names, QStringList());
    return true;
}

void CPlot3DDialog::addFunctionFile()
{
    CDataPack function;
    if (!chooseFunction(function, true))
        return;
    m_functionInfoList.append(function);
    updateTree();
    updateTransientPoints();
}

void CPlot3DDialog::deleteFunctionFile(int function)
{
    // Files after the removed one move down by one, and function rows are tied to files by index,
    // so the tree update must follow at once.
    m_functionInfoList.remove(function);
    updateTree();
    updateTransientPoints();
}

void CPlot3DDialog::replaceFunctionFile(int function)
{
    CDataPack pack;
    if (!chooseFunction(pack, false))
        return;
    m_functionInfoList[function] = pack;
    updateTree();
    updateTransientPoints();
}

// ---- FieldView restart set and display file ---------------------------------

void CPlot3DDialog::readFieldViewRestart()
{
    const QString path = chooseFile(QStringLiteral("Select FieldView Restart File"),
                                    QStringLiteral("FieldView Restart (*.dat);;All Files (*)"));
    if (path.isEmpty())
        return;
    const QString title = QStringLiteral("FieldView Import");
    // This first check can name a reason for the user; a failure of the parse below only gives a
    // general message.
    const QString refusal = CFieldViewRestartParser::datFileRefusal(path);
    if (!refusal.isEmpty()) {
        warning(title, CFileRefusal::describe(QStringLiteral("This file is not a valid FieldView restart .dat file:\n%1")
                                                  .arg(path),
                                              path, CFileRefusal::KIND_FIELDVIEW_RESTART, refusal));
        return;
    }
    // A local parser is filled first, so a failed parse leaves a restart set read earlier
    // untouched.
    CFieldViewRestartParser parser;
    if (!parser.parse(path)) {
        warning(title, QStringLiteral("Failed to parse FieldView restart files."));
        return;
    }
    parser.convertSeedIJKtoXYZ();

    // Only the first grid decides. If it is valid, the pairs already in the dialog stay and the
    // data files of the restart set are not added.
    const bool haveGrid = !m_gridInfoList.isEmpty() && isValidPack(m_gridInfoList.first());
    if (!haveGrid && !getIsNoDataRead()) {
        // The longer list sets the number of pairs, and value() fills the gaps: one grid file and
        // three solution files give three pairs, two with an empty grid pack.
        const int count = qMax(parser.gridFiles.size(), parser.solutionFiles.size());
        for (int i = 0; i < count; ++i) {
            CDataPack grid;
            const QString gridFile = parser.gridFiles.value(i);
            // A missing file leaves an empty pack in its place, so the files after it keep their
            // partners.
            if (!gridFile.isEmpty() && QFileInfo::exists(gridFile)) {
                grid = probe(gridFile, kKindGrid);
                // No block list is shown on this path, so every grid of the file is chosen.
                if (grid.getParameterBool(kIsValid, true))
                    grid.setParameter(kFileIndexList, everyGrid(grid), QVector<long long>());
            }
            CDataPack q;
            const QString qFile = parser.solutionFiles.value(i);
            if (!qFile.isEmpty() && QFileInfo::exists(qFile))
                q = probe(qFile, kKindQ);
            // Pairs listed before may lack their Q pack; keep both lists aligned.
            while (m_qInfoList.size() < m_gridInfoList.size())
                m_qInfoList.append(CDataPack());
            m_gridInfoList.append(grid);
            m_qInfoList.append(q);
        }
    }

    // The set is recorded even when its data files were not added, because the parser's other
    // contents are used independently of the pairs.
    m_fieldViewParser = parser;
    m_isFieldViewLoaded = true;
    m_fieldViewFile = path;
    showNameRow(TopFieldView, path);
    updateTree();
    updateTransientPoints();
}

void CPlot3DDialog::readDisplayFile()
{
    const QString path = chooseFile(QStringLiteral("Select Display File"),
                                    QStringLiteral("Display Files (*.disp);;All Files (*)"));
    if (path.isEmpty())
        return;
    const QString title = QStringLiteral("Display File");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warning(title, QStringLiteral("Could not open:\n%1").arg(path));
        return;
    }
    const QByteArray bytes = file.readAll();
    // Leading white space is allowed; any other first character marks a display file that is not
    // JSON and gets its own message.
    if (!bytes.trimmed().startsWith('{')) {
        warning(title, QStringLiteral("Only JSON .disp files are supported here."));
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        warning(title, QStringLiteral("Invalid display file format."));
        return;
    }
    // The dots in the keys below are part of the key names, not a path into nested objects. A
    // missing settings object reads as empty and ends at the grid check below.
    const QJsonObject settings = document.object().value(QStringLiteral("userCustomSettings")).toObject();

    QStringList gridFiles = stringsOf(settings.value(QStringLiteral("dataFiles.gridFiles")));
    const QString gridFile = settings.value(QStringLiteral("dataFiles.gridFile")).toString();
    // The list form wins, and the single-file key counts only when the list is empty.
    if (gridFiles.isEmpty() && !gridFile.isEmpty())
        gridFiles = QStringList{gridFile};
    QStringList qFiles = stringsOf(settings.value(QStringLiteral("dataFiles.qFiles")));
    const QString qFile = settings.value(QStringLiteral("dataFiles.qFile")).toString();
    if (qFiles.isEmpty() && !qFile.isEmpty())
        qFiles = QStringList{qFile};
    QStringList functionFiles = stringsOf(settings.value(QStringLiteral("dataFiles.functionFiles")));

    const QString folder = QFileInfo(path).absolutePath();
    for (QStringList* list : {&gridFiles, &qFiles, &functionFiles}) {
        for (QString& entry : *list)
            entry = resolvePath(entry, folder);
    }
    // Only the first grid file has to exist for the display file to be accepted.
    if (gridFiles.isEmpty() || !QFileInfo::exists(gridFiles.first())) {
        warning(title, QStringLiteral("Display file does not reference an accessible grid file."));
        return;
    }

    QVector<qint64> blocks;
    const QJsonArray indices = settings.value(QStringLiteral("dataFiles.gridFileIndexList")).toArray();
    for (const QJsonValue& index : indices)
        blocks.append(blockIndexOf(index));
    // Without stored indices every grid of the first file is taken, the file to which setData()
    // applies them.
    if (blocks.isEmpty())
        blocks = everyGrid(CMisc::getFileInfo(gridFiles.first()));

    // With "No Data Read" set, the dialog's files stay as they are and only the display file is
    // recorded below.
    if (!getIsNoDataRead())
        setData(gridFiles, blocks, qFiles, functionFiles, QVector<QStringList>(), false);
    m_displayFile = path;
    showNameRow(TopDisplay, path);
}
