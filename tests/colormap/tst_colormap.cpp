// Tests of the built-in colour tables of CColormap and the colormap value:
// stop lists, 1024-entry textures, colour lookups and colour-bar pixmaps.

#include "colormap/colormap.h"
#include "core/namelists.h"

#include "support/peers.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Channels are qint64 like the stop tables, so a value outside 0 to 255 shows up in a comparison
// instead of wrapping; texture bytes widen without loss.
struct SRgb
{
    qint64 r, g, b;
    bool operator==(const SRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// QCOMPARE finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SRgb. The returned buffer is allocated by QTest::toString and freed by the test framework.
char* toString(const SRgb& c)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b));
}

// Reads stop k from three parallel tables. They are filled by the first CColormap, which
// initTestCase constructs, so calling this earlier would index empty vectors.
SRgb stopOf(int map, qint64 k)
{
    return {CColormap::m_nR[map][k], CColormap::m_nG[map][k], CColormap::m_nB[map][k]};
}

// A texture packs three bytes per entry without padding, so j runs from 0 to 1023 and the last
// entry occupies bytes 3069 to 3071.
SRgb entryOf(int map, int j)
{
    const QVector<quint8>& t = CColormap::m_nTexture[map];
    return {t[3 * j], t[3 * j + 1], t[3 * j + 2]};
}

// Clamping before scaling lets the rules overshoot on both sides. For JET stop 0 the blue term is
// 0.53125, and 255 times that is 135.47, so the result is 135.
qint64 unit(double c)
{
    return qint64(std::floor(255.0 * std::clamp(c, 0.0, 1.0)));
}

// Relies on the name list having the same order as the tables; tablesPerName checks that order.
QString mapName(int map)
{
    return getColormapNameList().at(map);
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in declaration order, pairing each with
// its _data slot if it has one. Several tests read the static tables without constructing a
// CColormap and so depend on initTestCase having filled them.
class TestColormap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tablesPerName_data();
    void tablesPerName();
    void repeatedConstructionKeepsTables();
    void defaultStateAndCopy();
    void namedStops_data();
    void namedStops();
    void nasaRuns_data();
    void nasaRuns();
    void ruleStops();
    void designedShapes();
    void publishedTablesMatchMatplotlib();
    void textureEntries_data();
    void textureEntries();
    void textureEndsAreFirstAndLastStop();
    void getColor_data();
    void getColor();
    void setRangeWidth_data();
    void setRangeWidth();
    void pixmap();
    void namesOutsideTheTables_data();
    void namesOutsideTheTables();
    void writesOverviewImage();
};

void TestColormap::initTestCase()
{
    // Has to precede the first construction: it shows that nothing has filled the tables yet, so
    // the 18 maps counted below come from this one constructor call.
    QVERIFY(CColormap::m_nR.isEmpty());
    CColormap first;
    QCOMPARE(CColormap::m_nR.size(), 18);
}

void TestColormap::tablesPerName_data()
{
    QTest::addColumn<int>("map");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("count");
    // The position in this list is the map index, so its order must match both the COLORMAP_
    // constants and the counts below. A map added in the middle shifts every later row.
    const QStringList names = {"NASA1", "NASA2", "HSV", "JET", "HOT", "RAINBOW", "BTY", "BTC",
                               "ZEBRA", "RED", "GREEN", "BLUE", "GRAY", "Magma", "Inferno",
                               "Plasma", "Viridis", "RGB LINEAR"};
    const qint64 counts[] = {67, 81, 64, 64, 64, 255, 256, 255, 20, 3, 3, 3, 3, 255, 255, 255, 255, 101};
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names[i])) << i << names[i] << counts[i];
}

void TestColormap::tablesPerName()
{
    QFETCH(int, map);
    QFETCH(QString, name);
    QFETCH(qint64, count);
    QCOMPARE(getColormapNameList().size(), 18);
    QCOMPARE(getColormapNameList().at(map), name);
    // All three channel tables need an entry for each map, since stopOf indexes them with the same
    // map number.
    for (const auto* table : {&CColormap::m_nR, &CColormap::m_nG, &CColormap::m_nB})
        QCOMPARE(qint64(table->size()), qint64(18));
    QCOMPARE(CColormap::m_nN.size(), 18);
    QCOMPARE(CColormap::m_nTexture.size(), 18);

    QCOMPARE(CColormap::m_nN[map], count);
    QCOMPARE(qint64(CColormap::m_nR[map].size()), count);
    QCOMPARE(qint64(CColormap::m_nG[map].size()), count);
    QCOMPARE(qint64(CColormap::m_nB[map].size()), count);
    // 1024 entries of 3 bytes each, whatever the number of stops.
    QCOMPARE(CColormap::m_nTexture[map].size(), 3072);
    for (qint64 k = 0; k < count; ++k) {
        const SRgb s = stopOf(map, k);
        QVERIFY2(s.r >= 0 && s.r <= 255 && s.g >= 0 && s.g <= 255 && s.b >= 0 && s.b <= 255,
                 qPrintable(QStringLiteral("stop %1").arg(k)));
    }
}

