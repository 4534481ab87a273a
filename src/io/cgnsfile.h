// CCgnsFile owns one CGNS file opened for reading and closes it on every way
// out, so that no reader closes a handle it was lent or leaks one it opened.
// Callers hold CGridIO::cgnsIOMutex() around it as around every CGNS call.
//
// Every open of a file by the library passes here. A file whose first bytes
// are no CGNS file's (CCgnsFileCheck), or an HDF5 file without a readable
// root group, is refused without the library. The library's refusal of a
// file is remembered for as long as the file stays the same (device, inode,
// size, change times), so a damaged file costs one refused open (and one read
// of its raw node tree) however often it is asked for; and what a refused
// open leaves open (the library's handle, HDF5's file) is released at once.
#pragma once

#include <QByteArray>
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
    // file or the library refuses it, with the reason in error().
    bool open(const QString& path);
    bool isOpen() const { return m_file >= 0; }
    // The library's file index; -1 when nothing is open.
    int id() const { return m_file; }
    // Gives the open file up without closing it: the caller closes the index
    // with cg_close. -1 when nothing is open.
    int release();
    // Closes now; false when the library reports a failure (the handle is
    // given up all the same), with the reason in error().
    bool close();
    // The reason of the last failure of open or close.
    QString error() const { return m_error; }
    // After a refused open of a file the library began to read: the ZoneType
    // text of the first zone (bases and zones in order) of its raw node tree
    // that has one, such as "Structured"; empty when none could be read.
    QByteArray refusedZoneType() const { return m_refusedZoneType; }

    // The library's cg_is_cgns on a file that passes the checks before the
    // library (false without the library for one that does not); the answer
    // is kept with the file's verdict.
    static bool isCgns(const QString& path);

    // How often this process has handed a path to the library's open (of
    // the whole file or of its raw node tree).
    static long long libraryOpens();
    // Forgets every file's verdict, so that the next open of each asks the
    // library again.
    static void forgetVerdicts();

    // How often the process has asked to open a file here so far, whether
    // or not the library was asked.
    static long long openCount();

private:
    int m_file = -1;
    QString m_error;
    QByteArray m_refusedZoneType;
};
