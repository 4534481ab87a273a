// CFileIconEngine: reading the file on first use and handing every request to
// the icon read from it.
#include "simulation/fileiconengine.h"

#include <QPainter>

CFileIconEngine::CFileIconEngine(const QString& path)
    : m_path(path)
{
}

QIcon CFileIconEngine::icon(const QString& path)
{
    return path.isEmpty() ? QIcon() : QIcon(new CFileIconEngine(path));
}

QIcon& CFileIconEngine::loaded()
{
    if (!m_bLoaded) {
        m_bLoaded = true;
        m_icon = QIcon(m_path);
    }
    return m_icon;
}

void CFileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize CFileIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().actualSize(size, mode, state);
}

QPixmap CFileIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().pixmap(size, mode, state);
}

void CFileIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state)
{
    loaded().addPixmap(pixmap, mode, state);
}

void CFileIconEngine::addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    loaded().addFile(fileName, size, mode, state);
}

QString CFileIconEngine::key() const
{
    return QStringLiteral("CFileIconEngine");
}

QIconEngine* CFileIconEngine::clone() const
{
    auto* copy = new CFileIconEngine(m_path);
    copy->m_icon = m_icon;
    copy->m_bLoaded = m_bLoaded;
    return copy;
}

void CFileIconEngine::virtual_hook(int id, void* data)
{
    switch (id) {
    case QIconEngine::AvailableSizesHook: {
        auto* argument = static_cast<QIconEngine::AvailableSizesArgument*>(data);
        argument->sizes = loaded().availableSizes(argument->mode, argument->state);
        return;
    }
    case QIconEngine::IconNameHook:
        *static_cast<QString*>(data) = loaded().name();
        return;
    case QIconEngine::IsNullHook:
        *static_cast<bool*>(data) = loaded().isNull();
        return;
    default:
        QIconEngine::virtual_hook(id, data);
    }
}
