// Tests of the view annotations: defaults, the text box's layout and painting,
// the legend's copies and painter hook, and both byte forms, including legend
// bytes that end early or carry hostile counts.

#include "colormap/annotation.h"
#include "colormap/annotationcolormap.h"
#include "colormap/annotationtext.h"
#include "colormap/legendpainter.h"
#include "colormap/redrawable.h"
#include "colormap/textannotationeditor.h"
#include "core/preferences.h"
#include "support/imagecompare.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

namespace {

// A legend with every stored field away from its default.
CAnnotationColormap unusualLegend()
{
    CAnnotationColormap legend;
    legend.m_bVisible = true;
    legend.m_bHighlighted = true;
    legend.m_bBackground = true;
    legend.m_bOutline = true;
    legend.m_brushBackground = QBrush(QColor(10, 20, 30, 40), Qt::Dense4Pattern);
    legend.m_ptPosition = QPoint(-7, 123456);
    legend.m_size = QSize(77, 88);
    legend.m_bEnabled = false;
    // This id needs more than 32 bits, so saving or loading it through a 32-bit field would lose
    // its upper part and show up in the comparison.
    legend.m_nDrawableId = 0x123456789ALL;
    legend.m_rectFrame = QRect(QPoint(1, 2), QPoint(30, 40));
    legend.m_rectBar = QRect(5, 6, 7, 8);
    legend.m_rectTitle = QRect(-1, -2, 3, 4);
    legend.m_rectSubTitle = QRect(9, 10, 11, 12);
    // Three rectangles are part of the contract with other tests: legendByteLayout expects a count
    // of 3, and the title offsets in legendHostileCounts_data skip 3 * 16 bytes.
    legend.m_listLabelRect = {QRect(1, 1, 2, 2), QRect(3, 3, 4, 4), QRect(5, 5, 6, 6)};
    legend.m_bTitleVisible = false;
    // Characters outside ASCII show whether the text survives as UTF-16. Its 13 characters take 26
    // bytes, the length legendByteLayout expects.
    legend.m_sTitle = QStringLiteral("Température ρ");
    legend.m_fontTitle = QFont(QStringLiteral("DejaVu Serif"), 17, QFont::Bold, true);
    legend.m_colorTitle = QColor(1, 2, 3);
    legend.m_bSubTitleVisible = false;
    legend.m_sSubTitle = QStringLiteral("Block 4");
    legend.m_fontSubTitle = QFont(QStringLiteral("DejaVu Sans Mono"), 6);
    legend.m_colorSubTitle = QColor(4, 5, 6, 7);
    legend.m_bLabelVisible = false;
    // The label count, digits and bar size must stay inside the ranges that loading enforces (0 to
    // 100, 0 to 99 and 1 to 5000), or the round trip would return limited values instead of these.
    legend.m_nLabelCount = 57;
    legend.m_fontLabel = QFont(QStringLiteral("DejaVu Sans"), 23);
    // An HSV colour also checks the colour's kind, because QColor's equality tells an HSV colour
    // from an RGB one that looks the same.
    legend.m_colorLabel = QColor::fromHsv(200, 100, 50);
    legend.m_nNumericalFormat = 1;
    legend.m_nFloatingPoint = 12;
    legend.m_sizeColorbar = QSize(321, 4321);
    return legend;
}

// Compares the fields that are copied and stored. m_bUpdateSize and m_sSubTitleShown are left out
// because copying and loading treat them differently, and callers check them on their own. A
// failed QCOMPARE returns from this function alone: the test is marked as failed, but the caller
// carries on.
void compareLegends(const CAnnotationColormap& a, const CAnnotationColormap& b)
{
    QCOMPARE(a.m_bVisible, b.m_bVisible);
    QCOMPARE(a.m_bHighlighted, b.m_bHighlighted);
    QCOMPARE(a.m_bBackground, b.m_bBackground);
    QCOMPARE(a.m_bOutline, b.m_bOutline);
    QCOMPARE(a.m_brushBackground, b.m_brushBackground);
    QCOMPARE(a.m_ptPosition, b.m_ptPosition);
    QCOMPARE(a.m_size, b.m_size);
    QCOMPARE(a.m_bEnabled, b.m_bEnabled);
    QCOMPARE(a.m_nDrawableId, b.m_nDrawableId);
    QCOMPARE(a.m_rectFrame, b.m_rectFrame);
    QCOMPARE(a.m_rectBar, b.m_rectBar);
    QCOMPARE(a.m_rectTitle, b.m_rectTitle);
    QCOMPARE(a.m_rectSubTitle, b.m_rectSubTitle);
    QCOMPARE(a.m_listLabelRect, b.m_listLabelRect);
    QCOMPARE(a.m_bTitleVisible, b.m_bTitleVisible);
    QCOMPARE(a.m_sTitle, b.m_sTitle);
    QCOMPARE(a.m_fontTitle, b.m_fontTitle);
    QCOMPARE(a.m_colorTitle, b.m_colorTitle);
    QCOMPARE(a.m_bSubTitleVisible, b.m_bSubTitleVisible);
    QCOMPARE(a.m_sSubTitle, b.m_sSubTitle);
    QCOMPARE(a.m_fontSubTitle, b.m_fontSubTitle);
    QCOMPARE(a.m_colorSubTitle, b.m_colorSubTitle);
    QCOMPARE(a.m_bLabelVisible, b.m_bLabelVisible);
    QCOMPARE(a.m_nLabelCount, b.m_nLabelCount);
    QCOMPARE(a.m_fontLabel, b.m_fontLabel);
    QCOMPARE(a.m_colorLabel, b.m_colorLabel);
    QCOMPARE(a.m_nNumericalFormat, b.m_nNumericalFormat);
    QCOMPARE(a.m_nFloatingPoint, b.m_nFloatingPoint);
    QCOMPARE(a.m_sizeColorbar, b.m_sizeColorbar);
}

// Reads four bytes in the order QDataStream writes by default. The offset is not checked, so the
// caller must leave at least four bytes after it, and eight for int64At.
qint32 int32At(const QByteArray& bytes, int offset)
{
    return qFromBigEndian<qint32>(bytes.constData() + offset);
}

qint64 int64At(const QByteArray& bytes, int offset)
{
    return qFromBigEndian<qint64>(bytes.constData() + offset);
}

// Overwrites sizeof(T) bytes at offset with value, most significant first.
template <class T>
void putBigEndian(QByteArray& bytes, int offset, T value)
{
    // Widening to 64 bits keeps a negative value's two's complement, so the lower bytes are right
    // for each size of T. The loop fills from the last byte backwards: quint32 4 becomes 00 00 00
    // 04. The range written must already exist in the array.
    quint64 bits = quint64(value);
    for (int i = int(sizeof(T)) - 1; i >= 0; --i) {
        bytes[offset + i] = char(bits & 0xFF);
        bits >>= 8;
    }
}

// Legend bytes with the label-rectangle count replaced (it follows the base
// bytes, the drawable id and four rectangles).
QByteArray withRectCount(QByteArray bytes, quint32 count)
{
    // The sum is the 4-byte length prefix, the base bytes, 8 bytes of drawable id and four
    // rectangles of four 32-bit integers. The rectangles themselves are not touched, so the count
    // no longer agrees with what follows it.
    const int at = 4 + int32At(bytes, 0) + 8 + 4 * 16;
    putBigEndian(bytes, at, count);
    return bytes;
}

// The tail of the legend bytes: label count, font, colour, format, digits, bar.
QByteArray withTail(const CAnnotationColormap& legend, qint64 labelCount, qint64 format, qint64 digits,
                    QSize bar)
{
    QByteArray bytes = legend.saveToByteArray();
    // Positions are worked out backwards from the end, because the strings and fonts earlier in
    // the bytes vary in length while the last 24 bytes are fixed: format 8, digits 8, bar 8.
    const int barAt = bytes.size() - 8;
    const int digitsAt = barAt - 8;
    const int formatAt = digitsAt - 8;
    putBigEndian(bytes, barAt, qint32(bar.width()));
    putBigEndian(bytes, barAt + 4, qint32(bar.height()));
    putBigEndian(bytes, digitsAt, digits);
    putBigEndian(bytes, formatAt, format);
    // The label count stands before the label font and colour.
    QByteArray fontAndColor;
    {
        // A font's length depends on its family name, so the font and colour are written once more
        // just to measure them. The stream version has to match the one used for saving, or the
        // label count would be written at the wrong place.
        QDataStream stream(&fontAndColor, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_15);
        stream << legend.m_fontLabel << legend.m_colorLabel;
    }
    putBigEndian(bytes, formatAt - fontAndColor.size() - 8, labelCount);
    return bytes;
}

// Base bytes with a brush of the given style byte and, for gradients, stop count.
QByteArray legendWithBrush(const QBrush& brush, int style, qint64 stopCount)
{
    CAnnotationColormap legend;
    legend.m_brushBackground = brush;
    // The qualified call takes the base class's bytes alone, without the legend's fields, so that
    // the brush can be altered at known offsets.
    QByteArray base = legend.CAnnotation::saveToByteArray();
    // The brush follows the four flag bytes, and its first byte is the style. The rest of the
    // brush stays as written, so style and content may disagree.
    base[4] = char(style);
    // A negative count leaves the bytes alone, for brushes without stops. Otherwise the count
    // stands 28 bytes into the brush: 1 for the style, 11 for the colour and 16 for the gradient's
    // four integer settings.
    if (stopCount >= 0)
        putBigEndian(base, 4 + 28, quint32(stopCount));
    QByteArray whole = legend.saveToByteArray();
    const int oldLength = int32At(whole, 0);
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // Streaming a byte array writes its length first, which restores the prefix; the legend's own
    // fields are then appended unchanged from the full bytes.
    stream << base;
    out += whole.mid(4 + oldLength);
    return out;
}

// Counts the calls a legend passes on to its installed painter, so that a test can tell a layout,
// a drawing and an edit apart.
struct SRecordingPainter : ILegendPainter
{
    int layouts = 0, paints = 0, edits = 0;
    void UpdateSize(CAnnotationColormap& legend) override
    {
        ++layouts;
        // Clearing the flag reports the layout as done; legendPainterHook checks that it is clear
        // after a move.
        legend.m_bUpdateSize = false;
    }
    void renderSelf(CAnnotationColormap&, QPainter* painter) override
    {
        ++paints;
        // The red corner covers pixel (1, 1), which legendPainterHook reads to see whether the
        // drawing reached the image.
        painter->fillRect(0, 0, 4, 4, Qt::red);
    }
    bool Modify(CAnnotationColormap&, IRedrawable*) override
    {
        ++edits;
        return true;
    }
};

// Records the edits and changes the text, as an accepted editor would.
struct SRecordingEditor : ITextAnnotationEditor
{
    int edits = 0;
    // Keeps the view that Modify passed on, so the test can check that it is the caller's own.
    IRedrawable* view = nullptr;
    bool edit(CAnnotationText& annotation, IRedrawable* forView) override
    {
        ++edits;
        view = forView;
        annotation.m_sText = QStringLiteral("edited");
        return true;
    }
};

} // namespace

