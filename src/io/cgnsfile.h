// CCgnsFile owns one CGNS file opened for reading and closes it on every way
// out, so that no reader closes a handle it was lent or leaks one it opened.
// Every open of a CGNS file in the program goes through it, so the opens can
// be counted. Callers hold CGridIO::cgnsIOMutex() around it as around every
// CGNS call.
#pragma once

#include <QString>

class CCgnsFile
{
public:
    CCgnsFile() = default;
    // Opens the path for reading (see open).
    explicit CCgnsFile(const QString& path);
    ~CCgnsFile();
    CCgnsFile(const CCgnsFile&) = delete;
    CCgnsFile& operator=(const CCgnsFile&) = delete;

    // Closes what is open, then opens the path for reading; false when the
    // library refuses it, with the library's reason in error().
    bool open(const QString& path);
    bool isOpen() const { return m_file >= 0; }
    // The library's file index; -1 when nothing is open.
    int id() const { return m_file; }
    // Closes now; false when the library reports a failure (the handle is
    // given up all the same), with the reason in error().
    bool close();
    // The library's text for the last failure of open or close.
    QString error() const { return m_error; }
    // Gives the open file to the caller, who closes it with cg_close; -1
    // when nothing is open.
    int release();

    // How often the process has asked the library to open a file so far.
    static long long openCount();

private:
    int m_file = -1;
    QString m_error;
};
