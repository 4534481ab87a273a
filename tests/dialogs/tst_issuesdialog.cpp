// The issues dialog over a simulation whose items have grid issues: the
// issue lists, files not found before dimension mismatches, the headline,
// buttons and detail pages of a file with several items and of one item,
// Discard, deciding per item, and the dialog accepting itself when no issue
// is left. Then Nubra zones and Dravo blocks whose real grid files were
// moved, cut short or have other block sizes (make_issue_grids.py): the
// registration's issues, Update dimensions, Browse to good, short, foreign
// and text files, the block picker of deciding per item, an unstructured
// block on a StarCD vertex file, going on without a grid display, and the
// pictures of the table page and of one mismatched zone. A zone on a damaged
// CGNS file says why its grid cannot be read (and is pictured too).
#include "dialogs/filebrowser.h"
#include "dialogs/issuesdialog.h"
#include "dialogs/listdialog.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/simulationgrid.h"
#include "modules/nubra/support/nubracase.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/modalanswer.h"
#include "support/peers.h"
#include "support/testsimulation.h"
#include "support/widgetimage.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_issuesdialog {

namespace {

// Adds a block item with the issue and grid file; its id.
qint64 addIssue(CTestSimulation* simulation, const QString& name, qint64 issue, const QString& file)
{
    const qint64 id = simulation->createItem(0, 0, false, -1, -1, 0);
    CItem* item = simulation->getItem(id, -1);
    item->setName(name, 0);
    item->setIssue(issue);
    item->setDimension(IVector3D(4, 3, 2));
    item->setGridType(1);
    setGridAbsoluteFileName(*item, file);
    return id;
}

// Whether the grid registry holds a grid of the item, and its file.
QString registeredFile(CItem* item)
{
    const CSimulationGrid* table = GridManager()->getSimulationGrid(item->getSimulationId());
    if (!table || table->getGridIdList(item->getItemId(), item->getDataKey(), -1.0, false).isEmpty())
        return QString();
    IGrid* grid = GridManager()->getGrid(item->getSimulationId(), item->getItemId(), item->getDataKey(), -1.0);
    if (!grid)
        return QString();
    const QString file = grid->getFileName();
    grid->Dispose();
    return file;
}

// Block b of thousand.x, as make_issue_grids.py writes it.
IVector3D thousandBlock(int b)
{
    return IVector3D(2 + b % 4, 2 + b / 4 % 3, 2 + b / 12 % 2);
}

// Answers the next block picker with the row (its window title kept).
std::unique_ptr<CModalAnswer> pickBlock(int row, QString* title)
{
    return std::make_unique<CModalAnswer>([row, title](QWidget* window) {
        auto* picker = qobject_cast<CListDialog*>(window);
        if (!picker) {
            window->close();
            return;
        }
        *title = picker->windowTitle();
        picker->m_pTable->selectRow(row);
        picker->m_pOKB->click();
    });
}

} // namespace

class TestIssuesDialog : public QObject
{
    Q_OBJECT

    qint64 m_view = 700;
    QTemporaryDir m_dir;
    QString m_previousFolder;
    int m_folders = 0;
    QStringList m_captions;

    // A fresh folder with copies of the generated files (each test its own
    // paths: the block sizes of a path are kept once read). Its name is
    // relative to the test's working folder, the temporary one.
    QString freshFolder(QString name = QString())
    {
        if (name.isEmpty())
            name = QStringLiteral("case%1").arg(++m_folders);
        QDir(m_dir.path()).mkpath(name);
        for (const QString& file : QDir(m_dir.filePath("grids")).entryList(QDir::Files))
            QFile::copy(m_dir.filePath("grids/" + file), m_dir.filePath(name + "/" + file));
        return name;
    }

    QString absolute(const QString& relative) const { return m_dir.filePath(relative); }

    // Browse answers the file chooser with the path (empty: cancelled).
    void answerBrowse(const QString& path)
    {
        CFileBrowser::setAnswerer([this, path](const QString& caption, const QString&) {
            m_captions << caption;
            return path;
        });
    }

