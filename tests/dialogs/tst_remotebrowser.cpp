// CRemoteBrowser against a real OpenSSH server: the choosers' Select rules,
// the path edit, hidden entries, Back and Forward across two computers that
// name the same server, Refresh after the server side dropped, New and
// Delete, a picture of the browser, and a computer whose key ssh-keygen
// wrote under a pass phrase in its own format.
#include "dialogs/documentgui.h"
#include "dialogs/passphraseprompt.h"
#include "dialogs/remotebrowser.h"
#include "remote/botanconnection.h"

#include "dialogs/support/modalanswer.h"
#include "libs/ssh/support/sshdsession.h"
#include "support/remoteserver.h"
#include "support/widgetimage.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tst_remotebrowser {

namespace
{
// Creates the parent folders first, so a name such as "runs/inside" also makes the folder runs. An
// existing file is truncated.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // The file is opened before the write is tried, and write() returns the number of bytes taken
    // or -1, so a short or failed write gives false. A failed mkpath shows up here as a failed
    // open.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Looks a widget up by object name and type through the whole tree below the browser. It gives
// null when either does not match, and the callers mostly use the result unchecked, so renaming a
// widget in the form breaks these tests at run time and not at compile time.
template <class T> T* child(QWidget* browser, const char* name)
{
    return browser->findChild<T*>(QLatin1String(name));
}

// Texts in row order, so comparing the result with a list checks the sorting as well as the
// contents.
QStringList listed(QWidget* browser)
{
    QStringList names;
    auto* list = child<QListWidget>(browser, "m_pList");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Replaces the selection. Each name must match exactly one entry. QVERIFY2 returns from this
// helper alone: the failure is recorded, but the calling test runs on with whatever was selected
// so far.
void selectNames(QWidget* browser, const QStringList& names)
{
    auto* list = child<QListWidget>(browser, "m_pList");
    list->clearSelection();
    for (const QString& name : names) {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        found.first()->setSelected(true);
    }
}

// Answers the next message box with the given button and keeps its title and text.
struct BoxAnswer : CModalAnswer {
    // The callback captures this, and the base class is constructed before title and text exist,
    // so it may run only once construction is complete, and the object must stay where it is. The
    // default NoButton means that the window is closed without a choice.
    explicit BoxAnswer(QMessageBox::StandardButton button = QMessageBox::NoButton)
        : CModalAnswer([this, button](QWidget* w) {
              // Title and text are copied before the click or close below, which ends the window.
              title = w->windowTitle();
              auto* box = qobject_cast<QMessageBox*>(w);
              text = box ? box->text() : QString();
              // button() gives null for a button the box does not have. Closing the window in that
              // case, or when it is no message box, lets the blocked caller go on instead of
              // hanging the test.
              if (box && button != QMessageBox::NoButton && box->button(button))
                  box->button(button)->click();
              else
                  w->close();
          })
    {
    }
    // Stays empty when no window appeared, so comparing it with an empty string proves that no box
    // was shown.
    QString title;
    QString text;
};

// True when a job was sent while 'action' ran: a job waits in an event loop,
// where a queued zero timer fires.
bool sendsRequest(const std::function<void()>& action)
{
    bool fired = false;
    // The timer cannot fire before control returns to an event loop. If action() runs straight
    // through, fired is still false on the next line but one.
    QTimer::singleShot(0, [&] { fired = true; });
    action();
    // Copied before the wait below, because that wait runs the event loop and sets fired in any
    // case.
    const bool result = fired;
    // Lets a timer that is still pending fire now, while the local variable it refers to exists.
    QTest::qWait(20);
    return result;
}

// Counts key logins since the server's log began, so tests take the number before a step and
// compare the difference. Password logins have another log line and are not included.
int loginCount(const SshdFixture& sshd)
{
    return sshd.log().count("Accepted publickey");
}
} // namespace

// The slots share one server, one list of computers and one tree of files, and Qt Test runs them
// in the order of declaration. Several tests compare the complete listing of m_tree, so a test
// that changes files has to work in a folder of its own, as newAndDelete() and picture() do.
class TestRemoteBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formAndIcons();
    void unknownComputerGivesNothing();
    void select_data();
    void select();
    void pathEdit();
    void multipleSelection();
    void backAndForwardAcrossComputers();
    void refreshAfterTheServerDropped();
    void newAndDelete();
    void picture();
    void encryptedOpenSshKey();

private:
    // A chooser for the key-file computer in the mode of an entry point.
    void prepare(CRemoteBrowser& browser, const QString& mode, qint64 id, const QString& start);

