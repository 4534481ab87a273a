// CInstructionFile writes the instruction file through which a running
// solver is steered (one instruction a line, the whole file replaced at each
// write), on this computer or over a remote connection, and removes the one
// an earlier run left behind so that a new run does not obey it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class IRemoteConnection;

class CInstructionFile
{
public:
    // Each instruction followed by "\n", in the text stream's default encoding.
    static QByteArray content(const QStringList& instructions);
    // Written beside the file and renamed over it, so that a solver polling
    // it never reads it half written; false when any step failed (the old
    // file then stays as it was), with the reason in *reason.
    static bool writeLocal(const QString& path, const QStringList& instructions, QString* reason = nullptr);
    // Sent to a temporary name beside the file and renamed over it by the
    // connection's upload, so that the solver reads the old instructions
    // or the new ones, never a part; true only when the connection reports
    // the upload done.
    static bool writeRemote(IRemoteConnection& connection, const QString& path, const QStringList& instructions);
    // True when no file is left at the path (none was there, or it was
    // removed); false with the system's reason in *reason ("Is a directory",
    // "Permission denied").
    static bool removeLocal(const QString& path, QString* reason = nullptr);
    static bool removeRemote(IRemoteConnection& connection, const QString& path);
};
