// The SSH agent client against Debian's real ssh-agent (keys added with
// ssh-add, signatures checked in Python) and against a scripted fake agent for
// broken answers. An agent error is final for a process, so every scenario
// runs in a child process of this test.
#include "support/reference.h"
#include "support/waitfor.h"
#include "support/wirebuilder.h"

#include <libs/ssh/sshagent.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace Ssh::Internal;
using namespace WireBuilder;

namespace {

// The child's stdout is a pipe to the test process, so each line is flushed at once. Lines printed
// before a crash or a hang still reach the pipe.
void out(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

using SshTestWait::waitFor;

// Prints the keys, then has the agent sign each and prints the signatures.
int scenarioRealAgent()
{
    SshAgent *agent = SshAgent::sharedAgent();
    // The spies are attached once sharedAgent() has returned. A signal emitted inside that call
    // would be missed, and the wait below would run into its timeout.
    QSignalSpy keys(agent, &SshAgent::keysUpdated);
    QSignalSpy sigs(agent, &SshAgent::signatureAvailable);
    QSignalSpy errors(agent, &SshAgent::errorOccurred);
    // The exit code names the wait that timed out, 2 for the key list and 3 for the signatures.
    // child() turns it into a "child failed with" line.
    if (!waitFor([&] { return !keys.isEmpty() || !errors.isEmpty(); }, 10000))
        return 2;
    // An agent error is a result to report, not a failure of the child, so the exit code stays 0.
    if (!errors.isEmpty()) {
        out("error " + SshAgent::errorText());
        return 0;
    }
    const QList<QByteArray> blobs = SshAgent::keyBlobs();
    out(QString("keys %1").arg(blobs.size()));
    // realAgentListsAndSigns() repeats these bytes for the Python check, so both literals must
    // change together.
    const QByteArray data = "session and request \x01\xff";
    for (const QByteArray &blob : blobs) {
        out("key " + blob.toBase64());
        // The request carries just the key and the token, so the data has to be stored under the
        // same pair first. All keys share the token 4711 here; the blob tells them apart.
        SshAgent::storeSigningData(blob, data, 4711);
        SshAgent::requestSignatureFor(blob, 4711);
    }
    // With no keys the sizes are equal from the start (0 == 0), so an empty agent leaves "keys 0"
    // as the whole output.
    if (!waitFor([&] { return sigs.size() == blobs.size() || !errors.isEmpty(); }, 10000))
        return 3;
    for (const QList<QVariant> &s : sigs) {
        // The fields are the key in base64, the signature in hex and the token. None of them
        // contains a space, so the parent can split the line at spaces.
        out(QString("signature %1 %2 %3").arg(QString(s.at(0).toByteArray().toBase64()),
                                              QString(s.at(1).toByteArray().toHex()))
                .arg(s.at(2).toUInt()));
    }
    return 0;
}

// Waits for the first key list, kills the agent by pid and reports.
int scenarioKilledAgent()
{
    SshAgent *agent = SshAgent::sharedAgent();
    QSignalSpy keys(agent, &SshAgent::keysUpdated);
    QSignalSpy errors(agent, &SshAgent::errorOccurred);
    // A key list proves that the connection is up, so the kill that follows tests a lost
    // connection and not a failed connect.
    if (!waitFor([&] { return !keys.isEmpty(); }, 10000))
        return 2;
    ::kill(qEnvironmentVariableIntValue("ORVEL_AGENT_PID"), SIGTERM);
    if (!waitFor([&] { return !errors.isEmpty(); }, 10000))
        return 3;
    out("error " + SshAgent::errorText());
    // A refresh after the final error must change nothing. The pause gives a second error time to
    // show up in the count printed below.
    SshAgent::refreshKeyList();
    QTest::qWait(200);
    out(QString("state %1 errors %2 %3").arg(int(SshAgent::state())).arg(errors.size())
            .arg(SshAgent::errorText()));
    return 0;
}

// Covers both an unset and an empty SSH_AUTH_SOCK; the parent sets the variable up and expects the
// same line for both.
int scenarioNoSocket()
{
    SshAgent *agent = SshAgent::sharedAgent();
    QSignalSpy errors(agent, &SshAgent::errorOccurred);
    if (!waitFor([&] { return !errors.isEmpty(); }, 10000))
        return 2;
    out(QString("error %1 state %2").arg(SshAgent::errorText()).arg(int(SshAgent::state())));
    return 0;
}

// A scripted agent on a local socket: answers the n-th request with the n-th
// answer, handed over in pieces of the given size (0: all at once). An answer
// may hold several messages or none.
class FakeAgent : public QObject
{
public:
    // Listens from the constructor on, so the object must exist before the client connects. It
    // shares the thread with the client, and both advance only while the event loop runs.
    FakeAgent(const QString &path, const QList<QByteArray> &answers, int piece)
        : m_answers(answers), m_piece(piece)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { writePiece(); });
        // A socket file left at this path would make listen() fail.
        QLocalServer::removeServer(path);
        m_server.listen(path);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            // A later connection replaces the pointer, while the count of requests runs on.
            m_socket = m_server.nextPendingConnection();
            connect(m_socket, &QLocalSocket::readyRead, this, [this] { onRead(); });
        });
    }
    // Message bodies without their length prefix, in order of arrival. The size also selects the
    // next answer.
    QList<QByteArray> requests;

