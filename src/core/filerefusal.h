// CFileRefusal says why a file was refused, and is the one place whose
// builders word it for every reader (Plot3D, CGNS, StarCD, FieldView, case
// files): the file, what kind of file the program took it for and the reason
// in the file's own terms ("the file is empty", "the file is cut short: it
// holds 300000 bytes where one block of 40 x 32 x 32 points ... needs
// 491532"). While one is alive on a thread, the checks of the loaders beneath
// it note the first that failed ("the case file ends after 812 bytes", "the
// item block of zone 3 is damaged"); its text builders put the file and the
// reason (that note, or the system's error text for an open or a write)
// after the message the user knows.
#pragma once

#include <QString>
#include <QStringList>

class QFileDevice;

class CFileRefusal
{
public:
    // What the program took a refused file for.
    enum Kind_e
    {
        KIND_PLOT3D_GRID = 0,
        KIND_PLOT3D_Q,
        KIND_PLOT3D_FUNCTION,
        KIND_PLOT3D_SOLUTION,
        KIND_CGNS,
        KIND_STARCD,
        KIND_FIELDVIEW_RESTART,
        KIND_FIELDVIEW_BOUNDARY,
        KIND_CASE,
    };

    // Listens on this thread until destroyed; an inner one hides this one.
    CFileRefusal();
    ~CFileRefusal();
    CFileRefusal(const CFileRefusal&) = delete;
    CFileRefusal& operator=(const CFileRefusal&) = delete;

    // The first reason noted while listening; empty when none was.
    QString reason() const;

    // Keeps the reason in the refusal listening on this thread unless it
    // already holds one; nothing when none listens.
    static void note(const QString& reason);

    // "the <what> ends after <bytes> bytes"
    static QString endsAfter(const QString& what, qint64 bytes);
    // "the <part> is damaged"
    static QString damaged(const QString& part);
    // "the item block of <kind> <number> is damaged"; kind in lower case.
    static QString damagedItem(const QString& kind, qint64 number);

    // The system's text for the device's last error; a generic one when the
    // device has none (a write that stopped short without saying why).
    static QString systemReason(const QFileDevice& device);

    // The message, then on a line of its own the file and the reason:
    // "<text>\n<file>: <reason>".
    static QString describe(const QString& text, const QString& file, const QString& reason);
    // The same with the kind the file was taken for:
    // "<text>\n<file> (taken for <kind>): <reason>".
    static QString describe(const QString& text, const QString& file, Kind_e kind, const QString& reason);
    // "<file> (taken for <kind>): <reason>", the line describe adds.
    static QString fileLine(const QString& file, Kind_e kind, const QString& reason);
    // "a Plot3D grid file", "a CGNS file", ...
    static QString kindText(Kind_e kind);

    // The reasons in the file's own terms.
    // "the file is empty"
    static QString empty();
    // Whether the path names a regular file of no bytes.
    static bool isEmptyFile(const QString& path);
    // For a file shorter than the nearest layout: "the file is cut short: it
    // holds <holds> bytes where <layout> needs <needs>"; for a longer one:
    // "the file holds <holds> bytes where <layout> needs only <needs>".
    static QString sizeMismatch(qint64 holds, qint64 needs, const QString& layout);
    // "ASCII Plot3D solution files are not read"
    static QString asciiSolution();
    // "OVERFLOW-style Q files (with extra header values) are not read"
    static QString overflowQ();
    // "it is <kind>, not <wanted>": a file of another kind than its place asks.
    static QString otherKind(const QString& kind, const QString& wanted);
    // "it is a structured CGNS file, which <opener> opens"
    static QString structuredCgns(const QString& opener);
    // "its companion file X is missing" / "its companion files X and Y are
    // missing" (file names).
    static QString missingCompanions(const QStringList& files);
    // A field that does not fit under the memory limit: "<field> needs 57 MB;
    // the memory limit is 256 MB and 240 MB are in use", and what to do
    // about it on a line of its own.
    static QString memoryLimit(const QString& field, qint64 needed, qint64 limit, qint64 used);

private:
    QString m_reason;
    CFileRefusal* m_pOuter = nullptr;
};
