// Probing Plot3D files before an import: file types, block sizes (checked
// against VTK's reader on public files), numbered series, and the variable
// names of function files with the renaming dialog answered by a timer.
#include "dialogs/multiplerenamingdialog.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "modules/plot3d/misc.h"
#include "support/fixtures.h"
#include "support/peers.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using plot3dtest::fixtureFolder;

namespace {

QVector<long long> flat(const QVector<IVector3D>& dims)
{
    QVector<long long> values;
    for (const IVector3D& d : dims)
        values << d.x << d.y << d.z;
    return values;
}

struct SDialogSeen
{
    bool shown = false;
    QString title;
    QString headline;
    QStringList names;
    bool hasParent = true;
};

// Answers the next modal renaming dialog: OK or Cancel, after noting what
// it showed.
void answerDialog(SDialogSeen& seen, bool accept)
{
    QTimer::singleShot(0, [&seen, accept]() {
        auto* dialog = qobject_cast<CMultipleRenamingDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.headline = dialog->findChild<QLabel*>(QStringLiteral("m_pHeadlineT"))->text();
        seen.names = dialog->m_NameList;
        seen.hasParent = dialog->parentWidget() != nullptr;
        if (accept)
            dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        else
            dialog->reject();
    });
}

}   // namespace

class TestMisc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void series_data();
    void series();
    void unrecognisedFiles_data();
    void unrecognisedFiles();
    void blockSizesOfPublicFiles_data();
    void blockSizesOfPublicFiles();
    void functionNames_data();
    void functionNames();

private:
    QString m_probes;
};

void TestMisc::initTestCase()
{
    QString error;
    const QString root = fixtureFolder(error);
    QVERIFY2(!root.isEmpty(), qPrintable(error));
    m_probes = root + QStringLiteral("/probes");
}

void TestMisc::series_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QVector<long long>>("dims");
    QTest::addColumn<QStringList>("members");   // names in the file's folder
    QTest::addColumn<QVector<long long>>("codes");

    const QVector<long long> q{3, 2, 2, 2, 2, 2};
    QTest::newRow("run0001.q of three") << "series/run0001.q" << q
                                        << QStringList{"run0001.q", "run0002.q", "run0003.q"}
                                        << QVector<long long>{1, 2, 3};
    QTest::newRow("run0003.q gives the same series") << "series/run0003.q" << q
                                                     << QStringList{"run0001.q", "run0002.q", "run0003.q"}
                                                     << QVector<long long>{1, 2, 3};
    QTest::newRow("run0001.q alone") << "alone/run0001.q" << q << QStringList() << QVector<long long>();
    QTest::newRow("grid without digits, blocks 10x20x30 and 5x5x5")
        << "grid/wing.x" << QVector<long long>{10, 20, 30, 5, 5, 5} << QStringList() << QVector<long long>();
    QTest::newRow("one member of each kind in the folder") << "grid/grid0001.q" << q << QStringList()
                                                           << QVector<long long>();
    // Listing order, case-blind: flow-3, flow001, flow1, flow10, flow2,
    // FLOW3 (prefix differs in case), flow_a (no number); flow7.q is a folder.
    QTest::newRow("listing order, signs, equal numbers")
        << "flow/flow1.q" << q << QStringList{"flow-3.q", "flow001.q", "flow1.q", "flow10.q", "flow2.q"}
        << QVector<long long>{-3, 1, 1, 10, 2};
    QTest::newRow("flow10.q joins the same series")
        << "flow/flow10.q" << q << QStringList{"flow-3.q", "flow001.q", "flow1.q", "flow10.q", "flow2.q"}
        << QVector<long long>{-3, 1, 1, 10, 2};
    QTest::newRow("flow-3.q: prefix flow-, no series") << "flow/flow-3.q" << q << QStringList()
                                                       << QVector<long long>();
    QTest::newRow("FLOW3.q: case-sensitive prefix, no series") << "flow/FLOW3.q" << q << QStringList()
                                                               << QVector<long long>();
    QTest::newRow("flow_a.q: no digits at the end") << "flow/flow_a.q" << q << QStringList()
                                                    << QVector<long long>();
    QTest::newRow("0005.q: empty prefix") << "zero/0005.q" << q << QStringList{"0005.q", "0007.q", "12.q"}
                                          << QVector<long long>{5, 7, 12};
    QTest::newRow("hidden member: no series") << "hidden/.run1.q" << q << QStringList() << QVector<long long>();
    QTest::newRow("visible file beside hidden ones") << "hidden/run3.q" << q << QStringList()
                                                     << QVector<long long>();
}

void TestMisc::series()
{
    QFETCH(QString, file);
    QFETCH(QVector<long long>, dims);
    QFETCH(QStringList, members);
    QFETCH(QVector<long long>, codes);

    const QString path = m_probes + "/" + file;
    const CDataPack info = CMisc::getFileInfo(path);
    QCOMPARE(info.getParameterString("FileName", ""), path);
    const FileType_e grid = CGridIO::getFileType(path, true, true);
    const long long type = grid != FILETYPE_NONE ? grid : CSolutionIO::getFileType(path);
    QVERIFY(type != 0);
    QCOMPARE(info.getParameterInt("FileType", 999999), type);
    QCOMPARE(info.getParameterBool("IsValid", true), true);
    QCOMPARE(flat(info.getParameterIVector3DList("GridDimList", {})), dims);

    QStringList expectedFiles;
    const QString folder = QFileInfo(path).absolutePath();
    for (const QString& m : members)
        expectedFiles.append(folder + "/" + m);
    QCOMPARE(info.getParameterBool("IsTransient", true), !members.isEmpty());
    QCOMPARE(info.getParameterStringList("TransientFileList", {}), expectedFiles);
    QCOMPARE(info.getParameterIntList("TransientTimeCodeList", {}), codes);
}