private:
    // Collects bytes until a whole request is there, since one read may bring part of a request or
    // several of them.
    void onRead()
    {
        m_buffer += m_socket->readAll();
        while (m_buffer.size() >= 4) {
            // Big-endian length. The quint8 casts keep a byte of 0x80 or more from being
            // sign-extended. The bytes 00 00 00 01 0b give a length of 1 and the body 0b, a
            // key-list request (11).
            const quint32 len = quint32(quint8(m_buffer[0])) << 24 | quint32(quint8(m_buffer[1])) << 16
                | quint32(quint8(m_buffer[2])) << 8 | quint32(quint8(m_buffer[3]));
            if (quint32(m_buffer.size()) < 4 + len)
                return;
            requests << m_buffer.mid(4, int(len));
            m_buffer.remove(0, int(4 + len));
            // The request was appended just above, hence the -1. Past the end of the list value()
            // gives an empty array: the request is recorded but gets no answer.
            const QByteArray answer = m_answers.value(requests.size() - 1);
            if (m_piece <= 0) {
                // An answer with two messages goes out in one write, so the client can find both
                // in a single read.
                m_socket->write(answer);
            } else {
                // Later answers queue behind bytes not yet sent, which keeps them in request
                // order. A running timer goes on undisturbed.
                m_pending += answer;
                if (!m_timer.isActive())
                    m_timer.start(2);
            }
        }
    }

    // Sends one piece per timer tick until the queue is empty; onRead() starts the timer again for
    // the next answer.
    void writePiece()
    {
        m_socket->write(m_pending.left(m_piece));
        // Without the flush, pieces could gather in the socket's write buffer and leave together.
        m_socket->flush();
        m_pending.remove(0, m_piece);
        if (m_pending.isEmpty())
            m_timer.stop();
    }

    QTimer m_timer;
    QByteArray m_pending;

    QLocalServer m_server;
    QLocalSocket *m_socket = nullptr;
    QByteArray m_buffer;
    QList<QByteArray> m_answers;
    int m_piece;
};

// An agent message has the same frame as an SSH string, a four-byte length and then the bytes, so
// str() serves for both.
QByteArray message(const QByteArray &body) { return str(body); }

// Has the layout of an Ed25519 key blob, 4 + 11 + 4 + 32 = 51 bytes, with filler as the key. That
// is enough because the fake does no cryptography.
QByteArray keyBlob(char fill) { return str("ssh-ed25519") + str(QByteArray(32, fill)); }

QByteArray identities(const QList<QByteArray> &blobs)
{
    // 12 is the identities answer: a count, then blob and comment for each key. One keyBlob()
    // gives a body of 1 + 4 + 55 + 11 = 71 bytes.
    QByteArray body = byte(12) + u32(quint32(blobs.size()));
    for (const QByteArray &b : blobs)
        body += str(b) + str("comment");
    return message(body);
}

