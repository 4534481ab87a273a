// A colormap value: which of the 18 built-in colour tables colours a scalar
// and over which value range, and the construction of those tables.

#include "colormap/colormap.h"

#include "colormap/internal/fixedcolormaps.h"
#include "core/namelists.h"

#include <QHash>
#include <QLinearGradient>
#include <QPair>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cstdlib>

// The tables are filled by the first CColormap, which the application
// constructs on the GUI thread after start-up; no static initialiser may
// construct a CColormap.
QVector<QVector<qint64>> CColormap::m_nR;
QVector<QVector<qint64>> CColormap::m_nG;
QVector<QVector<qint64>> CColormap::m_nB;
QVector<qint64> CColormap::m_nN;
QVector<QVector<quint8>> CColormap::m_nTexture;

namespace {

struct SStops
{
    QVector<qint64> r, g, b;

    void add(qint64 red, qint64 green, qint64 blue)
    {
        r.append(red);
        g.append(green);
        b.append(blue);
    }
};

// floor(255 * numerator / denominator) for non-negative operands.
qint64 scaled(qint64 numerator, qint64 denominator)
{
    return 255 * numerator / denominator;
}

qint64 clampTo(qint64 value, qint64 high)
{
    return std::clamp<qint64>(value, 0, high);
}

void addNasa1(SStops& s)
{
    static const qint64 rise[] = {1, 11, 21, 31, 42, 52, 62, 73, 83, 93, 103, 114, 124, 134, 145,
                                  165, 186, 206, 227, 248};
    for (qint64 green : rise)
        s.add(0, green, 255);
    for (qint64 blue : {251, 169, 86, 45, 4})
        s.add(0, 255, blue);
    for (qint64 red : {5, 46, 87, 129, 170, 211, 252})
        s.add(red, 255, 0);
    static const qint64 fall[] = {247, 236, 226, 216, 205, 195, 185, 174, 164, 154, 144, 133, 123,
                                  113, 102, 92, 82, 72, 61, 51, 41, 30, 20, 10, 0};
    for (qint64 green : fall)
        s.add(255, green, 0);
    for (qint64 j = 0; j < 10; ++j)
        s.add(255, scaled(j + 1, 20), scaled(j + 1, 10));
}

void addNasa2(SStops& s)
{
    for (qint64 k = 0; k < 9; ++k)
        s.add(0, 0, scaled(k + 1, 10));
    addNasa1(s);
    for (qint64 j = 0; j < 5; ++j)
        s.add(255, scaled(6 + j, 10), 255);
}

// Hue sweep at full saturation and value, in steps of 1/64 of a turn.
void addHsv(SStops& s)
{
    for (qint64 k = 0; k < 64; ++k) {
        const qint64 x = 6 * k; // 64 x
        s.add(scaled(clampTo(std::abs(x - 192) - 64, 64), 64),
              scaled(clampTo(128 - std::abs(x - 128), 64), 64),
              scaled(clampTo(128 - std::abs(x - 256), 64), 64));
    }
}

void addJet(SStops& s)
{
    for (qint64 k = 0; k < 64; ++k) {
        const qint64 y = 2 * k + 1; // 128 x = 32 (4 x)
        s.add(scaled(clampTo(48 - std::abs(y - 96), 32), 32),
              scaled(clampTo(48 - std::abs(y - 64), 32), 32),
              scaled(clampTo(48 - std::abs(y - 32), 32), 32));
    }
}

void addHot(SStops& s)
{
    for (qint64 k = 0; k < 64; ++k) {
        const qint64 red = k < 24 ? scaled(k + 1, 24) : 255;
        const qint64 green = k < 24 ? 0 : (k <= 47 ? scaled(k - 23, 24) : 255);
        const qint64 blue = k < 48 ? 0 : scaled(k - 47, 16);
        s.add(red, green, blue);
    }
}

// Blue, cyan, green, yellow, red in four ramps of 25 stops.
void addRgbLinear(SStops& s)
{
    const auto rising = [](qint64 j) -> qint64 { return j < 25 ? 10 * j : 255; };
    const auto falling = [](qint64 j) -> qint64 { return j == 0 ? 255 : 10 * (25 - j); };
    for (qint64 k = 0; k <= 100; ++k) {
        const qint64 segment = std::min<qint64>(k / 25, 3);
        const qint64 j = k - 25 * segment;
        switch (segment) {
        case 0: s.add(0, rising(j), 255); break;
        case 1: s.add(0, 255, falling(j)); break;
        case 2: s.add(rising(j), 255, 0); break;
        default: s.add(255, falling(j), 0); break;
        }
    }
}

void addZebra(SStops& s)
{
    for (qint64 k = 0; k < 20; ++k) {
        const qint64 grey = k % 2 == 0 ? 0 : 255;
        s.add(grey, grey, grey);
    }
}

template <size_t N>
void addFixed(SStops& s, const unsigned char (&stops)[N][3])
{
    for (const auto& stop : stops)
        s.add(stop[0], stop[1], stop[2]);
}

SStops buildStops(int index)
{
    SStops s;
    switch (index) {
    case COLORMAP_NASA1: addNasa1(s); break;
    case COLORMAP_NASA2: addNasa2(s); break;
    case COLORMAP_HSV: addHsv(s); break;
    case COLORMAP_JET: addJet(s); break;
    case COLORMAP_HOT: addHot(s); break;
    case COLORMAP_RAINBOW: addFixed(s, g_nRainbowStops); break;
    case COLORMAP_BTY: addFixed(s, g_nBTYStops); break;
    case COLORMAP_BTC: addFixed(s, g_nBTCStops); break;
    case COLORMAP_ZEBRA: addZebra(s); break;
    case COLORMAP_RED: s.add(0, 0, 0); s.add(125, 0, 0); s.add(255, 0, 0); break;
    case COLORMAP_GREEN: s.add(0, 0, 0); s.add(0, 125, 0); s.add(0, 255, 0); break;
    case COLORMAP_BLUE: s.add(0, 0, 0); s.add(0, 0, 125); s.add(0, 0, 255); break;
    case COLORMAP_GRAY: s.add(0, 0, 0); s.add(128, 128, 128); s.add(255, 255, 255); break;
    case COLORMAP_MAGMA: addFixed(s, g_nMagmaStops); break;
    case COLORMAP_INFERNO: addFixed(s, g_nInfernoStops); break;
    case COLORMAP_PLASMA: addFixed(s, g_nPlasmaStops); break;
    case COLORMAP_VIRIDIS: addFixed(s, g_nViridisStops); break;
    case COLORMAP_RGB_LINEAR: addRgbLinear(s); break;
    }
    return s;
}

// lower + (upper - lower) * f, truncated. The product is kept as a double of
// its own before the sum so that no fused multiply-add changes the result.
qint64 interpolate(qint64 lower, qint64 upper, double f)
{
    volatile double step = double(upper - lower) * f;
    return qint64(step + double(lower));
}

// 1024 entries interpolated from the stops; entry 0 is stop 0 and entry 1023
// the last stop. Entry j sits at (j / 1023) * (n - 1), divided first.
QVector<quint8> buildTexture(const SStops& s)
{
    const qint64 n = s.r.size();
    QVector<quint8> bytes(3 * CColormap::TEXTURE_SIZE);
    for (int j = 0; j < CColormap::TEXTURE_SIZE; ++j) {
        const double t = (double(j) / double(CColormap::TEXTURE_SIZE - 1)) * double(n - 1);
        const qint64 k = std::min<qint64>(qint64(t), n - 2);
        const double f = t - double(k);
        bytes[3 * j] = quint8(interpolate(s.r[k], s.r[k + 1], f) & 0xff);
        bytes[3 * j + 1] = quint8(interpolate(s.g[k], s.g[k + 1], f) & 0xff);
        bytes[3 * j + 2] = quint8(interpolate(s.b[k], s.b[k + 1], f) & 0xff);
    }
    return bytes;
}

} // namespace