void TestColormap::repeatedConstructionKeepsTables()
{
    // Keeps the address of the texture data, not its contents, so the later comparison also
    // notices a rebuild that produces identical bytes in a new buffer.
    const quint8* texture = CColormap::m_nTexture[COLORMAP_JET].constData();
    // A value copy: if the table were changed afterwards, it would detach from this copy and the
    // comparison at the end would see the difference.
    const QVector<qint64> red = CColormap::m_nR[COLORMAP_JET];
    CColormap second;
    CColormap::initializeColormap();
    // Filling the tables a second time by appending would give 36 here.
    QCOMPARE(CColormap::m_nR.size(), 18);
    QCOMPARE(CColormap::m_nTexture.size(), 18);
    QCOMPARE(CColormap::m_nTexture[COLORMAP_JET].constData(), texture);
    QCOMPARE(CColormap::m_nR[COLORMAP_JET], red);
}

void TestColormap::defaultStateAndCopy()
{
    const CColormap fresh;
    // Index 17 is RGB LINEAR, the last name in the list.
    QCOMPARE(int(fresh.m_eName), 17);
    QCOMPARE(fresh.m_range, QPointF(0.0, 1.0));
    QCOMPARE(fresh.m_dWidth, 1.0); // exactly: only setRange adds DBL_EPSILON
    // The local range starts inverted, with the largest finite double as x and its negative as y,
    // so no value lies between the two ends.
    QCOMPARE(fresh.m_localRange.x(), 1.7976931348623157e308);
    QCOMPARE(fresh.m_localRange.y(), -1.7976931348623157e308);
    QCOMPARE(fresh.m_bBindToLocalRange, false);
    // Compares addresses: getTexture hands out the shared static table, not a copy per object.
    QCOMPARE(fresh.getTexture(), CColormap::m_nTexture[COLORMAP_RGB_LINEAR].constData());

    CColormap source;
    // Every member gets a value that differs from its default, so a member left out of the
    // assignment would keep the default in target and fail below.
    source.m_eName = COLORMAP_VIRIDIS;
    source.setRange(QPointF(-2.0, 3.0));
    source.m_localRange = QPointF(-1.0, 1.0);
    source.m_bBindToLocalRange = true;
    CColormap target;
    target = source;
    QCOMPARE(int(target.m_eName), int(COLORMAP_VIRIDIS));
    QCOMPARE(target.m_range, QPointF(-2.0, 3.0));
    QCOMPARE(target.m_dWidth, source.m_dWidth);
    QCOMPARE(target.m_localRange, QPointF(-1.0, 1.0));
    QCOMPARE(target.m_bBindToLocalRange, true);
    QCOMPARE(target.getTexture(), CColormap::m_nTexture[COLORMAP_VIRIDIS].constData());
    QCOMPARE(CColormap::m_nR.size(), 18);
}

