// Where a saved case finds a data file or folder it names, on real folders:
// a case saved in "saved" and opened from "saved" (not moved), from "copy"
// (the folder copied, both sets of files there, or the copy's own file
// deleted), from "alone" (the case file copied without its data), from
// "moved" (the original gone) and from a folder without its data, with and
// without a folder the user located.
#include "simulation/casefilelocator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Compares what a locator answers about files and folders with what really lies in a temporary
// tree, built once and not changed by the rows. Rows name places relative to that tree, and the
// test functions turn them into full paths and build a locator from the present path of the case
// file and the folder it was saved in. For files two answers are checked: the file found, which
// may be nowhere, and the path where it is expected, which every row gives even when nothing
// exists there. For folders the single answer may be a folder that has not been made yet.
class TestCaseFileLocator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // An empty name stays empty instead of becoming a path in the tree, because the rows use it
    // for unknown, not given or nowhere.
    QString at(const QString& name) const { return name.isEmpty() ? QString() : m_dir.filePath(name); }

    // Makes the parent folders first, since opening a file for writing does not create them.
    bool touch(const QString& name)
    {
        QDir().mkpath(QFileInfo(at(name)).absolutePath());
        QFile file(at(name));
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The gaps matter as much as the files: "copy" has no only.x although "saved" has one, and
        // "alone" has nothing but the case file.
        for (const char* name : {"saved/grid.x", "saved/data/flow.q", "copy/grid.x", "copy/data/flow.q",
                                 "shared/wing.x", "bare/empty.txt", "found/grid.x", "found/sub/flow.q",
                                 "moved/grid.x", "saved/only.x", "alone/case.orvel"})
            QVERIFY(touch(name));
        // Neither "saved" nor "moved" gets a runs folder, so the folder rows can tell a present
        // neighbour from an absent one.
        QVERIFY(QDir().mkpath(at("copy/runs")));
    }

    void locateFile_data()
    {
        QTest::addColumn<QString>("opened"); // the folder of the case file now
        QTest::addColumn<QString>("saved");  // the folder it was saved in; empty: unknown
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("relative"); // empty: derived from the saved folder
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("found"); // empty: nowhere
        QTest::addColumn<QString>("expected");
        // Both files exist here, so the row shows the two answers parting: the search keeps the
        // stored file, the expected path follows the relative name.
        QTest::newRow("not moved: the stored file") << "saved" << "saved" << "saved/grid.x" << "copy/grid.x"
                                                    << "" << "saved/grid.x" << "copy/grid.x";
        QTest::newRow("copied: the copy's own file") << "copy" << "saved" << "saved/grid.x" << "" << ""
                                                     << "copy/grid.x" << "copy/grid.x";
        QTest::newRow("copied, in a subfolder") << "copy" << "saved" << "saved/data/flow.q" << "" << ""
                                                << "copy/data/flow.q" << "copy/data/flow.q";
        QTest::newRow("copied, its own file deleted: not the original's")
            << "copy" << "saved" << "saved/only.x" << "" << "" << "" << "copy/only.x";
        QTest::newRow("copied, its own file deleted, with its relative name")
            << "copy" << "saved" << "saved/only.x" << "copy/only.x" << "" << "" << "copy/only.x";
        // Same stored file as in the two rows before, but no other data was copied along, so the
        // original is accepted.
        QTest::newRow("case file copied alone: the original's files")
            << "alone" << "saved" << "saved/only.x" << "" << "" << "saved/only.x" << "alone/only.x";
        QTest::newRow("moved: the stored relative name") << "moved" << "" << "gone/grid.x" << "grid.x" << ""
                                                         << "moved/grid.x" << "moved/grid.x";
        QTest::newRow("moved, data left outside: the stored file")
            << "moved" << "saved" << "shared/wing.x" << "" << "" << "shared/wing.x" << "moved/../shared/wing.x";
        QTest::newRow("nowhere") << "bare" << "saved" << "gone/grid.x" << "" << "" << ""
                                 << "bare/../gone/grid.x";
        QTest::newRow("located: the relative position") << "bare" << "saved" << "saved/sub/flow.q" << "" << "found"
                                                        << "found/sub/flow.q" << "bare/sub/flow.q";
        // The relative position ../elsewhere/grid.x leads to nothing from "found", so the bare
        // file name is looked up there. The expected path ignores the located folder.
        QTest::newRow("located: the file name") << "bare" << "saved" << "elsewhere/grid.x" << "" << "found"
                                                << "found/grid.x" << "bare/../elsewhere/grid.x";
        QTest::newRow("no case file: as stored") << "" << "" << "saved/grid.x" << "grid.x" << "" << "saved/grid.x"
                                                 << "saved/grid.x";
    }

    void locateFile()
    {
        QFETCH(QString, opened);
        QFETCH(QString, saved);
        QFETCH(QString, stored);
        QFETCH(QString, relative);
        QFETCH(QString, search);
        QFETCH(QString, found);
        QFETCH(QString, expected);
        CCaseFileLocator locator(opened.isEmpty() ? QString() : at(opened + "/case.orvel"), at(saved));
        locator.setSearchFolder(at(search));
        // A name with a slash is a place in the tree and is rewritten from the opened folder:
        // copy/grid.x opened from "saved" becomes ../copy/grid.x. A bare name is passed as it
        // stands.
        const QString relativeName = relative.contains('/') ? QDir(at(opened)).relativeFilePath(at(relative))
                                                            : relative;
        QCOMPARE(locator.locateFile(at(stored), relativeName), at(found).isEmpty() ? QString()
                                                                                    : QDir::cleanPath(at(found)));
        QCOMPARE(locator.expectedFile(at(stored), relativeName), QDir::cleanPath(at(expected)));
    }

    void locateFolder_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("located");
        QTest::newRow("the case's own folder") << "moved" << "saved" << "saved" << "moved";
        QTest::newRow("inside it, not made yet") << "moved" << "saved" << "saved/runs/1" << "moved/runs/1";
        QTest::newRow("beside it, present at the new place") << "copy/deeper" << "saved/deeper" << "saved/runs"
                                                             << "copy/runs";
        QTest::newRow("beside it, absent at the new place") << "moved/deeper" << "saved/deeper" << "saved/runs"
                                                            << "saved/runs";
        QTest::newRow("not moved") << "saved" << "saved" << "saved/runs" << "saved/runs";
    }

    void locateFolder()
    {
        QFETCH(QString, opened);
        QFETCH(QString, saved);
        QFETCH(QString, stored);
        QFETCH(QString, located);
        // No case.orvel exists in these folders, so the path alone has to be enough for the
        // locator.
        const CCaseFileLocator locator(at(opened + "/case.orvel"), at(saved));
        QCOMPARE(locator.locateFolder(at(stored)), QDir::cleanPath(at(located)));
    }
};

QTEST_MAIN(TestCaseFileLocator)
#include "tst_casefilelocator.moc"
