// The surface, vector and silhouette programs drawing into a real Mesa
// context: colours read back from the framebuffer for quads sent through
// raw models and through display lists, the shader manager's registry and
// global colours, the uniform caches, and the unlit variant's draws.
#include "colormap/colormap.h"
#include "core/preferences.h"
#include "render/shadermanager.h"
#include "render/silhouetteshaderprogram.h"
#include "render/surfaceshaderprogram.h"
#include "render/vectorshaderprogram.h"
#include "support/glfixture.h"
#include "support/rendercheck.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

// Draws small quads, lines and glyphs with the surface, vector and silhouette programs and reads
// pixels back to check colours, discards, widths and the number of uniform uploads. One fixture
// holds the programs and the frame for the whole run, so a test that draws with the shared surface
// program first binds it and resets its per-drawable uniforms. quad() builds the vertices,
// m_gl.draw() sends them down the chosen path, and addPathRows() repeats a row for both paths with
// one expected result. cleanup() fails a row that left GL errors behind.
Q_DECLARE_METATYPE(DrawPath)

namespace {

// A quad from (x0, y0) to (x1, y1) in pixels; the callback fills each
// corner's attributes (corner 0 lower left, counter-clockwise).
QVector<TestVertex> quad(float x0, float y0, float x1, float y1,
                         const std::function<void(TestVertex&, int)>& fill = {})
{
    // The corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1). Callers depend on this order:
    // corners 1 and 2 are the right edge, which carries the high end of a ramp, and corners 2 and
    // 3 are the upper edge.
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    QVector<TestVertex> vertices(4);
    for (int corner = 0; corner < 4; ++corner) {
        vertices[corner].position = QVector3D(xs[corner], ys[corner], 0);
        // The default argument is an empty function, and calling that would throw. Without a
        // callback the vertices keep the default attributes of TestVertex.
        if (fill)
            fill(vertices[corner], corner);
    }
    return vertices;
}

const QVector<unsigned int> QuadIndices = {0, 1, 2, 0, 2, 3};

// The colour of texel i of a colormap texture.
QColor texel(const CColormap& colormap, int i)
{
    // Three bytes a texel, so texel 511 begins at byte 1533. The index is not checked and must be
    // from 0 to TEXTURE_SIZE - 1.
    const unsigned char* bytes = colormap.getTexture() + 3 * i;
    return QColor(bytes[0], bytes[1], bytes[2]);
}

CColormap jetColormap()
{
    CColormap colormap;
    colormap.m_eName = COLORMAP_JET;
    return colormap;
}

bool closeColor(const QColor& a, const QColor& b, int tolerance)
{
    // Each channel is compared by itself and a difference equal to the tolerance passes. Alpha is
    // left out.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

QString pathName(DrawPath path)
{
    return path == DrawPath::RawModel ? QStringLiteral("rawmodel") : QStringLiteral("displaylist");
}

QString describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The silhouette program's two stages, unregistered, with the locations of
// its two attributes given.
class CBindingProgram : public CShaderProgram
{
public:
    CBindingProgram(int position, int texCoord)
        : CShaderProgram(SHADER_SILHOUETTE, QStringLiteral(":/shaders/silhouetteVertexShader.glsl"), QString(),
                         QStringLiteral(":/shaders/silhouetteFragmentShader.glsl"), QByteArray()),
          m_nPosition(position), m_nTexCoord(texCoord)
    {
    }
    // GL applies bound locations only when a program is linked. The two numbers are therefore kept
    // as members from construction on, ready when linkShaders() needs them.
    void bindAttributes() override
    {
        bindAttribute("a_position", m_nPosition);
        bindAttribute("a_texCoord", m_nTexCoord);
    }

private:
    int m_nPosition, m_nTexCoord;
};

void addPathRows(const char* name, const std::function<void(QTestData&)>& more = {})
{
    for (DrawPath path : {DrawPath::RawModel, DrawPath::DisplayList}) {
        // The name "minimum" becomes the rows "minimum, raw model" and "minimum, display list".
        // The path is streamed first and the callback adds the rest, so a table that uses this
        // function must declare the path as its first column and the others in the order the
        // callback streams them.
        const QByteArray row = QByteArray(name) + (path == DrawPath::RawModel ? ", raw model" : ", display list");
        QTestData& data = QTest::newRow(row.constData()) << path;
        if (more)
            more(data);
    }
}

} // namespace

class TestGlShaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void colormapColours_data();
    void colormapColours();
    void thresholdColumnDiscards_data();
    void thresholdColumnDiscards();
    void simpleLight_data();
    void simpleLight();
    void vectorSkip_data();
    void vectorSkip();
    void silhouetteWidth_data();
    void silhouetteWidth();
    void colormapRampMatchesReference_data();
    void colormapRampMatchesReference();

    void registryKeepsFirstProgramOfAKind();
    void secondLinkCompilesNothing();
    void cachedProgramsKeepTheirLocations();
    void missingUniformsAreSkipped();
    void geometryVariantDrawsGlyphs();
    void globalColoursFollowPreferences_data();
    void globalColoursFollowPreferences();
    void uploadsOnlyChanges();
    void unlitDrawsMatchTheProgram_data();
    void unlitDrawsMatchTheProgram();
    void repeatedLinesInOneOpaqueColour_data();
    void repeatedLinesInOneOpaqueColour();

private:
    void drawVectorRow(DrawPath path, float skip, bool numberByJ);
    void drawSilhouette(const QColor& coverage, float thickness);
    // Declared before the fixture and so destroyed after it: the directory is still there while
    // the fixture and its programs are taken down.
    QTemporaryDir m_cacheDir;
    GlFixture m_gl;
};

