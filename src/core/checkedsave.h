// CCheckedSave writes a file so that it replaces the old one only whole and
// on the disk: the bytes go to a new file beside it, which is synced and
// given the old file's mode, owner and group before it takes the old one's
// place, and the folder is synced after. A write through a symbolic link
// replaces the link's target (the link stays); a file with other hard links,
// or whose owner a new file could not get, is written over in place once its
// new content is safe on the disk beside it, so that every link sees the new
// bytes (CWriteOver: emptied first, so that a write over it cut short leaves
// a file that ends early; the whole new one then stays beside it and the
// reason names it). Every failure keeps the system's own reason ("No space
// left on device", "Read-only file system"), whether a write, the sync or
// the close met it, and leaves the old file as it was, but for a write over
// it in place cut short. Every writer of the program's files (cases,
// display states, restart and input files, grids) ends here.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextStream;

class CCheckedSave : public QIODevice
{
public:
    explicit CCheckedSave(const QString& path);
    // A file neither committed nor cancelled is dropped: the old one stays.
    ~CCheckedSave() override;
    CCheckedSave(const CCheckedSave&) = delete;
    CCheckedSave& operator=(const CCheckedSave&) = delete;

    // The path given.
    QString fileName() const { return m_path; }

    // Makes the new file beside the one at the path (beside the target of a
    // symbolic link) for writing; only WriteOnly is taken. False with
    // reason() when the file or its folder may not be written.
    bool open(OpenMode mode = QIODevice::WriteOnly) override;

    // Writes the bytes at the offset of the new file, over or past what is
    // there, for a writer that goes back to fill in what it left open (a
    // film's index); not mixed with write(). False with reason().
    bool writeAt(qint64 offset, const char* data, qint64 size);

    // Everything that is still to go after the writes, short of putting the
    // new file in place: the stream (when given) and the buffer flushed, the
    // file synced and given the old one's mode, owner and group. False with
    // reason(); the new file is dropped then.
    bool prepare(QTextStream* stream = nullptr);
    // Prepares the file unless done, then puts it in place of the old one
    // and syncs the folder. False with reason() (also in *reason).
    bool commit(QString* reason = nullptr, QTextStream* stream = nullptr);
    // Drops the new file; the old one stays. Gives reason() in *reason.
    void cancel(QString* reason = nullptr);

    // The system's reason for the first failure; empty while none happened.
    QString reason() const { return m_reason; }

    bool isSequential() const override { return true; }

    using QIODevice::write;

    // Writes the bytes into a new file that replaces the one at the path
    // only when every byte reached the disk; false with the reason.
    static bool write(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
    // Commits files that belong together (each with its stream, or null):
    // every one is prepared and has its temporary name before any is put in
    // place, and those written over in place go before those renamed, with
    // the room of all of them taken before the first, so that a disk that
    // fills up leaves all the old files as they were. False with the reason
    // (naming the files already replaced, should a later one still fail)
    // and, in *failed, the index of the file it concerns; the files not yet
    // put in place are then dropped. *replaced gets the paths of the files
    // put in place, also when a later one failed.
    static bool commitAll(const QVector<CCheckedSave*>& files, const QVector<QTextStream*>& streams,
                          QString* reason = nullptr, int* failed = nullptr, QStringList* replaced = nullptr);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    enum Stage_e
    {
        STAGE_CLOSED,
        STAGE_WRITING,
        STAGE_PREPARED,
        STAGE_DONE
    };

    // How the new bytes reach the old file's place.
    enum Way_e
    {
        WAY_RENAME,   // the new file is renamed over the old one
        WAY_IN_PLACE, // the old file is written over once the new one is safe
        WAY_DIRECT    // no regular file (a device): written straight into it
    };

    bool fail(int error, const QString& what = QString());
    // A failure to make the new file in the folder, the folder named when
    // it is its rights that refuse it.
    bool failInFolder(int error);
    bool flushBuffer();
    // At the offset when it is not negative, else where the file is.
    bool writeAll(int fd, const char* data, qint64 size, qint64 offset = -1);
    bool linkTemporary();
    // Gives a prepared file without a name its temporary name beside the
    // old one; false with reason(), the file then dropped.
    bool nameTemporary();
    bool replaceByRename();
    bool replaceInPlace();
    // Opens the old file for writing over it and takes the room of the new
    // bytes in it, its contents unchanged; false with reason().
    bool reserveInPlace();
    void closeTarget();
    bool syncFolder();
    void dropTemporary();

    QString m_path;
    QString m_target;    // the file replaced: the path with its links followed
    QString m_folder;    // the target's folder
    QString m_tempName;  // the new file's name while it has one
    QString m_reason;
    QByteArray m_buffer;
    Stage_e m_stage = STAGE_CLOSED;
    Way_e m_way = WAY_RENAME;
    int m_fd = -1;
    int m_targetFd = -1; // the old file while it is written over in place
    bool m_anonymous = false; // the new file has no name yet (O_TMPFILE)
    bool m_existed = false;
    bool m_failed = false;
    qint64 m_size = 0;
    unsigned m_mode = 0;
    unsigned m_owner = 0;
    unsigned m_group = 0;
};