// The legend painter and the text editor are static hooks, so they outlive a single test. The
// tests that install one first check that none is set and put null back at the end, because the
// installed object lives on their stack.
class TestAnnotation : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void textLayout_data();
    void textLayout();
    void textBytesRoundTrip();
    void textBytesCut();
    void textPainting();
    void legendCopies();
    void legendPainterHook();
    void textEditorHook();
    void legendBytesRoundTrip();
    void legendByteLayout();
    void legendGradientSettles_data();
    void legendGradientSettles();
    void legendBytesCutAnywhere();
    void legendHostileCounts_data();
    void legendHostileCounts();
    void legendClampedValues_data();
    void legendClampedValues();
};

void TestAnnotation::defaults()
{
    const CAnnotation base;
    QVERIFY(!base.m_bVisible && !base.m_bHighlighted && !base.m_bBackground && !base.m_bOutline);
    QCOMPARE(base.m_brushBackground, QBrush(Qt::white));
    QCOMPARE(base.m_ptPosition, QPoint(50, 50));
    QCOMPARE(base.m_size, QSize(0, 0));
    QVERIFY(base.m_bEnabled);
    // The base annotation builds its rectangle from position and size, so a fresh one is empty at
    // (50, 50). A legend answers with its frame instead, as legendCopies checks.
    QCOMPARE(base.getRect(), QRect(50, 50, 0, 0));
    QVERIFY(!CAnnotation().Modify(nullptr));

    const CAnnotationText text(QStringLiteral("Hello"));
    QCOMPARE(text.m_sText, QStringLiteral("Hello"));
    QCOMPARE(text.m_color, QColor(Qt::black));
    QCOMPARE(text.m_font, QFont());

    const CAnnotationColormap legend;
    // A new legend starts marked as needing a layout, since its frame and label rectangles are
    // still empty.
    QVERIFY(legend.m_bUpdateSize);
    QCOMPARE(legend.m_nDrawableId, -1LL);
    QVERIFY(legend.m_rectFrame.isNull() && legend.m_listLabelRect.isEmpty());
    QVERIFY(legend.m_bTitleVisible && legend.m_bSubTitleVisible && legend.m_bLabelVisible);
    QVERIFY(legend.m_sTitle.isEmpty() && legend.m_sSubTitle.isEmpty());
    QCOMPARE(legend.m_colorTitle, QColor(Qt::black));
    QCOMPARE(legend.m_nLabelCount, 2LL);
    QCOMPARE(legend.m_nNumericalFormat, 0);
    QCOMPARE(legend.m_nFloatingPoint, 3LL);
    QCOMPARE(legend.m_sizeColorbar, QSize(40, 200));
}

