// The writers that save through a save file, on a full disk (a small tmpfs
// filled to its last byte): the case file, restart and display-state files,
// a text written through a stream and a running solver's instruction file
// each report the disk's reason and leave the old file as it was; on a disk
// with room they replace it.
#include "core/checkedsave.h"
#include "remote/instructionfile.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/restartfile.h"
#include "simulation/simulationfile.h"
#include "support/fulldisk.h"
#include "support/peers.h"

#include <QFile>
#include <QTextStream>
#include <QtTest>

#include <functional>

namespace {

using Writer = std::function<bool(const QString& path, QString* reason)>;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFullDiskSaves : public QObject
{
    Q_OBJECT

private slots:
    void writersKeepTheOldFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("case file") << Writer([](const QString& path, QString* reason) {
            CSimulationFile::SContents contents;
            contents.moduleName = QStringLiteral("Nubra");
            contents.simulationBytes = QByteArray(200, 's');
            return CSimulationFile::writeFile(path, contents, reason);
        });
        QTest::newRow("restart file") << Writer([](const QString& path, QString* reason) {
            return CRestartFile::writeFile(path, QByteArray(300, 'r'), reason);
        });
        QTest::newRow("display-state file") << Writer([](const QString& path, QString* reason) {
            return CDisplayStateFile::writeFile(path, QByteArray("{\"version\": 1.0}\n"), reason);
        });
        QTest::newRow("text through a stream (input files)") << Writer([](const QString& path, QString* reason) {
            CCheckedSave file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            QTextStream stream(&file);
            stream << "! Selka input\n" << QString(100, QLatin1Char('x')) << "\n";
            return file.commit(reason, &stream);
        });
        QTest::newRow("instruction file") << Writer([](const QString& path, QString* reason) {
            return CInstructionFile::writeLocal(path, {QStringLiteral("stop"), QStringLiteral("write restart")},
                                                reason);
        });
    }

    void writersKeepTheOldFile()
    {
        QFETCH(Writer, writer);
        CFullDisk disk;
        REQUIRE_PEER(disk.isMounted(), "root, to mount a small tmpfs");
        const QString path = disk.filePath(QStringLiteral("saved"));
        const QByteArray old("the file as it was\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        }
        QVERIFY(disk.fill());
        QString reason;
        QVERIFY(!writer(path, &reason));
        QVERIFY2(reason.contains(QStringLiteral("No space left on device")), qPrintable(reason));
        QCOMPARE(readAll(path), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("filler"), QStringLiteral("saved")}));

        // With room again the save replaces the file.
        QVERIFY(QFile::remove(disk.filePath(QStringLiteral("filler"))));
        reason.clear();
        QVERIFY2(writer(path, &reason), qPrintable(reason));
        QVERIFY(readAll(path) != old);
    }
};

QTEST_MAIN(TestFullDiskSaves)
#include "tst_fulldisksaves.moc"