    CRemoteServer m_server;
    // The connection's messages as boxes, which the tests answer.
    CDocumentGui m_gui{CDocumentGui::AUDIENCE_ALWAYS};
    qint64 m_localhostId = -1;
    QString m_tree; // /…/work/tree: runs/, a.txt, b.txt, e.txt, "c d.txt", .hidden
};

// Installs the message boxes before anything connects, starts the server, then registers it a
// second time under the name "localhost". That gives two computers which lead to the same files
// but log in differently: this one with the key file.
void TestRemoteBrowser::initTestCase()
{
    IDocumentGui::install(&m_gui);
    REQUIRE_SSHD();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Known hosts are looked up by host name, so the server needs an entry for "localhost" besides
    // the one for its address.
    QVERIFY2(m_server.writeKnownHosts("localhost", CRemoteServer::servedKeyType(), &error), qPrintable(error));
    m_localhostId = Preferences()->addRemoteServer("localhost", "localhost", m_server.m_sshd.port(),
                                                   SshdFixture::testUser(), 1, QString(), m_server.keyFile());
    m_tree = m_server.m_work + "/tree";
    // Each file holds its own name as its contents. The last entry is there for the folder runs,
    // which writeFile() makes on the way.
    for (const char* name : {"a.txt", "b.txt", "e.txt", "c d.txt", ".hidden", "runs/inside"})
        QVERIFY(writeFile(m_tree + "/" + name, name));
    // A hidden folder beside the hidden file, so that the listings prove the rule for both kinds.
    QVERIFY(QDir().mkpath(m_tree + "/.hidden dir"));
}

// Sets the fields that initializeData() works from, so it has to be called first. "file" is the
// plain case: one existing path, no overwrite question. "files" adds multiple selection, "save"
// drops the existence check and asks before overwriting, "folder" restricts the choice to
// directories. A misspelt mode behaves like "file". Tests that pass the id -1 get the browser with
// its tree of computers.
void TestRemoteBrowser::prepare(CRemoteBrowser& browser, const QString& mode, qint64 id, const QString& start)
{
    browser.m_nRemoteComputerId = id;
    browser.m_startDirectory = start;
    browser.setIsMultipleSelection(mode == "files");
    browser.m_bMustExist = mode != "save";
    browser.m_bConfirmOverwrite = mode == "save";
    browser.m_bDirectoriesOnly = mode == "folder";
}

// Checks the form alone: initializeData() is not called, so no computer is chosen here.
void TestRemoteBrowser::formAndIcons()
{
    CRemoteBrowser browser;
    QCOMPARE(browser.windowTitle(), QString("Remote Browser"));
    QCOMPARE(browser.size(), QSize(679, 390));
    QVERIFY(!browser.windowIcon().isNull());
    const QList<QPair<const char*, const char*>> buttons{
        {"m_pBackB", ":/Icons/folder_back.png"}, {"m_pForwardB", ":/Icons/folder_forward.png"},
        {"m_pUpB", ":/Icons/folder_up.png"},     {"m_pChangePathB", ":/Icons/change.png"},
        {"m_pRefreshB", ":/Icons/refresh.png"},  {"m_pNewB", ":/Icons/folder_new.png"},
        {"m_pDeleteB", ":/Icons/Delete.png"}};
    for (const auto& b : buttons) {
        auto* button = child<QPushButton>(&browser, b.first);
        QVERIFY2(button && button->text().isEmpty() && button->isFlat(), b.first);
        // Loads the picture by its resource path, which proves that it is built into the program
        // and can be decoded. It does not compare it with the icon on the button.
        QVERIFY2(!QImage(QString::fromLatin1(b.second)).isNull(), b.second);
    }
    QVERIFY(!QImage(":/Icons/computer.png").isNull());
    QVERIFY(!QImage(":/Icons/Browse.png").isNull());
    QCOMPARE(child<QPushButton>(&browser, "m_pForwardB")->maximumSize(), QSize(28, 28));
    QCOMPARE(child<QPushButton>(&browser, "m_pDeleteB")->minimumSize(), QSize(28, 28));
    // The default button takes the Return key, so Return in the path edit must change the folder
    // and not finish the dialog with Select. pathEdit() depends on this.
    QVERIFY(child<QPushButton>(&browser, "m_pChangePathB")->isDefault());
    QVERIFY(!child<QPushButton>(&browser, "m_pSelectB")->isDefault());
    QCOMPARE(child<QComboBox>(&browser, "m_pFileTypeCB")->itemText(0), QString("All Files (*.*)"));
}