void TestColormap::namedStops_data()
{
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    struct SRow { int map, stop, r, g, b; };
    // Where a rule exists, the rows can be worked out by hand. JET stop 8 has y = 17/128, so 4y =
    // 0.53125 and green is 1.5 - 1.46875 = 0.03125, which gives floor(7.97) = 7. Rows on both
    // sides of a corner, such as RGB LINEAR 24, 25 and 26, catch a shift by one stop.
    const SRow rows[] = {
        {COLORMAP_HSV, 0, 255, 0, 0}, {COLORMAP_HSV, 32, 0, 255, 255}, {COLORMAP_HSV, 63, 255, 0, 23},
        {COLORMAP_JET, 0, 0, 0, 135}, {COLORMAP_JET, 8, 0, 7, 255}, {COLORMAP_JET, 9, 0, 23, 255},
        {COLORMAP_JET, 10, 0, 39, 255}, {COLORMAP_JET, 23, 0, 247, 255}, {COLORMAP_JET, 63, 135, 0, 0},
        {COLORMAP_HOT, 0, 10, 0, 0}, {COLORMAP_HOT, 63, 255, 255, 255},
        {COLORMAP_RGB_LINEAR, 0, 0, 0, 255}, {COLORMAP_RGB_LINEAR, 24, 0, 240, 255},
        {COLORMAP_RGB_LINEAR, 25, 0, 255, 255}, {COLORMAP_RGB_LINEAR, 26, 0, 255, 240},
        {COLORMAP_RGB_LINEAR, 50, 0, 255, 0}, {COLORMAP_RGB_LINEAR, 75, 255, 255, 0},
        {COLORMAP_RGB_LINEAR, 100, 255, 0, 0},
        {COLORMAP_ZEBRA, 0, 0, 0, 0}, {COLORMAP_ZEBRA, 19, 255, 255, 255},
        {COLORMAP_RED, 0, 0, 0, 0}, {COLORMAP_RED, 1, 125, 0, 0}, {COLORMAP_RED, 2, 255, 0, 0},
        {COLORMAP_GREEN, 0, 0, 0, 0}, {COLORMAP_GREEN, 1, 0, 125, 0}, {COLORMAP_GREEN, 2, 0, 255, 0},
        {COLORMAP_BLUE, 0, 0, 0, 0}, {COLORMAP_BLUE, 1, 0, 0, 125}, {COLORMAP_BLUE, 2, 0, 0, 255},
        {COLORMAP_GRAY, 0, 0, 0, 0}, {COLORMAP_GRAY, 1, 128, 128, 128}, {COLORMAP_GRAY, 2, 255, 255, 255},
        {COLORMAP_NASA2, 0, 0, 0, 25}, {COLORMAP_NASA2, 8, 0, 0, 229},
        {COLORMAP_NASA2, 76, 255, 153, 255}, {COLORMAP_NASA2, 80, 255, 255, 255},
        {COLORMAP_VIRIDIS, 0, 68, 1, 84}, {COLORMAP_VIRIDIS, 128, 32, 144, 140},
        {COLORMAP_VIRIDIS, 254, 250, 230, 34},
        {COLORMAP_MAGMA, 0, 0, 0, 3}, {COLORMAP_MAGMA, 128, 182, 54, 121},
        {COLORMAP_MAGMA, 254, 251, 250, 189},
        {COLORMAP_INFERNO, 0, 0, 0, 3}, {COLORMAP_INFERNO, 128, 187, 55, 84},
        {COLORMAP_INFERNO, 254, 250, 253, 160},
        {COLORMAP_PLASMA, 0, 12, 7, 134}, {COLORMAP_PLASMA, 128, 203, 71, 119},
        {COLORMAP_PLASMA, 254, 240, 246, 35},
        {COLORMAP_RAINBOW, 0, 45, 0, 36}, {COLORMAP_RAINBOW, 1, 56, 0, 46},
        {COLORMAP_RAINBOW, 2, 60, 0, 49}, {COLORMAP_RAINBOW, 16, 58, 10, 109},
        {COLORMAP_RAINBOW, 32, 23, 69, 143}, {COLORMAP_RAINBOW, 64, 27, 115, 135},
        {COLORMAP_RAINBOW, 96, 40, 152, 113}, {COLORMAP_RAINBOW, 128, 72, 183, 77},
        {COLORMAP_RAINBOW, 160, 177, 200, 80}, {COLORMAP_RAINBOW, 192, 254, 180, 134},
        {COLORMAP_RAINBOW, 224, 255, 201, 201}, {COLORMAP_RAINBOW, 252, 255, 251, 251},
        {COLORMAP_RAINBOW, 253, 255, 253, 253}, {COLORMAP_RAINBOW, 254, 255, 255, 255},
        {COLORMAP_BTY, 0, 7, 7, 254}, {COLORMAP_BTY, 1, 23, 23, 252}, {COLORMAP_BTY, 2, 30, 30, 250},
        {COLORMAP_BTY, 32, 88, 88, 217}, {COLORMAP_BTY, 64, 116, 116, 201},
        {COLORMAP_BTY, 96, 140, 140, 190}, {COLORMAP_BTY, 128, 163, 163, 179},
        {COLORMAP_BTY, 160, 186, 186, 164}, {COLORMAP_BTY, 192, 209, 209, 144},
        {COLORMAP_BTY, 224, 232, 232, 112}, {COLORMAP_BTY, 240, 243, 243, 84},
        {COLORMAP_BTY, 253, 253, 253, 37}, {COLORMAP_BTY, 254, 253, 253, 28},
        {COLORMAP_BTY, 255, 254, 254, 13},
        {COLORMAP_BTC, 0, 0, 0, 40}, {COLORMAP_BTC, 1, 0, 4, 56}, {COLORMAP_BTC, 2, 0, 9, 61},
        {COLORMAP_BTC, 32, 0, 66, 122}, {COLORMAP_BTC, 64, 0, 114, 173},
        {COLORMAP_BTC, 96, 0, 160, 222}, {COLORMAP_BTC, 112, 2, 184, 248},
        {COLORMAP_BTC, 128, 20, 197, 255}, {COLORMAP_BTC, 160, 85, 242, 255},
        {COLORMAP_BTC, 192, 143, 255, 255}, {COLORMAP_BTC, 224, 197, 255, 255},
        {COLORMAP_BTC, 252, 248, 255, 255}, {COLORMAP_BTC, 253, 250, 255, 255},
        {COLORMAP_BTC, 254, 255, 255, 255},
    };
    for (const SRow& row : rows) {
        QTest::addRow("%s stop %d", qPrintable(mapName(row.map)), row.stop)
            << row.map << row.stop << row.r << row.g << row.b;
    }
}

void TestColormap::namedStops()
{
    QFETCH(int, map);
    QFETCH(int, stop);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas and pass QCOMPARE too many arguments.
    QCOMPARE(stopOf(map, stop), (SRgb{r, g, b}));
}