// Runs a scripted exchange: waits for the first key list (or an error), then
// asks for signatures with the keys listed (or the given blob), and reports
// what arrived.
int scenarioFake(const QString &name)
{
    // The fake listens on the path that the client will read from the same variable.
    const QString path = qEnvironmentVariable("SSH_AUTH_SOCK");
    const QByteArray k1 = keyBlob('a');
    const QByteArray k2 = keyBlob('b');
    const QByteArray rsa = str("ssh-rsa") + str("\x01\x00\x01") + str(QByteArray(64, 'n'));
    QList<QByteArray> answers;
    int piece = 0;
    // Stays 0 in scenarios without signing, which makes the second wait below true from the start.
    int signatureRequests = 0;
    bool refreshAfter = false;
    if (name == "split") {
        // Two keys make a message of 141 bytes, sent as 141 pieces about 2 ms apart. Even the
        // length prefix arrives split.
        answers = {identities({k1, k2}), message(byte(14) + str("sig-a")), message(byte(14) + str("sig-b"))};
        piece = 1;
        signatureRequests = 2;
    } else if (name == "whole") {
        // The second key is RSA, so the two sign requests should differ in their flags: 0 for the
        // first, 4 for the second.
        answers = {identities({k1, rsa}), message(byte(14) + str("sig-a")), message(byte(14) + str("sig-r"))};
        signatureRequests = 2;
    } else if (name == "empty list") {
        answers = {identities({})};
    } else if (name == "unrequested signature") {
        // 14 is a signature answer, but the client has asked for the key list.
        answers = {message(byte(14) + str("sig"))};
    } else if (name == "two answers in one read") {
        // The first list answers the one open request, so the second has none to belong to. The
        // first list stays in place beside the error.
        answers = {identities({k1}) + identities({k2})};
    } else if (name == "malformed identities") {
        // The count says two keys but the data ends after one. The client must reject the message
        // as a whole and not keep the first key.
        answers = {message(byte(12) + u32(2) + str(k1) + str("c"))};
    } else if (name == "key blob without its second string") {
        // The outer str() frames the blob, the inner one the type name. The blob therefore ends
        // right after its first string.
        answers = {message(byte(12) + u32(1) + str(str("ssh-ed25519")) + str("c"))};
    } else if (name == "oversized answer") {
        // Announces 262145 bytes and sends one. The body never completes, so the error has to come
        // from the length alone.
        answers = {u32(256 * 1024 + 1) + byte(12)};
    } else if (name == "zero length") {
        // A message of length 0 has no room even for its message number.
        answers = {u32(0) + u32(0)};
    } else if (name == "failure to key list") {
        answers = {message(byte(5))};
    } else if (name == "failure to signature") {
        // The failure (5) belongs to the first signature alone: that one is reported empty, and
        // the second still succeeds.
        answers = {identities({k1, k2}), message(byte(5)), message(byte(14) + str("sig-b"))};
        signatureRequests = 2;
    } else if (name == "failure to a later key list") {
        answers = {identities({k1}), message(byte(5))};
        refreshAfter = true;
    } else if (name == "unknown message") {
        // The key list follows the unknown message in the same answer. The client has to skip 99
        // and still match the list to its open request.
        answers = {message(byte(99)) + identities({k1})};
    }
    FakeAgent fake(path, answers, piece);

    SshAgent *agent = SshAgent::sharedAgent();
    QSignalSpy keys(agent, &SshAgent::keysUpdated);
    QSignalSpy sigs(agent, &SshAgent::signatureAvailable);
    QSignalSpy errors(agent, &SshAgent::errorOccurred);
    // The result is not checked, because a timeout shows in the output as "updates 0" with an
    // empty error.
    waitFor([&] { return !keys.isEmpty() || !errors.isEmpty(); }, 5000);
    // Leaves time for an error caused by a message that follows the key list.
    QTest::qWait(100);
    const QList<QByteArray> blobs = SshAgent::keyBlobs();
    // The second bound covers a failed key list, where there are fewer blobs than signatures
    // wanted. Tokens are 100 and 101.
    for (int i = 0; i < signatureRequests && i < blobs.size(); ++i) {
        SshAgent::storeSigningData(blobs.at(i), "data" + QByteArray::number(i), uint(100 + i));
        SshAgent::requestSignatureFor(blobs.at(i), uint(100 + i));
    }
    if (refreshAfter) {
        // No events are handled between the two calls, so the second finds the first still queued.
        // With the request made at startup the fake should see "11,11", not three requests.
        SshAgent::refreshKeyList();
        SshAgent::refreshKeyList(); // one request only while one is queued
    }
    waitFor([&] { return sigs.size() >= signatureRequests || !errors.isEmpty(); }, 5000);
    // For a refresh this pause is the actual wait: no signature is expected, so the condition
    // above holds before the answer arrives.
    QTest::qWait(100);
    // The key list is read again here to show whether a later failure has left it intact.
    out(QString("keys %1 updates %2").arg(SshAgent::keyBlobs().size()).arg(keys.size()));
    for (const QList<QVariant> &s : sigs)
        out(QString("signature %1 token %2").arg(QString(s.at(1).toByteArray())).arg(s.at(2).toUInt()));
    out(QString("error %1").arg(SshAgent::errorText()));
    // Requests as the fake saw them: message number, then flags of a sign request.
    QStringList seen;
    for (const QByteArray &r : qAsConst(fake.requests)) {
        QString s = QString::number(quint8(r.at(0)));
        // 13 is a sign request, which ends in a 32-bit big-endian flags field. Its last byte is
        // enough for the values expected here: 4 asks for an RSA signature with SHA-512.
        if (quint8(r.at(0)) == 13)
            s += QString("/flags=%1").arg(quint8(r.at(r.size() - 1)));
        seen << s;
    }
    out("requests " + seen.join(','));
    return 0;
}