// An id that belongs to no computer must give an empty result without opening a window. The
// answerer would close one if it came, so a regression fails at the last check instead of
// blocking.
void TestRemoteBrowser::unknownComputerGivesNothing()
{
    CModalAnswer anything([](QWidget* w) { w->close(); });
    QCOMPARE(CRemoteBrowser::getOpenFileName(9999, nullptr, "Open", m_tree, QString()), QString());
    QCOMPARE(CRemoteBrowser::getOpenFileNames(9999, nullptr, "Open", m_tree, QString()), QStringList());
    QVERIFY(!anything.m_answered);
}

// A row fills typed or selected, or neither. The expected path is relative to the server's work
// folder: "/tree/a.txt" stands for m_work + "/tree/a.txt". An empty boxTitle demands that no box
// appears.
void TestRemoteBrowser::select_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");    // into the file-name edit
    QTest::addColumn<QString>("selected"); // or an entry selected in the list
    QTest::addColumn<QString>("expected"); // empty: the chooser stays open
    QTest::addColumn<QString>("boxTitle");

    QTest::newRow("folder, nothing typed: the current folder with its slash")
        << "folder" << "" << "" << "/tree/" << "";
    QTest::newRow("folder, subfolder selected: without slash") << "folder" << "" << "runs" << "/tree/runs" << "";
    QTest::newRow("open file, selected file") << "file" << "" << "a.txt" << "/tree/a.txt" << "";
    QTest::newRow("open file, a folder name typed does nothing") << "file" << "runs" << "" << "" << "";
    QTest::newRow("open file, missing name") << "file" << "nope" << "" << "" << "Invalid Path";
    QTest::newRow("save, new name taken without a check") << "save" << "new.txt" << "" << "/tree/new.txt" << "";
    QTest::newRow("save, existing file asks first") << "save" << "b.txt" << "" << "/tree/b.txt" << "Overwrite File";
    QTest::newRow("save, existing folder ignored") << "save" << "runs" << "" << "" << "";
}

void TestRemoteBrowser::select()
{
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    QFETCH(QString, boxTitle);
    CRemoteBrowser browser;
    prepare(browser, mode, m_server.m_keyId, m_tree);
    QVERIFY(browser.initializeData());
    // The start folder was given without a slash at the end; the current folder is reported with
    // one.
    QCOMPARE(browser.getCurrentDirectory(), m_tree + "/");
    if (!selected.isEmpty())
        selectNames(&browser, {selected});
    else
        child<QLineEdit>(&browser, "m_pFileNameE")->setText(typed);

    // Must exist before the click, because a message box blocks inside the slot until it is
    // answered. Yes agrees to the overwrite; a box without that button is closed.
    BoxAnswer box(QMessageBox::Yes);
    browser.on_m_pSelectB_clicked();
    QCOMPARE(box.title, boxTitle);
    if (boxTitle == "Invalid Path")
        QCOMPARE(box.text, QString("'%1/nope' could not be found.").arg(m_tree));
    if (boxTitle == "Overwrite File")
        QCOMPARE(box.text, QString("'%1/b.txt' already exists. Would you like to replace it?").arg(m_tree));
    // Both directions in one check: a row with an expected path must accept the dialog, and a row
    // without one must leave it open.
    QCOMPARE(browser.result() == QDialog::Accepted, !expected.isEmpty());
    if (!expected.isEmpty())
        QCOMPARE(browser.m_selectedPaths, QStringList{m_server.m_work + expected});
}

