// Runs the Python reference (tests/libs/ssh/ssh_reference.py) and programs
// like ssh-keygen for the key tests.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace Reference {

// Feeds lines to one reference command; returns its output lines, or an
// error text in the first line ("ERROR ...").
inline QStringList python(const QString &command, const QStringList &lines)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        return {QStringLiteral("ERROR Debian's python3 is needed (scripts/setup installs it)")};
    QProcess p;
    p.start(python, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/libs/ssh/ssh_reference.py"), command});
    p.write(lines.join('\n').toLatin1() + '\n');
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {QStringLiteral("ERROR ") + QString::fromLocal8Bit(p.readAllStandardError())};
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Runs a program; returns its standard output, or a null array on failure
// (the reason goes to *error).
inline QByteArray run(const QString &program, const QStringList &args, QString *error = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error) {
            *error = program + ' ' + args.join(' ') + ": "
                + QString::fromLocal8Bit(p.readAllStandardError());
        }
        return QByteArray();
    }
    const QByteArray out = p.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

} // namespace Reference
