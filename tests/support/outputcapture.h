// Catches what the process writes to its standard output or standard error
// (the file descriptor, C stdio and anything else alike) while the object
// lives, in a temporary file; the lines QtTest writes itself for messages
// (QWARN, QDEBUG, QINFO, their "Loc:" lines) are left out of what it
// reports. Header-only.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

class COutputCapture
{
public:
    // 1 the standard output, 2 the standard error.
    explicit COutputCapture(int descriptor) : m_descriptor(descriptor)
    {
        std::fflush(nullptr);
        if (!m_file.open())
            return;
        m_saved = ::dup(descriptor);
        if (m_saved >= 0 && ::dup2(m_file.handle(), descriptor) < 0) {
            ::close(m_saved);
            m_saved = -1;
        }
    }
    ~COutputCapture() { restore(); }

    bool isCapturing() const { return m_saved >= 0; }

    // Ends the capture; the lines written meanwhile, QtTest's own left out.
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        QByteArray kept;
        for (const QByteArray& line : m_file.readAll().split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.startsWith("QWARN") || trimmed.startsWith("QDEBUG") || trimmed.startsWith("QINFO")
                || trimmed.startsWith("QSYSTEM") || trimmed.startsWith("Loc:") || trimmed.isEmpty())
                continue;
            kept += line + '\n';
        }
        return kept;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(nullptr);
        ::dup2(m_saved, m_descriptor);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_descriptor;
    int m_saved = -1;
};
