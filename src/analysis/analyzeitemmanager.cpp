// CAnalyzeItemManager: the analysis-item byte block.
#include "analysis/analyzeitemmanager.h"

#include <QDataStream>

CAnalyzeItemManager* AnalyzeItemManager()
{
    static CAnalyzeItemManager manager;
    return &manager;
}

CAnalyzeItemManager::CAnalyzeItemManager() = default;

CAnalyzeItemManager::~CAnalyzeItemManager() = default;

QByteArray CAnalyzeItemManager::saveToByteArray() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(0);
    return bytes;
}

bool CAnalyzeItemManager::loadFromByteArray(QByteArray bytes, double version)
{
    Q_UNUSED(version)
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    qint64 count = 0;
    stream >> count;
    // No kind can be created here: every record is read and passed over.
    for (qint64 n = 0; n < count && stream.status() == QDataStream::Ok; ++n) {
        qint64 kind = 0;
        QByteArray identification;
        QByteArray item;
        stream >> kind >> identification >> item;
    }
    return true;
}

QByteArray CAnalyzeItemManager::getAnalyzeItemIdentification(qint64 id) const
{
    // No item is held in this form.
    Q_UNUSED(id)
    return QByteArray();
}

qint64 CAnalyzeItemManager::searchAnalyzeItemId(const QByteArray& identification) const
{
    Q_UNUSED(identification)
    return -1;
}
