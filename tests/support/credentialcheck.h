// Looks at where remote-computer passwords end up, from outside the program:
// the secret the test keyring holds for a computer (read with secret-tool)
// and whether the settings file holds a text anywhere, in the file itself or
// inside the pack bytes (where texts are UTF-16).
#pragma once

#include "core/datapack.h"
#include "core/preferences.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QString>

namespace credentialcheck {

inline QString settingsPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Tamrix/Orvel.conf");
}

// The secret the store holds for a computer; null when none.
inline QString storedSecret(long long id)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("server"), CPreferences::credentialService(),
                QStringLiteral("user"), QStringLiteral("Remote.%1").arg(id)});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline void clearSecret(long long id)
{
    QProcess::execute(QStringLiteral("secret-tool"),
                      {QStringLiteral("clear"), QStringLiteral("server"), CPreferences::credentialService(),
                       QStringLiteral("user"), QStringLiteral("Remote.%1").arg(id)});
}

inline bool bytesHold(const QByteArray& bytes, const QString& text)
{
    QByteArray utf16;
    for (QChar c : text)
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return bytes.contains(text.toUtf8()) || bytes.contains(utf16);
}

inline bool settingsHold(const QString& secret)
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray raw = file.readAll();
    const QByteArray data =
        QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("data")).toByteArray();
    return bytesHold(raw, secret) || bytesHold(data, secret);
}

// Whether the file (a log) holds the text.
inline bool fileHolds(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && bytesHold(file.readAll(), text);
}

// Settings as an older version wrote them: computer 1 ("cluster") with its
// password inside the pack, computer 2 with a host only.
inline void writeOldSettings(const QString& password)
{
    CDataPack pack;
    pack.setParameter(QStringLiteral("Remote.1.Name"), QStringLiteral("cluster"), QString());
    pack.setParameter(QStringLiteral("Remote.1.Host"), QStringLiteral("cluster.example"), QString());
    pack.setParameter(QStringLiteral("Remote.1.Password"), password, QString());
    pack.setParameter(QStringLiteral("Remote.2.Host"), QStringLiteral("keyonly.example"), QString());
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    settings.setValue(QStringLiteral("data"), pack.saveToByteArray());
    settings.sync();
}

} // namespace credentialcheck
