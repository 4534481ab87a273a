// The debug log: level filter, stamps and one whole line per message.

#include "core/debugger.h"

#include "core/preferences.h"

#include <QDateTime>
#include <QDebug>
#include <mutex>

CDebugger::CDebugger()
{
    // Build the preferences first so that they outlive the log: messages
    // written while the process shuts down still read their level.
    Preferences();
}

CDebugger::~CDebugger()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stream.setDevice(nullptr);
    m_file.close();
}

void CDebugger::setFileName(QString name)
{
    name = name.trimmed();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (name == m_fileName)
        return;
    m_fileName = name;
    if (m_fileName.isEmpty())
        return;
    m_stream.setDevice(nullptr);
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(m_fileName);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_stream.setDevice(&m_file);
        m_stream.setCodec("UTF-8");
    }
    else
        m_fileName.clear();
}

QString CDebugger::getFileName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fileName;
}

void CDebugger::Debug(QString message, DebugLevel_e level, bool withTime, bool withDelta)
{
    // Any thread logs: the level comes from the preferences' thread-safe copy.
    if (Preferences()->getDebugLevel() < level)
        return;

    std::lock_guard<std::mutex> lock(m_mutex);
    QString line = message;
    if (withTime)
        line += QStringLiteral(" T: %1").arg(QDateTime::currentMSecsSinceEpoch());
    if (withDelta) {
        const long long now = QDateTime::currentMSecsSinceEpoch();
        if (m_nLastDeltaTime > 0)
            line += QStringLiteral(" DT: %1").arg(now - m_nLastDeltaTime);
        m_nLastDeltaTime = now;
    }

    if (!m_fileName.isEmpty()) {
        m_stream << line << '\n';
        m_stream.flush();
    } else {
        qWarning() << line;
    }
}

CDebugger* Debugger()
{
    static CDebugger debugger;
    return &debugger;
}
