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

bool CCheckedSave::commitAll(const QVector<QSaveFile*>& files, const QVector<QTextStream*>& streams, QString* reason,
                             int* failed)
{
    const auto fail = [&](int at) {
        if (failed)
            *failed = at;
        cancel(*files.at(at), reason);
        for (int k = 0; k < files.size(); ++k)
            if (k != at)
                cancel(*files.at(k));
        return false;
    };
    // Before any file replaces its old one, all of them must be on the disk.
    for (int k = 0; k < files.size(); ++k) {
        QTextStream* stream = streams.value(k);
        if (stream) {
            stream->flush();
            if (stream->status() != QTextStream::Ok)
                return fail(k);
        }
        if (!files.at(k)->flush())
            return fail(k);
    }
    for (int k = 0; k < files.size(); ++k) {
        if (!commit(*files.at(k), reason, streams.value(k))) {
            if (failed)
                *failed = k;
            for (int rest = k + 1; rest < files.size(); ++rest)
                cancel(*files.at(rest));
            return false;
        }
    }
    return true;
}