void TestAnnotation::textLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("a word") << QStringLiteral("Inlet") << 10;
    QTest::newRow("large font") << QStringLiteral("Mach 0.8, α = 4°") << 24;
    QTest::newRow("empty text") << QString() << 10;
}

// The frame is 5 pixels around the content, whose width is the text's
// advance plus 3 and whose height is the line height.
void TestAnnotation::textLayout()
{
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    CAnnotationText annotation(text);
    annotation.m_font.setPointSize(pointSize);
    // setPosition performs the layout, so the font has to be set before it for the sizes below to
    // match.
    annotation.setPosition(QPoint(10, 20));
    const QFontMetrics metrics(annotation.m_font);
    const int w = metrics.horizontalAdvance(text), h = metrics.height();
    QCOMPARE(annotation.m_size, QSize(w + 3, h));
    // QRect's corners are inclusive, hence the 7 and the 4. With w = 40 and h = 16 the content
    // spans x 10 to 52 and y 20 to 35, and five pixels more give a right edge of 57 = 10 + 40 + 7
    // and a bottom of 40 = 20 + 16 + 4.
    QCOMPARE(annotation.getRect(), QRect(QPoint(5, 15), QPoint(10 + w + 7, 20 + h + 4)));
    QCOMPARE(annotation.m_rectText, QRect(10, 20, w + 3, h));
    QCOMPARE(annotation.getPosition(), QPoint(10, 20));
}

void TestAnnotation::textBytesRoundTrip()
{
    CAnnotationText source(QStringLiteral("Wake région"));
    source.m_bVisible = true;
    source.m_bOutline = true;
    source.m_brushBackground = QBrush(QColor(200, 10, 10));
    source.m_font = QFont(QStringLiteral("DejaVu Serif"), 19, QFont::Bold);
    source.m_color = QColor(0, 128, 0, 200);
    source.setPosition(QPoint(33, 44));
    source.m_bEnabled = false;

    CAnnotationText target(QStringLiteral("x"));
    QVERIFY(target.loadFromByteArray(source.saveToByteArray(), 1.0));
    // Equal bytes cover the stored fields in one step; the comparisons that follow show which
    // field differs when something goes wrong.
    QCOMPARE(target.saveToByteArray(), source.saveToByteArray());
    QCOMPARE(target.m_sText, source.m_sText);
    QCOMPARE(target.m_font, source.m_font);
    QCOMPARE(target.m_color, source.m_color);
    QCOMPARE(target.m_rectFrame, source.m_rectFrame);
    QCOMPARE(target.m_rectText, source.m_rectText);
    QCOMPARE(target.m_brushBackground, source.m_brushBackground);
    QCOMPARE(target.m_ptPosition, QPoint(33, 44));
    QVERIFY(target.m_bVisible && target.m_bOutline && !target.m_bEnabled);

    // The text bytes start with the base bytes as a byte array.
    const QByteArray bytes = source.saveToByteArray();
    const QByteArray base = source.CAnnotation::saveToByteArray();
    QCOMPARE(int32At(bytes, 0), base.size());
    QCOMPARE(bytes.mid(4, base.size()), base);
    // The last two fields are the frame and text rectangles (left, top, right, bottom).
    const int end = bytes.size();
    // The two rectangles fill the last 32 bytes. The frame's left, top, right and bottom stand at
    // end - 32, - 28, - 24 and - 20, and the text's at end - 16, - 12, - 8 and - 4.
    QCOMPARE(int32At(bytes, end - 32), source.m_rectFrame.left());
    QCOMPARE(int32At(bytes, end - 20), source.m_rectFrame.bottom());
    QCOMPARE(int32At(bytes, end - 8), source.m_rectText.right());
}