CColormap::CColormap()
    : m_eName(COLORMAP_RGB_LINEAR),
      m_range(0.0, 1.0),
      m_dWidth(1.0),
      m_localRange(DBL_MAX, -DBL_MAX),
      m_bBindToLocalRange(false)
{
    initializeColormap();
}

void CColormap::initializeColormap()
{
    if (!m_nR.isEmpty())
        return;
    // Tables and names are tied by position only.
    const int count = getColormapNameList().size();
    for (int i = 0; i < count; ++i) {
        const SStops stops = buildStops(i);
        m_nR.append(stops.r);
        m_nG.append(stops.g);
        m_nB.append(stops.b);
        m_nN.append(stops.r.size());
        m_nTexture.append(buildTexture(stops));
    }
}

void CColormap::setRange(const QPointF& range)
{
    m_range = range;
    m_dWidth = range.y() - range.x() + DBL_EPSILON;
}

int CColormap::tableIndex() const
{
    // A name read from a hand-edited file may lie outside the tables; it is
    // kept as stored so that the file writes back unchanged, and coloured as
    // the default table.
    const qint32 name = m_eName;
    return name >= 0 && name < m_nN.size() ? int(name) : int(COLORMAP_RGB_LINEAR);
}

QColor CColormap::getColor(double value) const
{
    const double t = (value - m_range.x()) / m_dWidth;
    const double m = t < 1.0 ? t : 1.0; // NaN gives 1
    const double c = m > 0.0 ? m : 0.0;
    const double s = 1.0 - c;

    const int table = tableIndex();
    const qint64 n = m_nN.at(table);
    const double p = s * double(n - 2);
    const qint64 i = qint64(p);
    const double f = p - double(i);
    const QVector<qint64>& r = m_nR.at(table);
    const QVector<qint64>& g = m_nG.at(table);
    const QVector<qint64>& b = m_nB.at(table);
    return QColor(int(interpolate(r[i], r[i + 1], f)), int(interpolate(g[i], g[i + 1], f)),
                  int(interpolate(b[i], b[i + 1], f)), 255);
}