// NASA1 run by run: a channel that varies over a run of stops and the two
// that stay fixed.
void TestColormap::nasaRuns_data()
{
    // The runs join without gaps: 15, 5, 5, 7, 25 and 10 stops make up the 67 stops of the table.
    // Channel is 0, 1 or 2 for red, green or blue.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QVector<qint64>>("values");
    QTest::addColumn<QVector<qint64>>("fixed"); // the other two channels, in r, g, b order

    QTest::newRow("0-14 green up") << 0 << 1
        << QVector<qint64>{1, 11, 21, 31, 42, 52, 62, 73, 83, 93, 103, 114, 124, 134, 145}
        << QVector<qint64>{0, 255};
    QTest::newRow("15-19 green up") << 15 << 1 << QVector<qint64>{165, 186, 206, 227, 248}
                                    << QVector<qint64>{0, 255};
    QTest::newRow("20-24 blue down") << 20 << 2 << QVector<qint64>{251, 169, 86, 45, 4}
                                     << QVector<qint64>{0, 255};
    QTest::newRow("25-31 red up") << 25 << 0 << QVector<qint64>{5, 46, 87, 129, 170, 211, 252}
                                  << QVector<qint64>{255, 0};
    QTest::newRow("32-56 green down") << 32 << 1
        << QVector<qint64>{247, 236, 226, 216, 205, 195, 185, 174, 164, 154, 144, 133, 123,
                           113, 102, 92, 82, 72, 61, 51, 41, 30, 20, 10, 0}
        << QVector<qint64>{255, 0};
    // Green and blue both vary over stops 57 to 66, so the run takes two rows. Each marks the
    // other's channel with -1 and leaves it to that row.
    QTest::newRow("57-66 green") << 57 << 1
        << QVector<qint64>{12, 25, 38, 51, 63, 76, 89, 102, 114, 127} << QVector<qint64>{255, -1};
    QTest::newRow("57-66 blue") << 57 << 2
        << QVector<qint64>{25, 51, 76, 102, 127, 153, 178, 204, 229, 255} << QVector<qint64>{255, -1};
}

void TestColormap::nasaRuns()
{
    QFETCH(int, first);
    QFETCH(int, channel);
    QFETCH(QVector<qint64>, values);
    QFETCH(QVector<qint64>, fixed);
    // Pointers in r, g, b order, so the channel number from the data row selects the table without
    // copying it.
    const QVector<qint64>* channels[] = {&CColormap::m_nR[COLORMAP_NASA1], &CColormap::m_nG[COLORMAP_NASA1],
                                         &CColormap::m_nB[COLORMAP_NASA1]};
    for (int i = 0; i < values.size(); ++i) {
        const int k = first + i;
        QCOMPARE((*channels[channel])[k], values[i]);
        // Index into fixed, which holds just the two other channels. With channel 1, red uses
        // fixed[0] and blue uses fixed[1].
        int f = 0;
        for (int c = 0; c < 3; ++c) {
            if (c == channel)
                continue;
            if (fixed[f] >= 0) // -1: checked by another row
                QCOMPARE((*channels[c])[k], fixed[f]);
            // Advances after a -1 as well; otherwise the next channel would be compared with the
            // wrong entry.
            ++f;
        }
    }
}