void TestAnnotation::textBytesCut()
{
    // A font whose family list claims 0x7FFFFFFF names is refused.
    {
        CAnnotationText hostile(QStringLiteral("Outlet"));
        QByteArray bytes = hostile.saveToByteArray();
        // Counting back from the end: 32 bytes of rectangles, 11 of colour, then the 4 bytes that
        // close the font. These hold the number of family names, which is zero in the default font
        // with no names after it.
        putBigEndian(bytes, bytes.size() - 32 - 11 - 4, quint32(0x7FFFFFFF));
        CAnnotationText target(QStringLiteral("kept"));
        QVERIFY(!target.loadFromByteArray(bytes, 1.0));
        QCOMPARE(target.m_sText, QStringLiteral("kept"));
    }

    CAnnotationText source(QStringLiteral("Outlet"));
    source.m_bBackground = true;
    const QByteArray bytes = source.saveToByteArray();
    CAnnotationText target(QStringLiteral("kept"));
    const QByteArray before = target.saveToByteArray();
    // Every length short of the full one must be refused, starting with no bytes at all. Comparing
    // the target's bytes after each attempt catches a load that assigns some fields before it
    // finds the end missing.
    for (int length = 0; length < bytes.size(); ++length) {
        QVERIFY2(!target.loadFromByteArray(bytes.left(length), 1.0), qPrintable(QString::number(length)));
        QCOMPARE(target.saveToByteArray(), before);
    }
}

void TestAnnotation::textPainting()
{
    QImage image(300, 150, QImage::Format_RGB32);
    // This colour is the expected value wherever nothing may be drawn, so the pixel checks further
    // down repeat it.
    image.fill(QColor(105, 146, 182));
    QPainter painter(&image);
    const QFont painterFont(QStringLiteral("DejaVu Sans"), 7);
    painter.setFont(painterFont);
    // Read back from the painter instead of using painterFont, because QPainter may adapt a font
    // to its device when it is set.
    const QFont fontBefore = painter.font();
    painter.setPen(QPen(Qt::yellow, 1));
    painter.setBrush(Qt::green);

    CAnnotationText plain(QStringLiteral("Plain text"));
    plain.m_font = QFont(QStringLiteral("DejaVu Sans"), 11);
    plain.setPosition(QPoint(15, 15));
    plain.renderSelf(&painter);

    CAnnotationText solid(QStringLiteral("Solid background"));
    solid.m_font = QFont(QStringLiteral("DejaVu Sans"), 11);
    solid.m_bBackground = true;
    solid.m_brushBackground = QBrush(QColor(255, 255, 220));
    solid.m_color = QColor(160, 0, 0);
    solid.setPosition(QPoint(130, 15));
    solid.renderSelf(&painter);

    CAnnotationText outline(QStringLiteral("Outline"));
    outline.m_font = QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Bold);
    // The outline is drawn in the background brush's colour and the inside is left unfilled; the
    // two pixel checks on this annotation hold both rules.
    outline.m_bOutline = true;
    outline.m_brushBackground = QBrush(QColor(255, 255, 255));
    outline.setPosition(QPoint(15, 70));
    outline.renderSelf(&painter);

    CAnnotationText selected(QStringLiteral("Selected"));
    selected.m_font = QFont(QStringLiteral("DejaVu Sans"), 11);
    selected.m_bVisible = true;
    // The selection frame needs both m_bHighlighted and m_bVisible; the "Hidden" annotation below
    // sets just the first.
    selected.m_bHighlighted = true;
    selected.m_bBackground = true;
    selected.m_brushBackground = QBrush(QColor(40, 40, 40));
    selected.m_color = Qt::white;
    selected.setPosition(QPoint(150, 80));
    selected.renderSelf(&painter);

    // A highlighted annotation that is not visible gets no selection frame.
    CAnnotationText hidden(QStringLiteral("Hidden"));
    hidden.m_font = QFont(QStringLiteral("DejaVu Sans"), 9);
    hidden.m_bHighlighted = true;
    hidden.setPosition(QPoint(150, 125));
    hidden.renderSelf(&painter);

    // The painter's font, pen and brush come back as they were.
    QCOMPARE(painter.font(), fontBefore);
    QCOMPARE(painter.pen(), QPen(Qt::yellow, 1));
    QCOMPARE(painter.brush(), QBrush(Qt::green));
    // Painting ends before the image's pixels are read.
    painter.end();

    const QColor select = Preferences()->m_selectColor;
    QCOMPARE(image.pixelColor(selected.m_rectFrame.topLeft() + QPoint(20, 0)), select);
    QCOMPARE(image.pixelColor(selected.m_rectFrame.bottomRight() - QPoint(0, 3)), select);
    // The point (2, 2) lies in the 5-pixel margin between frame and text, so it shows the
    // background fill and neither the frame line nor a letter.
    QCOMPARE(image.pixelColor(selected.m_rectFrame.topLeft() + QPoint(2, 2)), QColor(40, 40, 40));
    QCOMPARE(image.pixelColor(solid.m_rectFrame.topLeft() + QPoint(2, 2)), QColor(255, 255, 220));
    QCOMPARE(image.pixelColor(outline.m_rectFrame.topLeft() + QPoint(10, 0)), QColor(Qt::white));
    QCOMPARE(image.pixelColor(outline.m_rectFrame.topLeft() + QPoint(2, 2)), QColor(105, 146, 182));
    QCOMPARE(image.pixelColor(plain.m_rectFrame.topLeft() + QPoint(10, 0)), QColor(105, 146, 182));
    // The frame's edge still has the image's own colour, so neither an outline nor a selection
    // frame was drawn there.
    QCOMPARE(image.pixelColor(hidden.m_rectFrame.topLeft() + QPoint(10, 0)), QColor(105, 146, 182));
    ORVEL_COMPARE_IMAGE(image, "colormap", QStringLiteral("annotationtext"), 24, 80);
}

