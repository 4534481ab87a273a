// CStandardIconStyle is the application's style with its standard icons kept:
// every dock's title buttons, every tool bar's extension button and every
// tab bar's scroll buttons ask the style for them when they are made, and
// the style would read and decode the same images (and parse the same XPM
// pictures) again for each of some hundred widgets. Everything else goes to
// the style it wraps, unchanged.
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class CStandardIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps a new style of the given key (QStyleFactory's).
    explicit CStandardIconStyle(const QString& baseKey);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    // By icon and layout direction: the direction is all that Qt's styles
    // read of the option for a standard icon, and they read nothing of the
    // widget.
    mutable QHash<quint64, QIcon> m_icons;
};
