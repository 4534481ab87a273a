// A colormap value: which of the 18 built-in colour tables colours a scalar
// and over which value range. The tables themselves (colour stops and
// 1024-entry RGB textures) are class storage, built once by the first object.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QVector>
#include <QtGlobal>

// The built-in colour tables; the value is the position of the table's name
// in getColormapNameList().
enum ColormapName_e : qint32
{
    COLORMAP_NASA1 = 0,
    COLORMAP_NASA2 = 1,
    COLORMAP_HSV = 2,
    COLORMAP_JET = 3,
    COLORMAP_HOT = 4,
    COLORMAP_RAINBOW = 5,
    COLORMAP_BTY = 6,
    COLORMAP_BTC = 7,
    COLORMAP_ZEBRA = 8,
    COLORMAP_RED = 9,
    COLORMAP_GREEN = 10,
    COLORMAP_BLUE = 11,
    COLORMAP_GRAY = 12,
    COLORMAP_MAGMA = 13,
    COLORMAP_INFERNO = 14,
    COLORMAP_PLASMA = 15,
    COLORMAP_VIRIDIS = 16,
    COLORMAP_RGB_LINEAR = 17,
};

class CColormap
{
public:
    // Entries of each texture table in m_nTexture.
    static constexpr int TEXTURE_SIZE = 1024;

    // Builds the tables on first use, then sets the default state.
    CColormap();

    // Builds the stops and textures of every table unless they already exist.
    // Takes no lock: the first call must not race with another.
    static void initializeColormap();

    // Stores the range and sets the width to maximum - minimum + DBL_EPSILON.
    void setRange(const QPointF& range);

    // The opaque colour of a value. The scale runs downwards: a value at or
    // above the maximum (and NaN) gets stop 0, one at or below the minimum
    // stop n - 2, interpolated in between.
    QColor getColor(double value) const;

    // A vertical colour bar, 2 pixels wide and height pixels high, with the
    // last stop at the top and stop 0 at the bottom. Null for height < 1.
    QPixmap getPixmap(qint64 height) const;

    // The 3072 bytes (1024 entries of red, green, blue) of this table, shared
    // by every colormap of the same table and valid until process exit.
    const unsigned char* getTexture() const;

    ColormapName_e m_eName;   // kept as stored, even outside 0..17
    QPointF m_range;          // x = minimum, y = maximum
    double m_dWidth;          // divisor of getColor
    QPointF m_localRange;     // range of the values shown; x = DBL_MAX when not set
    bool m_bBindToLocalRange; // colour by the local range once it is set

    // Class storage, one element per table in ColormapName_e order.
    static QVector<QVector<qint64>> m_nR;
    static QVector<QVector<qint64>> m_nG;
    static QVector<QVector<qint64>> m_nB;
    static QVector<qint64> m_nN;
    static QVector<QVector<quint8>> m_nTexture;

private:
    // The table that m_eName names, or RGB LINEAR for a name outside 0..17.
    int tableIndex() const;
};
