// CRemoteBrowser: form, entry points, navigation, Select, New and Delete.
#include "dialogs/remotebrowser.h"

#include "core/preferences.h"
#include "dialogs/internal/dialogresources.h"
#include "remote/botanconnection.h"

#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// Entries with at least this font weight count as directories.
const int DirectoryWeight = 58;

// Auto-default is switched off because a button in a QDialog has it on by default, and Enter could
// then press whichever tool button holds the focus instead of Change Path. The object name is
// needed too: the form's slots are connected by it.
QPushButton* flatButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setAutoDefault(false);
    button->setMinimumSize(28, 28);
    return button;
}

// A key the record lacks gives an empty list, so updateList() can sort and walk the result without
// a check of its own.
QStringList dataOf(const CDataPack& record, const char* key)
{
    return record.getParameterStringList(QLatin1String(key), QStringList());
}
} // namespace

// The order matters: the icon resources are registered before the form asks for them, and the
// slots are connected last, because connectSlotsByName() searches the existing children for object
// names that match the on_<name>_<signal> slots.
CRemoteBrowser::CRemoteBrowser(QWidget* parent) : QDialog(parent)
{
    registerDialogResources();
    buildForm();
    QMetaObject::connectSlotsByName(this);
}

CRemoteBrowser::~CRemoteBrowser()
{
    // The connection is created without a parent, so Qt's child clean-up does not reach it and it
    // has to be released here. It is null if initializeData() never ran.
    if (m_pConnection) {
        m_pConnection->endConnection();
        m_pConnection->deleteLater();
    }
}

