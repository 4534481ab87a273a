// The application's style with its standard icons kept (see the header).
#include "app/standardiconstyle.h"

#include <QGuiApplication>
#include <QStyleOption>

CStandardIconStyle::CStandardIconStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

QIcon CStandardIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                       const QWidget* widget) const
{
    // The direction as the base styles read it: the option's, else the
    // application's (never the widget's).
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    const quint64 key = (quint64(quint32(standardIcon)) << 1) | (direction == Qt::RightToLeft ? 1u : 0u);
    auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd())
        found = m_icons.insert(key, QProxyStyle::standardIcon(standardIcon, option, widget));
    return *found;
}
