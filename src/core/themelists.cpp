// The application themes and what goes with each.

#include "core/themelists.h"

// Hands out four parallel lists, each a local static built on its first call and returned by const
// reference. One index reads across them all: 1 pairs dark.qss with white text, light grey hover
// and a blue mark. A new theme therefore needs an entry at the same position in every list.
const QStringList& getThemeFileNameList()
{
    static const QStringList list = {QString(), QStringLiteral(":/qss/dark.qss"),
                                     QStringLiteral(":/qss/combinear.qss"),
                                     QStringLiteral(":/qss/medize.qss")};
    return list;
}

const QVector<QColor>& getThemeTextColorList()
{
    static const QVector<QColor> list = {QColor(0, 0, 0), QColor(255, 255, 255),
                                         QColor(255, 255, 255), QColor(0, 0, 0)};
    return list;
}

const QVector<QColor>& getThemeHoverColorList()
{
    static const QVector<QColor> list = {QColor(0, 0, 255), QColor(220, 220, 220),
                                         QColor(220, 220, 220), QColor(0, 0, 255)};
    return list;
}

const QVector<QColor>& getThemeMarkColorList()
{
    static const QVector<QColor> list = {QColor(0, 255, 0), QColor(73, 155, 234),
                                         QColor(73, 155, 234), QColor(0, 255, 0)};
    return list;
}
