// IRemoteConnection: the path queries and the failure texts shared by every
// remote connection.
#include "remote/remoteconnection.h"

bool IRemoteConnection::isDirectory(QString path)
{
    return pathInfo(path).getParameterBool(QStringLiteral("IsDirectory"), false);
}

bool IRemoteConnection::isFile(QString path)
{
    return pathInfo(path).getParameterBool(QStringLiteral("IsFile"), false);
}

bool IRemoteConnection::isExist(QString path)
{
    return pathInfo(path).getParameterBool(QStringLiteral("IsExist"), false);
}

QString IRemoteConnection::withJobError(const QString& message) const
{
    const QString reason = lastJobError();
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}