void TestRemoteBrowser::pathEdit()
{
    // A start folder that does not exist: "Invalid Path" naming it, then
    // the root, which the path edit shows.
    CRemoteBrowser browser;
    prepare(browser, "file", m_server.m_keyId, m_tree + "/missing/");
    auto* path = child<QLineEdit>(&browser, "m_pPathE");
    {
        BoxAnswer box;
        // A missing start folder is no failure of the whole call: the user is told, and the
        // browser still opens.
        QVERIFY(browser.initializeData());
        QCOMPARE(box.title, QString("Invalid Path"));
        QCOMPARE(box.text, QString("The entered path is not valid:\n%1/missing").arg(m_tree));
    }
    QCOMPARE(browser.getCurrentDirectory(), QString("/"));
    QCOMPARE(path->text(), QString("/"));

    auto* fileName = child<QLineEdit>(&browser, "m_pFileNameE");
    // A file's full path: its folder is shown and its name fills the edit.
    // Return in the edit presses the default button (a shown dialog's).
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    path->setText(m_tree + "/a.txt");
    // The key press runs inside sendsRequest(), so this line both triggers the change of folder
    // and proves that the server was asked.
    QVERIFY(sendsRequest([&] { QTest::keyClick(path, Qt::Key_Return); }));
    QCOMPARE(browser.getCurrentDirectory(), m_tree + "/");
    QCOMPARE(fileName->text(), QString("a.txt"));
    QCOMPARE(path->text(), m_tree + "/");
    // Hidden entries and "." are never listed; folders come first.
    QCOMPARE(listed(&browser), (QStringList{"runs", "a.txt", "b.txt", "c d.txt", "e.txt"}));

    // The current folder in any slash form: no request.
    for (const QString& same : {m_tree, "//" + m_tree.mid(1).replace("/", "//") + "//", " " + m_tree + "/ "}) {
        // With m_tree as /srv/work/tree the three forms are "/srv/work/tree",
        // "//srv//work//tree//" and " /srv/work/tree/ ". They have to be reduced to one form
        // before the comparison with the current folder, or each would cost a round trip.
        path->setText(same);
        QVERIFY2(!sendsRequest([&] { browser.on_m_pChangePathB_clicked(); }), qPrintable(same));
    }
    QCOMPARE(browser.getCurrentDirectory(), m_tree + "/");
}

void TestRemoteBrowser::multipleSelection()
{
    QStringList result;
    QString shownNames;
    // getOpenFileNames() returns only when its dialog ends, so the selection is made from this
    // callback, which must be set up before the call.
    CModalAnswer driver([&](QWidget* w) {
        selectNames(w, {"a.txt", "b.txt", "e.txt"});
        // Read before Select is clicked, since the browser belongs to the call and is gone when it
        // returns.
        shownNames = child<QLineEdit>(w, "m_pFileNameE")->text();
        child<QPushButton>(w, "m_pSelectB")->click();
    });
    result = CRemoteBrowser::getOpenFileNames(m_server.m_keyId, nullptr, "Pick", m_tree, QString());
    QVERIFY(driver.m_answered);
    // Quotes around each name keep names with spaces, such as c d.txt, apart from their
    // neighbours.
    QCOMPARE(shownNames, QString("\"a.txt\" \"b.txt\" \"e.txt\""));
    QCOMPARE(result, (QStringList{m_tree + "/a.txt", m_tree + "/b.txt", m_tree + "/e.txt"}));
}