void TestGlShaders::initTestCase()
{
    // Qt's disk cache of linked programs, this run's own.
    QVERIFY(m_cacheDir.isValid());
    // Set before the fixture links its first program, because Qt looks up the cache directory
    // through this variable. A new directory each run means that no program can come from an
    // earlier run, which the tests that count compiled stages rely on.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheDir.path()));
    const QString failure = m_gl.initialise();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestGlShaders::cleanup()
{
    QCOMPARE(m_gl.takeErrors(), QStringList());
}

void TestGlShaders::colormapColours_data()
{
    QTest::addColumn<DrawPath>("path");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<QColor>("expected");

    const CColormap jet = jetColormap();
    const QColor first = texel(jet, 0);
    const QColor last = texel(jet, CColormap::TEXTURE_SIZE - 1);
    const QColor a = texel(jet, 511), b = texel(jet, 512);
    // Coordinate 0.5 lies half-way between the centres of texels 511 and 512.
    const QColor middle((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
    const QColor nan(255, 102, 178);

    addPathRows("minimum", [&](QTestData& d) { d << -2.0f << -2.0f << 6.0f << first; });
    addPathRows("below the minimum", [&](QTestData& d) { d << -50.0f << -2.0f << 6.0f << first; });
    // The coordinate is (2 - -2) / (6 - -2) = 0.5, a border between two texels, where linear
    // filtering weighs both alike. That is why the expected colour is their mean and not either
    // texel.
    addPathRows("middle", [&](QTestData& d) { d << 2.0f << -2.0f << 6.0f << middle; });
    addPathRows("maximum", [&](QTestData& d) { d << 6.0f << -2.0f << 6.0f << last; });
    // Missing values have a colour of their own. Treated as ordinary numbers, 1e31 would be
    // clamped to the last colour and -1e31 to the first, so both signs are tested.
    addPathRows("missing value 1e31", [&](QTestData& d) { d << 1e31f << -2.0f << 6.0f << nan; });
    addPathRows("missing value -1e31", [&](QTestData& d) { d << -1e31f << -2.0f << 6.0f << nan; });
    // Scaling this value would mean (0.7 - 0.7) / (0.7 - 0.7), zero divided by zero. The row
    // expects the first texel.
    addPathRows("constant field", [&](QTestData& d) { d << 0.7f << 0.7f << 0.7f << first; });
    // Maximum equal to minimum: no division, whatever the value.
    addPathRows("empty range, value above it", [&](QTestData& d) { d << 0.75f << 0.7f << 0.7f << first; });
}

void TestGlShaders::colormapColours()
{
    QFETCH(DrawPath, path);
    QFETCH(float, value);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(QColor, expected);

    m_gl.beginFrame();
    m_gl.uploadColormap(jetColormap());
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    QVERIFY(program->bind());
    m_gl.resetDrawableUniforms(program);
    program->setColorMap(1.0f, minimum, maximum);
    // All four corners carry the same value, so interpolation leaves it constant and the pixel
    // read in the middle has exactly the value of the row.
    m_gl.draw(path, GL_TRIANGLES, quad(8, 8, 56, 56, [&](TestVertex& v, int) { v.value = value; }),
              QuadIndices);
    program->release();

    const QColor got = GlFixture::pixelAt(m_gl.grab(), 32, 32);
    QVERIFY2(closeColor(got, expected, 2),
             qPrintable(QStringLiteral("got %1, expected %2").arg(describe(got), describe(expected))));
}

void TestGlShaders::thresholdColumnDiscards_data()
{
    QTest::addColumn<DrawPath>("path");
    addPathRows("channel 1 kept within 0 to 0.5");
}

void TestGlShaders::thresholdColumnDiscards()
{
    QFETCH(DrawPath, path);

    m_gl.beginFrame(Qt::black);
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    QVERIFY(program->bind());
    m_gl.resetDrawableUniforms(program);
    // Column 1 holds (enable, low, high) of threshold channel 1; read as rows
    // the matrix would enable nothing and the whole quad would stay.
    QMatrix3x3 threshold;
    threshold.fill(0.0f);
    threshold(0, 1) = 1.0f;
    threshold(1, 1) = 0.0f;
    threshold(2, 1) = 0.5f;
    program->setThresholdMatrix(threshold);
    // Channel 1 runs from 0 at the left edge to 1 at the right edge.
    m_gl.draw(path, GL_TRIANGLES, quad(0, 0, 64, 64, [](TestVertex& v, int corner) {
                  // Pixel x has its centre at (x + 0.5) / 64. Pixel 29 gets 0.46 and stays, pixel
                  // 35 gets 0.55 and is discarded, and the cut at 0.5 falls between pixels 31 and
                  // 32. The probes keep about three pixels away from it.
                  const float t = (corner == 1 || corner == 2) ? 1.0f : 0.0f;
                  // Channels 0 and 2 hold 7 and -3, both outside 0 to 0.5. If the limits were
                  // applied to either of them the whole quad would vanish, so the white half also
                  // shows that the right channel was tested.
                  v.threshold = QVector3D(7.0f, t, -3.0f);
              }),
              QuadIndices);
    // The program is shared, so the threshold must not stay in it for the tests that follow.
    m_gl.resetDrawableUniforms(program);
    program->release();

    const QImage image = m_gl.grab();
    for (int x : {2, 16, 29})
        QCOMPARE(GlFixture::pixelAt(image, x, 32), QColor(Qt::white));
    for (int x : {35, 48, 62})
        QCOMPARE(GlFixture::pixelAt(image, x, 32), QColor(Qt::black));
}

void TestGlShaders::simpleLight_data()
{
    QTest::addColumn<DrawPath>("path");
    QTest::addColumn<QVector3D>("normal");
    QTest::addColumn<double>("brightness");

    // A zero normal has no direction and cannot be normalised, so vertices without normals are
    // expected to show their plain colour and not the dim edge-on one.
    addPathRows("zero normal at full brightness", [](QTestData& d) { d << QVector3D(0, 0, 0) << 1.0; });
    // The normal is three units long on purpose: used without being normalised it would not give a
    // brightness of 1.
    addPathRows("facing the viewer", [](QTestData& d) { d << QVector3D(0, 0, 3) << 1.0; });
    // Normalised, this normal has a z of 0.707, so the brightness is 0.85 * 0.707 + 0.15 = 0.751.
    // The colour (200, 120, 40) then comes out as (150, 90, 30).
    addPathRows("tilted by 45 degrees",
                [](QTestData& d) { d << QVector3D(1, 0, 1) << 0.85 * std::sqrt(0.5) + 0.15; });
    // At a right angle to the view the first term is zero and only the constant part of 0.15 is
    // left, giving (30, 18, 6).
    addPathRows("edge on", [](QTestData& d) { d << QVector3D(0, 2, 0) << 0.15; });
}

void TestGlShaders::simpleLight()
{
    QFETCH(DrawPath, path);
    QFETCH(QVector3D, normal);
    QFETCH(double, brightness);

    const QColor color(200, 120, 40);
    m_gl.beginFrame(Qt::black);
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    QVERIFY(program->bind());
    m_gl.resetDrawableUniforms(program);
    program->setConstColor(color);
    program->setEnableLight(1.0f);
    m_gl.draw(path, GL_TRIANGLES, quad(8, 8, 56, 56, [&](TestVertex& v, int) { v.normal = normal; }),
              QuadIndices);
    m_gl.resetDrawableUniforms(program);
    program->release();

    const QColor got = GlFixture::pixelAt(m_gl.grab(), 32, 32);
    const QColor expected(qRound(color.red() * brightness), qRound(color.green() * brightness),
                          qRound(color.blue() * brightness));
    QVERIFY2(closeColor(got, expected, 2),
             qPrintable(QStringLiteral("got %1, expected %2").arg(describe(got), describe(expected))));
}

// Six vertical arrows 10 pixels apart, numbered 0 to 5 along i (or j).
void TestGlShaders::drawVectorRow(DrawPath path, float skip, bool numberByJ)
{
    CSurfaceShaderProgram* program = m_gl.vectorProgram();
    QVERIFY(program->bind());
    m_gl.resetDrawableUniforms(program);
    program->setConstColor(Qt::white);
    program->setVecPlane(0.0f);
    program->setVecBodyScale(1.0f);
    program->setVecHeadScale(0.25f);
    program->setVecSkip(skip);

    QVector<TestVertex> vertices;
    QVector<unsigned int> indices;
    // Seven lines a glyph: 0 to 1, then 1 to each of 2, 3 and 4, then the ring 2, 3, 4 and back to
    // 2. The numbers are relative to the glyph's first vertex, so those of glyph 2 are raised by
    // 10.
    const unsigned int segments[14] = {0, 1, 1, 2, 1, 3, 1, 4, 2, 3, 3, 4, 4, 2};
    for (int glyph = 0; glyph < 6; ++glyph) {
        const unsigned int first = unsigned(vertices.size());
        for (int corner = 0; corner < 5; ++corner) {
            TestVertex v;
            // All five vertices of a glyph have the same position and vector; the vertex stage
            // tells them apart by the corner number in the third component of ij. The x of 7.5,
            // 17.5 and so on is a pixel centre, which puts a vertical line squarely on one column.
            v.position = QVector3D(7.5f + 10.0f * glyph, 10.5f, 0);
            v.vector = QVector3D(0, 36, 0);
            // The direction that is not numbered holds -1, so the row can be counted along i or
            // along j with the same geometry.
            v.ij = numberByJ ? QVector3D(-1, glyph, corner) : QVector3D(glyph, -1, corner);
            vertices << v;
        }
        for (unsigned int s : segments)
            indices << first + s;
    }
    m_gl.draw(path, GL_LINES, vertices, indices);
    program->release();
}

void TestGlShaders::vectorSkip_data()
{
    QTest::addColumn<DrawPath>("path");
    QTest::addColumn<float>("skip");
    QTest::addColumn<bool>("numberByJ");
    QTest::addColumn<QVector<bool>>("shown");

    const QVector<bool> all(6, true);
    const QVector<bool> even = {true, false, true, false, true, false};
    // A skip of n shows one glyph and leaves out the next n, so the glyphs shown are those whose
    // number divides by n + 1. A skip of 2 leaves 0 and 3 of the six.
    const QVector<bool> third = {true, false, false, true, false, false};
    addPathRows("skip 0 along i", [&](QTestData& d) { d << 0.0f << false << all; });
    addPathRows("skip 1 along i", [&](QTestData& d) { d << 1.0f << false << even; });
    addPathRows("skip 1 along j", [&](QTestData& d) { d << 1.0f << true << even; });
    addPathRows("skip 2 along i", [&](QTestData& d) { d << 2.0f << false << third; });
}

void TestGlShaders::vectorSkip()
{
    QFETCH(DrawPath, path);
    QFETCH(float, skip);
    QFETCH(bool, numberByJ);
    QFETCH(QVector<bool>, shown);

    m_gl.beginFrame(Qt::black);
    drawVectorRow(path, skip, numberByJ);
    const QImage image = m_gl.grab();
    for (int glyph = 0; glyph < 6; ++glyph) {
        // The arrows start at y 10.5 and are 36 long, so row 24 crosses them between tail and tip.
        // The columns are 7, 17 and on to 57, one for each glyph.
        const QColor body = GlFixture::pixelAt(image, 7 + 10 * glyph, 24);
        QVERIFY2((body == QColor(Qt::white)) == shown.at(glyph),
                 qPrintable(QStringLiteral("glyph %1: %2").arg(glyph).arg(describe(body))));
    }
    if (skip == 1.0f && !numberByJ) {
        // Both paths are held to one reference picture, and geometryVariantDrawsGlyphs() uses the
        // same one for the geometry stage. A new reference has to suit all three.
        const RenderCheckResult check = checkAgainstReference(image, QStringLiteral("vector_row_skip1"), 8, 4, pathName(path));
        QVERIFY2(check.passed, qPrintable(check.message));
    }
}

// A 10 x 10 covered square at (27, 27) in the mask, outlined full-screen.
void TestGlShaders::drawSilhouette(const QColor& coverage, float thickness)
{
    QOpenGLFunctions_2_1* gl = m_gl.legacy();
    QImage mask(GlFixture::Width, GlFixture::Height, QImage::Format_RGBA8888);
    mask.fill(Qt::transparent);
    for (int y = 27; y < 37; ++y) {
        for (int x = 27; x < 37; ++x)
            mask.setPixelColor(x, y, coverage);
    }
    GLuint texture = 0;
    // The mask goes to texture unit 0, the number given to setMaskTexture() below.
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest filtering gives whole covered or uncovered texels. Linear filtering would blend the
    // edge of the square, and the outline's width could no longer be counted in pixels.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Clamped, a lookup beyond the frame gets the transparent texel at the border. With wrapping
    // it would read the opposite side of the mask.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Image rows go upwards in the texture, so texel (x, y) is GL pixel (x, y).
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mask.width(), mask.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, mask.constBits());

    CSilhouetteShaderProgram* program = m_gl.silhouetteProgram();
    QVERIFY(program->bind());
    program->setMaskTexture(0);
    // One step of this size in texture coordinates is one pixel of the frame, since the mask is as
    // large as the frame. The thickness can therefore be read as a number of pixels.
    program->setTexelSize(1.0f / GlFixture::Width, 1.0f / GlFixture::Height);
    program->setThickness(thickness);
    program->setHighlightColor(QColor(255, 255, 0));
    program->setSelectColor(QColor(255, 0, 255));
    gl->glBegin(GL_TRIANGLE_STRIP);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& c : corners) {
        // The texture coordinate must be set first: between glBegin and glEnd, writing attribute 0
        // issues the vertex with the values current at that moment. In the other order each corner
        // would get the coordinate of the one before it. Corner (-1, -1) maps to (0, 0) and (1, 1)
        // to (1, 1).
        gl->glVertexAttrib2f(1, (c[0] + 1) / 2, (c[1] + 1) / 2);
        gl->glVertexAttrib2f(0, c[0], c[1]);
    }
    gl->glEnd();
    program->release();
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glDeleteTextures(1, &texture);
}

void TestGlShaders::silhouetteWidth_data()
{
    QTest::addColumn<QColor>("coverage");
    QTest::addColumn<float>("thickness");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("outline");

    // Red in the mask stands for selected and green for highlighted. The outline colours differ
    // from the coverage colours, so a mask copied straight to the screen would not pass.
    const QColor selected(255, 0, 0), highlighted(0, 255, 0);
    const QColor selectColor(255, 0, 255), highlightColor(255, 255, 0);
    QTest::newRow("selected, thickness 1") << selected << 1.0f << 1 << selectColor;
    QTest::newRow("selected, thickness 3") << selected << 3.0f << 3 << selectColor;
    // The width follows the thickness only up to six pixels, so asking for 10 must give 6.
    QTest::newRow("selected, thickness 10 draws six") << selected << 10.0f << 6 << selectColor;
    QTest::newRow("highlighted, thickness 4") << highlighted << 4.0f << 4 << highlightColor;
}

void TestGlShaders::silhouetteWidth()
{
    QFETCH(QColor, coverage);
    QFETCH(float, thickness);
    QFETCH(int, width);
    QFETCH(QColor, outline);

    m_gl.beginFrame(Qt::black);
    drawSilhouette(coverage, thickness);
    const QImage image = m_gl.grab();

    // Along the middle row and column, on all four sides of the square.
    const QColor black(Qt::black);
    // The square covers pixels 27 to 36, so step 1 is pixel 26 on the low side and 37 on the high
    // side. Going on to step 8 passes even the widest outline of six and shows that black begins
    // right after it.
    for (int step = 1; step <= 8; ++step) {
        const QColor expected = step <= width ? outline : black;
        QCOMPARE(GlFixture::pixelAt(image, 27 - step, 31), expected);
        QCOMPARE(GlFixture::pixelAt(image, 36 + step, 31), expected);
        QCOMPARE(GlFixture::pixelAt(image, 31, 27 - step), expected);
        QCOMPARE(GlFixture::pixelAt(image, 31, 36 + step), expected);
    }
    // The covered square itself stays unpainted; only the pixels around it take the colour.
    QCOMPARE(GlFixture::pixelAt(image, 31, 31), black);
    if (thickness == 10.0f) {
        const RenderCheckResult check = checkAgainstReference(image, QStringLiteral("silhouette_thickness10"), 0, 0);
        QVERIFY2(check.passed, qPrintable(check.message));
    }
}

void TestGlShaders::colormapRampMatchesReference_data()
{
    QTest::addColumn<DrawPath>("path");
    addPathRows("JET ramp");
}

void TestGlShaders::colormapRampMatchesReference()
{
    QFETCH(DrawPath, path);

    m_gl.beginFrame();
    m_gl.uploadColormap(jetColormap());
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    QVERIFY(program->bind());
    m_gl.resetDrawableUniforms(program);
    program->setColorMap(1.0f, 0.0f, 1.0f);
    // The value runs from 0 at the left edge to 1 at the right and the colormap spans 0 to 1, so
    // the picture shows the whole map once from left to right. Both paths are compared with the
    // same reference.
    m_gl.draw(path, GL_TRIANGLES, quad(4, 4, 60, 60, [](TestVertex& v, int corner) {
                  v.value = (corner == 1 || corner == 2) ? 1.0f : 0.0f;
              }),
              QuadIndices);
    m_gl.resetDrawableUniforms(program);
    program->release();

    const RenderCheckResult check = checkAgainstReference(m_gl.grab(), QStringLiteral("colormap_ramp"), 2, 0, pathName(path));
    QVERIFY2(check.passed, qPrintable(check.message));
}

void TestGlShaders::registryKeepsFirstProgramOfAKind()
{
    CShaderManager* manager = ShaderManager();
    QCOMPARE(manager->m_shaderKindList, (QVector<Shader_e>{SHADER_SURFACE, SHADER_VECTOR, SHADER_SILHOUETTE}));
    CShaderProgram* first = manager->getShader(SHADER_SURFACE);
    QVERIFY(dynamic_cast<CSurfaceShaderProgram*>(first));
    QVERIFY(dynamic_cast<CVectorShaderProgram*>(manager->getShader(SHADER_VECTOR)));
    QVERIFY(dynamic_cast<CSilhouetteShaderProgram*>(manager->getShader(SHADER_SILHOUETTE)));

    // A second program of a kind that is already registered. The checks after it show that it
    // neither takes the first one's place nor makes the list longer, so lookups during its short
    // life still give the fixture's program.
    CSurfaceShaderProgram second;
    QCOMPARE(manager->getShader(SHADER_SURFACE), first);
    QCOMPARE(manager->m_shaderList.size(), 3);
    // A kind that nobody registered gives a null pointer and not some other program, so a caller
    // has to check the result.
    QCOMPARE(manager->getShader(Shader_e(7)), nullptr);
}

void TestGlShaders::secondLinkCompilesNothing()
{
    CShaderManager* manager = ShaderManager();
    QVector<int> stages;
    QVector<GLuint> ids;
    for (CShaderProgram* program : qAsConst(manager->m_shaderList)) {
        QVERIFY(program->isLinked());
        // Two compiled stages, or none when Qt took the linked program from
        // its cache.
        stages << program->shaders().size();
        ids << program->programId();
    }
    // Linking again must report success and still do nothing. New stage objects would show in the
    // counts, and a program made anew would show in the ids.
    QVERIFY(manager->linkShaders());
    for (int i = 0; i < manager->m_shaderList.size(); ++i) {
        QCOMPARE(manager->m_shaderList.at(i)->shaders().size(), stages.at(i));
        QCOMPARE(manager->m_shaderList.at(i)->programId(), ids.at(i));
    }
}

// Qt knows a cached program by the text of its stages: the attribute
// locations are part of that text, so that a program bound otherwise than
// the cached one is linked anew and not given the cached one's locations.
void TestGlShaders::cachedProgramsKeepTheirLocations()
{
    CBindingProgram first(0, 1);
    QVERIFY(first.linkShaders());
    CBindingProgram same(0, 1);
    QVERIFY(same.linkShaders());
    // A program restored from the cache has no shader objects attached, which is how it can be
    // told from one compiled here. The first program must be linked before it, because that link
    // is what fills the cache.
    QVERIFY2(same.shaders().isEmpty(), "the second program of the same text was compiled, not taken from the cache");

    // The same two source files with the locations exchanged. Were the cache to hand out the
    // earlier program, the query below would give 0 and 1 instead of 1 and 0.
    CBindingProgram swapped(1, 0);
    QVERIFY(swapped.linkShaders());
    for (const CBindingProgram* program : {&first, &same})
        QCOMPARE((QVector<int>{program->attributeLocation("a_position"), program->attributeLocation("a_texCoord")}),
                 (QVector<int>{0, 1}));
    QCOMPARE((QVector<int>{swapped.attributeLocation("a_position"), swapped.attributeLocation("a_texCoord")}),
             (QVector<int>{1, 0}));
}

namespace {

// A surface-kind program whose sources use none of the surface uniforms.
// The unused GLSL 1.50 vector variant with its geometry stage.
class GeometryVectorProgram : public CSurfaceShaderProgram
{
public:
    GeometryVectorProgram()
        : CSurfaceShaderProgram(SHADER_VECTOR, QStringLiteral(":/shaders/vectorVertexShader.glsl"),
                                QStringLiteral(":/shaders/vectorGeometryshader.glsl"),
                                QStringLiteral(":/shaders/vectorFragmentShader.glsl"))
    {
    }
};

// Takes its two stages from any files and passes an empty path for the geometry stage. It still
// has every setter of the surface program, so the test below can call them on stages that declare
// no uniforms.
class BareProgram : public CSurfaceShaderProgram
{
public:
    BareProgram(const QString& vertexPath, const QString& fragmentPath)
        : CSurfaceShaderProgram(SHADER_SURFACE, vertexPath, QString(), fragmentPath)
    {
    }
};

} // namespace

void TestGlShaders::missingUniformsAreSkipped()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString vertexPath = dir.filePath(QStringLiteral("bare.vert"));
    const QString fragmentPath = dir.filePath(QStringLiteral("bare.frag"));
    QFile vertex(vertexPath), fragment(fragmentPath);
    QVERIFY(vertex.open(QIODevice::WriteOnly) && fragment.open(QIODevice::WriteOnly));
    vertex.write("#version 120\nattribute vec3 a_position;\n"
                 "void main() { gl_Position = vec4(a_position, 1.0); }\n");
    fragment.write("#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    // Closed before linking, so that the text has left the write buffers when the program reads
    // the files.
    vertex.close();
    fragment.close();

    BareProgram program(vertexPath, fragmentPath);
    QCOMPARE(ShaderManager()->getShader(SHADER_SURFACE), m_gl.surfaceProgram());
    QVERIFY(program.linkShaders());
    // GL gives -1 for a name the linked program does not use. The setters called next have to
    // recognise it and send nothing.
    for (int i = 0; i < SURFACE_UNIFORM_COUNT; ++i)
        QCOMPARE(program.getUniformLocation(SurfaceUniform_e(i)), -1);

    QMatrix4x4 model;
    // Neither this matrix nor the normal matrix below is the identity, so the checks at the end
    // can tell whether a setter stored its argument.
    model.translate(1, 2, 3);
    QMatrix3x3 normal;
    normal(0, 1) = 0.5f;
    program.setConstColor(Qt::red);
    program.setModelMatrix(model);
    program.setViewMatrix(model);
    program.setProjectionMatrix(model);
    // The second argument decides whether the matrix is kept as the one that applyNormalMatrix()
    // sends. uploadsOnlyChanges() passes false and finds the stored matrix still the identity.
    program.setNormalMatrix(normal, true);
    program.applyNormalMatrix();
    program.setThresholdMatrix(normal);
    program.clearThresholdMatrix();
    program.setColorMap(1, 2, 3);
    // The setters taking one float share a signature, so they can be called through a pointer to
    // member. A new setter of this kind belongs in the list, or its handling of a missing uniform
    // goes untested.
    for (auto setter : {&CSurfaceShaderProgram::setAlphaValue, &CSurfaceShaderProgram::setEnableLight,
                        &CSurfaceShaderProgram::setSelected, &CSurfaceShaderProgram::setHighlighted,
                        &CSurfaceShaderProgram::setPreview, &CSurfaceShaderProgram::setVecPlane,
                        &CSurfaceShaderProgram::setVecHeadScale, &CSurfaceShaderProgram::setVecBodyScale,
                        &CSurfaceShaderProgram::setVecSkip, &CSurfaceShaderProgram::setHighlightOutlineOnly,
                        &CSurfaceShaderProgram::setMaskMode, &CSurfaceShaderProgram::setOutlineSelectMode,
                        &CSurfaceShaderProgram::setUseOutlineColor})
        (program.*setter)(0.5f);
    for (int i = 0; i < SURFACE_UNIFORM_COUNT; ++i)
        program.setColorUniform(SurfaceUniform_e(i), Qt::green);
    program.release();

    QCOMPARE(program.getUploadCount(), qint64(0));
    // The stored normal matrix belongs to a uniform the program lacks: unchanged.
    QVERIFY(program.getCurrentNormalMatrix().isIdentity());
    QVERIFY(!(program.getViewMatrix() == model));

    // The real vector program lacks the lighting and mask uniforms.
    CSurfaceShaderProgram* vector = m_gl.vectorProgram();
    QCOMPARE(vector->getUniformLocation(UNIFORM_ENABLE_LIGHT), -1);
    QCOMPARE(vector->getUniformLocation(UNIFORM_MASK_MODE), -1);
    QVERIFY(vector->getUniformLocation(UNIFORM_VEC_SKIP) != -1);
    QVERIFY(vector->bind());
    // The vector program is shared and earlier tests have uploaded to it, so the difference counts
    // and not the total, which was zero for the new program above.
    const qint64 before = vector->getUploadCount();
    vector->setEnableLight(2.0f);
    vector->setMaskMode(1.0f);
    QCOMPARE(vector->getUploadCount(), before);
    vector->release();
}

void TestGlShaders::geometryVariantDrawsGlyphs()
{
    GeometryVectorProgram program;
    QVERIFY(ShaderManager()->getShader(SHADER_VECTOR) != &program);
    QVERIFY(program.linkShaders());
    // Vertex, geometry and fragment stage. The count can be relied on because the cache directory
    // began empty and no other test links these sources; a program from the cache would show no
    // stages.
    QCOMPARE(program.shaders().size(), 3);

    m_gl.beginFrame(Qt::black);
    QVERIFY(program.bind());
    // This program does not come from the fixture, so the projection and view are set here before
    // anything is drawn.
    program.setProjectionMatrix(m_gl.projection());
    program.setViewMatrix(QMatrix4x4());
    m_gl.resetDrawableUniforms(&program);
    program.setVecSkip(1.0f);
    // One point per glyph, numbered along i.
    QOpenGLFunctions_2_1* gl = m_gl.legacy();
    // The raw points carry one vertex a glyph, where drawVectorRow() sends five vertices and
    // fourteen indices; the geometry stage makes the lines.
    gl->glBegin(GL_POINTS);
    for (int glyph = 0; glyph < 6; ++glyph) {
        gl->glVertexAttrib3f(ATTRIBUTE_VECTOR, 0, 36, 0);
        gl->glVertexAttrib3f(ATTRIBUTE_IJ, glyph, -1, 0);
        // glVertex issues the point with the attributes current at that moment, so the vector and
        // the numbering have to be set before it.
        gl->glVertex3f(7.5f + 10.0f * glyph, 10.5f, 0);
    }
    gl->glEnd();
    program.release();

    const QImage image = m_gl.grab();
    for (int glyph = 0; glyph < 6; ++glyph) {
        const QColor body = GlFixture::pixelAt(image, 7 + 10 * glyph, 24);
        QVERIFY2((body == QColor(Qt::white)) == (glyph % 2 == 0),
                 qPrintable(QStringLiteral("glyph %1: %2").arg(glyph).arg(describe(body))));
    }
    const RenderCheckResult check =
        checkAgainstReference(image, QStringLiteral("vector_row_skip1"), 8, 4, QStringLiteral("geometry"));
    QVERIFY2(check.passed, qPrintable(check.message));
}

void TestGlShaders::globalColoursFollowPreferences_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mark");
    QTest::newRow("highlight colour") << QStringLiteral("Color.HighlightColor") << QStringLiteral("highlighted");
    QTest::newRow("select colour") << QStringLiteral("Color.SelectColor") << QStringLiteral("selected");
    QTest::newRow("preview colour") << QStringLiteral("Color.PreviewColor") << QStringLiteral("preview");
    QTest::newRow("outline colour") << QStringLiteral("Color.OutlineColor") << QStringLiteral("outline");
}

