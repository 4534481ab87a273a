// The standard pass phrase prompt: on the console in a real pseudo terminal
// (driven by Python's pty module) it reads a whole line with the echo off and
// restores the echo. Key loading reaches it when no prompt is installed.
#include "support/peers.h"

#include <libs/ssh/sshpassphraseprompt.h>

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace {

// The child of the console test: asks, then reports what it read and
// whether the echo is back on.
int promptChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray phrase = Ssh::Internal::askPassphrase();
    termios t{};
    const bool echo = ::tcgetattr(STDIN_FILENO, &t) == 0 && (t.c_lflag & ECHO);
    std::printf("PHRASE[%s] ECHO_AFTER[%d]\n", phrase.toHex().constData(), echo ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

const char PtyDriver[] = R"(
import os, pty, sys, termios, time
pid, fd = pty.fork()
if pid == 0:
    os.environ['ORVEL_PROMPT_CHILD'] = '1'
    os.execv(sys.argv[1], [sys.argv[1]])
out = b''
deadline = time.time() + 20
while b'password' not in out.lower() and time.time() < deadline:
    out += os.read(fd, 1024)
time.sleep(0.2)
echo_off = not (termios.tcgetattr(fd)[3] & termios.ECHO)
os.write(fd, b'a b c\n')
while True:
    try:
        chunk = os.read(fd, 1024)
    except OSError:
        break
    if not chunk:
        break
    out += chunk
os.waitpid(pid, 0)
sys.stdout.write('ECHO_OFF_WHILE_ASKING[%d]\n' % echo_off)
sys.stdout.write(out.hex() + '\n')
)";

} // namespace

class SshPromptTest : public QObject
{
    Q_OBJECT
private slots:
    void consoleReadsWholeLineWithoutEcho();
};

void SshPromptTest::consoleReadsWholeLineWithoutEcho()
{
    REQUIRE_PEER(QFile::exists("/usr/bin/python3"), "/usr/bin/python3 with its pty module");
    QProcess driver;
    driver.start("/usr/bin/python3", {"-c", PtyDriver, QCoreApplication::applicationFilePath()});
    QVERIFY(driver.waitForFinished(30000));
    QVERIFY2(driver.exitCode() == 0, driver.readAllStandardError().constData());
    const QList<QByteArray> lines = driver.readAllStandardOutput().split('\n');
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.at(0), QByteArray("ECHO_OFF_WHILE_ASKING[1]"));
    const QByteArray terminal = QByteArray::fromHex(lines.at(1));
    QVERIFY2(terminal.contains("PHRASE[" + QByteArray("a b c").toHex() + "] ECHO_AFTER[1]"), terminal.constData());
    QVERIFY2(!terminal.contains("a b c"), "the pass phrase was echoed");
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("ORVEL_PROMPT_CHILD"))
        return promptChild(argc, argv);
    QCoreApplication app(argc, argv);
    SshPromptTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ssh_prompt.moc"
