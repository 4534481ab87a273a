// The known-hosts database: one public host key per host name, kept in memory
// and read from and written to a plain text file ("host hexkey" per line).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSharedPointer>
#include <QString>

namespace Ssh {

class SshHostKeyDatabase
{
public:
    enum KeyLookupResult {
        HostKeyMatches = 0,
        HostKeyUnknown = 1,
        HostKeyChanged = 2
    };

    SshHostKeyDatabase();
    ~SshHostKeyDatabase();

    bool load(const QString &filePath, QString *error = nullptr);
    // Writes the whole table through a temporary file and a rename; the file
    // is created with mode 0600 and the old file stays intact on failure.
    bool store(const QString &filePath, QString *error = nullptr) const;
    KeyLookupResult matchHostKey(const QString &hostName, const QByteArray &key) const;
    void insertHostKey(const QString &hostName, const QByteArray &key);
    QByteArray retrieveHostKey(const QString &hostName) const;

private:
    QHash<QString, QByteArray> m_hostKeys;
};

using SshHostKeyDatabasePtr = QSharedPointer<SshHostKeyDatabase>;

} // namespace Ssh