void TestGlShaders::globalColoursFollowPreferences()
{
    QFETCH(QString, key);
    QFETCH(QString, mark);

    CPreferences* preferences = Preferences();
    // A copy of the whole object, so that writing it back undoes both parameters set below,
    // whatever their values were.
    const CPreferences saved = *preferences;
    const QColor chosen(10, 200, 30);
    preferences->setParameter(key, chosen, QColor());
    // Needed for the row about the outline colour, which is not used while this is off. The other
    // rows draw vertices with an outline mark of 0, so it does not change their result.
    preferences->setParameter(QStringLiteral("Basic.UseOutlineColor"), true, false);
    // The order matters: the parameters come first, then the quick data read from them, and then
    // the programs' global colours. Leaving out a step would draw with the previous colour.
    preferences->initializeQuickData();
    ShaderManager()->initGlobalData();

    m_gl.beginFrame(Qt::black);
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    QVERIFY(program->bind());
    m_gl.resetDrawableUniforms(program);
    // At most one mark is on in a row, so the colour read back can only come from the preference
    // named by that row.
    program->setHighlighted(mark == QLatin1String("highlighted") ? 1.0f : 0.0f);
    program->setSelected(mark == QLatin1String("selected") ? 1.0f : 0.0f);
    program->setPreview(mark == QLatin1String("preview") ? 1.0f : 0.0f);
    const float outline = mark == QLatin1String("outline") ? 1.0f : 0.0f;
    m_gl.draw(DrawPath::RawModel, GL_TRIANGLES,
              quad(8, 8, 56, 56, [&](TestVertex& v, int) { v.outline = outline; }), QuadIndices);
    m_gl.resetDrawableUniforms(program);
    program->release();

    *preferences = saved;
    // The same two steps bring the saved values back into the programs. This happens before the
    // comparison, since a failed one returns at once and would leave the chosen colour to later
    // tests.
    preferences->initializeQuickData();
    ShaderManager()->initGlobalData();
    QCOMPARE(GlFixture::pixelAt(m_gl.grab(), 32, 32), chosen);
}

