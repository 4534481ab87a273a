// The program's start: the command line chooses between the main window and a
// module's batch command, unknown module names, modules without batch
// commands (which say so) and exceptions end the run with code 1, a batch
// command that builds a window makes no second set of modules, and one
// argument is always a file. Each case is a fresh process:
// the built orvel itself, or this test program running the same start-up
// with test modules in place of the real ones.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dialogs/documentgui.h"
#include "dialogs/support/modalanswer.h"
#include "simulation/modulemanager.h"
#include "simulation/support/stubmodule.h"
#include "support/modulekinds.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QProcess>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

const char* const g_runAsOrvel = "--run-as-orvel";
int g_modulesMade = 0;
int g_modulesInitialised = 0;

// The batch commands of the test program's Nubra module.
class CBatchModule : public CStubModule
{
public:
    using CStubModule::CStubModule;

    void initializeData() override
    {
        ++g_modulesInitialised;
        CStubModule::initializeData();
    }

    int startWithArguments(QApplication&, int argc, char** argv) override
    {
        if (m_eModuleType != MODULE_NUBRA)
            return CStubModule::startWithArguments(*qApp, argc, argv);
        const QByteArray command = argv[2];
        if (command == "throw")
            throw std::runtime_error("batch failed: disk full");
        if (command == "throw-unknown")
            throw 42;
        if (command == "window") {
            CMainWindow window;
            std::printf("modules made: %d, initialised: %d\n", g_modulesMade, g_modulesInitialised);
            return 3;
        }
        std::printf("batch %s of %d arguments\n", command.constData(), argc);
        return 5;
    }
};

void installTestServices()
{
    CStartup::installServices();
    for (const SModuleKind& kind : moduleKinds()) {
        ModuleManager()->setModuleFactory(kind.type, [kind]() -> CModuleInterface* {
            ++g_modulesMade;
            return new CBatchModule(kind.type, QString::fromLatin1(kind.name));
        });
    }
    // In the interactive mode: report the window that start-up showed once
    // its 3D view has a context, ask the user a question through the
    // documents' dialogs, then close the window as a user would.
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        // A message while start-up opens the file given (one that cannot be
        // read) is answered first.
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("question \"%s\"\n", qPrintable(message->windowTitle()));
            message->button(QMessageBox::Ok)->click();
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CMainWindow*>(widget);
            if (!window || !window->isVisible())
                continue;
            COpenGLDrawer* surface = window->getOglViewerList().value(0)->m_pOglDrawer;
            if (!surface->isValid())
                return;
            poll->stop();
            // The samples of the surface's frame buffer; Mesa's llvmpipe gives
            // 4 of the 8 asked: noted, not required.
            GLint samples = -1;
            surface->makeCurrent();
            QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_SAMPLES, &samples);
            surface->doneCurrent();
            std::printf("window \"%s\", samples asked %d, given %d\n", qPrintable(window->windowTitle()),
                        QSurfaceFormat::defaultFormat().samples(), int(samples));
            CModalAnswer answer([](QWidget* box) {
                std::printf("question \"%s\"\n", qPrintable(box->windowTitle()));
                if (auto* message = qobject_cast<QMessageBox*>(box))
                    message->button(QMessageBox::Ok)->click();
                else
                    box->close();
            });
            const bool confirmed = dynamic_cast<CDocumentGui*>(DocumentGui())
                                   && DocumentGui()->confirm(QStringLiteral("Start-up"), QStringLiteral("Go on?"));
            std::printf("document dialogs answered: %s\n", confirmed ? "yes" : "no");
            std::fflush(stdout);
            window->close();
            return;
        }
    });
    poll->start();
}

struct SRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

SRun run(const QString& program, const QStringList& arguments, const QString& configHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    SRun result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = "did not finish";
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }

    void commandLine_data()
    {
        QTest::addColumn<bool>("realProgram");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QByteArray failed = "Failed to locate the given module\n";
        QTest::newRow("orvel: unknown module") << true << QStringList{"Foo", "x"} << 1 << QByteArray() << failed;
        QTest::newRow("orvel: PLOT3D has no batch commands")
            << true << QStringList{"PLOT3D", "x"} << 1 << QByteArray() << QByteArray("PLOT3D has no batch command\n");
        // Nubra's command 0 wants five arguments: refused without a word.
        QTest::newRow("orvel: Nubra with a missing file")
            << true << QStringList{"Nubra", "missing.file"} << 1 << QByteArray() << QByteArray();
        QTest::newRow("orvel: Nubra --help") << true << QStringList{"Nubra", "--help"} << 1 << QByteArray()
                                             << QByteArray();
        QTest::newRow("orvel: module names keep their case")
            << true << QStringList{"plot3d", "x"} << 1 << QByteArray() << failed;
        QTest::newRow("batch command gets the whole command line")
            << false << QStringList{"Nubra", "convert", "a b"} << 5 << QByteArray("batch convert of 4 arguments")
            << QByteArray();
        QTest::newRow("exception text on the error stream")
            << false << QStringList{"Nubra", "throw"} << 1 << QByteArray() << QByteArray("batch failed: disk full\n");
        QTest::newRow("exception of no standard type")
            << false << QStringList{"Nubra", "throw-unknown"} << 1 << QByteArray()
            << QByteArray("unknown exception\n");
        QTest::newRow("batch window makes no second set of modules")
            << false << QStringList{"Nubra", "window"} << 3 << QByteArray("modules made: 7, initialised: 7") << QByteArray();
        QTest::newRow("one argument is a file, even a module's name")
            << false << QStringList{"Nubra"} << 0
            << QByteArray("question \"Open Simulation\"\nwindow \"Orvel 0.1\", samples asked 8") << QByteArray();
        QTest::newRow("the documents ask through the real dialogs")
            << false << QStringList() << 0 << QByteArray("question \"Start-up\"\ndocument dialogs answered: yes")
            << QByteArray();
        QTest::newRow("no argument shows the window")
            << false << QStringList() << 0 << QByteArray("window \"Orvel 0.1\"") << QByteArray();
    }
    void commandLine()
    {
        QFETCH(bool, realProgram);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const QString program =
            realProgram ? QStringLiteral(ORVEL_BINARY_DIR "/src/orvel") : QCoreApplication::applicationFilePath();
        if (!realProgram)
            arguments.prepend(QLatin1String(g_runAsOrvel));
        const SRun result = run(program, arguments, m_config.path());
        qInfo("stdout: %s", result.out.constData());
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.contains(out), result.out.constData());
        if (!err.isEmpty())
            QVERIFY2(result.err.contains(err), result.err.constData());
        if (exitCode != 5)
            QVERIFY(!result.out.contains("batch "));
        if (err.isEmpty())
            QVERIFY2(!result.err.contains("Failed to locate"), result.err.constData());
    }

private:
    QTemporaryDir m_config;
};

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], g_runAsOrvel) == 0) {
        // The rest of the command line is what orvel would have received.
        argv[1] = argv[0];
        return CStartup::run(argc - 1, argv + 1, installTestServices);
    }
    QApplication application(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_startup.moc"