// The maps given by a rule, evaluated here in floating point as the rule
// reads: each channel is floor(255 c).
void TestColormap::ruleStops()
{
    // HSV, JET and HOT share this loop because each has 64 stops.
    for (int k = 0; k < 64; ++k) {
        // Dividing by 64 rather than 63 keeps x below 6, so the hue circle does not close: stop 63
        // is (255, 0, 23) and not a second pure red.
        const double x = 6.0 * k / 64.0;
        QCOMPARE(stopOf(COLORMAP_HSV, k), (SRgb{unit(std::abs(x - 3) - 1), unit(2 - std::abs(x - 2)),
                                                 unit(2 - std::abs(x - 4))}));
        // JET is sampled at the middle of 64 equal cells, from 1/128 to 127/128. That is why its
        // ends are the half-dark 135 and not 0 or 255.
        const double y = (2.0 * k + 1) / 128.0;
        QCOMPARE(stopOf(COLORMAP_JET, k), (SRgb{unit(1.5 - std::abs(4 * y - 3)),
                                                 unit(1.5 - std::abs(4 * y - 2)),
                                                 unit(1.5 - std::abs(4 * y - 1))}));
        // HOT raises one channel after another. Red climbs over stops 0 to 23, from floor(255/24)
        // = 10 to exactly 255; multiplying before dividing keeps that end exact.
        const qint64 hotRed = k < 24 ? qint64(std::floor(255.0 * (k + 1) / 24.0)) : 255;
        // Green starts at stop 24, once red is full, and reaches 255 at stop 47.
        const qint64 hotGreen = k < 24 ? 0 : (k < 48 ? qint64(std::floor(255.0 * (k - 23) / 24.0)) : 255);
        // Blue has just 16 stops left, so it climbs in sixteenths from 15 at stop 48 to 255 at
        // stop 63, which makes the last stop white.
        const qint64 hotBlue = k < 48 ? 0 : qint64(std::floor(255.0 * (k - 47) / 16.0));
        QCOMPARE(stopOf(COLORMAP_HOT, k), (SRgb{hotRed, hotGreen, hotBlue}));
    }

    // RGB LINEAR: one channel moves per stop, by 10, or by 15 where it meets
    // or leaves 255; the corners are blue, cyan, green, yellow and red.
    const SRgb corners[] = {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}};
    for (int c = 0; c < 5; ++c)
        QCOMPARE(stopOf(COLORMAP_RGB_LINEAR, 25 * c), corners[c]);
    // Each stretch between corners has 25 steps, one of 15 and 24 of 10, which add up to 255.
    for (int k = 1; k <= 100; ++k) {
        const SRgb a = stopOf(COLORMAP_RGB_LINEAR, k - 1);
        const SRgb b = stopOf(COLORMAP_RGB_LINEAR, k);
        const qint64 d[] = {b.r - a.r, b.g - a.g, b.b - a.b};
        int moved = 0;
        for (int c = 0; c < 3; ++c) {
            if (d[c] == 0)
                continue;
            ++moved;
            // Both stops laid end to end, so c and c + 3 are the same channel before and after the
            // step.
            const qint64 ends[] = {a.r, a.g, a.b, b.r, b.g, b.b};
            const bool touches255 = ends[c] == 255 || ends[c + 3] == 255;
            QCOMPARE(std::abs(d[c]), touches255 ? qint64(15) : qint64(10));
        }
        // Rules out repeated stops as well as steps that change two channels at once.
        QCOMPARE(moved, 1);
    }

    for (int k = 0; k < 20; ++k) {
        const qint64 grey = k % 2 ? 255 : 0;
        QCOMPARE(stopOf(COLORMAP_ZEBRA, k), (SRgb{grey, grey, grey}));
    }

    // NASA2 wraps NASA1 in 9 blue stops before and 5 light stops after.
    for (int k = 0; k < 9; ++k)
        QCOMPARE(stopOf(COLORMAP_NASA2, k), (SRgb{0, 0, qint64(std::floor(255.0 * (k + 1) / 10.0))}));
    // NASA1 stop 0 lands on stop 9 and its last, 66, on stop 75, so the light stops begin at 76
    // and the total is 9 + 67 + 5 = 81.
    for (int k = 0; k < 67; ++k)
        QCOMPARE(stopOf(COLORMAP_NASA2, k + 9), stopOf(COLORMAP_NASA1, k));
    // Red and blue stay at 255 while green rises from floor(255 * 6/10) = 153 to 255, so the map
    // ends in white.
    for (int j = 0; j < 5; ++j)
        QCOMPARE(stopOf(COLORMAP_NASA2, 76 + j), (SRgb{255, qint64(std::floor(255.0 * (6 + j) / 10.0)), 255}));
}

// RAINBOW, BTY and BTC are fixed lists; check the shape each must follow.
void TestColormap::designedShapes()
{
    // Records whether adjacent equal stops occur somewhere in the three lists. They do, so the
    // monotonic checks below must accept equality.
    bool equalNeighbours = false;
    for (int map : {COLORMAP_RAINBOW, COLORMAP_BTY, COLORMAP_BTC}) {
        for (qint64 k = 1; k < CColormap::m_nN[map]; ++k) {
            const SRgb a = stopOf(map, k - 1);
            const SRgb b = stopOf(map, k);
            // The limit of 16 is reached: red goes from 7 to 23 between BTY stops 0 and 1, and
            // blue from 40 to 56 between BTC stops 0 and 1.
            QVERIFY2(std::abs(b.r - a.r) <= 16 && std::abs(b.g - a.g) <= 16 && std::abs(b.b - a.b) <= 16,
                     qPrintable(QStringLiteral("%1 stops %2, %3").arg(mapName(map)).arg(k - 1).arg(k)));
            equalNeighbours = equalNeighbours || a == b;
        }
    }
    QVERIFY(equalNeighbours);

    // Green and blue cross in the teal part and run together from 219 on.
    QVERIFY(stopOf(COLORMAP_RAINBOW, 218).g != stopOf(COLORMAP_RAINBOW, 218).b);
    for (int k = 219; k < 255; ++k) {
        const SRgb s = stopOf(COLORMAP_RAINBOW, k);
        QCOMPARE(s.g, s.b);
    }

    // BTY has 256 stops, one more than RAINBOW and BTC. Red equals green throughout and never
    // falls while blue never rises, which takes the map from blue towards yellow.
    for (int k = 0; k < 256; ++k) {
        const SRgb s = stopOf(COLORMAP_BTY, k);
        QCOMPARE(s.r, s.g);
        if (k > 0) {
            const SRgb p = stopOf(COLORMAP_BTY, k - 1);
            QVERIFY2(s.r >= p.r && s.b <= p.b, qPrintable(QString::number(k)));
        }
    }

    for (int k = 0; k < 255; ++k) {
        const SRgb s = stopOf(COLORMAP_BTC, k);
        if (k > 0) {
            const SRgb p = stopOf(COLORMAP_BTC, k - 1);
            QVERIFY2(s.r >= p.r && s.g >= p.g && s.b >= p.b, qPrintable(QString::number(k)));
        }
        // Comparing two conditions checks both directions: red is 0 up to stop 111 and nonzero
        // from 112 on. The next three lines pin the stops where each channel reaches 255 in the
        // same way.
        QCOMPARE(s.r == 0, k <= 111);
        QCOMPARE(s.r == 255, k == 254);
        QCOMPARE(s.g == 255, k >= 169);
        QCOMPARE(s.b == 255, k >= 120);
    }
}

