// CFileIconEngine gives an icon whose image file is read only when the icon is
// first drawn or asked about, so that the many actions, menus and tool
// buttons the program makes at start-up do not each decode their file then.
// What it draws and reports is that of QIcon(path).
#pragma once

#include <QIcon>
#include <QIconEngine>

class CFileIconEngine : public QIconEngine
{
public:
    explicit CFileIconEngine(const QString& path);

    // An icon of the file at path, read when first needed; a null icon for
    // an empty path.
    static QIcon icon(const QString& path);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    void virtual_hook(int id, void* data) override;

private:
    // The icon read from the file, read on the first call.
    QIcon& loaded();

    QString m_path;
    QIcon m_icon;
    bool m_bLoaded = false;
};