    CZone* zone(CNubraSimulation* simulation, const QString& name, const QString& file, qint64 index,
                const IVector3D& size)
    {
        CZone* zone = nubracase::createItem<CZone>(simulation, 0, name);
        zone->setDimension(size);
        zone->setGridAbsoluteFileName(file);
        zone->setGridFileIndex(index);
        zone->registerGrid();
        return zone;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/dialogs/make_issue_grids.py"), m_dir.filePath("grids")});
        QVERIFY2(script.waitForFinished(60000) && script.exitCode() == 0, script.readAll().constData());
        REQUIRE_TEST_DATA("starcd/prostar.vrt");
        QVERIFY(QFile::copy(peers::testDataDir() + "/starcd/prostar.vrt", m_dir.filePath("grids/prostar.vrt")));
        m_previousFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(m_previousFolder); }

    void cleanup()
    {
        CFileBrowser::setAnswerer(nullptr);
        CTestSimulation::removeAllViews();
    }

    void noIssueAcceptsAtOnce()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(++m_view);
        addIssue(simulation, "Fine", -1, "/grids/fine.x");
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.hasIssuedFiles());
        // A simulation that is gone has no issues either.
        CIssuesDialog orphan(nullptr);
        orphan.setSimulationId(12345);
        QCOMPARE(orphan.result(), int(QDialog::Accepted));
        QVERIFY(orphan.getIssuedFileList(-1).isEmpty());
    }

    void filesOneAfterAnother()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(++m_view);
        const qint64 mismatch = addIssue(simulation, "Odd", 1, "/grids/odd.x");
        const qint64 a = addIssue(simulation, "A", 0, "/grids/gone.x");
        addIssue(simulation, "Fine", -1, "/grids/gone.x");
        const qint64 b = addIssue(simulation, "B", 0, "/grids/gone.x");
        const qint64 pylon = addIssue(simulation, "Pylon", 0, "/grids/lost.x");
        const qint64 c = addIssue(simulation, "C", 0, "/grids/gone.x");

        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QVERIFY(dialog.hasIssuedFiles());
        QCOMPARE(dialog.getIssuedFileList(-1), (QStringList{"/grids/odd.x", "/grids/gone.x", "/grids/lost.x"}));
        QCOMPARE(dialog.getIssuedFileList(0), (QStringList{"/grids/gone.x", "/grids/lost.x"}));
        QCOMPARE(dialog.getIssuedItemIdList("/grids/gone.x", 0), (QVector<qint64>{a, b, c}));
        QCOMPARE(dialog.getIssuedItemIdList("/grids/odd.x", 0), QVector<qint64>());

        // Files not found come first, whatever the item order.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Grid Not Found"));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("/grids/gone.x was not found. 3 items effected."));
        QCOMPARE(dialog.m_pDiscardB->text(), QStringLiteral("Discard all items"));
        QCOMPARE(dialog.m_pDecideB->text(), QStringLiteral("Let me decide for each item..."));
        QVERIFY(dialog.m_pUpdateDimensionsB->isHidden());
        QVERIFY(dialog.m_pDiscardDisplayB->isHidden());
        QCOMPARE(dialog.m_pDetailsStackWidget->currentIndex(), 0);
        QCOMPARE(dialog.m_pDetailsTable->rowCount(), 3);
        QCOMPARE(dialog.m_pDetailsTable->item(1, 0)->text(), QStringLiteral("B"));
        QCOMPARE(dialog.m_pDetailsTable->item(1, 1)->text(), QStringLiteral("0"));
        QCOMPARE(dialog.m_pDetailsTable->item(1, 2)->text(), QStringLiteral("(4 x 3 x 2)"));
        QVERIFY(dialog.m_pDetailsTable->isColumnHidden(3));

        dialog.m_pDiscardB->click();
        QCOMPARE(simulation->getItemIdList(-1).size(), 3);
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("Pylon grid was not found"));
        QCOMPARE(dialog.m_pDiscardB->text(), QStringLiteral("Discard item"));
        QCOMPARE(dialog.m_pDecideB->text(), QStringLiteral("Let me decide for each file..."));
        QCOMPARE(dialog.m_pDetailsStackWidget->currentIndex(), 1);
        QCOMPARE(dialog.m_pDetailFilePathE->text(), QStringLiteral("/grids/lost.x : 0"));

        dialog.m_pDiscardB->click();
        QVERIFY(!simulation->getItem(pylon, -1));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dimension Mismatch"));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("Odd dimensions mismatch"));
        QVERIFY(!dialog.m_pUpdateDimensionsB->isHidden());
        QCOMPARE(dialog.m_pUpdateDimensionsB->text(), QStringLiteral("Update dimensions"));
        // The missing file has no block: the file's sizes read (0 x 0 x 0).
        QCOMPARE(dialog.m_pDetailFileDimensionE->text(), QStringLiteral("(0 x 0 x 0)"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.m_pDiscardB->click();
        QVERIFY(!simulation->getItem(mismatch, -1));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.hasIssuedFiles());
        QCOMPARE(simulation->getItemIdList(-1).size(), 1);
    }

    void discardTakesEachOccurrence()
    {
        // Items of another type than 0 and second occurrences of one id are
        // removed as they are, and the dialog gets to its end.
        CTestSimulation* simulation = CTestSimulation::createRegistered(++m_view);
        const qint64 group = simulation->createItem(1, 0, false, -1, -1, 0);
        const qint64 block = simulation->createItem(0, 0, false, -1, -1, 0);
        simulation->createItem(0, 0, false, -1, block, 3);
        for (CItem* item : simulation->getItemList(-1)) {
            item->setIssue(0);
            setGridAbsoluteFileName(*item, "/grids/gone.x");
        }
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("/grids/gone.x was not found. 3 items effected."));
        dialog.m_pDiscardB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!simulation->getItem(group, -1));
        QVERIFY(!simulation->getItem(block, -1));
        QCOMPARE(simulation->getItemCount(), qint64(0));
    }

    void decidePerItem()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(++m_view);
        const qint64 a = addIssue(simulation, "A", 0, "/grids/gone.x");
        const qint64 b = addIssue(simulation, "B", 0, "/grids/gone.x");
        addIssue(simulation, "C", 0, "/grids/gone.x");
        CIssuesDialog dialog(nullptr);
        dialog.enableDiscardDisplay();
        QVERIFY(!dialog.m_pDiscardDisplayB->isHidden());
        dialog.setSimulationId(simulation->getId());
        dialog.m_pDecideB->click();
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("A grid was not found"));
        dialog.m_pDiscardB->click();
        QVERIFY(!simulation->getItem(a, -1));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("B grid was not found"));
        // Going on without a grid display settles the one item only.
        dialog.m_pDiscardDisplayB->click();
        QCOMPARE(simulation->getItem(b, -1)->getIssue(), qint64(-1));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("C grid was not found"));
        dialog.m_pDecideB->click();
        QCOMPARE(dialog.m_pDiscardB->text(), QStringLiteral("Discard item"));
        dialog.m_pDiscardB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(simulation->getItemIdList(-1), (QVector<qint64>{b}));
    }

    void realFilesFineMissingAndMismatched();
    void damagedCgnsGrid();
    void updateAllDimensions();
    void browseToOtherFiles();
    void decidePerItemPicksBlocks();
    void dravoBlocksOnAVertexFile();
};