// The committed published tables against matplotlib itself.
void TestColormap::publishedTablesMatchMatplotlib()
{
    // Takes the first 255 colours of each map, the length of the stored tables. Python's int()
    // truncates, which equals floor for these non-negative values.
    const QString script = QStringLiteral(
        "import matplotlib\n"
        "for name in ('magma', 'inferno', 'plasma', 'viridis'):\n"
        "    colors = matplotlib.colormaps[name].colors\n"
        "    for k in range(255):\n"
        "        print(*[int(255.0 * x) for x in colors[k][:3]])\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    // A missing interpreter and a failing script, for instance when matplotlib cannot be imported,
    // are separate conditions with separate messages.
    REQUIRE_PEER(python.waitForStarted(), "/usr/bin/python3");
    // The exit code and the complete output are available only after the process has ended, so
    // this wait comes before both are read.
    QVERIFY(python.waitForFinished(60000));
    REQUIRE_PEER(python.exitCode() == 0,
                 "matplotlib for /usr/bin/python3: " + QString::fromLocal8Bit(python.readAllStandardError()));

    // Trimming removes the final newline, which would otherwise add an empty item and make 1021
    // lines.
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 4 * 255);
    const int maps[] = {COLORMAP_MAGMA, COLORMAP_INFERNO, COLORMAP_PLASMA, COLORMAP_VIRIDIS};
    for (int m = 0; m < 4; ++m) {
        for (int k = 0; k < 255; ++k) {
            const QList<QByteArray> v = lines[m * 255 + k].split(' ');
            QCOMPARE(v.size(), 3);
            QCOMPARE(stopOf(maps[m], k), (SRgb{v[0].toLongLong(), v[1].toLongLong(), v[2].toLongLong()}));
        }
    }
}

void TestColormap::textureEntries_data()
{
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    struct SRow { int map, entry, r, g, b; const char* why; };
    // The values fit a stop position of j * (n - 1) / 1023, with linear interpolation and
    // truncation. ZEBRA entry 54 is at 54 * 19 / 1023 = 1.0029, just past white stop 1, and gives
    // 254. The division rows sit where the exact result is a whole number, so rounding decides:
    // HOT entry 558 is at 34 + 4/11, and 116 + 11 * 4/11 is 120, yet 119 is expected. Rearranging
    // the arithmetic can change these entries.
    const SRow rows[] = {
        {COLORMAP_GRAY, 0, 0, 0, 0, "first stop"},
        {COLORMAP_GRAY, 511, 127, 127, 127, "below the middle stop"},
        {COLORMAP_GRAY, 512, 128, 128, 128, "middle stop"},
        {COLORMAP_GRAY, 1023, 255, 255, 255, "last stop"},
        {COLORMAP_RED, 511, 124, 0, 0, "below the middle stop"},
        {COLORMAP_RED, 512, 125, 0, 0, "middle stop"},
        {COLORMAP_HOT, 558, 255, 119, 0, "division before multiplication"},
        {COLORMAP_HOT, 713, 255, 222, 0, "division before multiplication"},
        {COLORMAP_NASA2, 341, 0, 219, 255, "division before multiplication"},
        {COLORMAP_JET, 0, 0, 0, 135, "first stop"},
        {COLORMAP_JET, 1, 0, 0, 135, "equal to the first stop"},
        {COLORMAP_JET, 1023, 135, 0, 0, "last stop"},
        {COLORMAP_ZEBRA, 0, 0, 0, 0, "ramp up"},
        {COLORMAP_ZEBRA, 1, 4, 4, 4, "ramp up"},
        {COLORMAP_ZEBRA, 2, 9, 9, 9, "ramp up"},
        {COLORMAP_ZEBRA, 53, 251, 251, 251, "top of the first ramp"},
        {COLORMAP_ZEBRA, 54, 254, 254, 254, "top of the first ramp"},
        {COLORMAP_ZEBRA, 55, 249, 249, 249, "ramp down"},
        {COLORMAP_VIRIDIS, 1023, 250, 230, 34, "last stop, not the published end"},
    };
    for (const SRow& row : rows) {
        QTest::addRow("%s entry %d, %s", qPrintable(mapName(row.map)), row.entry, row.why)
            << row.map << row.entry << row.r << row.g << row.b;
    }
}

void TestColormap::textureEntries()
{
    QFETCH(int, map);
    QFETCH(int, entry);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QCOMPARE(entryOf(map, entry), (SRgb{r, g, b}));
}

void TestColormap::textureEndsAreFirstAndLastStop()
{
    // Entry 1023 must hit the last stop of each map, whether it has 3 stops or 256.
    for (int map = 0; map < 18; ++map) {
        QCOMPARE(entryOf(map, 0), stopOf(map, 0));
        QCOMPARE(entryOf(map, 1023), stopOf(map, CColormap::m_nN[map] - 1));
    }
    // An odd stop i would fall on entry i * 1023 / 19, and 19 does not divide 1023. Before the
    // last entry no white stop is therefore hit exactly, and truncation keeps the level below 255.
    for (int j = 0; j < 1023; ++j)
        QVERIFY2(entryOf(COLORMAP_ZEBRA, j).r < 255, qPrintable(QString::number(j)));
}