// Any other name goes to scenarioFake(). A name unknown there too gets a fake without answers, so
// the printed lines show no keys.
int runScenario(const QString &name)
{
    if (name == "real")
        return scenarioRealAgent();
    if (name == "killed")
        return scenarioKilledAgent();
    if (name == "no socket")
        return scenarioNoSocket();
    return scenarioFake(name);
}

} // namespace

// Runs in the parent process. Apart from the setup steps, each test starts this same executable as
// a child and compares the lines it prints.
class SshAgentTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void realAgentListsAndSigns();
    void emptyAgent();
    void agentKilled();
    void noSocket_data();
    void noSocket();
    void fakeAgent_data();
    void fakeAgent();

private:
    // Starts ssh-agent on a socket in the test folder; returns its process.
    QProcess *startAgent(const QString &socketName);
    // Runs one scenario and returns its output lines. The value "<unset>" in env removes a
    // variable, while an empty string sets it to empty.
    QStringList child(const QString &scenario, const QMap<QString, QString> &env);

    QTemporaryDir m_dir;
    // Holds agents that failed to come up as well, so that cleanupTestCase() can end them.
    QList<QProcess *> m_agents;
};

QProcess *SshAgentTest::startAgent(const QString &socketName)
{
    const QString socket = m_dir.filePath(socketName);
    auto *agent = new QProcess(this);
    // -D keeps ssh-agent in the foreground. Otherwise it would fork, and processId() and
    // terminate() would refer to the wrong process.
    agent->start("ssh-agent", {"-D", "-a", socket});
    m_agents << agent;
    // A started process may not have bound its socket yet, so this also waits until the socket
    // accepts a connection.
    if (!agent->waitForStarted(5000) || !waitFor([&] { return SshTestWait::acceptsConnections(QFile::encodeName(socket)); }, 5000))
        return nullptr;
    return agent;
}

QStringList SshAgentTest::child(const QString &scenario, const QMap<QString, QString> &env)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Keeps the agent of the user's own session out of the tests; a scenario sees the socket that
    // env names, or none.
    e.remove("SSH_AUTH_SOCK");
    e.insert("ORVEL_AGENT_SCENARIO", scenario);
    for (auto it = env.cbegin(); it != env.cend(); ++it) {
        if (it.value() == "<unset>")
            e.remove(it.key());
        else
            e.insert(it.key(), it.value());
    }
    p.setProcessEnvironment(e);
    p.start(QCoreApplication::applicationFilePath(), QStringList());
    // Longer than the waits inside any scenario added together, so a timeout here means that the
    // child itself is stuck.
    if (!p.waitForFinished(60000))
        return {"child hung"};
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The extra first line makes the comparison in the calling test fail and shows the reason, for
    // example "child failed with 2: ...".
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        lines.prepend(QString("child failed with %1: %2").arg(p.exitCode())
                          .arg(QString::fromLocal8Bit(p.readAllStandardError())));
    return lines;
}

void SshAgentTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    // The first entry of each list is the file name and the rest are arguments for ssh-keygen.
    for (const QStringList &t : {QStringList{"ecdsa", "-t", "ecdsa", "-b", "256"},
                                 QStringList{"ed25519", "-t", "ed25519"},
                                 QStringList{"rsa", "-t", "rsa", "-b", "2048"}}) {
        QStringList args = t.mid(1);
        // The empty passphrase after -N lets ssh-add load the key without a prompt.
        args << "-q" << "-N" << "" << "-f" << m_dir.filePath(t.first());
        QVERIFY2(!Reference::run("ssh-keygen", args, &error).isNull(), qPrintable(error));
    }
}

void SshAgentTest::cleanupTestCase()
{
    for (QProcess *agent : qAsConst(m_agents)) {
        if (agent->state() != QProcess::NotRunning) {
            agent->terminate();
            agent->waitForFinished(5000);
        }
    }
}

void SshAgentTest::realAgentListsAndSigns()
{
    QVERIFY2(startAgent("agent.sock"), "ssh-agent did not start (scripts/setup installs openssh-client)");
    const QString socket = m_dir.filePath("agent.sock");
    // The order matters: the checks below expect the agent to list the keys in the order they were
    // added.
    for (const QString &key : {QString("ecdsa"), QString("ed25519"), QString("rsa")}) {
        QProcess add;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("SSH_AUTH_SOCK", socket);
        add.setProcessEnvironment(e);
        add.start("ssh-add", {"-q", m_dir.filePath(key)});
        QVERIFY(add.waitForFinished(10000));
        QCOMPARE(add.exitCode(), 0);
    }
    const QStringList lines = child("real", {{"SSH_AUTH_SOCK", socket}});
    QVERIFY2(lines.value(0) == "keys 3", qPrintable(lines.join('\n')));
    QStringList verifyLines;
    const QStringList names{"ecdsa", "ed25519", "rsa"};
    for (int i = 0; i < 3; ++i) {
        // A .pub file reads "type base64 comment", so field 1 is the blob as the child prints it.
        // If the file is missing, the list is empty and the comparison fails without an index
        // error.
        const QList<QByteArray> pub = QFile(m_dir.filePath(names.at(i) + ".pub")).exists()
            ? [&] { QFile f(m_dir.filePath(names.at(i) + ".pub")); f.open(QIODevice::ReadOnly); return f.readAll().split(' '); }()
            : QList<QByteArray>();
        QCOMPARE(lines.value(1 + i), "key " + QString(pub.value(1)));
        const QStringList sig = lines.value(4 + i).split(' ');
        QCOMPARE(sig.value(0), QString("signature"));
        QCOMPARE(sig.value(1), QString(pub.value(1)));
        QCOMPARE(sig.value(3), QString("4711"));
        verifyLines << QString("%1 %2 %3 %4").arg(names.at(i), m_dir.filePath(names.at(i) + ".pub"),
                                                  QString(QByteArray("session and request \x01\xff").toHex()),
                                                  sig.value(2));
    }
    const QStringList verified = Reference::python("verify", verifyLines);
    // The RSA line shows that the agent honoured the SHA-512 flag; without flags it would sign
    // with SHA-1.
    QCOMPARE(verified, QStringList({"ecdsa ok ecdsa-sha2-nistp256", "ed25519 ok ssh-ed25519",
                                    "rsa ok rsa-sha2-512"}));
}

void SshAgentTest::emptyAgent()
{
    QVERIFY(startAgent("empty.sock"));
    // An agent without keys is a valid answer and must not be reported as an error.
    QCOMPARE(child("real", {{"SSH_AUTH_SOCK", m_dir.filePath("empty.sock")}}), QStringList{"keys 0"});
}

