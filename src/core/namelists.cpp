// Process-wide name lists that give the application one vocabulary.

#include "core/namelists.h"

const QStringList& getColormapNameList()
{
    static const QStringList list = {
        QStringLiteral("NASA1"), QStringLiteral("NASA2"), QStringLiteral("HSV"),
        QStringLiteral("JET"), QStringLiteral("HOT"), QStringLiteral("RAINBOW"),
        QStringLiteral("BTY"), QStringLiteral("BTC"), QStringLiteral("ZEBRA"),
        QStringLiteral("RED"), QStringLiteral("GREEN"), QStringLiteral("BLUE"),
        QStringLiteral("GRAY"), QStringLiteral("Magma"), QStringLiteral("Inferno"),
        QStringLiteral("Plasma"), QStringLiteral("Viridis"), QStringLiteral("RGB LINEAR"),
    };
    return list;
}
