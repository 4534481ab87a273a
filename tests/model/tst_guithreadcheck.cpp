// The solution registry's GUI-thread check. In builds that keep thread checks
// (the sanitizer and Debug builds) a registry call from another thread ends
// the process with the reason, so a test that makes one fails; other builds
// let it through. The call is made in a child run of this executable.
#include "core/guithread.h"
#include "model/solutionmanager.h"

#include <QProcess>
#include <QtTest>

#include <thread>

namespace {
const char* const kChildVariable = "ORVEL_CALL_REGISTRY_OFF_GUI_THREAD";
}

class TestGuiThreadCheck : public QObject
{
    Q_OBJECT

private slots:
    void registryCallOffTheGuiThread()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildVariable, "1");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(120000));
        const QByteArray errors = child.readAllStandardError();
        if (kGuiThreadChecks) {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            QVERIFY2(errors.contains("CSolutionManager: called off the GUI thread"), errors.constData());
        } else {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
        }
    }

    // The GUI thread itself always passes.
    void registryCallOnTheGuiThread() { SolutionManager()->getSolutionIdList(); }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        std::thread worker([] { SolutionManager()->getSolutionIdList(); });
        worker.join();
        return 0;
    }
    TestGuiThreadCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guithreadcheck.moc"