void TestGlShaders::uploadsOnlyChanges()
{
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    QVERIFY(program->bind());
    m_gl.resetDrawableUniforms(program);
    // NaN is not equal to itself, so a cache that compares old and new never finds it unchanged.
    // The steps therefore expect an upload each time one is set, for a single number and for a
    // matrix with one NaN in it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QMatrix4x4 moved;
    moved.translate(3, 4, 5);
    QMatrix4x4 broken = moved;
    broken(1, 3) = nan;
    QMatrix4x4 turned;
    turned.rotate(30, 0, 0, 1);
    QMatrix3x3 threshold;
    threshold(0, 2) = 1.0f;

    // The steps are one sequence, since each count depends on the value the step before left. The
    // stored normal matrix costs nothing while it is the one in use, the drawable's own matrix
    // costs one upload, and going back to the stored one costs another. A colormap call sets three
    // numbers but counts as one upload.
    const struct
    {
        const char* what;
        std::function<void()> set;
        int uploads;
    } steps[] = {
        {"new alpha", [&] { program->setAlphaValue(0.25f); }, 1},
        {"same alpha", [&] { program->setAlphaValue(0.25f); }, 0},
        {"NaN alpha", [&] { program->setAlphaValue(nan); }, 1},
        {"NaN alpha again", [&] { program->setAlphaValue(nan); }, 1},
        {"new model matrix", [&] { program->setModelMatrix(moved); }, 1},
        {"same model matrix", [&] { program->setModelMatrix(moved); }, 0},
        {"model matrix with a NaN", [&] { program->setModelMatrix(broken); }, 1},
        {"the same NaN matrix", [&] { program->setModelMatrix(broken); }, 1},
        {"new colour", [&] { program->setConstColor(QColor(1, 2, 3)); }, 1},
        {"same colour", [&] { program->setConstColor(QColor(1, 2, 3)); }, 0},
        {"new colormap", [&] { program->setColorMap(1, -4, 4); }, 1},
        {"same colormap", [&] { program->setColorMap(1, -4, 4); }, 0},
        {"colormap with a NaN", [&] { program->setColorMap(1, nan, 4); }, 1},
        {"threshold", [&] { program->setThresholdMatrix(threshold); }, 1},
        {"cleared threshold", [&] { program->clearThresholdMatrix(); }, 1},
        {"cleared again", [&] { program->clearThresholdMatrix(); }, 0},
        {"stored normal matrix", [&] { program->applyNormalMatrix(); }, 0},
        {"a drawable's normal matrix", [&] { program->setNormalMatrix(turned.normalMatrix(), false); }, 1},
        {"stored normal matrix again", [&] { program->applyNormalMatrix(); }, 1},
        {"new value attribute", [&] { program->setValueAttribute(0.5f); }, 1},
        {"same value attribute", [&] { program->setValueAttribute(0.5f); }, 0},
    };
    for (const auto& step : steps) {
        const qint64 before = program->getUploadCount();
        step.set();
        QVERIFY2(program->getUploadCount() - before == step.uploads, step.what);
    }
    QVERIFY(program->getViewMatrix().isIdentity());
    // Still the identity, because the drawable's matrix was set with false and so was sent without
    // being stored.
    QVERIFY(program->getCurrentNormalMatrix().isIdentity());
    // The steps leave odd values behind in the shared program, NaN among them, so it is reset
    // before the next test.
    m_gl.resetDrawableUniforms(program);
    program->release();
}


