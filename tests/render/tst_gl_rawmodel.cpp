// Raw vertex models in a real Mesa context: buffer slots and their lists,
// what each draw call draws (read back from the framebuffer), cleaning, and
// recovery after the vertex array object was lost.
#include "render/surfacerawmodel.h"
#include "render/surfaceshaderprogram.h"
#include "support/glfixture.h"

#include <QOpenGLFunctions_2_1>
#include <QOpenGLVertexArrayObject>
#include <QtTest>

namespace {

// Positions at pixel centres: a square (0-3), a horizontal segment (4, 5)
// and a three-point strip (6-8).
const QVector<double> Positions = {
    4.5,  4.5,  0, 20.5, 4.5,  0, 20.5, 20.5, 0, 4.5, 20.5, 0, // square
    4.5,  40.5, 0, 28.5, 40.5, 0,                               // segment
    36.5, 56.5, 0, 60.5, 56.5, 0, 60.5, 36.5, 0,                // strip
};

// Two triangles that share the diagonal from vertex 0 to vertex 2. The three lists have no vertex
// in common, so a lit pixel tells which list a draw call read.
QVector<unsigned int> ShadedIndices = {0, 1, 2, 0, 2, 3};
QVector<unsigned int> WireframeIndices = {4, 5};
QVector<unsigned int> OutlineIndices = {6, 7, 8};

// Probes: inside the square, the segment's middle and ends, the strip's
// middles and its corners.
const QPoint SquareInside(12, 12);
// Pixel (16, 40) has its centre at (16.5, 40.5), half-way between the segment's ends at 4.5 and
// 28.5. It is 12 pixels from either, so only a line can light it and not the points drawn at the
// ends.
const QPoint SegmentMiddle(16, 40), SegmentEnd(28, 40);
const QPoint StripMiddle(48, 56), StripCorner(36, 56);

enum DrawCall
{
    PointsOfOutline,
    PointsOfWireframe,
    Wireframe,
    Outlines,
    Shaded
};

} // namespace

// Lets the enum be a column of test data. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(DrawCall)

class TestGlRawModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void missingLocationIssuesNoCall();
    void attributeSlotsGrowTheLists();
    void removingAMissingSlotDoesNothing();
    void drawCallsUseTheirLists_data();
    void drawCallsUseTheirLists();
    void cleanedModelDrawsNothing();
    void lostVertexArrayIsRecreated();

private:
    void upload(CSurfaceRawModel& model);
    QImage drawWith(CSurfaceRawModel& model, const std::function<void()>& draw);
    GlFixture m_gl;
};