void TestColormap::getColor_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<int>("map");
    QTest::addColumn<bool>("setRange");
    QTest::addColumn<QPointF>("range");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");

    // Default range (0, 1), width exactly 1; the scale runs from stop 0 at the
    // maximum down to stop n - 2 at the minimum.
    QTest::newRow("maximum gives stop 0") << int(COLORMAP_GRAY) << false << QPointF() << 1.0 << 0 << 0 << 0;
    // GRAY's stop n - 2 is its middle stop, 128. Its white last stop is not reached by getColor,
    // unlike in the texture.
    QTest::newRow("minimum gives stop n-2") << int(COLORMAP_GRAY) << false << QPointF() << 0.0 << 128 << 128 << 128;
    QTest::newRow("middle interpolates") << int(COLORMAP_GRAY) << false << QPointF() << 0.5 << 64 << 64 << 64;
    QTest::newRow("above maximum") << int(COLORMAP_GRAY) << false << QPointF() << 7.0 << 0 << 0 << 0;
    QTest::newRow("below minimum") << int(COLORMAP_GRAY) << false << QPointF() << -7.0 << 128 << 128 << 128;
    // NaN is neither above nor below the range, so it needs its own expected result: the same
    // colour as the maximum.
    QTest::newRow("NaN gives stop 0") << int(COLORMAP_GRAY) << false << QPointF() << nan << 0 << 0 << 0;
    QTest::newRow("+inf gives stop 0") << int(COLORMAP_GRAY) << false << QPointF() << inf << 0 << 0 << 0;
    QTest::newRow("-inf gives stop n-2") << int(COLORMAP_GRAY) << false << QPointF() << -inf << 128 << 128 << 128;
    QTest::newRow("JET (10, 20) at maximum") << int(COLORMAP_JET) << true << QPointF(10, 20) << 20.0 << 0 << 0 << 135;
    QTest::newRow("JET (10, 20) at minimum is stop 62") << int(COLORMAP_JET) << true << QPointF(10, 20) << 10.0
                                                     << 151 << 0 << 0;
    // The scale follows the order of the range and not the size of its ends: x takes the role of
    // the minimum even when it is the larger number.
    QTest::newRow("reversed range, value at x") << int(COLORMAP_GRAY) << true << QPointF(1, 0) << 1.0
                                                << 128 << 128 << 128;
    QTest::newRow("reversed range, value at y") << int(COLORMAP_GRAY) << true << QPointF(1, 0) << 0.0 << 0 << 0 << 0;
    // With both ends equal, the value counts as the minimum and gives RED stop 1, level 125.
    QTest::newRow("empty range") << int(COLORMAP_RED) << true << QPointF(3, 3) << 3.0 << 125 << 0 << 0;
    const double redValues[] = {0.0, 0.25, 0.5, 0.75, 1.0, 2.0, -1.0};
    // Levels are 125 * (1 - value), truncated: 0.25 gives 93.75 and so 93. Values outside 0 to 1
    // take the level of the nearer end.
    const int redLevels[] = {125, 93, 62, 31, 0, 0, 125};
    for (int i = 0; i < 7; ++i) {
        QTest::addRow("RED at %g", redValues[i]) << int(COLORMAP_RED) << false << QPointF() << redValues[i]
                                                << redLevels[i] << 0 << 0;
    }
    QTest::newRow("RED at NaN") << int(COLORMAP_RED) << false << QPointF() << nan << 0 << 0 << 0;
}

void TestColormap::getColor()
{
    QFETCH(int, map);
    QFETCH(bool, setRange);
    QFETCH(QPointF, range);
    QFETCH(double, value);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    CColormap colormap;
    colormap.m_eName = ColormapName_e(map);
    // Rows without a range keep the constructor's width of exactly 1; calling setRange(0, 1)
    // instead would add DBL_EPSILON.
    if (setRange)
        colormap.setRange(range);
    QCOMPARE(colormap.getColor(value), QColor(r, g, b, 255));
}

void TestColormap::setRangeWidth_data()
{
    QTest::addColumn<QPointF>("range");
    QTest::addColumn<double>("width");
    QTest::newRow("ordered") << QPointF(2, 5) << 3.0 + DBL_EPSILON;
    QTest::newRow("unit") << QPointF(0, 1) << 1.0 + DBL_EPSILON;
    QTest::newRow("reversed, kept as given") << QPointF(5, 2) << -3.0 + DBL_EPSILON;
    // Without the added DBL_EPSILON the width of an empty range would be 0.
    QTest::newRow("empty") << QPointF(4, 4) << DBL_EPSILON;
}

void TestColormap::setRangeWidth()
{
    QFETCH(QPointF, range);
    QFETCH(double, width);
    CColormap colormap;
    // Local range and binding get values other than their defaults, so the checks below can tell
    // that setRange leaves them alone.
    colormap.m_localRange = QPointF(-1, 1);
    colormap.m_bBindToLocalRange = true;
    colormap.setRange(range);
    QCOMPARE(colormap.m_range, range);
    QCOMPARE(colormap.m_dWidth, width);
    QCOMPARE(colormap.m_localRange, QPointF(-1, 1));
    QCOMPARE(colormap.m_bBindToLocalRange, true);
}