void TestGlShaders::unlitDrawsMatchTheProgram_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("outlineVertices");
    QTest::addColumn<QString>("drawnBy");
    // In turn, so that each row's variant starts from the last row's values.
    QTest::newRow("one colour") << QStringLiteral("plain") << true << QStringLiteral("one colour");
    QTest::newRow("another colour, translucent") << QStringLiteral("translucent") << true
                                                 << QStringLiteral("one colour");
    QTest::newRow("outline colour on outline vertices") << QStringLiteral("outline colour") << true
                                                        << QStringLiteral("flat");
    // The same state as the row before, but the caller promises that no vertex is marked as
    // outline. Every fragment then has one colour and the simpler variant will do.
    QTest::newRow("outline colour, no outline vertices") << QStringLiteral("outline colour") << false
                                                         << QStringLiteral("one colour");
    QTest::newRow("selected") << QStringLiteral("selected") << false << QStringLiteral("flat");
    QTest::newRow("highlighted outline vertices") << QStringLiteral("highlighted") << true << QStringLiteral("flat");
    QTest::newRow("threshold discarding half") << QStringLiteral("threshold") << false << QStringLiteral("flat");
    QTest::newRow("silhouette mask") << QStringLiteral("mask") << false << QStringLiteral("flat");
    // From here the colour depends on the vertex values or, in the next two rows, on the normals,
    // so the draw has to stay with the full program.
    QTest::newRow("colormap on") << QStringLiteral("colormap") << true << QStringLiteral("program");
    QTest::newRow("simple light") << QStringLiteral("light") << true << QStringLiteral("program");
    QTest::newRow("directional light") << QStringLiteral("directional") << true << QStringLiteral("program");
    // The first row again, after the others have changed the uniforms. A value left in the variant
    // from one of those draws would show in this picture.
    QTest::newRow("one colour again") << QStringLiteral("plain") << true << QStringLiteral("one colour");
}