void SshAgentTest::agentKilled()
{
    QProcess *agent = startAgent("killed.sock");
    QVERIFY(agent);
    const QStringList lines = child("killed", {{"SSH_AUTH_SOCK", m_dir.filePath("killed.sock")},
                                              {"ORVEL_AGENT_PID", QString::number(agent->processId())}});
    // The second line was printed after another refresh: still one error, and the same text.
    QCOMPARE(lines, QStringList({"error Lost connection to ssh-agent for unknown reason.",
                                 "state 0 errors 1 Lost connection to ssh-agent for unknown reason."}));
}

void SshAgentTest::noSocket_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("SSH_AUTH_SOCK unset") << "<unset>";
    QTest::newRow("SSH_AUTH_SOCK empty") << "";
}

void SshAgentTest::noSocket()
{
    QFETCH(QString, value);
    QCOMPARE(child("no socket", {{"SSH_AUTH_SOCK", value}}),
             QStringList{"error Cannot connect to ssh-agent: SSH_AUTH_SOCK is not set. state 0"});
}

void SshAgentTest::fakeAgent_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("expected");
    // Shared by the rows in which the answer breaks the protocol. Rows without an error expect
    // "error " with its trailing space, because the text is empty.
    const QString protocol = "error Protocol error when talking to ssh-agent.";
    QTest::newRow("answers in one-byte pieces")
        << "split" << QStringList{"keys 2 updates 1", "signature sig-a token 100", "signature sig-b token 101", "error ",
                                  "requests 11,13/flags=0,13/flags=0"};
    QTest::newRow("answers whole, RSA key signs with SHA-512")
        << "whole" << QStringList{"keys 2 updates 1", "signature sig-a token 100", "signature sig-r token 101", "error ",
                                  "requests 11,13/flags=0,13/flags=4"};
    QTest::newRow("empty key list") << "empty list" << QStringList{"keys 0 updates 1", "error ", "requests 11"};
    QTest::newRow("signature answer to a key-list request")
        << "unrequested signature" << QStringList{"keys 0 updates 0", protocol, "requests 11"};
    QTest::newRow("two answers in one read: the second unrequested")
        << "two answers in one read" << QStringList{"keys 1 updates 1", protocol, "requests 11"};
    QTest::newRow("identities answer with a key missing")
        << "malformed identities" << QStringList{"keys 0 updates 0", protocol, "requests 11"};
    QTest::newRow("key blob without its second string")
        << "key blob without its second string" << QStringList{"keys 0 updates 0", protocol, "requests 11"};
    QTest::newRow("answer longer than 256 KiB")
        << "oversized answer" << QStringList{"keys 0 updates 0", protocol, "requests 11"};
    QTest::newRow("answer of length 0") << "zero length" << QStringList{"keys 0 updates 0", protocol, "requests 11"};
    QTest::newRow("failure answer to the first key list")
        << "failure to key list"
        << QStringList{"keys 0 updates 0", "error ssh-agent failed to retrieve keys.", "requests 11"};
    QTest::newRow("failure answer to a signature request")
        << "failure to signature"
        << QStringList{"keys 2 updates 1", "signature  token 100", "signature sig-b token 101", "error ",
                       "requests 11,13/flags=0,13/flags=0"};
    QTest::newRow("failure answer to a later key list keeps the list")
        << "failure to a later key list" << QStringList{"keys 1 updates 1", "error ", "requests 11,11"};
    QTest::newRow("unknown message is ignored")
        << "unknown message" << QStringList{"keys 1 updates 1", "error ", "requests 11"}; // not sent again
}

void SshAgentTest::fakeAgent()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, expected);
    // Scenario names have spaces and can be long, while a Unix socket path is limited to about a
    // hundred bytes, so the name is hashed. The child receives the finished path.
    const QString socket = m_dir.filePath("fake-" + QString::number(qHash(scenario)) + ".sock");
    QCOMPARE(child(scenario, {{"SSH_AUTH_SOCK", socket}}), expected);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // In a child the variable is set, so the scenario runs in place of the tests and its return
    // value becomes the exit code. The application object comes first because sockets and timers
    // need it.
    if (qEnvironmentVariableIsSet("ORVEL_AGENT_SCENARIO"))
        return runScenario(qEnvironmentVariable("ORVEL_AGENT_SCENARIO"));
    SshAgentTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ssh_agent.moc"