// The visits build this history: password computer at / and at tree/, then localhost at / and at
// tree/runs/. Back twice and Forward twice walk over it. A step within one computer must reuse the
// connection, while a step across the border between the second and third entry must log in again,
// which the counts of key and password logins tell apart.
void TestRemoteBrowser::backAndForwardAcrossComputers()
{
    CRemoteBrowser browser;
    prepare(browser, "file", -1, QString());
    QVERIFY(browser.initializeData());
    auto* tree = child<QTreeWidget>(&browser, "m_pLocationTree");
    QVERIFY(!tree->isHidden());
    // The first computer that accepts the login: the password one.
    QCOMPARE(browser.getCurrentDirectory(), QString("/"));
    child<QLineEdit>(&browser, "m_pPathE")->setText(m_tree);
    browser.on_m_pChangePathB_clicked();
    QCOMPARE(browser.getCurrentDirectory(), m_tree + "/");

    QTreeWidgetItem* localhost = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == "localhost")
            localhost = tree->topLevelItem(i);
    }
    QVERIFY(localhost);
    // Taken just before the click, so that the difference belongs to this change of computer
    // alone.
    int logins = loginCount(m_server.m_sshd);
    browser.on_m_pLocationTree_itemClicked(localhost, 0);
    QCOMPARE(browser.getCurrentDirectory(), QString("/")); // first visit: the root
    // The log is written by another process and can lag behind the browser, hence the repeated
    // comparison.
    QTRY_COMPARE(loginCount(m_server.m_sshd), logins + 1);
    child<QLineEdit>(&browser, "m_pPathE")->setText(m_tree + "/runs");
    browser.on_m_pChangePathB_clicked();
    QCOMPARE(listed(&browser), QStringList{"inside"});

    // Back within localhost: no new login; Back again: the password computer.
    logins = loginCount(m_server.m_sshd);
    const int passwordLogins = m_server.m_sshd.log().count("Accepted password");
    browser.on_m_pBackB_clicked();
    QCOMPARE(browser.getCurrentDirectory(), QString("/"));
    browser.on_m_pBackB_clicked();
    QCOMPARE(browser.getCurrentDirectory(), m_tree + "/");
    QTRY_COMPARE(m_server.m_sshd.log().count("Accepted password"), passwordLogins + 1);
    // Neither Back made a key login: the first stayed on localhost, and the second went to the
    // computer that uses a password.
    QCOMPARE(loginCount(m_server.m_sshd), logins);
    QCOMPARE(listed(&browser).first(), QString("runs"));

    browser.on_m_pForwardB_clicked();
    QCOMPARE(browser.getCurrentDirectory(), QString("/"));
    QTRY_COMPARE(loginCount(m_server.m_sshd), logins + 1);
    browser.on_m_pForwardB_clicked();
    QCOMPARE(browser.getCurrentDirectory(), m_tree + "/runs/");
    // The newest entry of the history is reached, so there is nothing left to go forward to.
    QVERIFY(!child<QPushButton>(&browser, "m_pForwardB")->isEnabled());

    browser.on_m_pUpB_clicked();
    QCOMPARE(browser.getCurrentDirectory(), m_tree + "/");
    QVERIFY(!child<QPushButton>(&browser, "m_pForwardB")->isEnabled()); // Up clears it
}

// Kills the server's session processes under an open browser. The listening server goes on, so
// Refresh can log in again and fill the list.
void TestRemoteBrowser::refreshAfterTheServerDropped()
{
    CRemoteBrowser browser;
    prepare(browser, "file", m_server.m_keyId, m_tree);
    QVERIFY(browser.initializeData());
    BoxAnswer dropped;
    // The count must be above zero, otherwise no connection was cut and the rest would prove
    // nothing.
    QVERIFY(SshdSession::killSessionServers(m_server.m_sshd) > 0);
    // The loss is noticed from the event loop, so the test keeps it running until the box has been
    // answered.
    QTRY_VERIFY_WITH_TIMEOUT(dropped.m_answered, 10000);
    QCOMPARE(dropped.title, QString("Connection Failed"));
    const int logins = loginCount(m_server.m_sshd);
    browser.on_m_pRefreshB_clicked();
    QCOMPARE(loginCount(m_server.m_sshd), logins + 1);
    // The folder runs and four visible files; the two hidden entries are not counted.
    QCOMPARE(listed(&browser).size(), 5);
    QVERIFY(child<QPushButton>(&browser, "m_pNewB")->isEnabled());
}