void TestAnnotation::legendCopies()
{
    CAnnotationColormap source = unusualLegend();
    // These two fields are set apart from a new legend's values, so that copying them by mistake
    // would be noticed.
    source.m_bUpdateSize = false;
    source.m_sSubTitleShown = QStringLiteral("shown");

    const CAnnotationColormap copy(source);
    compareLegends(copy, source);
    // A copy starts out needing a layout and without a shown subtitle, although the source's flag
    // is clear and its text is set.
    QVERIFY(copy.m_bUpdateSize);
    QVERIFY(copy.m_sSubTitleShown.isEmpty());

    CAnnotationColormap target;
    target.m_bUpdateSize = true;
    target.m_sSubTitleShown = QStringLiteral("mine");
    target = source;
    compareLegends(target, source);
    // After assignment the flag is still set although the source's is clear, and the shown
    // subtitle is still the target's own.
    QVERIFY(target.m_bUpdateSize);
    QCOMPARE(target.m_sSubTitleShown, QStringLiteral("mine"));

    target.m_bUpdateSize = false;
    target.DrawableId(42);
    QCOMPARE(target.m_nDrawableId, 42LL);
    // Changing the drawable marks the layout as stale, because the flag was cleared just before
    // the call.
    QVERIFY(target.m_bUpdateSize);
    QCOMPARE(target.getRect(), target.m_rectFrame);
}

void TestAnnotation::legendPainterHook()
{
    QCOMPARE(CAnnotationColormap::legendPainter(), static_cast<ILegendPainter*>(nullptr));
    CAnnotationColormap legend;
    legend.m_bUpdateSize = false;
    legend.setPosition(QPoint(5, 6));
    QCOMPARE(legend.getPosition(), QPoint(5, 6));
    QVERIFY(legend.m_bUpdateSize); // marked stale, nothing laid out
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope destroys the painter before the image is read.
        QPainter painter(&image);
        legend.renderSelf(&painter);
    }
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    // Without a painter installed, Modify has nothing to open and reports no change.
    QVERIFY(!legend.Modify(nullptr));

    SRecordingPainter hook;
    CAnnotationColormap::setLegendPainter(&hook);
    // With a painter installed the move is laid out at once: one layout is counted and the flag is
    // clear again, where the same call without a painter left it set.
    legend.setPosition(QPoint(7, 8));
    QCOMPARE(hook.layouts, 1);
    QVERIFY(!legend.m_bUpdateSize);
    {
        QPainter painter(&image);
        legend.renderSelf(&painter);
    }
    QCOMPARE(hook.paints, 1);
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(legend.Modify(nullptr));
    QCOMPARE(hook.edits, 1);
    // The hook is a plain pointer to a local object, so it must be taken out before the function
    // returns and the object is gone.
    CAnnotationColormap::setLegendPainter(nullptr);
}

void TestAnnotation::textEditorHook()
{
    QCOMPARE(CAnnotationText::editor(), static_cast<ITextAnnotationEditor*>(nullptr));
    CAnnotationText text(QStringLiteral("Inlet"));
    QVERIFY(!text.Modify(nullptr)); // no editor: nothing opens
    QCOMPARE(text.m_sText, QStringLiteral("Inlet"));

    // The view does nothing; the test needs its address, to compare it with the one the editor
    // received.
    struct : IRedrawable
    {
        void Redraw(bool) override {}
    } view;
    SRecordingEditor hook;
    CAnnotationText::setEditor(&hook);
    QVERIFY(text.Modify(&view));
    QCOMPARE(hook.edits, 1);
    QCOMPARE(hook.view, static_cast<IRedrawable*>(&view));
    QCOMPARE(text.m_sText, QStringLiteral("edited"));
    CAnnotationText::setEditor(nullptr);
}

