// CReadingFile marks, for as long as it lives, a file its thread is reading.
// When an exception unwinds through it, the file is kept as the one whose
// reading the exception cut short, so that whoever catches it where the
// user's command started can name the file ("Not enough memory to read
// FILE."). Readers hold one while they read a file.
#pragma once

#include <QString>

class CReadingFile
{
public:
    explicit CReadingFile(const QString& path);
    ~CReadingFile();
    CReadingFile(const CReadingFile&) = delete;
    CReadingFile& operator=(const CReadingFile&) = delete;

    // The innermost file whose reading an exception cut short on this thread
    // since the last call; empty when none. The record is cleared.
    static QString takeInterrupted();

private:
    QString m_path;
    int m_exceptions;
};
