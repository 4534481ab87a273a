// Checks for the outside programs that render tests compare against. A
// missing peer fails the test with its reason, unless ORVEL_ALLOW_SKIP=1
// lets a partial developer machine skip it.
#pragma once

#include <QProcess>
#include <QString>
#include <QtTest>

// True when /usr/bin/python3 imports VTK; otherwise records a failure or a skip.
#define ORVEL_REQUIRE_PYTHON_VTK()                                                                        \
    do {                                                                                                  \
        QProcess probe_;                                                                                  \
        probe_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import vtk")}); \
        if (!probe_.waitForFinished(60000) || probe_.exitCode() != 0) {                                   \
            if (qgetenv("ORVEL_ALLOW_SKIP") == "1")                                                       \
                QSKIP("VTK for /usr/bin/python3 (python3-vtk9) is not installed");                       \
            QFAIL("VTK for /usr/bin/python3 (python3-vtk9) is not installed");                           \
        }                                                                                                 \
    } while (false)