void TestGlShaders::unlitDrawsMatchTheProgram()
{
    QFETCH(QString, state);
    QFETCH(bool, outlineVertices);
    QFETCH(QString, drawnBy);

    // Lines 2 pixels wide in every direction over a quad whose values,
    // normals, thresholds and outline marks vary across it.
    QVector<TestVertex> vertices = quad(4, 4, 60, 60, [&](TestVertex& v, int corner) {
        v.value = float(corner) * 2.0f;
        v.normal = QVector3D(corner & 1 ? 1.0f : -0.5f, 0.3f, 1.0f);
        v.threshold = QVector3D(0, corner == 1 || corner == 2 ? 1.0f : 0.0f, 0);
        v.outline = outlineVertices && corner >= 2 ? 1.0f : 0.0f;
    });
    QVector<unsigned int> triangles = QuadIndices, lines;
    // Twelve spokes from radius 5 to 27 around (32.3, 32.6), 0.27 radians apart. The last is at
    // 2.97, just short of half a turn, so no two lie on one straight line. The uneven centre gives
    // lines of many slopes that do not start on pixel centres.
    for (int k = 0; k < 12; ++k) {
        const double angle = 0.27 * k;
        TestVertex a = vertices.at(k % 4), b = vertices.at((k + 1) % 4);
        a.position = QVector3D(32.3f + 5.0f * float(std::cos(angle)), 32.6f + 5.0f * float(std::sin(angle)), 1);
        b.position = QVector3D(32.3f + 27.0f * float(std::cos(angle)), 32.6f + 27.0f * float(std::sin(angle)), 1);
        // The size is read before the two vertices are appended, so it is the index that the first
        // of them is about to get.
        lines << unsigned(vertices.size()) << unsigned(vertices.size() + 1);
        vertices << a << b;
    }

    m_gl.uploadColormap(jetColormap());
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    // Run in full before each of the two pictures, so both start from the same uniforms and can
    // differ only in the program that draws.
    auto setState = [&] {
        m_gl.resetDrawableUniforms(program);
        program->setConstColor(state == QLatin1String("translucent") ? QColor(40, 200, 90) : QColor(230, 120, 30));
        if (state == QLatin1String("translucent"))
            program->setAlphaValue(0.5f);
        program->setSelected(state == QLatin1String("selected") ? 1.0f : 0.0f);
        program->setHighlighted(state == QLatin1String("highlighted") ? 1.0f : 0.0f);
        program->setHighlightOutlineOnly(state == QLatin1String("highlighted") ? 1.0f : 0.0f);
        program->setMaskMode(state == QLatin1String("mask") ? 1.0f : 0.0f);
        if (state == QLatin1String("threshold")) {
            QMatrix3x3 threshold;
            threshold.fill(0.0f);
            threshold(0, 1) = 1.0f;
            threshold(2, 1) = 0.5f;
            program->setThresholdMatrix(threshold);
        }
        if (state == QLatin1String("colormap"))
            program->setColorMap(1.0f, 0.0f, 6.0f);
        if (state == QLatin1String("light"))
            program->setEnableLight(1.0f);
        if (state == QLatin1String("directional"))
            program->setEnableLight(2.0f);
        program->setColorUniform(UNIFORM_OUTLINE_COLOR, QColor(20, 60, 220));
        program->setUseOutlineColor(state == QLatin1String("outline colour") ? 1.0f : 0.0f);
    };
    QOpenGLFunctions_2_1* gl = m_gl.legacy();
    auto drawScene = [&] {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glLineWidth(2.0f);
        m_gl.draw(DrawPath::RawModel, GL_TRIANGLES, vertices, triangles);
        m_gl.draw(DrawPath::RawModel, GL_LINES, vertices, lines);
        gl->glLineWidth(1.0f);
        gl->glDisable(GL_BLEND);
    };

    m_gl.beginFrame(Qt::black);
    QVERIFY(program->bind());
    setState();
    drawScene();
    const QImage expected = m_gl.grab();

    m_gl.beginFrame(Qt::black);
    QVERIFY(program->bind());
    setState();
    GLint drawnWith = 0, after = 0;
    // The callback does the drawing while drawUnlit() has its chosen program bound. Asking GL
    // inside the callback is the only way to see which one that was, since the pictures are meant
    // to be equal.
    program->drawUnlit(
        [&] {
            gl->glGetIntegerv(GL_CURRENT_PROGRAM, &drawnWith);
            drawScene();
        },
        outlineVertices);
    gl->glGetIntegerv(GL_CURRENT_PROGRAM, &after);
    const QImage image = m_gl.grab();
    program->release();

    // Afterwards the surface program must be bound again, because callers go on setting its
    // uniforms and drawing with it.
    QCOMPARE(after, GLint(program->programId()));
    // The words in the table stand for the unlit variant, the one-colour variant and, for anything
    // else, the surface program itself.
    const CSurfaceShaderProgram* expectedProgram = drawnBy == QLatin1String("flat") ? program->unlitVariant()
                                                   : drawnBy == QLatin1String("one colour")
                                                       ? program->oneColourVariant()
                                                       : program;
    QVERIFY(expectedProgram);
    QCOMPARE(GLuint(drawnWith), expectedProgram->programId());
    const RenderCheckResult result = compareImages(image, expected, 0, 0, renderCheckOutputDirectory(),
                                                   QStringLiteral("unlit_") + state);
    QVERIFY2(result.passed, qPrintable(result.message));
}