QPixmap CColormap::getPixmap(qint64 height) const
{
    if (height < 1)
        return QPixmap();
    // The tables never change once built: the bar of a table at a height is
    // painted once and shared, so that a view of thousands of legends
    // neither paints a gradient nor uploads a texture for each of them at
    // each frame (the GUI thread's alone, as every pixmap; kept to the end).
    static auto* made = new QHash<QPair<int, qint64>, QPixmap>();
    const int table = tableIndex();
    const QPair<int, qint64> key(table, height);
    const auto known = made->constFind(key);
    if (known != made->constEnd())
        return *known;
    if (made->size() >= 64)
        made->clear();
    QPixmap pixmap(2, int(height));
    QPainter painter(&pixmap);
    QLinearGradient gradient(QPointF(0.0, 0.0), QPointF(0.0, double(height - 1)));
    const qint64 n = m_nN.at(table);
    const QVector<qint64>& r = m_nR.at(table);
    const QVector<qint64>& g = m_nG.at(table);
    const QVector<qint64>& b = m_nB.at(table);
    for (qint64 k = 0; k < n; ++k) {
        const qint64 stop = n - 1 - k;
        gradient.setColorAt(double(k) / double(n - 1),
                            QColor(int(r[stop]), int(g[stop]), int(b[stop]), 255));
    }
    painter.fillRect(QRectF(0.0, 0.0, 2.0, double(height)), QBrush(gradient));
    painter.end();
    made->insert(key, pixmap);
    return pixmap;
}

const unsigned char* CColormap::getTexture() const
{
    return m_nTexture.at(tableIndex()).constData();
}