// Zones on files that are fine, moved away and of other block sizes, put in
// an order where a mismatch comes first.
void TestIssuesDialog::realFilesFineMissingAndMismatched()
{
    const QString folder = freshFolder();
    const QString two = absolute(folder + "/two.x");
    const QString gone = absolute(folder + "/gone.x");
    const QString lost = absolute(folder + "/lost.x");
    QVERIFY(QFile::copy(two, gone) && QFile::copy(two, lost));
    CNubraSimulation* fine = nubracase::registeredCase(++m_view);
    CZone* wing = zone(fine, "Wing", absolute(folder + "/one.x"), 0, IVector3D(5, 4, 3));
    QCOMPARE(wing->getIssue(), qint64(-1));
    QCOMPARE(registeredFile(wing), absolute(folder + "/one.x"));
    {
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(fine->getId());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.hasIssuedFiles());
    }

    // The case was saved, then its grid files moved (gone.x, lost.x).
    CNubraSimulation* simulation = nubracase::registeredCase(++m_view);
    QVERIFY(QFile::remove(gone) && QFile::remove(lost));
    CZone* odd = zone(simulation, "Odd", two, 1, IVector3D(9, 9, 9));
    CZone* a = zone(simulation, "A", gone, 0, IVector3D(5, 4, 3));
    zone(simulation, "Fine", two, 0, IVector3D(5, 4, 3));
    CZone* b = zone(simulation, "B", gone, 1, IVector3D(6, 3, 2));
    CZone* pylon = zone(simulation, "Pylon", lost, 1, IVector3D(6, 3, 2));
    CZone* c = zone(simulation, "C", gone, 0, IVector3D(5, 4, 3));
    QCOMPARE(odd->getIssue(), qint64(1));
    for (CZone* missing : {a, b, pylon, c})
        QCOMPARE(missing->getIssue(), qint64(0));
    const qint64 oddId = odd->getItemId();
    const qint64 pylonId = pylon->getItemId();

    CIssuesDialog dialog(nullptr);
    dialog.setSimulationId(simulation->getId());
    QVERIFY(dialog.hasIssuedFiles());
    QCOMPARE(dialog.getIssuedFileList(-1), (QStringList{two, gone, lost}));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Grid Not Found"));
    QCOMPARE(dialog.m_pHeadlineT->text(), gone + " was not found. 3 items effected.");
    QCOMPARE(dialog.m_pDetailsStackWidget->currentIndex(), 0);
    QCOMPARE(dialog.m_pDetailsTable->rowCount(), 3);
    QCOMPARE(dialog.m_pDetailsTable->item(2, 0)->text(), QStringLiteral("C"));
    QCOMPARE(dialog.m_pDetailsTable->item(1, 1)->text(), QStringLiteral("2"));
    QCOMPARE(dialog.m_pDetailsTable->item(1, 2)->text(), QStringLiteral("(6 x 3 x 2)"));
    QVERIFY(dialog.m_pUpdateDimensionsB->isHidden());
    QVERIFY(dialog.m_pDetailsTable->isColumnHidden(3));
    QVERIFY(dialog.m_pDiscardDisplayB->isHidden());

    dialog.m_pDiscardB->click();
    QCOMPARE(simulation->getItemCount(), qint64(3));
    QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("Pylon grid was not found"));
    QCOMPARE(dialog.m_pDetailsStackWidget->currentIndex(), 1);
    QCOMPARE(dialog.m_pDetailFilePathE->text(), lost + " : 2");
    QVERIFY(dialog.m_pDetailFileDimensionT->isHidden());
    QVERIFY(dialog.m_pDetailFileDimensionE->isHidden());

    dialog.m_pDiscardB->click();
    QVERIFY(!simulation->getItem(pylonId, -1));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dimension Mismatch"));
    QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("Odd dimensions mismatch"));
    QVERIFY(!dialog.m_pUpdateDimensionsB->isHidden());
    QCOMPARE(dialog.m_pUpdateDimensionsB->text(), QStringLiteral("Update dimensions"));
    QCOMPARE(dialog.m_pDetailFilePathE->text(), two + " : 2");
    QCOMPARE(dialog.m_pDetailDimensionE->text(), QStringLiteral("(9 x 9 x 9)"));
    QCOMPARE(dialog.m_pDetailFileDimensionE->text(), QStringLiteral("(6 x 3 x 2)"));
    QVERIFY(!dialog.m_pDetailFileDimensionT->isHidden());

    dialog.m_pUpdateDimensionsB->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    CItem* updated = simulation->getItem(oddId, -1);
    QCOMPARE(updated->getDimension(), IVector3D(6, 3, 2));
    QCOMPARE(updated->getParameterString("#Description", QString()), QStringLiteral("(6 x 3 x 2)"));
    QCOMPARE(updated->getIssue(), qint64(-1));
    QCOMPARE(registeredFile(updated), two);
}

