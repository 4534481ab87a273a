// How a test meets a missing peer (the shared test data beside the project,
// VTK, numpy or matplotlib for /usr/bin/python3, gmsh, the test keyring): it
// fails and says what is missing, so that a comparison never drops out of a
// run unseen. Only ORVEL_ALLOW_SKIP=1, set by hand on a developer's partial
// machine, turns that failure into a skip.
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace peers {

inline bool skipAllowed()
{
    return qgetenv("ORVEL_ALLOW_SKIP") == "1";
}

// The folder of public test files beside the project (../shared/testdata).
inline QString testDataDir()
{
    return QStringLiteral(ORVEL_TESTDATA_DIR);
}

// True when /usr/bin/python3 runs and imports every module named.
inline bool pythonHas(const QStringList& modules)
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import ") + modules.join(QLatin1Char(','))});
    return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

inline QString missingText(const QString& reason)
{
    return QStringLiteral("missing peer: ") + reason;
}

// jq's answer to a filter on a file, compact with sorted keys; "jq failed"
// when it could not run.
inline QString jq(const QString& filter, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("jq"), {QStringLiteral("-cS"), filter, path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("jq failed");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline bool jqPresent()
{
    QProcess process;
    process.start(QStringLiteral("jq"), {QStringLiteral("--version")});
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

} // namespace peers

// Ends the test function when the peer is not present: a failure naming it,
// or a skip under ORVEL_ALLOW_SKIP=1.
#define REQUIRE_PEER(present, reason)                                                                          \
    do {                                                                                                       \
        if (!(present)) {                                                                                      \
            const QString peerMessage_ = peers::missingText(QString(reason));                                  \
            if (peers::skipAllowed())                                                                          \
                QSKIP(qPrintable(peerMessage_));                                                               \
            QFAIL(qPrintable(peerMessage_ + QStringLiteral(" (ORVEL_ALLOW_SKIP=1 lets a partial machine skip)"))); \
        }                                                                                                      \
    } while (false)

// The public test file (or folder) at 'relative' inside the shared test data
// must exist.
#define REQUIRE_TEST_DATA(relative)                                                                            \
    REQUIRE_PEER(QFileInfo::exists(peers::testDataDir() + QLatin1Char('/') + QString(relative)),              \
                 QStringLiteral("the shared test data file %1 (%2)")                                           \
                     .arg(QString(relative), QFileInfo(peers::testDataDir()).absoluteFilePath()))

// /usr/bin/python3 must import the modules (a comma-separated list).
#define REQUIRE_PYTHON_MODULES(modules)                                                                        \
    REQUIRE_PEER(peers::pythonHas(QString(modules).split(QLatin1Char(','))),                                   \
                 QStringLiteral("/usr/bin/python3 with %1").arg(QString(modules)))