void TestAnnotation::legendBytesRoundTrip()
{
    const CAnnotationColormap source = unusualLegend();
    CAnnotationColormap target;
    // Loading must leave these two fields as they are, because they describe the target's current
    // display and are not among the stored bytes.
    target.m_bUpdateSize = false;
    target.m_sSubTitleShown = QStringLiteral("mine");
    // The second argument is 2.5 here and 1.0 in the other loads, yet the fields must equal the
    // source's exactly, so it may not scale any of them.
    QVERIFY(target.loadFromByteArray(source.saveToByteArray(), 2.5));
    compareLegends(target, source);
    QVERIFY(!target.m_bUpdateSize);
    QCOMPARE(target.m_sSubTitleShown, QStringLiteral("mine"));
    QCOMPARE(target.saveToByteArray(), source.saveToByteArray());

    // A default legend round-trips too, its fonts still the default ones:
    // read back as fonts of their own they would be matched afresh, to other
    // metrics, and the legend laid out otherwise.
    CAnnotationColormap fresh;
    QVERIFY(fresh.loadFromByteArray(CAnnotationColormap().saveToByteArray(), 1.0));
    compareLegends(fresh, CAnnotationColormap());
    // resolve() gives the mask of attributes set explicitly on a font. QFont's equality does not
    // look at that mask, so compareLegends alone would miss the difference.
    for (const QFont* font : {&fresh.m_fontTitle, &fresh.m_fontSubTitle, &fresh.m_fontLabel})
        QCOMPARE(font->resolve(), QFont().resolve());
}

// Background gradients that Qt would read back differently from its own
// bytes: a stop at a position that is not a number (Qt keeps it and sorts
// the other stops around it, another order on every save), and a radial
// focal point on the border Qt keeps it inside (recomputed on every read, it
// moves by a bit). What is read saves and reads back to the same bytes.
void TestAnnotation::legendGradientSettles_data()
{
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QGradientStops>("stopsRead");

    // Produces the big-endian bytes of the values as QDataStream writes them, so they can be
    // searched for and replaced inside the saved brush.
    const auto doubles = [](std::initializer_list<double> values) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        for (double value : values)
            stream << value;
        return bytes;
    };

    QLinearGradient linear(0, 0, 1, 1);
    linear.setColorAt(0.25, Qt::red);
    linear.setColorAt(0.75, Qt::blue);
    // The stop at 0.25 gets a position that is not a number. It must be dropped on reading, which
    // leaves the blue stop at 0.75 alone.
    QTest::newRow("stop not a number") << QBrush(linear) << doubles({0.25}) << doubles({qQNaN()})
                                       << QGradientStops({{0.75, QColor(Qt::blue)}});

    // The focal point as written lies outside the circle.
    QRadialGradient radial(QPointF(19.5, -10.5), 5.55, QPointF(20, -10));
    radial.setColorAt(0.25, Qt::red);
    radial.setColorAt(0.75, Qt::blue);
    // The new focal point is 16.65 and 11.1 away from the centre (19.5, -10.5), a distance of
    // about 20 against a radius of 5.55. The stops are not touched and must come back complete.
    QTest::newRow("radial focal beyond its border")
        << QBrush(radial) << doubles({20, -10}) << doubles({36.15, 0.6}) << radial.stops();
}

void TestAnnotation::legendGradientSettles()
{
    QFETCH(QBrush, brush);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, replacement);
    QFETCH(QGradientStops, stopsRead);

    CAnnotationColormap source;
    source.m_brushBackground = brush;
    QByteArray bytes = source.saveToByteArray();
    const int at = bytes.indexOf(written);
    // indexOf gives -1 when the pattern is missing, which would mean the brush was not stored as
    // this test assumes.
    QVERIFY(at > 0);
    // Pattern and replacement have the same length, so the length prefix in front of the base
    // bytes stays right.
    bytes.replace(at, written.size(), replacement);

    CAnnotationColormap target;
    QVERIFY(target.loadFromByteArray(bytes, 1.0));
    QVERIFY(target.m_brushBackground.gradient());
    QCOMPARE(target.m_brushBackground.style(), brush.style());
    QCOMPARE(target.m_brushBackground.gradient()->stops(), stopsRead);
    // Each round saves what the previous one read. A value that moves by a single bit per read
    // would make the bytes differ.
    for (int round = 0; round < 3; ++round) {
        CAnnotationColormap again;
        QVERIFY(again.loadFromByteArray(target.saveToByteArray(), 1.0));
        QCOMPARE(again.saveToByteArray(), target.saveToByteArray());
        target = again;
    }
}

// Offsets read straight from the documented layout: big-endian, the base
// bytes as a length-prefixed byte array, then the legend's fields in order.
void TestAnnotation::legendByteLayout()
{
    const CAnnotationColormap legend = unusualLegend();
    const QByteArray bytes = legend.saveToByteArray();
    const int baseLength = int32At(bytes, 0);
    const QByteArray base = bytes.mid(4, baseLength);
    QCOMPARE(base, legend.CAnnotation::saveToByteArray());
    // The four flags come first: visible, highlighted, background and outline, all of them set in
    // unusualLegend().
    QCOMPARE(base.left(4), QByteArray("\x01\x01\x01\x01", 4));
    // Base tail: position, size (two int32 each), enabled flag.
    QCOMPARE(int32At(base, baseLength - 17), -7);
    QCOMPARE(int32At(base, baseLength - 13), 123456);
    QCOMPARE(int32At(base, baseLength - 9), 77);
    QCOMPARE(int32At(base, baseLength - 5), 88);
    QCOMPARE(base.at(baseLength - 1), char(0));

    int at = 4 + baseLength;
    QCOMPARE(int64At(bytes, at), 0x123456789ALL);
    at += 8;
    const QRect rects[] = {legend.m_rectFrame, legend.m_rectBar, legend.m_rectTitle, legend.m_rectSubTitle};
    // A rectangle is stored by its corners, not by its size, and the corners are inclusive: the
    // bar QRect(5, 6, 7, 8) is stored as 5, 6, 11, 13.
    for (const QRect& r : rects) {
        QCOMPARE(int32At(bytes, at), r.left());
        QCOMPARE(int32At(bytes, at + 4), r.top());
        QCOMPARE(int32At(bytes, at + 8), r.right());
        QCOMPARE(int32At(bytes, at + 12), r.bottom());
        at += 16;
    }
    QCOMPARE(int32At(bytes, at), 3);
    // Skips the count and two rectangles, then left and top of the third. QRect(5, 5, 6, 6) has
    // its right edge at 5 + 6 - 1 = 10.
    QCOMPARE(int32At(bytes, at + 4 + 2 * 16 + 8), 10); // third label rectangle's right
    at += 4 + 3 * 16;
    QCOMPARE(bytes.at(at), char(0)); // title hidden
    // The length in front of a string counts bytes, not characters, so 13 characters give 26.
    QCOMPARE(quint32(int32At(bytes, at + 1)), quint32(2 * legend.m_sTitle.size())); // UTF-16 title

    // The last fields are located from the end, since the strings and fonts in between vary in
    // length.
    const int end = bytes.size();
    QCOMPARE(int32At(bytes, end - 8), 321);
    QCOMPARE(int32At(bytes, end - 4), 4321);
    QCOMPARE(int64At(bytes, end - 16), 12LL);
    QCOMPARE(int64At(bytes, end - 24), 1LL);
}

