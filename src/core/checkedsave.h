// CCheckedSave ends the writes of a QSaveFile so that a file the disk could
// not take is never put in the old one's place. QSaveFile::commit() flushes
// its buffer when it closes the file but does not look at that flush: on a
// full disk a small file would be replaced by an empty one and the commit
// would still succeed. Every writer that saves through a QSaveFile ends here:
// the text stream and the file's buffer are flushed and checked, only then
// is the file committed, and a failure gives the system's reason.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class QSaveFile;
class QTextStream;

class CCheckedSave
{
public:
    // Flushes the stream (when given) and the file and commits the file
    // when both held; otherwise the new file is dropped and the old one
    // stays. False with the reason ("No space left on device") in *reason.
    static bool commit(QSaveFile& file, QString* reason = nullptr, QTextStream* stream = nullptr);
    // Drops what was written so far (the old file stays) and gives the
    // reason of the device's failure for *reason.
    static void cancel(QSaveFile& file, QString* reason = nullptr);
    // Writes the bytes into a new file that replaces the one at the path
    // only when every byte reached the disk; false with the reason (for an
    // open, the system's own text as CFileRefusal::writeOpenReason gives it).
    static bool write(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
    // Commits save files that belong together (each with its stream, or
    // null): every one is flushed and checked before any is committed, so
    // that a disk that fills up leaves all the old files as they were.
    // False with the reason and, in *failed, the index of the file it
    // concerns; the files not yet committed are then dropped.
    static bool commitAll(const QVector<QSaveFile*>& files, const QVector<QTextStream*>& streams,
                          QString* reason = nullptr, int* failed = nullptr);
};