// Three zones on blocks of the 1000-block file with other sizes: the table
// with the file's sizes per zone, its picture, and each zone taking its own
// block's sizes.
void TestIssuesDialog::updateAllDimensions()
{
    // Named as the working folder sees it, for a picture alike in every run.
    const QString file = freshFolder("table") + "/thousand.x";
    CNubraSimulation* simulation = nubracase::registeredCase(++m_view);
    const QVector<int> blocks{0, 5, 999};
    QVector<CZone*> zones;
    for (int block : blocks)
        zones << zone(simulation, QStringLiteral("Zone %1").arg(block + 1), file, block, IVector3D(9, 9, 9));
    for (CZone* z : zones)
        QCOMPARE(z->getIssue(), qint64(1));

    CIssuesDialog dialog(nullptr);
    dialog.setSimulationId(simulation->getId());
    QCOMPARE(dialog.m_pHeadlineT->text(), file + " has different dimensions for 3 items.");
    QCOMPARE(dialog.m_pUpdateDimensionsB->text(), QStringLiteral("Update all dimensions"));
    QVERIFY(!dialog.m_pDetailsTable->isColumnHidden(3));
    for (int row = 0; row < 3; ++row) {
        const IVector3D n = thousandBlock(blocks.at(row));
        QCOMPARE(dialog.m_pDetailsTable->item(row, 1)->text(), QString::number(blocks.at(row) + 1));
        QCOMPARE(dialog.m_pDetailsTable->item(row, 2)->text(), QStringLiteral("(9 x 9 x 9)"));
        QCOMPARE(dialog.m_pDetailsTable->item(row, 3)->text(),
                 QStringLiteral("(%1 x %2 x %3)").arg(n.x).arg(n.y).arg(n.z));
    }
    dialog.show();
    dialog.m_pDetailsCB->click();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    const QString failure = checkWidgetImage(settledGrab(&dialog), "dialogs", "issuesdialog-table", 24, 150);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    dialog.m_pUpdateDimensionsB->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (int i = 0; i < 3; ++i) {
        const IVector3D n = thousandBlock(blocks.at(i));
        QCOMPARE(zones.at(i)->getDimension(), n);
        QCOMPARE(zones.at(i)->getParameterString("#Description", QString()),
                 QStringLiteral("(%1 x %2 x %3)").arg(n.x).arg(n.y).arg(n.z));
        QCOMPARE(zones.at(i)->getIssue(), qint64(-1));
        QCOMPARE(registeredFile(zones.at(i)), file);
    }
}

