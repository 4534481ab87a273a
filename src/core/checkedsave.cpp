// CCheckedSave: a QSaveFile committed only after its flush went through.
#include "core/checkedsave.h"

#include "core/filerefusal.h"

#include <QSaveFile>
#include <QTextStream>

bool CCheckedSave::commit(QSaveFile& file, QString* reason, QTextStream* stream)
{
    if (stream) {
        stream->flush();
        if (stream->status() != QTextStream::Ok) {
            cancel(file, reason);
            return false;
        }
    }
    if (!file.flush()) {
        cancel(file, reason);
        return false;
    }
    if (!file.commit()) {
        if (reason)
            *reason = CFileRefusal::systemReason(file);
        return false;
    }
    return true;
}

void CCheckedSave::cancel(QSaveFile& file, QString* reason)
{
    if (reason)
        *reason = CFileRefusal::systemReason(file);
    // A cancelled save file removes its temporary file on the commit.
    file.cancelWriting();
    file.commit();
}

bool CCheckedSave::write(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = CFileRefusal::writeOpenReason(file);
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        cancel(file, reason);
        return false;
    }
    return commit(file, reason);
}
