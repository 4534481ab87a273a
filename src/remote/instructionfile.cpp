// CInstructionFile: writing and clearing a running solver's instruction file.
#include "remote/instructionfile.h"

#include "core/checkedsave.h"
#include "remote/remoteconnection.h"

#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>

#include <unistd.h>

QByteArray CInstructionFile::content(const QStringList& instructions)
{
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    for (const QString& instruction : instructions)
        stream << instruction << "\n";
    stream.flush();
    return bytes;
}

bool CInstructionFile::writeLocal(const QString& path, const QStringList& instructions, QString* reason)
{
    if (path.isEmpty())
        return false;
    return CCheckedSave::write(path, content(instructions), reason);
}

bool CInstructionFile::writeRemote(IRemoteConnection& connection, const QString& path,
                                   const QStringList& instructions)
{
    // 1 is a finished upload; 0 a failed one and -1 no connection.
    return connection.uploadData(content(instructions), path) == 1;
}

bool CInstructionFile::removeLocal(const QString& path, QString* reason)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT || errno == ENOTDIR)
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool CInstructionFile::removeRemote(IRemoteConnection& connection, const QString& path)
{
    const CDataPack info = connection.pathInfo(path);
    // An empty record: the connection could not even ask.
    if (info.isEmpty())
        return false;
    if (!info.getParameterBool(QStringLiteral("IsExist"), false))
        return true;
    return connection.removeFile(path);
}