// Works in a folder of its own, so that the listings of m_tree in the other tests stay as they
// are.
void TestRemoteBrowser::newAndDelete()
{
    const QString base = m_server.m_work + "/edits";
    QVERIFY(writeFile(base + "/file", "x"));
    QVERIFY(QDir().mkpath(base + "/empty"));
    // The test process makes these entries, but the login user changes them through the server.
    // Removing an entry needs write permission on the folder that holds it, so base is handed over
    // too.
    QVERIFY(m_server.giveToUser(base) && m_server.giveToUser(base + "/file") && m_server.giveToUser(base + "/empty"));
    CRemoteBrowser browser;
    prepare(browser, "file", m_server.m_keyId, base);
    QVERIFY(browser.initializeData());

    CModalAnswer input([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        QCOMPARE(dialog->windowTitle(), QString("New Directory"));
        QCOMPARE(dialog->labelText(), QString("Directory Name"));
        // A name with a slash must create both levels. The list can show just the outer "a", so
        // the inner folder is checked through a separate sftp run below.
        dialog->setTextValue("a/b");
        dialog->accept();
    });
    browser.on_m_pNewB_clicked();
    QVERIFY(input.m_answered);
    QVERIFY(listed(&browser).contains("a"));
    const QByteArray check = m_server.sftpBatch("ls -1 " + base.toUtf8() + "/a\n");
    QVERIFY2(check.contains("a/b\n"), check.constData());

    selectNames(&browser, {"file", "empty"});
    BoxAnswer no(QMessageBox::No);
    browser.on_m_pDeleteB_clicked();
    QCOMPARE(no.title, QString("Delete"));
    QCOMPARE(no.text, QString("Would you like to delete the selected items?"));
    // The server serves this machine's own files, so the disk can be asked directly, independent
    // of what the browser lists.
    QVERIFY(QFileInfo::exists(base + "/file") && QFileInfo::exists(base + "/empty"));

    // prepare() turned multiple selection off for the "file" mode. It is needed here so that one
    // Delete covers the file and the folder together.
    browser.setIsMultipleSelection(true);
    selectNames(&browser, {"file", "empty"});
    BoxAnswer yes(QMessageBox::Yes);
    browser.on_m_pDeleteB_clicked();
    QVERIFY(yes.m_answered);
    QVERIFY(!QFileInfo::exists(base + "/file"));
    QVERIFY(!QFileInfo::exists(base + "/empty"));
    QCOMPARE(listed(&browser), QStringList{"a"});
}