void TestGlShaders::repeatedLinesInOneOpaqueColour_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("oneColour");
    // Whether the lines drawn again show in the picture (where it is known).
    QTest::addColumn<bool>("repeatShows");
    QTest::newRow("selected") << QStringLiteral("selected") << true << false;
    QTest::newRow("highlighted") << QStringLiteral("highlighted") << true << false;
    QTest::newRow("highlighted, outline vertices alone") << QStringLiteral("outline highlight") << false << false;
    QTest::newRow("selected, outline selection") << QStringLiteral("outline select") << false << false;
    // Blending at alpha 0.5 over black gives half the colour c the first time. Drawn again it
    // gives c / 2 + c / 4, three quarters of it, so the repeated lines show and the answer has to
    // be no.
    QTest::newRow("selected, translucent") << QStringLiteral("translucent") << false << true;
    // The answer is no here although nothing is claimed about the picture: the program may refuse
    // a case in which a repeat would do no harm, but it must not accept one in which it shows.
    QTest::newRow("selected, silhouette mask") << QStringLiteral("mask") << false << false;
    QTest::newRow("colormap") << QStringLiteral("colormap") << false << true;
}

// Lines whose values, normals and outline marks vary along them, drawn
// without the depth test over a blend: where the program gives every
// fragment one opaque colour, lines drawn again over the others leave the
// picture as it was, which a joined list that leaves out repeated segments
// relies on.
void TestGlShaders::repeatedLinesInOneOpaqueColour()
{
    QFETCH(QString, state);
    QFETCH(bool, oneColour);
    QFETCH(bool, repeatShows);

    QVector<TestVertex> vertices = quad(4, 4, 60, 60, [](TestVertex& v, int corner) {
        v.value = float(corner) * 2.0f;
        v.normal = QVector3D(corner & 1 ? 1.0f : -0.5f, 0.3f, 1.0f);
        v.outline = corner >= 2 ? 1.0f : 0.0f;
    });
    QVector<unsigned int> lines, crossing;
    for (int k = 0; k < 12; ++k) {
        const double angle = 0.27 * k;
        TestVertex a = vertices.at(k % 4), b = vertices.at((k + 1) % 4);
        a.position = QVector3D(32.3f + 5.0f * float(std::cos(angle)), 32.6f + 5.0f * float(std::sin(angle)), 1);
        b.position = QVector3D(32.3f + 27.0f * float(std::cos(angle)), 32.6f + 27.0f * float(std::sin(angle)), 1);
        // Even spokes go into one list and odd ones into the other. At radius 5 neighbours are
        // only 5 * 0.27 = 1.35 pixels apart and the lines are 2 wide, so they overlap near the
        // middle. There the even lines, drawn again, land on top of the odd ones.
        QVector<unsigned int>& into = k % 2 ? crossing : lines;
        into << unsigned(vertices.size()) << unsigned(vertices.size() + 1);
        vertices << a << b;
    }

    m_gl.uploadColormap(jetColormap());
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    QOpenGLFunctions_2_1* gl = m_gl.legacy();
    const auto picture = [&](bool again) {
        m_gl.beginFrame(Qt::black);
        program->bind();
        m_gl.resetDrawableUniforms(program);
        program->setConstColor(QColor(230, 120, 30));
        program->setSelected(state == QLatin1String("highlighted") || state == QLatin1String("outline highlight")
                                 ? 0.0f
                                 : 1.0f);
        program->setHighlighted(state == QLatin1String("highlighted") || state == QLatin1String("outline highlight")
                                    ? 1.0f
                                    : 0.0f);
        program->setHighlightOutlineOnly(state == QLatin1String("outline highlight") ? 1.0f : 0.0f);
        program->setOutlineSelectMode(state == QLatin1String("outline select") ? 1.0f : 0.0f);
        program->setAlphaValue(state == QLatin1String("translucent") ? 0.5f : 1.0f);
        program->setMaskMode(state == QLatin1String("mask") ? 1.0f : 0.0f);
        if (state == QLatin1String("colormap")) {
            // The general rule above switches the selection on for this state too. It is taken
            // back here, so that the colours come from the map and differ along the lines.
            program->setSelected(0.0f);
            program->setColorMap(1.0f, 0.0f, 6.0f);
        }
        // With the depth test on, lines drawn again at the same depth could be rejected, and the
        // pictures would be equal whatever the colours.
        gl->glDisable(GL_DEPTH_TEST);
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl->glLineWidth(2.0f);
        m_gl.draw(DrawPath::RawModel, GL_LINES, vertices, lines);
        m_gl.draw(DrawPath::RawModel, GL_LINES, vertices, crossing);
        if (again)
            m_gl.draw(DrawPath::RawModel, GL_LINES, vertices, lines);
        gl->glLineWidth(1.0f);
        gl->glDisable(GL_BLEND);
        // Asked while the uniforms of this state are still in place, because the answer depends on
        // them.
        const bool answer = program->drawsLinesInOneOpaqueColour();
        const QImage image = m_gl.grab();
        program->release();
        return qMakePair(answer, image);
    };
    const auto once = picture(false), twice = picture(true);
    QCOMPARE(once.first, oneColour);
    // The images are compared exactly, with no tolerance, as leaving out a repeated segment must
    // not change a single pixel.
    if (oneColour)
        QVERIFY2(once.second == twice.second, "lines drawn again change the picture");
    // The opposite check keeps the test honest: for these states the repeated lines do change the
    // picture, so the scene is able to show a wrong yes.
    if (repeatShows)
        QVERIFY2(once.second != twice.second, "the case shows nothing of what it would leave out");
}

QTEST_MAIN(TestGlShaders)
#include "tst_gl_shaders.moc"
