// Reads what the debug log writes while the object lives: the log goes to a
// file, whose lines the test reads back.
#pragma once

#include "core/debugger.h"

#include <QFile>
#include <QString>
#include <QStringList>

class CDebugCapture
{
public:
    explicit CDebugCapture(const QString& path) : m_path(path) { Debugger()->setFileName(path); }
    ~CDebugCapture() { Debugger()->setFileName(QString()); }
    QStringList lines() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString m_path;
};
