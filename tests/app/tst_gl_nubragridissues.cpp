// A saved Nubra case loaded into the real main window after its grid file
// was moved: the load puts the missing file to the user in the issues
// dialog once, one Browse to the file's new place settles every zone, and
// the zones are registered on that file and drawn in the view.
#include "app/mainwindow.h"
#include "app/support/caseviewfixture.h"
#include "app/support/windowfixture.h"
#include "dialogs/filebrowser.h"
#include "dialogs/issuesdialog.h"
#include "model/grid.h"
#include "modules/nubra/support/nubracase.h"
#include "selectables/selectablemanager.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace tst_gl_nubragridissues {

using namespace nubracase;

class TestGlNubraGridIssues : public QObject
{
    Q_OBJECT

private slots:
    void movedGridFoundWithOneBrowse();
};

void TestGlNubraGridIssues::movedGridFoundWithOneBrowse()
{
    QTemporaryDir config;
    QTemporaryDir dir;
    QVERIFY(config.isValid() && dir.isValid());
    CLegendDocumentGui gui;
    installProgramModules(config.path(), &gui);
    std::unique_ptr<CMainWindow> window = showMainWindow(QSize(900, 700));
    const qint64 view = window->getActiveViewId();
    QVERIFY(view >= 0);
    const QImage empty = window->grab().toImage();

    // The case as saved: three zones on the blocks of one grid file.
    const QString grid = QDir(dir.path()).filePath("wing.x");
    const QVector<IVector3D> blocks{IVector3D(6, 5, 4), IVector3D(4, 4, 4), IVector3D(5, 3, 3)};
    QVERIFY(writeGrid(grid, blocks, boxNodes));
    const QString caseFile = QDir(dir.path()).filePath("wing.orvel");
    {
        CNubraSimulation* source = registeredCase(view + 1000);
        source->setFilePath(caseFile);
        for (int b = 0; b < blocks.size(); ++b)
            zoneOnBlock(source, QStringLiteral("Zone %1").arg(b + 1), grid, b, blocks.at(b));
        QFile file(caseFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(source->saveToByteArray()) > 0);
        SimulationManager()->removeView(view + 1000);
    }
    // Then the grid file moved into a folder of its own.
    QVERIFY(QDir(dir.path()).mkdir("grids"));
    const QString moved = QDir(dir.path()).filePath("grids/wing.x");
    QVERIFY(QFile::rename(grid, moved));

    QStringList headlines;
    CFileBrowser::setAnswerer([&](const QString&, const QString&) { return moved; });
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<CIssuesDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        headlines << dialog->m_pHeadlineT->text();
        // Shown once more, the loop did not end: give the zones up.
        if (headlines.size() == 1)
            dialog->m_pBrowseB->click();
        else
            dialog->m_pDiscardB->click();
    });
    answer.start(10);
    QFile file(caseFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    auto* loaded = new CNubraSimulation;
    loaded->setFilePath(caseFile);
    SimulationManager()->addSimulation(loaded, view);
    QVERIFY(loaded->loadFromByteArray(file.readAll(), -1.0));
    answer.stop();
    CFileBrowser::setAnswerer(nullptr);

    QCOMPARE(headlines, QStringList{grid + " was not found. 3 items effected."});
    QCOMPARE(loaded->getItemList(0).size(), 3);
    for (CItem* item : loaded->getItemList(0)) {
        auto* zone = dynamic_cast<CZone*>(item);
        QVERIFY(zone);
        QCOMPARE(zone->getIssue(), qint64(-1));
        QCOMPARE(zone->getGridAbsoluteFileName(), moved);
        IGrid* registered = GridManager()->getGrid(loaded->getId(), zone->getItemId(), zone->getDataKey(), -1.0);
        QVERIFY(registered);
        QCOMPARE(registered->getFileName(), moved);
        QCOMPARE(registered->getNodeCount(), blocks.at(int(zone->getGridFileIndex())).x *
                                                 blocks.at(int(zone->getGridFileIndex())).y *
                                                 blocks.at(int(zone->getGridFileIndex())).z);
        registered->Dispose();
        QVERIFY(!SelectableManager()->getItemSelectableList(view, loaded->getId(), zone->getItemId(), 64).isEmpty());
    }
    window->zoomViewToFit(view);
    window->refreshView(view, true, true);
    QTest::qWait(300);
    const QImage shown = window->grab().toImage();
    // Kept to be looked at.
    QDir().mkpath(QStringLiteral(ORVEL_BINARY_DIR "/widget-images"));
    shown.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/nubra_moved_grid_window.png"));
    const int drawn = differingPixels(empty, shown);
    QVERIFY2(drawn > 1000, qPrintable(QString::number(drawn)));

    SimulationManager()->removeSimulation(loaded->getId(), view);
    closeProgramWindow(window);
}

} // namespace tst_gl_nubragridissues

using tst_gl_nubragridissues::TestGlNubraGridIssues;

QTEST_MAIN(TestGlNubraGridIssues)
#include "tst_gl_nubragridissues.moc"