// Each widget that has a slot needs an object name equal to the middle part of that slot's name.
// Renaming one without the other compiles, but the slot is no longer called.
void CRemoteBrowser::buildForm()
{
    setWindowTitle(tr("Remote Browser"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/Browse.png")));
    resize(679, 390);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_pBackB = flatButton(this, "m_pBackB", ":/Icons/folder_back.png");
    m_pForwardB = flatButton(this, "m_pForwardB", ":/Icons/folder_forward.png");
    m_pForwardB->setFixedSize(28, 28);
    m_pUpB = flatButton(this, "m_pUpB", ":/Icons/folder_up.png");
    m_pPathE = new QLineEdit(this);
    m_pPathE->setObjectName(QStringLiteral("m_pPathE"));
    m_pChangePathB = flatButton(this, "m_pChangePathB", ":/Icons/change.png");
    m_pChangePathB->setToolTip(tr("Change Path"));
    m_pChangePathB->setMinimumSize(0, 0);
    // This is the dialog's default button, so Enter in either line edit presses it. Enter in the
    // File Name edit therefore leads to on_m_pChangePathB_clicked(), which returns at once while
    // the path edit still names the listed folder.
    m_pChangePathB->setDefault(true);
    m_pRefreshB = flatButton(this, "m_pRefreshB", ":/Icons/refresh.png");
    m_pNewB = flatButton(this, "m_pNewB", ":/Icons/folder_new.png");
    m_pDeleteB = flatButton(this, "m_pDeleteB", ":/Icons/Delete.png");
    m_pDeleteB->setFixedSize(28, 28);
    // The casts give the braced list one element type; with QPushButton* and QLineEdit* mixed, it
    // could not be deduced. The order here is the order from left to right.
    for (QWidget* w : {static_cast<QWidget*>(m_pBackB), static_cast<QWidget*>(m_pForwardB),
                       static_cast<QWidget*>(m_pUpB), static_cast<QWidget*>(m_pPathE),
                       static_cast<QWidget*>(m_pChangePathB), static_cast<QWidget*>(m_pRefreshB),
                       static_cast<QWidget*>(m_pNewB), static_cast<QWidget*>(m_pDeleteB)})
        top->addWidget(w);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    m_pLocationTree = new QTreeWidget(this);
    m_pLocationTree->setObjectName(QStringLiteral("m_pLocationTree"));
    m_pLocationTree->setColumnCount(1);
    m_pLocationTree->setHeaderLabels({tr("Location")});
    m_pLocationTree->setMaximumWidth(200);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("m_pList"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    middle->addWidget(m_pLocationTree);
    middle->addWidget(m_pList);
    layout->addLayout(middle);

    auto* names = new QHBoxLayout;
    names->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pFileNameT = new QLabel(tr("File Name:"), this);
    m_pFileNameT->setObjectName(QStringLiteral("m_pFileNameT"));
    m_pFileNameE = new QLineEdit(this);
    m_pFileNameE->setObjectName(QStringLiteral("m_pFileNameE"));
    m_pFileNameE->setMinimumWidth(250);
    m_pFileTypeCB = new QComboBox(this);
    m_pFileTypeCB->setObjectName(QStringLiteral("m_pFileTypeCB"));
    m_pFileTypeCB->addItem(tr("All Files (*.*)"));
    names->addWidget(m_pFileNameT);
    names->addWidget(m_pFileNameE);
    names->addWidget(m_pFileTypeCB);
    layout->addLayout(names);

    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pSelectB = new QPushButton(tr("Select"), this);
    m_pSelectB->setObjectName(QStringLiteral("m_pSelectB"));
    m_pSelectB->setAutoDefault(false);
    m_pCancelB = new QPushButton(tr("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pCancelB->setAutoDefault(false);
    buttons->addWidget(m_pSelectB);
    buttons->addWidget(m_pCancelB);
    layout->addLayout(buttons);
}

// ---- Entry points ---------------------------------------------------------------

QStringList CRemoteBrowser::run(Mode mode, qint64 remoteId, QWidget* parent, const QString& caption,
                                const QString& dir)
{
    // The browser lives on the stack for one choice, so its history and its connection end with
    // the call. The options are set before initializeData(), which already reads the computer id
    // and the start directory.
    CRemoteBrowser browser(parent);
    browser.setWindowTitle(caption);
    browser.m_startDirectory = dir;
    browser.m_nRemoteComputerId = remoteId;
    // The mode becomes independent flags. SaveFile, for example, gives must-exist false,
    // confirm-overwrite true and directories-only false, while ExistingDirectory gives true, false
    // and true.
    browser.setIsMultipleSelection(mode == OpenFiles);
    browser.m_bMustExist = mode != SaveFile;
    browser.m_bConfirmOverwrite = mode == SaveFile;
    browser.m_bDirectoriesOnly = mode == ExistingDirectory;
    browser.setSelectButtonText(mode == SaveFile ? tr("Save") : tr("Select"));
    // Without a connection the dialog is not shown. The caller gets the same empty list as after
    // Cancel and cannot tell the two apart.
    if (!browser.initializeData())
        return QStringList();
    if (browser.exec() != QDialog::Accepted)
        return QStringList();
    return browser.m_selectedPaths;
}

QString CRemoteBrowser::getOpenFileName(qint64 remoteId, QWidget* parent, QString caption, QString dir, QString)
{
    // value(0) turns the empty list of a cancelled or unconnected run into an empty string, where
    // first() would need at least one element.
    return run(OpenFile, remoteId, parent, caption, dir).value(0);
}

QStringList CRemoteBrowser::getOpenFileNames(qint64 remoteId, QWidget* parent, QString caption, QString dir,
                                             QString)
{
    return run(OpenFiles, remoteId, parent, caption, dir);
}

QString CRemoteBrowser::getSaveFileName(qint64 remoteId, QWidget* parent, QString caption, QString dir, QString)
{
    return run(SaveFile, remoteId, parent, caption, dir).value(0);
}

QString CRemoteBrowser::getExistingDirectory(qint64 remoteId, QWidget* parent, QString caption, QString dir)
{
    return run(ExistingDirectory, remoteId, parent, caption, dir).value(0);
}

// ---- Set-up -------------------------------------------------------------------------

bool CRemoteBrowser::initializeData()
{
    if (!m_pConnection)
        m_pConnection = new CBotanConnection;
    // One tree item is made for each configured computer. m_locationItems and m_locationIds are
    // filled in step, so that an item's index finds its id.
    const QVector<long long> ids = Preferences()->getSubParameterIdList(QStringLiteral("Remote"));
    m_pLocationTree->clear();
    m_locationItems.clear();
    m_locationIds.clear();
    for (const long long id : ids) {
        auto* item = new QTreeWidgetItem(m_pLocationTree, {Preferences()->getRemoteServerName(id)});
        item->setIcon(0, QIcon(QStringLiteral(":/Icons/computer.png")));
        // Enabled but not selectable: the item reacts to a click without keeping a selection
        // highlight.
        item->setFlags(Qt::ItemIsEnabled);
        m_locationItems << item;
        m_locationIds << id;
    }
    // There is no place to act on yet. updateList() sets these buttons again once a computer is
    // connected.
    for (QPushButton* b : {m_pBackB, m_pForwardB, m_pUpB, m_pRefreshB, m_pNewB})
        b->setEnabled(false);
    // The tree is offered only if the caller named no computer; otherwise the browser stays on the
    // one it was given.
    m_pLocationTree->setVisible(m_nRemoteComputerId == -1);
    // With id -1 the computers are tried in order until one connects: if the first fails and the
    // second answers, the third is not tried. With a given id the others are skipped. Going
    // through the click slot also writes the first history entry and lists the root.
    for (int i = 0; i < m_locationIds.size() && !m_pConnection->isConnected(); ++i) {
        if (m_nRemoteComputerId == -1 || m_locationIds[i] == m_nRemoteComputerId)
            on_m_pLocationTree_itemClicked(m_locationItems[i], 0);
    }
    // The start directory takes the same path as typed text, so a file's path works here too. An
    // invalid one brings up the message but does not fail the set-up: the root stays listed and
    // the result depends on the connection alone.
    if (!m_startDirectory.isEmpty() && m_pConnection->isConnected()) {
        m_pPathE->setText(m_startDirectory);
        on_m_pChangePathB_clicked();
    }
    return m_pConnection->isConnected();
}

void CRemoteBrowser::setIsMultipleSelection(bool multiple)
{
    m_bMultipleSelection = multiple;
    m_pList->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void CRemoteBrowser::setSelectButtonText(QString text)
{
    m_pSelectB->setText(text);
}

void CRemoteBrowser::setFilterList(QStringList names, QStringList patterns)
{
    m_pFileTypeCB->clear();
    m_pFileTypeCB->addItems(names);
    m_filterPatterns = patterns;
    if (!names.isEmpty())
        m_pFileTypeCB->setCurrentIndex(0);
}

void CRemoteBrowser::setFilter(QString) {}

void CRemoteBrowser::applyFilter() {}

// ---- Places -------------------------------------------------------------------------

QString CRemoteBrowser::folderText(const QStringList& names)
{
    // The text begins and ends with a slash: no names give "/", and "home", "data" give
    // "/home/data/". Callers rely on the closing slash when they append an entry's name directly.
    QString text = QStringLiteral("/");
    for (const QString& name : names)
        text += name + QLatin1Char('/');
    return text;
}

QStringList CRemoteBrowser::currentPlace() const
{
    // The last back entry is the place now shown, not the one before it. An empty result means the
    // root, or that nothing has been visited yet.
    return m_backPaths.isEmpty() ? QStringList() : m_backPaths.last();
}

qint64 CRemoteBrowser::currentComputerId() const
{
    // -1 stands for no history, which is the case until the first computer has been connected.
    return m_backComputerIds.isEmpty() ? -1 : m_backComputerIds.last();
}

QString CRemoteBrowser::getCurrentDirectory() const
{
    return folderText(currentPlace());
}

// The two back lists must grow together, since Back and the location tree read them by the same
// index. Going to a new place drops the forward entries, as they continued from the old one.
void CRemoteBrowser::goTo(const QStringList& place)
{
    m_backPaths << place;
    m_backComputerIds << currentComputerId();
    m_forwardPaths.clear();
    m_forwardComputerIds.clear();
}

bool CRemoteBrowser::connectTo(qint64 id)
{
    return m_pConnection->startConnection(id);
}

bool CRemoteBrowser::isDirectoryItem(const QListWidgetItem* item)
{
    // The font weight is the only mark of an entry's kind. updateList() sets 75 on directories and
    // leaves files with their default font, so a change to the fonts there also affects opening,
    // selecting and deleting.
    return item->font().weight() >= DirectoryWeight;
}

void CRemoteBrowser::updateList()
{
    // This deletes the items, so callers must not use an item pointer after updateList().
    m_pList->clear();
    const bool connected = m_pConnection && m_pConnection->isConnected();
    // Back needs two entries because the last one is the current place. These states are set
    // before the connection test, so they are also right when the list stays empty.
    m_pBackB->setEnabled(m_backPaths.size() > 1);
    m_pForwardB->setEnabled(!m_forwardPaths.isEmpty());
    m_pUpB->setEnabled(!currentPlace().isEmpty());
    m_pRefreshB->setEnabled(connected);
    m_pNewB->setEnabled(connected);
    if (!connected)
        return;
    const QString folder = getCurrentDirectory();
    m_pPathE->setText(folder);
    const CDataPack listing = m_pConnection->listDirectory(folder);
    QStringList directories = dataOf(listing, "DirectoryList");
    QStringList files = dataOf(listing, "FileList");
    // QString's own comparison is case-sensitive by character code, so "Zeta" comes before
    // "alpha".
    std::sort(directories.begin(), directories.end());
    std::sort(files.begin(), files.end());
    // Names that begin with a dot are left out, which covers "." and ".." as well as hidden
    // entries. They can still be reached by typing a path.
    const auto listed = [](const QString& name) { return !name.isEmpty() && !name.startsWith(QLatin1Char('.')); };
    QFileIconProvider icons;
    // Sorting is off during the fill: with it on, each added item would go to its alphabetical
    // place and files would mix with the directories added first.
    m_pList->setSortingEnabled(false);
    for (const QString& name : qAsConst(directories)) {
        if (!listed(name))
            continue;
        auto* item = new QListWidgetItem(icons.icon(QFileIconProvider::Folder), name);
        QFont font = item->font();
        // Must stay at or above DirectoryWeight, or isDirectoryItem() would take the directory for
        // a file.
        font.setWeight(75);
        item->setFont(font);
        m_pList->addItem(item);
    }
    // One icon per suffix: the platform's look-up by name is slow on large folders.
    QHash<QString, QIcon> fileIcons;
    for (const QString& name : qAsConst(files)) {
        if (!listed(name))
            continue;
        // The suffix is the part after the last dot, so "a.tar.gz" is looked up as "gz". Files
        // without a suffix share the empty key.
        const QString suffix = QFileInfo(name).suffix();
        auto icon = fileIcons.find(suffix);
        if (icon == fileIcons.end())
            icon = fileIcons.insert(suffix, icons.icon(QFileInfo(name)));
        m_pList->addItem(new QListWidgetItem(icon.value(), name));
    }
    m_pList->setSortingEnabled(true);
}

// ---- Slots --------------------------------------------------------------------------

void CRemoteBrowser::on_m_pLocationTree_itemClicked(QTreeWidgetItem* item, int)
{
    const int index = m_locationItems.indexOf(item);
    if (index < 0)
        return;
    const qint64 id = m_locationIds[index];
    // A click on the computer in use does nothing, unless its connection is lost; then the click
    // connects again.
    if (id == -1 || (id == currentComputerId() && m_pConnection->isConnected()))
        return;
    // Connecting comes before any change to the history, so a failed attempt leaves the current
    // place as it was.
    if (!connectTo(id))
        return;
    QStringList place;
    // Searches from the newest entry for the place last shown on this computer. With ids 1, 1, 2
    // and places A, B, C, a click on computer 1 opens B. A computer not in the back history opens
    // at its root.
    for (int i = m_backComputerIds.size() - 1; i >= 0; --i) {
        if (m_backComputerIds[i] == id) {
            place = m_backPaths[i];
            break;
        }
    }
    // Written out instead of calling goTo(), which would record the place under the computer being
    // left.
    m_backPaths << place;
    m_backComputerIds << id;
    m_forwardPaths.clear();
    m_forwardComputerIds.clear();
    updateList();
}

void CRemoteBrowser::on_m_pChangePathB_clicked()
{
    if (!m_pConnection || !m_pConnection->isConnected())
        return;
    // Always from the root; names as typed.
    QStringList place = m_pPathE->text().trimmed().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Both sides are in folderText() form, so differences in slashes do not count: "home//data"
    // equals "/home/data/" and adds no second history entry.
    if (folderText(place) == getCurrentDirectory())
        return;
    // Asked without the closing slash, which a file's path would not survive.
    const QString path = QLatin1Char('/') + place.join(QLatin1Char('/'));
    const CDataPack info = m_pConnection->pathInfo(path);
    if (!info.getParameterBool(QStringLiteral("IsExist"), false)) {
        // The box names the path; the edit shows again the folder listed. A
        // start folder is checked before the browser shows: the box then
        // goes over the dialog that opened it, not a corner of the screen.
        QWidget* over = isVisible() || !parentWidget() ? this : parentWidget();
        QMessageBox::critical(over, tr("Invalid Path"), tr("The entered path is not valid:\n%1").arg(path));
        m_pPathE->setText(getCurrentDirectory());
        return;
    }
    QString fileName;
    // A file's path is split: "/home/data/a.dat" lists /home/data and puts a.dat into the File
    // Name edit. The emptiness test guards takeLast(), which needs an element.
    if (info.getParameterBool(QStringLiteral("IsFile"), false) && !place.isEmpty())
        fileName = place.takeLast();
    goTo(place);
    // For a directory the name is empty, which clears a file name left over from the previous
    // folder.
    m_pFileNameE->setText(fileName);
    updateList();
}

void CRemoteBrowser::on_m_pPathE_returnPressed()
{
    // Enter triggers the default button, Change Path; nothing more here.
}

void CRemoteBrowser::on_m_pList_itemActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    if (!isDirectoryItem(item)) {
        if (!m_bDirectoriesOnly) {
            // Fills the File Name edit from the selection first, because Select reads that edit
            // and not the list.
            on_m_pList_itemSelectionChanged();
            on_m_pSelectB_clicked();
        }
        return;
    }
    // currentPlace() returns a copy, so appending the name leaves the history entry alone. The
    // item's text is taken here, before updateList() deletes the item.
    goTo(currentPlace() << item->text());
    m_pFileNameE->clear();
    updateList();
}

void CRemoteBrowser::on_m_pList_itemClicked(QListWidgetItem*) {}

void CRemoteBrowser::on_m_pList_itemSelectionChanged()
{
    QStringList names;
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    for (const QListWidgetItem* item : selected) {
        // One comparison serves both kinds: it keeps files when directories-only is false and
        // directories when it is true.
        if (isDirectoryItem(item) == m_bDirectoriesOnly)
            names << item->text();
    }
    // With nothing of the wanted kind selected the edit keeps its text, so clicking a folder while
    // saving does not erase the typed file name.
    if (names.isEmpty())
        return;
    if (names.size() == 1) {
        m_pFileNameE->setText(names.first());
        return;
    }
    // Several names are quoted and joined by blanks, for example "a.dat" "b.dat";
    // on_m_pSelectB_clicked() takes this form apart again.
    for (QString& name : names)
        name = QLatin1Char('"') + name + QLatin1Char('"');
    m_pFileNameE->setText(names.join(QLatin1Char(' ')));
}

void CRemoteBrowser::on_m_pSelectB_clicked()
{
    // The names are joined to the folder listed, not to text typed in the path edit but not yet
    // confirmed with Change Path.
    const QString folder = getCurrentDirectory();
    QStringList names;
    // In multiple mode an empty edit gives no names and the press is ignored. In single mode it
    // gives one empty name, hence the folder's own path: ExistingDirectory can accept that as the
    // choice, while the file modes refuse it as a directory.
    if (m_bMultipleSelection)
        names = m_pFileNameE->text().trimmed().remove(QLatin1Char('"')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    else
        names << m_pFileNameE->text();
    // Rebuilt at each press. A refused press can leave paths here, but run() reads them only after
    // the dialog is accepted.
    m_selectedPaths.clear();
    for (const QString& name : qAsConst(names))
        m_selectedPaths << folder + name;
    if (m_selectedPaths.isEmpty())
        return;
    // Saving asks the remote computer about the target: a directory is refused without a message,
    // an existing file needs a Yes, and any other path is accepted as new. Each refusal leaves the
    // dialog open for another name.
    if (m_bConfirmOverwrite) {
        for (const QString& path : qAsConst(m_selectedPaths)) {
            const CDataPack info = m_pConnection->pathInfo(path);
            if (info.getParameterBool(QStringLiteral("IsDirectory"), false))
                return;
            if (info.getParameterBool(QStringLiteral("IsFile"), false)
                && QMessageBox::warning(this, tr("Overwrite File"),
                                        tr("'%1' already exists. Would you like to replace it?").arg(path),
                                        QMessageBox::Yes | QMessageBox::No)
                       != QMessageBox::Yes)
                return;
        }
    }
    if (m_bMustExist) {
        for (const QString& path : qAsConst(m_selectedPaths)) {
            const CDataPack info = m_pConnection->pathInfo(path);
            if (!info.getParameterBool(QStringLiteral("IsExist"), false)) {
                QMessageBox::critical(this, tr("Invalid Path"), tr("'%1' could not be found.").arg(path));
                return;
            }
            // An entry of the wrong kind, such as a folder when files are wanted, keeps the dialog
            // open without a message.
            const bool isDirectory = info.getParameterBool(QStringLiteral("IsDirectory"), false);
            if (isDirectory != m_bDirectoriesOnly)
                return;
        }
    }
    accept();
}

void CRemoteBrowser::on_m_pCancelB_clicked()
{
    reject();
}

void CRemoteBrowser::on_m_pBackB_clicked()
{
    if (m_backPaths.size() < 2)
        return;
    // Remembered before the entries move, so that the connection is changed only when the step
    // crosses to another computer.
    const qint64 left = m_backComputerIds.last();
    // With places A, B, C this leaves A, B and puts C at the end of the forward list, from where
    // Forward takes it first. Paths and ids have to move together.
    m_forwardPaths << m_backPaths.takeLast();
    m_forwardComputerIds << m_backComputerIds.takeLast();
    if (currentComputerId() != left)
        connectTo(currentComputerId());
    updateList();
}

void CRemoteBrowser::on_m_pForwardB_clicked()
{
    if (m_forwardPaths.isEmpty())
        return;
    const qint64 left = currentComputerId();
    m_backPaths << m_forwardPaths.takeLast();
    m_backComputerIds << m_forwardComputerIds.takeLast();
    if (currentComputerId() != left)
        connectTo(currentComputerId());
    updateList();
}

void CRemoteBrowser::on_m_pUpB_clicked()
{
    QStringList place = currentPlace();
    if (place.isEmpty())
        return;
    place.removeLast();
    // Up is recorded as a new place, so Back returns to the folder left, and the forward history
    // is dropped.
    goTo(place);
    updateList();
}

void CRemoteBrowser::on_m_pRefreshB_clicked()
{
    // After a lost connection, Refresh first tries to reconnect to the current computer and lists
    // only if that worked.
    if (!m_pConnection->isConnected() && !m_backPaths.isEmpty())
        connectTo(currentComputerId());
    if (m_pConnection->isConnected())
        updateList();
}

void CRemoteBrowser::on_m_pNewB_clicked()
{
    const QString name = QInputDialog::getText(this, tr("New Directory"), tr("Directory Name"));
    // Covers Cancel as well, for which getText() returns an empty string.
    if (name.isEmpty())
        return;
    if (m_pConnection->createDirectory(getCurrentDirectory() + name, true))
        updateList();
}

void CRemoteBrowser::on_m_pDeleteB_clicked()
{
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty())
        return;
    if (QMessageBox::warning(this, tr("Delete"), tr("Would you like to delete the selected items?"),
                             QMessageBox::No | QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    const QString folder = getCurrentDirectory();
    // Path and kind are copied out of the items first, so the remote calls work on plain values.
    QList<QPair<QString, bool>> entries;
    for (const QListWidgetItem* item : selected)
        entries << qMakePair(folder + item->text(), isDirectoryItem(item));
    for (const auto& entry : qAsConst(entries)) {
        if (entry.second)
            m_pConnection->removeDirectory(entry.first);
        else
            m_pConnection->removeFile(entry.first);
    }
    // Lists again whatever the single removals returned, so the list shows what is really left.
    updateList();
}

void CRemoteBrowser::on_m_pFileTypeCB_currentIndexChanged(int) {}
