// CFileIconEngine: reading the file on first use and handing every request to
// the icon read from it.
#include "simulation/fileiconengine.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// Whether QIcon(path) gives the path to Qt's SVG icon engine, which is null
// when its file does not render.
bool readsFileForNull(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    return suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")
           || info.completeSuffix().toLower().endsWith(QLatin1String("svg.gz"));
}

} // namespace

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
        // Tool buttons ask this of every icon when they are sized, shown or
        // not. An icon of Qt's own engine is null only when it has no file
        // name, whether or not the file can be read: that answers without
        // reading. The SVG engine reads its file to answer.
        if (!m_bLoaded && !readsFileForNull(m_path)) {
            *static_cast<bool*>(data) = m_path.isEmpty();
            return;
        }
        *static_cast<bool*>(data) = loaded().isNull();
        return;
    default:
        QIconEngine::virtual_hook(id, data);
    }
}