void TestRemoteBrowser::picture()
{
    // A folder at a fixed place, so that the path edit reads the same each run
    // whichever test user this process logs in as; test runs of other
    // checkouts take turns on it.
    const QString folder = QStringLiteral("/tmp/orvel-browser-picture");
    // The lock file lies beside the folder and not in it, because the folder is deleted while the
    // lock is held. O_CLOEXEC keeps child processes from inheriting the descriptor, which would
    // hold the lock beyond this test.
    const int turn = ::open("/tmp/orvel-browser-picture.lock", O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(turn >= 0);
    // Closing the descriptor releases the lock, also when a failed check returns early. Being
    // declared before the browser, it goes after the browser is destroyed.
    const auto release = qScopeGuard([turn] { ::close(turn); });
    // Blocks until another run has finished with the folder.
    QVERIFY(::flock(turn, LOCK_EX) == 0);
    // Clears what an interrupted run may have left, since a stray entry would appear in the
    // picture.
    QDir(folder).removeRecursively();
    for (const char* name : {"mesh.cgns", "case.inp", "run.log", "results/x"})
        QVERIFY(writeFile(folder + "/" + name, "x"));
    CRemoteBrowser browser;
    prepare(browser, "file", -1, folder);
    QVERIFY(browser.initializeData());
    browser.setWindowTitle("Open Grid");
    selectNames(&browser, {"run.log"});
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QString mismatch = checkWidgetImage(browser.grab().toImage(), "dialogs", "remote_browser", 24, 400);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // A folder typed that is not there: the box names it and the browser
    // shows again what it showed, the folder listed in its path edit.
    auto* path = child<QLineEdit>(&browser, "m_pPathE");
    path->setText(folder + "/resluts");
    {
        BoxAnswer box;
        QTest::keyClick(path, Qt::Key_Return);
        QCOMPARE(box.text, QString("The entered path is not valid:\n%1/resluts").arg(folder));
    }
    QCOMPARE(path->text(), folder + "/");
    // The same reference picture as before the wrong path, so the listing and the buttons must
    // have come back too, not just the path edit.
    mismatch = checkWidgetImage(browser.grab().toImage(), "dialogs", "remote_browser", 24, 400);
    // Removed before the result is checked, because a failing QVERIFY2 returns at once and would
    // leave the folder behind.
    QDir(folder).removeRecursively();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// A key that ssh-keygen wrote under a pass phrase in its own format: the
// browser for its computer is not shown, the box says how to convert the key,
// and the key converted as it says logs in once its pass phrase is given.
void TestRemoteBrowser::encryptedOpenSshKey()
{
    const QString key = m_server.m_sshd.path("user_ecdsa_enc");
    const QString phrase = "Orvel pass phrase";
    QString error;
    QVERIFY2(SshdFixture::run("/usr/bin/ssh-keygen", {"-q", "-t", "ecdsa", "-N", phrase, "-C", "", "-f", key}, &error),
             qPrintable(error));
    QFile served(m_server.keyFile() + ".pub");
    QFile added(key + ".pub");
    QVERIFY(served.open(QIODevice::ReadOnly) && added.open(QIODevice::ReadOnly));
    // Both public keys are passed together, so the key that the other computers use is still
    // accepted beside the new one.
    QVERIFY2(m_server.m_sshd.setAuthorizedKeys(served.readAll() + added.readAll(), &error), qPrintable(error));
    const qint64 id = Preferences()->addRemoteServer("encrypted key", "127.0.0.1", m_server.m_sshd.port(),
                                                     SshdFixture::testUser(), 1, QString(), key);
    // Runs on an early return as well, so a failure here does not leave the computer registered.
    const auto removeComputer = qScopeGuard([id] { Preferences()->deleteRemoteServer(id); });

    {
        BoxAnswer refused;
        QCOMPARE(CRemoteBrowser::getOpenFileName(id, nullptr, "Open", m_tree, QString()), QString());
        QCOMPARE(refused.title, QString("Connection Failed"));
        QVERIFY2(refused.text.contains("Encrypted keys are currently not supported in this format. Convert the key "
                                       "to PKCS #8 (ssh-keygen -p -m PKCS8 -f FILE), whose pass phrase is asked for."),
                 qPrintable(refused.text));
    }

    // Rewrites the private key in place, with the same pass phrase as old and new. The key pair
    // itself does not change, so the authorized public key and the registered path both remain
    // right.
    QVERIFY2(SshdFixture::run("/usr/bin/ssh-keygen", {"-q", "-p", "-m", "PKCS8", "-P", phrase, "-N", phrase, "-f", key},
                              &error),
             qPrintable(error));
    // The program's prompt, as its start-up installs it.
    CPassphrasePrompt::install();
    QString asked;
    QStringList shown;
    // Declared outside the prompt's callback, because the second answerer has to outlive it and
    // wait for the browser that opens after the login.
    std::unique_ptr<CModalAnswer> browserShown;
    CModalAnswer prompt([&](QWidget* w) {
        asked = w->windowTitle();
        auto* dialog = qobject_cast<QInputDialog*>(w);
        // Any other window, such as an error box, is closed, so that the test fails on the
        // comparisons below instead of hanging.
        if (!dialog) {
            w->close();
            return;
        }
        dialog->setTextValue(phrase);
        dialog->accept();
        // Then the browser itself, at the start folder.
        browserShown = std::make_unique<CModalAnswer>([&](QWidget* browser) {
            shown = listed(browser);
            browser->close();
        });
        // The password dialog may still be the active modal window when the second answerer starts
        // looking, and without this it could be taken for the browser.
        browserShown->ignore(dialog);
    });
    // The result is not used, as the browser is closed without a choice. The listing kept in shown
    // proves that the converted key logged in.
    CRemoteBrowser::getOpenFileName(id, nullptr, "Open", m_tree, QString());
    QCOMPARE(asked, QString("Password Required"));
    QCOMPARE(shown, (QStringList{"runs", "a.txt", "b.txt", "c d.txt", "e.txt"}));
}

} // namespace tst_remotebrowser

using tst_remotebrowser::TestRemoteBrowser;

QTEST_MAIN(TestRemoteBrowser)
#include "tst_remotebrowser.moc"