// Browse with the whole file at hand: files that are no grid change
// nothing; a two-block file fits the zone on block 2 and leaves the zone on
// block 5 without its grid. Then the picture of one mismatched zone.
void TestIssuesDialog::browseToOtherFiles()
{
    const QString folder = freshFolder();
    const QString gone = absolute(folder + "/gone.x");
    CNubraSimulation* simulation = nubracase::registeredCase(++m_view);
    CZone* far = zone(simulation, "Far", gone, 4, IVector3D(5, 4, 3));
    CZone* near = zone(simulation, "Near", gone, 1, IVector3D(6, 3, 2));
    CIssuesDialog dialog(nullptr);
    dialog.setSimulationId(simulation->getId());
    QCOMPARE(dialog.m_pHeadlineT->text(), gone + " was not found. 2 items effected.");

    for (const char* name : {"notes.txt", "short.x", "prostar.vrt"}) {
        answerBrowse(absolute(folder + "/" + name));
        CMessageBoxRecorder box;
        dialog.m_pBrowseB->click();
        QVERIFY2(box.m_answered, name);
        QCOMPARE(box.m_title, QStringLiteral("Invalid Grid File"));
        QCOMPARE(box.m_text, QStringLiteral("The selected file is not a valid grid file"));
        QCOMPARE(far->getGridAbsoluteFileName(), gone);
        QCOMPARE(near->getIssue(), qint64(0));
    }
    answerBrowse(QString());
    dialog.m_pBrowseB->click();
    QCOMPARE(near->getGridAbsoluteFileName(), gone);
    QCOMPARE(m_captions.last(), QStringLiteral("Select grid file"));

    const QString two = absolute(folder + "/two.x");
    answerBrowse(two);
    dialog.m_pBrowseB->click();
    QCOMPARE(far->getIssue(), qint64(0));
    QCOMPARE(far->getGridAbsoluteFileName(), gone);
    QCOMPARE(far->getGridFileIndex(), qint64(4));
    QCOMPARE(near->getIssue(), qint64(-1));
    QCOMPARE(near->getGridAbsoluteFileName(), two);
    QCOMPARE(near->getDimension(), IVector3D(6, 3, 2));
    QCOMPARE(registeredFile(near), two);
    QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("Far grid was not found"));
    dialog.m_pDiscardB->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // One zone of other sizes, its details as a person sees them; the
    // path as the test's working folder names it keeps the picture alike.
    CNubraSimulation* other = nubracase::registeredCase(++m_view);
    zone(other, "Wing @ Left", freshFolder("mismatch") + "/two.x", 0, IVector3D(5, 4, 4));
    CIssuesDialog mismatch(nullptr);
    mismatch.setSimulationId(other->getId());
    QCOMPARE(mismatch.m_pDetailFileDimensionE->text(), QStringLiteral("(5 x 4 x 3)"));
    mismatch.show();
    mismatch.m_pDetailsCB->click();
    QVERIFY(QTest::qWaitForWindowExposed(&mismatch));
    QApplication::processEvents();
    const QString failure = checkWidgetImage(settledGrab(&mismatch), "dialogs", "issuesdialog-mismatch", 24, 150);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// A zone whose grid is a damaged CGNS file (one that makes the CGNS library