// The bar has the last stop at the top and stop 0 at the bottom.
void TestColormap::pixmap()
{
    CColormap colormap;
    colormap.m_eName = COLORMAP_RED;
    const QPixmap bar = colormap.getPixmap(101);
    QCOMPARE(bar.size(), QSize(2, 101));
    const QImage image = bar.toImage();
    // Neighbouring rows of this bar differ by about 2.6 levels, so a tolerance of 3 allows for a
    // shift of roughly one row. Opacity is tested on the first argument, which must be the pixel.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
            && std::abs(a.blue() - b.blue()) <= 3 && a.alpha() == 255;
    };
    for (int x = 0; x < 2; ++x) {
        QVERIFY(near(image.pixelColor(x, 0), QColor(255, 0, 0)));
        // Row 50 is the middle of 101 rows and so falls on RED's middle stop, 125.
        QVERIFY(near(image.pixelColor(x, 50), QColor(125, 0, 0)));
        QVERIFY(near(image.pixelColor(x, 100), QColor(0, 0, 0)));
    }

    // A height of zero or less yields a null pixmap.
    QVERIFY(colormap.getPixmap(0).isNull());
    QVERIFY(colormap.getPixmap(-4).isNull());
}

void TestColormap::namesOutsideTheTables_data()
{
    QTest::addColumn<int>("name");
    // Valid names run from 0 to 17, so 18 and -1 are the nearest invalid values on either side.
    QTest::newRow("one past the last table") << 18;
    QTest::newRow("far past the tables") << 42;
    QTest::newRow("negative") << -1;
}

// A name that a hand-edited file carries is kept, and coloured, painted and
// textured as RGB LINEAR.
void TestColormap::namesOutsideTheTables()
{
    QFETCH(int, name);
    CColormap linear;
    CColormap odd;
    odd.m_eName = ColormapName_e(name);
    odd.setRange(QPointF(-2.0, 6.0));
    linear.setRange(QPointF(-2.0, 6.0));
    // Covers below, at, inside and above the range of -2 to 6, so the fallback is compared in the
    // clamped parts too.
    for (double value : {-3.0, -2.0, 0.1, 2.0, 5.9, 6.0, 9.0})
        QCOMPARE(odd.getColor(value), linear.getColor(value));
    QCOMPARE(odd.getTexture(), CColormap::m_nTexture[COLORMAP_RGB_LINEAR].constData());
    QCOMPARE(odd.getPixmap(64).toImage(), linear.getPixmap(64).toImage());
    // Checked after the lookups: the fallback applies on use and does not overwrite the stored
    // name.
    QCOMPARE(int(odd.m_eName), name);

    CColormap copy;
    copy = odd;
    QCOMPARE(int(copy.m_eName), name);
    // Exercises the copy constructor, where the lines above use assignment.
    QCOMPARE(CColormap(odd).getColor(1.0), linear.getColor(1.0));
}

// Writes colormaps.png into the build folder: one 1024-entry bar per table,
// in table order, with its name, for a person to look at.
void TestColormap::writesOverviewImage()
{
    const int label = 110, barHeight = 24, gap = 4;
    // 110 + 1024 pixels wide and 18 * 28 = 504 high. Each map has a band of 28 rows, with its
    // 24-row bar starting 2 rows down.
    QImage image(label + 1024, 18 * (barHeight + gap), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int map = 0; map < 18; ++map) {
        const int top = map * (barHeight + gap) + gap / 2;
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, top, label - 8, barHeight), Qt::AlignVCenter | Qt::AlignLeft, mapName(map));
        for (int j = 0; j < 1024; ++j) {
            const SRgb c = entryOf(map, j);
            painter.setPen(QColor(int(c.r), int(c.g), int(c.b)));
            // Both end points of the line are drawn, so the -1 makes the bar exactly 24 rows high.
            painter.drawLine(label + j, top, label + j, top + barHeight - 1);
        }
    }
    // Painting has to be finished before the image is saved.
    painter.end();

    const QString path = QStringLiteral(ORVEL_BINARY_DIR "/colormaps.png");
    QVERIFY(image.save(path));
    // PNG is lossless, so the colours read back can be compared exactly, without a tolerance.
    const QImage back(path);
    QCOMPARE(back.size(), image.size());
    for (int map = 0; map < 18; ++map) {
        // Middle row of the bar, clear of the white gaps: row 14 for map 0 and 490 for map 17.
        const int y = map * (barHeight + gap) + gap / 2 + barHeight / 2;
        for (int j : {0, 511, 1023}) {
            const SRgb c = entryOf(map, j);
            QCOMPARE(back.pixelColor(label + j, y), QColor(int(c.r), int(c.g), int(c.b)));
        }
    }
}

// Supplies main() with the application object that QPixmap and text drawing need. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestColormap)
#include "tst_colormap.moc"