// Bytes that end anywhere load false and change nothing.
void TestAnnotation::legendBytesCutAnywhere()
{
    const QByteArray bytes = unusualLegend().saveToByteArray();
    CAnnotationColormap target;
    // A title that differs from both the default and the source makes a partial load visible in
    // the byte comparison.
    target.m_sTitle = QStringLiteral("kept");
    const QByteArray before = target.saveToByteArray();
    for (int length = 0; length < bytes.size(); ++length) {
        QVERIFY2(!target.loadFromByteArray(bytes.left(length), 1.0), qPrintable(QString::number(length)));
        QCOMPARE(target.saveToByteArray(), before);
    }
    // The same target still accepts the complete bytes after all the refusals, so it was the
    // missing end that made them fail.
    QVERIFY(target.loadFromByteArray(bytes, 1.0));
}

void TestAnnotation::legendHostileCounts_data()
{
    const CAnnotationColormap legend = unusualLegend();
    const QByteArray bytes = legend.saveToByteArray();
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("label rectangles 0x7FFFFFFF") << withRectCount(bytes, 0x7FFFFFFF);
    // Read as a signed 32-bit number this count is -1, so a check against an upper limit alone
    // would let it pass.
    QTest::newRow("label rectangles 0xFFFFFFFF (negative)") << withRectCount(bytes, 0xFFFFFFFF);
    // Three rectangles are stored, so a fourth would be taken from the title's bytes and shift the
    // fields after it.
    QTest::newRow("label rectangles one more than stored") << withRectCount(bytes, 4);
    // This count looks plausible against the total size but not against what is left. With 800
    // bytes it is 50, which needs 800 bytes, while at least 80 come before the first rectangle.
    QTest::newRow("label rectangles past the bytes left") << withRectCount(bytes, quint32(bytes.size() / 16));
    QTest::newRow("gradient brush with 0x7FFFFFFF stops")
        << legendWithBrush(QBrush(gradient), Qt::LinearGradientPattern, 0x7FFFFFFF);
    // The style says radial while the bytes were written for a linear gradient. The 65536 claimed
    // stops, at 19 bytes each, would need more than a million bytes.
    QTest::newRow("gradient brush with 0x10000 stops")
        << legendWithBrush(QBrush(gradient), Qt::RadialGradientPattern, 0x10000);
    QTest::newRow("unknown brush style") << legendWithBrush(QBrush(Qt::white), 200, -1);
    // The title font follows the title; its family list count is its last
    // four bytes.
    const auto fontBytes = [](const QFont& font) {
        // Gives a font's bytes exactly as they stand in the saved legend, which is how the rows
        // below find it; the stream version must therefore be the one used for saving.
        QByteArray b;
        QDataStream stream(&b, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_15);
        stream << font;
        return b;
    };
    QTest::newRow("title font with 0x7FFFFFFF family names") << [&] {
        QByteArray b = bytes;
        const QByteArray font = fontBytes(legend.m_fontTitle);
        const int fontAt = b.indexOf(font);
        putBigEndian(b, fontAt + font.size() - 4, quint32(0x7FFFFFFF));
        return b;
    }();
    QTest::newRow("label font with more family names than bytes") << [&] {
        QByteArray b = bytes;
        const QByteArray font = fontBytes(legend.m_fontLabel);
        // The label font is the last of the three fonts, so the search runs from the end.
        const int fontAt = b.lastIndexOf(font);
        // A family name takes at least four bytes for its length. If 120 bytes remain from the
        // font's start, the count is 30 and needs 120 bytes, but fewer than that follow the count.
        putBigEndian(b, fontAt + font.size() - 4, quint32((b.size() - fontAt) / 4));
        return b;
    }();
    // An odd family length leaves Qt reading the rest of the font from the
    // characters, where the default legend has a huge family list count.
    QTest::newRow("title font with an odd family length") << [&] {
        const CAnnotationColormap plain;
        QByteArray b = plain.saveToByteArray();
        const QByteArray font = fontBytes(plain.m_fontTitle);
        const int fontAt = b.indexOf(font);
        // This is the lowest byte of the big-endian family length. UTF-16 text has an even byte
        // length, and flipping the bits makes it odd: 22 becomes 233.
        b[fontAt + 3] = char(b.at(fontAt + 3) ^ 0xFF);
        return b;
    }();
    QTest::newRow("title font family of 0x7FFFFFF0 bytes") << [&] {
        QByteArray b = bytes;
        const int fontAt = b.indexOf(fontBytes(legend.m_fontTitle));
        putBigEndian(b, fontAt, quint32(0x7FFFFFF0));
        return b;
    }();
    QTest::newRow("base bytes of 0x7FFFFFF0 bytes") << [&] {
        QByteArray b = bytes;
        // The base length is the first field of the legend's bytes, so offset 0 is its prefix.
        putBigEndian(b, 0, quint32(0x7FFFFFF0));
        return b;
    }();
    QTest::newRow("title one byte longer than the bytes left") << [&] {
        QByteArray b = bytes;
        // The path to the title's length: prefix and base bytes, 8 for the id, 64 for four
        // rectangles, 4 for the label count, 48 for three label rectangles and 1 for the title's
        // visible flag.
        const int titleAt = 4 + int32At(b, 0) + 8 + 4 * 16 + 4 + 3 * 16 + 1;
        // The length asks for two bytes more than follow the length field, one UTF-16 character
        // too many, so the value stays plausible in size.
        putBigEndian(b, titleAt, quint32(b.size() - titleAt - 4 + 2));
        return b;
    }();
    QTest::newRow("title of 0x7FFFFFFE bytes") << [&] {
        QByteArray b = bytes;
        const int titleAt = 4 + int32At(b, 0) + 8 + 4 * 16 + 4 + 3 * 16 + 1;
        // The value is even, so it cannot be turned down merely for being an impossible UTF-16
        // length.
        putBigEndian(b, titleAt, quint32(0x7FFFFFFE));
        return b;
    }();
}