void TestMisc::unrecognisedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("text file") << "func/text.f";
    QTest::newRow("name file") << "func/wing.nam";
    QTest::newRow("missing file") << "func/none0001.q";
    QTest::newRow("folder named like a member") << "flow/flow7.q";
}

void TestMisc::unrecognisedFiles()
{
    QFETCH(QString, file);
    const QString path = m_probes + "/" + file;
    const CDataPack info = CMisc::getFileInfo(path);
    QCOMPARE(info.getParameterString("FileName", ""), path);
    QCOMPARE(info.getParameterInt("FileType", 999999), 0LL);
    QCOMPARE(info.getParameterBool("IsValid", true), false);
    // Nothing else is stored: the absent keys read as their defaults.
    QCOMPARE(info.getParameterBool("IsTransient", true), true);
    QVERIFY(info.getParameterIVector3DList("GridDimList", {}).isEmpty());
    QVERIFY(info.getParameterStringList("TransientFileList", {}).isEmpty());
}

void TestMisc::blockSizesOfPublicFiles_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("solution");
    // ORVEL_TESTDATA_DIR in the environment points a checkout elsewhere at
    // the shared files.
    const QString data = qEnvironmentVariable("ORVEL_TESTDATA_DIR", QStringLiteral(ORVEL_TESTDATA_DIR)) + "/plot3d/";
    QTest::newRow("blunt fin") << data + "bluntfinxyz.bin" << data + "bluntfinq.bin";
    QTest::newRow("multi-block Fortran") << data + "multi-bin.xyz" << data + "multi-bin.q";
    QTest::newRow("multi-block C") << data + "multi-bin-C.xyz" << data + "multi-bin-C.q";
}

void TestMisc::blockSizesOfPublicFiles()
{
    QFETCH(QString, grid);
    QFETCH(QString, solution);
    REQUIRE_PEER(QFileInfo::exists(grid), QStringLiteral("the shared test data file %1").arg(grid));
    REQUIRE_PYTHON_MODULES("vtk");
    QProcess vtk;
    vtk.start("/usr/bin/python3", {QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/vtk_plot3d_dims.py"), grid, solution});
    QVERIFY(vtk.waitForFinished(120000));
    QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
    const QString expected = QString::fromUtf8(vtk.readAllStandardOutput()).trimmed();

    for (const QString& path : {grid, solution}) {
        const CDataPack info = CMisc::getFileInfo(path);
        QVERIFY(info.getParameterBool("IsValid", true));
        QStringList words;
        for (const IVector3D& d : info.getParameterIVector3DList("GridDimList", {}))
            words.append(QStringLiteral("%1x%2x%3").arg(d.x).arg(d.y).arg(d.z));
        QCOMPARE(words.join(' '), expected);
        QCOMPARE(info.getParameterBool("IsTransient", true), false);
    }
}

void TestMisc::functionNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("result");

    QTest::newRow("three names for three variables, no dialog")
        << "func/three.f" << QStringList{"a", "b", "c"} << true << false << QStringList()
        << QStringList{"a", "b", "c"};
    QTest::newRow("wrong count: defaults, no name file")
        << "func/three.f" << QStringList{"a"} << true << true << QStringList{"three-F1", "three-F2", "three-F3"}
        << QStringList{"three-F1", "three-F2", "three-F3"};
    QTest::newRow("name file of two lines for four variables")
        << "func/wing.f" << QStringList() << true << true << QStringList{"p", "T", "wing-F3", "wing-F4"}
        << QStringList{"p", "T", "wing-F3", "wing-F4"};
    QTest::newRow("name file longer than the count, empty line kept")
        << "func/many.f" << QStringList{"x", "y", "z"} << true << true << QStringList{"first", ""}
        << QStringList{"first", ""};
    QTest::newRow("cancel gives no names")
        << "func/wing.f" << QStringList{"a"} << false << true << QStringList{"p", "T", "wing-F3", "wing-F4"}
        << QStringList();
    QTest::newRow("not a function file") << "func/text.f" << QStringList{"a"} << true << false << QStringList()
                                         << QStringList();
    QTest::newRow("missing file") << "func/none.f" << QStringList() << true << false << QStringList()
                                  << QStringList();
}

void TestMisc::functionNames()
{
    QFETCH(QString, file);
    QFETCH(QStringList, given);
    QFETCH(bool, accept);
    QFETCH(bool, dialog);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, result);

    SDialogSeen seen;
    answerDialog(seen, accept);
    const QStringList names = CMisc::getFunctionVariableNameList(m_probes + "/" + file, given);
    QCoreApplication::processEvents();   // a timer that found no dialog runs now
    QCOMPARE(seen.shown, dialog);
    if (dialog) {
        const QString base = QFileInfo(file).completeBaseName();
        QCOMPARE(seen.title, QStringLiteral("Function %1 Variables").arg(base));
        QCOMPARE(seen.headline, QStringLiteral("Set variable names"));
        QCOMPARE(seen.names, shown);
        QVERIFY(!seen.hasParent);
    }
    QCOMPARE(names, result);
}

QTEST_MAIN(TestMisc)
#include "tst_misc.moc"