void TestGlRawModel::initTestCase()
{
    const QString failure = m_gl.initialise();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestGlRawModel::init()
{
    m_gl.beginFrame(Qt::black);
    CSurfaceShaderProgram* program = m_gl.surfaceProgram();
    // The program stays bound for the whole row, because drawWith() binds none; cleanup() releases
    // it.
    QVERIFY(program->bind());
    m_gl.resetDrawableUniforms(program);
    // A point three pixels wide covers the pixel of its vertex and one neighbour on each side,
    // which makes the probes at the vertices reliable and still leaves the middles of the lines
    // dark.
    m_gl.legacy()->glPointSize(3.0f);
}

void TestGlRawModel::cleanup()
{
    m_gl.surfaceProgram()->release();
    m_gl.legacy()->glPointSize(1.0f);
    QCOMPARE(m_gl.takeErrors(), QStringList());
}

void TestGlRawModel::upload(CSurfaceRawModel& model)
{
    // The stride of 24 bytes is three doubles, and 27 numbers divided by 3 give nine vertices.
    model.setVertexData(ATTRIBUTE_POSITION, 3, 24, Positions.size() / 3, Positions.constData(),
                        GL_DOUBLE, GL_STATIC_DRAW);
    model.setIndices(ShadedIndices, SURFACE_INDICES_SHADED);
    model.setIndices(WireframeIndices, SURFACE_INDICES_WIREFRAME);
    model.setIndices(OutlineIndices, SURFACE_INDICES_OUTLINE);
    model.m_nShadedCount = ShadedIndices.size();
    model.m_nWireframeCount = WireframeIndices.size();
    model.m_nOutlineCount = OutlineIndices.size();
    // Only the square's four vertices are counted, although nine are uploaded. DrawArrays() thus
    // covers the square alone, and the segment and the strip can be reached only through their
    // index lists.
    model.m_nVertexCount = 4;
    model.m_bReady = true;
}

QImage TestGlRawModel::drawWith(CSurfaceRawModel& model, const std::function<void()>& draw)
{
    // Starting the frame anew matters where a test draws twice: in cleanedModelDrawsNothing() the
    // white square of the first picture would otherwise still be there in the second.
    m_gl.beginFrame(Qt::black);
    model.Prepare();
    draw();
    model.Finish();
    return m_gl.grab();
}

void TestGlRawModel::missingLocationIssuesNoCall()
{
    CSurfaceRawModel model;
    const float data[3] = {1, 2, 3};
    // GL reports -1 as the location of an attribute that a program does not have, so this is the
    // call an owner makes for an attribute the shader left out.
    model.setVertexData(-1, 3, 12, 1, data, GL_FLOAT, GL_STATIC_DRAW);
    // Nothing was touched: no function table, no vertex array, no buffer.
    QVERIFY(!model.m_bFunctionsInitialised);
    QVERIFY(model.m_pVertexArrayObject == nullptr);
    QVERIFY(model.m_bufferIdList.isEmpty());
    QVERIFY(model.m_attributeLocationList.isEmpty());
}

void TestGlRawModel::attributeSlotsGrowTheLists()
{
    CSurfaceRawModel model;
    const float corners[6] = {0, 0, 1, 3, 4, 2};
    model.setVertexData(ATTRIBUTE_IJ, 3, 12, 2, corners, GL_FLOAT, GL_STATIC_DRAW);

    // The buffer of this attribute belongs in slot 11, so the lists grow to 12 entries at once.
    // The eleven slots before it hold the filler name and are marked as not created.
    QCOMPARE(model.m_bufferIdList.size(), 12);
    QCOMPARE(model.m_bufferCreatedList.size(), 12);
    for (int slot = 0; slot < 11; ++slot) {
        QCOMPARE(model.m_bufferIdList.at(slot), CRawModel::NoBuffer);
        QVERIFY(!model.m_bufferCreatedList.at(slot));
    }
    QVERIFY(model.m_bufferCreatedList.at(11));
    const GLuint buffer = model.m_bufferIdList.at(11);
    QVERIFY(m_gl.legacy()->glIsBuffer(buffer));
    QCOMPARE(model.m_attributeLocationList, QVector<int>{ATTRIBUTE_IJ});

    // Uploading again reuses the buffer; a second attribute joins the list.
    model.setVertexData(ATTRIBUTE_IJ, 3, 12, 2, corners, GL_FLOAT, GL_DYNAMIC_DRAW);
    // The slot for this attribute lies below 11, so it fills a gap and the size stays at 12. With
    // a stride of 4 the first two numbers of the array serve as the two values.
    model.setVertexData(ATTRIBUTE_VALUE, 1, 4, 2, corners, GL_FLOAT, GL_STATIC_DRAW);
    QCOMPARE(model.m_bufferIdList.at(11), buffer);
    QCOMPARE(model.m_bufferIdList.size(), 12);
    // The locations stand in the order of their first upload, and the repeated upload did not
    // enter the first one twice.
    QCOMPARE(model.m_attributeLocationList, (QVector<int>{ATTRIBUTE_IJ, ATTRIBUTE_VALUE}));
    QCOMPARE(model.createVBO(11), buffer);
}

void TestGlRawModel::removingAMissingSlotDoesNothing()
{
    CSurfaceRawModel model;
    upload(model);
    const QVector<GLuint> ids = model.m_bufferIdList;
    const QVector<bool> created = model.m_bufferCreatedList;
    // The lists end after the highest slot that upload() fills, so six entries mean that it is
    // slot 5. Slot 3 lies among them unused, which the first removal below needs.
    QCOMPARE(ids.size(), 6);

    model.removeVBO(3);  // inside the lists, never created
    model.removeVBO(40); // past the lists' end
    QCOMPARE(model.m_bufferIdList, ids);
    QCOMPARE(model.m_bufferCreatedList, created);

    // An existing slot loses its buffer and holds the filler name again.
    model.removeVBO(SURFACE_INDICES_OUTLINE);
    QVERIFY(!model.m_bufferCreatedList.at(SURFACE_INDICES_OUTLINE));
    QCOMPARE(model.m_bufferIdList.at(SURFACE_INDICES_OUTLINE), CRawModel::NoBuffer);
    // The copy taken above still has the old buffer name, which the model itself no longer holds.
    QVERIFY(!m_gl.legacy()->glIsBuffer(ids.at(SURFACE_INDICES_OUTLINE)));
    QCOMPARE(model.m_bufferIdList.size(), 6);
    // Its draw call now draws nothing rather than another list.
    const QImage image = drawWith(model, [&] { model.drawOutlines(); });
    QCOMPARE(GlFixture::pixelAt(image, StripMiddle.x(), StripMiddle.y()), QColor(Qt::black));
    // The shaded list 0, 1, 2, 0, 2, 3 drawn as a line strip would run along the square's
    // diagonal, through this pixel. Black here shows that it was not drawn in place of the removed
    // list.
    QCOMPARE(GlFixture::pixelAt(image, SquareInside.x(), SquareInside.y()), QColor(Qt::black));
}

void TestGlRawModel::drawCallsUseTheirLists_data()
{
    QTest::addColumn<DrawCall>("call");
    QTest::addColumn<QVector<QPoint>>("lit");
    QTest::addColumn<QVector<QPoint>>("dark");

    QTest::newRow("points of the outline list")
        << PointsOfOutline << QVector<QPoint>{StripCorner, QPoint(60, 56), QPoint(60, 36)}
        << QVector<QPoint>{StripMiddle, SegmentEnd, SquareInside};
    QTest::newRow("points of the wireframe list")
        << PointsOfWireframe << QVector<QPoint>{QPoint(4, 40), SegmentEnd}
        << QVector<QPoint>{SegmentMiddle, StripCorner, SquareInside};
    QTest::newRow("wireframe as lines") << Wireframe << QVector<QPoint>{SegmentMiddle}
                                        << QVector<QPoint>{StripMiddle, SquareInside};
    // The second leg, at x 60, shows that the strip goes on past its first segment. Pixel (48, 46)
    // is the middle of the line from the last vertex back to the first, so it would be lit if the
    // strip were closed or filled.
    QTest::newRow("outline as a line strip")
        << Outlines << QVector<QPoint>{StripMiddle, QPoint(60, 46)}
        << QVector<QPoint>{SegmentMiddle, SquareInside, QPoint(48, 46)};
    QTest::newRow("shaded triangles") << Shaded << QVector<QPoint>{SquareInside}
                                      << QVector<QPoint>{SegmentMiddle, StripMiddle};
}

void TestGlRawModel::drawCallsUseTheirLists()
{
    QFETCH(DrawCall, call);
    QFETCH(QVector<QPoint>, lit);
    QFETCH(QVector<QPoint>, dark);

    CSurfaceRawModel model;
    upload(model);
    const QImage image = drawWith(model, [&] {
        switch (call) {
        case PointsOfOutline: model.drawPoints(SURFACE_INDICES_OUTLINE); break;
        case PointsOfWireframe: model.drawPoints(SURFACE_INDICES_WIREFRAME); break;
        case Wireframe: model.drawWireframe(GL_LINES); break;
        case Outlines: model.drawOutlines(); break;
        case Shaded: model.drawShaded(); break;
        }
    });
    for (const QPoint& p : lit)
        QVERIFY2(GlFixture::pixelAt(image, p.x(), p.y()) == QColor(Qt::white),
                 qPrintable(QStringLiteral("(%1, %2) is not drawn").arg(p.x()).arg(p.y())));
    for (const QPoint& p : dark)
        QVERIFY2(GlFixture::pixelAt(image, p.x(), p.y()) == QColor(Qt::black),
                 qPrintable(QStringLiteral("(%1, %2) is drawn").arg(p.x()).arg(p.y())));
}

void TestGlRawModel::cleanedModelDrawsNothing()
{
    CSurfaceRawModel model;
    upload(model);
    // The first four positions form the square as a triangle fan.
    QImage image = drawWith(model, [&] { model.DrawArrays(GL_TRIANGLE_FAN); });
    QCOMPARE(GlFixture::pixelAt(image, SquareInside.x(), SquareInside.y()), QColor(Qt::white));

    // Copied before cleaning, since CleanVBO() empties the model's list and the old names are
    // needed to ask GL about them.
    const QVector<GLuint> ids = model.m_bufferIdList;
    model.CleanVBO();
    QCOMPARE(model.m_nVertexCount, qint64(0));
    QVERIFY(model.m_bufferIdList.isEmpty());
    QVERIFY(model.m_bufferCreatedList.isEmpty());
    QVERIFY(model.m_attributeLocationList.isEmpty());
    for (GLuint id : ids) {
        // Slots that were never used hold the filler, which is not the name of a buffer that GL
        // handed out.
        if (id != CRawModel::NoBuffer)
            QVERIFY(!m_gl.legacy()->glIsBuffer(id));
    }
    // The vertex array object stays.
    QVERIFY(!model.IsReCreate());

    image = drawWith(model, [&] { model.DrawArrays(GL_TRIANGLE_FAN); });
    QCOMPARE(GlFixture::pixelAt(image, SquareInside.x(), SquareInside.y()), QColor(Qt::black));
}

void TestGlRawModel::lostVertexArrayIsRecreated()
{
    CSurfaceRawModel model;
    QVERIFY(model.IsReCreate());
    upload(model);
    QVERIFY(!model.IsReCreate());
    // The upload has created the vertex array object, so there is nothing left to do and the call
    // reports false.
    QVERIFY(!model.ReCreate());
    QOpenGLVertexArrayObject* first = model.m_pVertexArrayObject;

    // As after a lost context: the vertex array object is gone, the buffers
    // and their slots remain.
    const QVector<GLuint> ids = model.m_bufferIdList;
    // destroy() ends the GL object but leaves the Qt wrapper allocated. The pointer is therefore
    // still set when IsReCreate() is asked next, and a test for null alone would not notice the
    // loss.
    model.m_pVertexArrayObject->destroy();
    QVERIFY(model.IsReCreate());
    QVERIFY(model.ReCreate());
    // The old pointer is only compared here and never followed, as the wrapper it points to may be
    // gone.
    QVERIFY(model.m_pVertexArrayObject != first);
    QVERIFY(!model.IsReCreate());

    // The owner uploads again, into the buffers it had.
    upload(model);
    // The same names show that the second upload filled the existing buffers again instead of
    // creating new ones beside them.
    QCOMPARE(model.m_bufferIdList, ids);
    const QImage image = drawWith(model, [&] { model.drawShaded(); });
    QCOMPARE(GlFixture::pixelAt(image, SquareInside.x(), SquareInside.y()), QColor(Qt::white));
}

QTEST_MAIN(TestGlRawModel)
#include "tst_gl_rawmodel.moc"