void TestAnnotation::legendHostileCounts()
{
    QFETCH(QByteArray, bytes);
    CAnnotationColormap target;
    // The target is a default legend, so the comparison shows that a refused load leaves even a
    // fresh object unchanged.
    const QByteArray before = target.saveToByteArray();
    QVERIFY(!target.loadFromByteArray(bytes, 1.0));
    QCOMPARE(target.saveToByteArray(), before);
}

void TestAnnotation::legendClampedValues_data()
{
    QTest::addColumn<qint64>("labels");
    QTest::addColumn<qint64>("format");
    QTest::addColumn<qint64>("digits");
    QTest::addColumn<QSize>("bar");
    QTest::addColumn<qint64>("labelsLoaded");
    QTest::addColumn<bool>("exponential");
    QTest::addColumn<qint64>("digitsLoaded");
    QTest::addColumn<QSize>("barLoaded");
    // Label count, digits and bar height sit at their upper limits and the bar width at its lower
    // one; all must load unchanged.
    QTest::newRow("in range") << 100LL << 0LL << 99LL << QSize(1, 5000) << 100LL << false << 99LL << QSize(1, 5000);
    QTest::newRow("label count 0x7FFFFFFF") << 0x7FFFFFFFLL << 1LL << 3LL << QSize(40, 200) << 100LL << true
                                            << 3LL << QSize(40, 200);
    QTest::newRow("label count negative") << -5LL << 0LL << 3LL << QSize(40, 200) << 0LL << false << 3LL
                                          << QSize(40, 200);
    // Digits of 2^40 come down to 99, and an empty bar grows to one pixel each way.
    QTest::newRow("huge digits, zero bar") << 2LL << 0LL << (1LL << 40) << QSize(0, 0) << 2LL << false << 99LL
                                           << QSize(1, 1);
    // Both limits of the bar are 5000, and negative digits become 0.
    QTest::newRow("negative digits, huge bar") << 2LL << 0LL << -1LL << QSize(99999, 0x7FFFFFFF) << 2LL << false
                                               << 0LL << QSize(5000, 5000);
    // The lower 32 bits of 2^32 are all zero, so a plain conversion to int would turn the format
    // into 0, the non-exponential one.
    QTest::newRow("format that does not fit an int stays exponential")
        << 2LL << (1LL << 32) << 3LL << QSize(40, 200) << 2LL << true << 3LL << QSize(40, 200);
}

void TestAnnotation::legendClampedValues()
{
    QFETCH(qint64, labels);
    QFETCH(qint64, format);
    QFETCH(qint64, digits);
    QFETCH(QSize, bar);
    QFETCH(qint64, labelsLoaded);
    QFETCH(bool, exponential);
    QFETCH(qint64, digitsLoaded);
    QFETCH(QSize, barLoaded);
    CAnnotationColormap target;
    // Loading succeeds here: values out of range are brought into it, whereas counts that do not
    // fit the bytes make the load fail in legendHostileCounts.
    QVERIFY(target.loadFromByteArray(withTail(unusualLegend(), labels, format, digits, bar), 1.0));
    QCOMPARE(target.m_nLabelCount, labelsLoaded);
    // The format is checked as zero or not zero, since the number kept for a large format does not
    // matter to this test.
    QCOMPARE(target.m_nNumericalFormat != 0, exponential);
    QCOMPARE(target.m_nFloatingPoint, digitsLoaded);
    QCOMPARE(target.m_sizeColorbar, barLoaded);
    // The title lies ahead of the altered tail, so finding it intact shows that limiting the later
    // values did not disturb the fields before them.
    QCOMPARE(target.m_sTitle, unusualLegend().m_sTitle);
}

QTEST_MAIN(TestAnnotation)
#include "tst_annotation.moc"
