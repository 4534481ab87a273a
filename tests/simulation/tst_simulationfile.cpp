// The simulation file: a byte-for-byte round trip, an independent decoder,
// damaged containers, a save that fails keeps the old file and the
// document's saved state, and a writer killed in the middle of a save.
#include "simulation/documentgui.h"
#include "simulation/simulation.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/testsimulation.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace
{
CSimulationFile::SContents sample()
{
    CSimulationFile::SContents c;
    c.moduleName = QStringLiteral("CGNS Unstructured");
    c.simulationBytes = QByteArray(1000, 's');
    c.displayBytes = QByteArray(37, 'd');
    SCamera camera;
    camera.rect = QRect(1, 2, 300, 200);
    camera.viewCenter = QPointF(0.5, -0.5);
    camera.viewMatrix.translate(1, 2, 3);
    c.cameraBytes = camera.toByteArray();
    c.pivot = DVector3D(1.5, -2.0, 3.25);
    return c;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSimulationFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        IDocumentGui::install(nullptr);
        CTestSimulation::removeAllViews();
    }

    void roundTripByteForByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        QVERIFY(CSimulationFile::writeFile(path, sample()));
        const QByteArray written = readAll(path);
        CSimulationFile::SContents read;
        QVERIFY(CSimulationFile::readFile(path, read));
        QCOMPARE(CSimulationFile::toByteArray(read), written);
        QCOMPARE(CSimulationFile::readModuleName(path), QString("CGNS Unstructured"));
        SCamera camera;
        QVERIFY(camera.fromByteArray(read.cameraBytes));
        QCOMPARE(camera.rect, QRect(1, 2, 300, 200));
        QCOMPARE(SCamera::fromJson(camera.toJson()).toByteArray(), read.cameraBytes);
    }

    void independentDecoderAgrees()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        QVERIFY(CSimulationFile::writeFile(path, sample()));
        QProcess python;
        python.start("/usr/bin/python3", {ORVEL_SOURCE_DIR "/tests/simulation/orvelreader.py", path});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
        const CSimulationFile::SContents c = sample();
        QCOMPARE(lines.value(0), c.moduleName);
        QCOMPARE(lines.value(1), QString("1.0 1.0"));
        QCOMPARE(lines.value(2), QString("%1 %2 %3").arg(c.simulationBytes.size()).arg(c.displayBytes.size())
                                     .arg(c.cameraBytes.size()));
        QCOMPARE(lines.value(3), QString("1.5 -2.0 3.25"));
    }

    void damagedContainers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = CSimulationFile::toByteArray(sample());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut in the head") << good.left(10);
        QTest::newRow("cut inside the simulation bytes") << good.left(good.size() / 2);
        QTest::newRow("cut in the pivot") << good.left(good.size() - 4);
        QByteArray huge = good;
        huge[0] = char(0x7F); // a name claiming 2 GB
        QTest::newRow("name length beyond the file") << huge;
    }

    void damagedContainers()
    {
        QFETCH(QByteArray, bytes);
        CSimulationFile::SContents c;
        QVERIFY(!CSimulationFile::fromByteArray(bytes, c));
    }

    void saveUpdatesDocumentOnlyAfterCommit()
    {
        CRecordingDocumentGui gui;
        IDocumentGui::install(&gui);
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        const qint64 id = simulation->getId();
        QTemporaryDir dir;

        QVERIFY(!CSimulationFile::save(dir.filePath("x.orvel"), id, CTestSimulation::kModuleType + 1, "X", 1));
        QVERIFY(!CSimulationFile::save(dir.filePath("x.orvel"), id + 7, CTestSimulation::kModuleType, "X", 1));
        QVERIFY(gui.m_messages.isEmpty());

        const QString bad = dir.filePath("missing/x.orvel");
        QVERIFY(!CSimulationFile::save(bad, id, CTestSimulation::kModuleType, "Test", 1));
        QCOMPARE(gui.m_messages, QStringList{"Save Simulation: Failed to open the selected file"});
        QVERIFY(simulation->getFilePath().isEmpty());
        QVERIFY(simulation->getSavedSimulationBytes().isEmpty());

        const QString good = dir.filePath("x.orvel");
        QVERIFY(CSimulationFile::save(good, id, CTestSimulation::kModuleType, "Test", 1));
        QCOMPARE(simulation->getFilePath(), good);
        CSimulationFile::SContents read;
        QVERIFY(CSimulationFile::readFile(good, read));
        QCOMPARE(read.simulationBytes, simulation->saveToByteArray());
        QCOMPARE(simulation->getSavedSimulationBytes(), read.simulationBytes);
        QCOMPARE(read.cameraBytes, SCamera().toByteArray()); // no view, no camera block: the default
    }

    void killedWriterLeavesOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("case.orvel");
        CSimulationFile::SContents old = sample();
        old.moduleName = "PLOT3D";
        QVERIFY(CSimulationFile::writeFile(path, old));
        const QByteArray before = readAll(path);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVEL_TEST_PAUSE_IN_SAVE", "1");
        env.insert("ORVEL_SAVE_CHILD_PATH", path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("paused"));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(readAll(path), before);
    }
};

int main(int argc, char** argv)
{
    // The writer child of killedWriterLeavesOldFile: saves and pauses half-way.
    const QByteArray childPath = qgetenv("ORVEL_SAVE_CHILD_PATH");
    if (!childPath.isEmpty())
        return CSimulationFile::writeFile(QString::fromLocal8Bit(childPath), sample()) ? 0 : 1;
    QCoreApplication app(argc, argv);
    TestSimulationFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_simulationfile.moc"