// ask for 2 GB): the dialog says the grid cannot be read and why, in the
// check's words; Discard settles it.
void TestIssuesDialog::damagedCgnsGrid()
{
    REQUIRE_TEST_DATA("cgns/damaged/cgns-children-2gb.cgns");
    const QString folder = freshFolder(QStringLiteral("damaged"));
    const QString file = folder + "/grid.cgns";
    QVERIFY(QFile::copy(peers::testDataDir() + "/cgns/damaged/cgns-children-2gb.cgns", file));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    CNubraSimulation* simulation = nubracase::registeredCase(++m_view);
    CZone* wing = zone(simulation, "Wing", file, 0, IVector3D(4, 3, 2));
    QCOMPARE(wing->getIssue(), qint64(0));
    CIssuesDialog dialog(nullptr);
    dialog.setSimulationId(simulation->getId());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Grid Cannot Be Read"));
    QCOMPARE(dialog.m_pHeadlineT->text(),
             "Wing grid cannot be read\n" + file
                 + QStringLiteral(" (taken for a CGNS file): the file is damaged: the CGNS library asked for more than "
                                  "the 513 MB a file of its size may take (an allocation of 2147483656 bytes failed) "
                                  "while opening the file with the CGNS library"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    const QString failure = checkWidgetImage(settledGrab(&dialog), "dialogs", "issuesdialog-damaged-cgns", 24, 150);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    dialog.m_pDiscardB->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(simulation->getItemList(0).isEmpty());
}

// Deciding per item: three zones of one missing file treated one after
// another, the block of a multi-block file picked in the list.
void TestIssuesDialog::decidePerItemPicksBlocks()
{
    const QString folder = freshFolder();
    const QString gone = absolute(folder + "/gone.x");
    const QString two = absolute(folder + "/two.x");
    const QString one = absolute(folder + "/one.x");
    CNubraSimulation* simulation = nubracase::registeredCase(++m_view);
    QVector<CZone*> zones;
    for (const char* name : {"P", "Q", "R"})
        zones << zone(simulation, name, gone, 0, IVector3D(2, 2, 2));
    CIssuesDialog dialog(nullptr);
    dialog.setSimulationId(simulation->getId());
    dialog.m_pDecideB->click();
    QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("P grid was not found"));
    QCOMPARE(dialog.m_pDecideB->text(), QStringLiteral("Let me decide for each file..."));

    const QVector<QString> files{two, two, one};
    const QVector<int> rows{1, 0, -1};
    const QVector<IVector3D> sizes{IVector3D(6, 3, 2), IVector3D(5, 4, 3), IVector3D(5, 4, 3)};
    const QStringList next{"Q grid was not found", "R grid was not found"};
    for (int step = 0; step < 3; ++step) {
        answerBrowse(files.at(step));
        QString title;
        auto picker = rows.at(step) >= 0 ? pickBlock(rows.at(step), &title) : nullptr;
        dialog.m_pBrowseB->click();
        if (picker) {
            QVERIFY(picker->m_answered);
            QCOMPARE(title, QStringLiteral("Select Zone Grid"));
        }
        CZone* treated = zones.at(step);
        QCOMPARE(treated->getIssue(), qint64(-1));
        QCOMPARE(treated->getGridAbsoluteFileName(), files.at(step));
        QCOMPARE(treated->getGridFileIndex(), qint64(qMax(rows.at(step), 0)));
        QCOMPARE(treated->getDimension(), sizes.at(step));
        QCOMPARE(registeredFile(treated), files.at(step));
        for (int later = step + 1; later < 3; ++later)
            QCOMPARE(zones.at(later)->getIssue(), qint64(0));
        if (step < 2)
            QCOMPARE(dialog.m_pHeadlineT->text(), next.at(step));
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Dravo blocks whose grid file is gone: their sizes read in points; one
// browsed to a StarCD vertex file takes its block 0 with the file's points,
// the other goes on without a grid once the caller allows it.
void TestIssuesDialog::dravoBlocksOnAVertexFile()
{
    const QString folder = freshFolder();
    const QString gone = absolute(folder + "/gone.vrt");
    auto* simulation = new CDravoSimulation;
    SimulationManager()->addSimulation(simulation, ++m_view);
    QVector<CItem*> blocks;
    for (qint64 points : {120, 80}) {
        CItem* block = simulation->getItem(simulation->createItem(0, -1, false, -1, -1, 0), -1);
        block->setName(QStringLiteral("Block %1").arg(points), 0);
        block->setDimension(IVector3D(points, 1, 1));
        setGridAbsoluteFileName(*block, gone);
        block->setParameter("Grid.FileIndex", 3LL, -1LL);
        block->registerGrid();
        QCOMPARE(block->getIssue(), qint64(0));
        QCOMPARE(block->getGridType(), qint64(2));
        blocks << block;
    }
    CIssuesDialog dialog(nullptr);
    dialog.setSimulationId(simulation->getId());
    QCOMPARE(dialog.m_pDetailsTable->item(0, 2)->text(), QStringLiteral("(120 Points)"));
    QCOMPARE(dialog.m_pDetailsTable->item(1, 2)->text(), QStringLiteral("(80 Points)"));
    QVERIFY(dialog.m_pDiscardDisplayB->isHidden());
    dialog.m_pDecideB->click();
    QCOMPARE(dialog.m_pDetailDimensionE->text(), QStringLiteral("(120 Points)"));

    const QString vertices = absolute(folder + "/vertex.vrt");
    answerBrowse(vertices);
    dialog.m_pBrowseB->click();
    CItem* first = blocks.at(0);
    QCOMPARE(first->getIssue(), qint64(-1));
    QCOMPARE(first->getParameterInt("Grid.FileIndex", -1), qint64(0));
    QCOMPARE(first->getDimension(), IVector3D(100, 1, 1));
    QCOMPARE(getGridAbsoluteFileName(*first), vertices);
    QCOMPARE(registeredFile(first), vertices);
    QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("Block 80 grid was not found"));
    QCOMPARE(dialog.m_pDetailDimensionE->text(), QStringLiteral("(80 Points)"));

    dialog.enableDiscardDisplay();
    QVERIFY(!dialog.m_pDiscardDisplayB->isHidden());
    dialog.m_pDiscardDisplayB->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    CItem* second = blocks.at(1);
    QCOMPARE(second->getIssue(), qint64(-1));
    QCOMPARE(getGridAbsoluteFileName(*second), gone);
    QCOMPARE(registeredFile(second), QString());
    QCOMPARE(simulation->getItemCount(), qint64(2));
}

} // namespace tst_issuesdialog

using tst_issuesdialog::TestIssuesDialog;

QTEST_MAIN(TestIssuesDialog)
#include "tst_issuesdialog.moc"
