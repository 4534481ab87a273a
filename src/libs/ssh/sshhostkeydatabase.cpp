// The known-hosts database and its file.
#include "sshhostkeydatabase.h"

#include "libs/ssh/sshlogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace Ssh {

SshHostKeyDatabase::SshHostKeyDatabase() = default;
SshHostKeyDatabase::~SshHostKeyDatabase() = default;

bool SshHostKeyDatabase::load(const QString &filePath, QString *error)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QCoreApplication::translate("Ssh::Ssh",
                                                 "Failed to open key file \"%1\" for reading: %2")
                         .arg(QDir::toNativeSeparators(filePath), file.errorString());
        }
        return false;
    }
    m_hostKeys.clear();
    const QByteArray content = file.readAll().trimmed();
    if (content.isEmpty())
        return true;
    const QList<QByteArray> lines = content.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> lineData = line.trimmed().split(' ');
        if (lineData.size() != 2) {
            qCDebugSsh("Unexpected line \"%s\" in file \"%s\".", line.constData(),
                       qPrintable(QDir::toNativeSeparators(filePath)));
            continue;
        }
        m_hostKeys.insert(QString::fromUtf8(lineData.first()), QByteArray::fromHex(lineData.last()));
    }
    return true;
}

bool SshHostKeyDatabase::store(const QString &filePath, QString *error) const
{
    QSaveFile file(filePath);
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(QCoreApplication::translate("Ssh::Ssh",
                                                "Failed to open key file \"%1\" for writing: %2")
                        .arg(QDir::toNativeSeparators(filePath), file.errorString()));
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool ok = true;
    for (auto it = m_hostKeys.cbegin(); it != m_hostKeys.cend() && ok; ++it) {
        const QByteArray line = it.key().toUtf8() + ' ' + it.value().toHex() + '\n';
        ok = file.write(line) == line.size();
    }
    // commit() does not check its own last flush: a full disk would be
    // met only there and the file replaced by a short one.
    if (!ok || !file.flush() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(QCoreApplication::translate("Ssh::Ssh", "Failed to write key file \"%1\": %2")
                        .arg(QDir::toNativeSeparators(filePath), reason));
    }
    return true;
}

SshHostKeyDatabase::KeyLookupResult SshHostKeyDatabase::matchHostKey(const QString &hostName,
                                                                     const QByteArray &key) const
{
    const auto it = m_hostKeys.constFind(hostName);
    if (it == m_hostKeys.constEnd())
        return HostKeyUnknown;
    return it.value() == key ? HostKeyMatches : HostKeyChanged;
}

void SshHostKeyDatabase::insertHostKey(const QString &hostName, const QByteArray &key)
{
    m_hostKeys.insert(hostName, key);
}

QByteArray SshHostKeyDatabase::retrieveHostKey(const QString &hostName) const
{
    return m_hostKeys.value(hostName);
}

} // namespace Ssh
