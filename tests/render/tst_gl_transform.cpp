// The legacy OpenGL matrix stack after transformOgl, read back
// from a real compatibility-profile context.
#include "core/transform.h"
#include "render/gltransform.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QtTest>

#include <GL/gl.h>

#include <cmath>
#include <memory>

// The GL state outlives each test, because one context serves the whole run. Every test that draws
// on the matrix stack therefore selects the model-view matrix and loads a known start before it
// calls transformOgl.
class TestGlTransform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void multipliesCurrentMatrix_data();
    void multipliesCurrentMatrix();
    void identityTouchesNothing();

private:
    void readModelView(double* out);
    // Declared before the context so that it is destroyed after it; cleanupTestCase keeps the same
    // order by hand.
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
};

void TestGlTransform::initTestCase()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(format);
    m_surface->create();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(format);
    if (!m_context->create())
        QFAIL("no OpenGL context: the GL tests need an X display with Mesa");
    QVERIFY(m_context->makeCurrent(m_surface.get()));
    QVERIFY(glGetError() == GL_NO_ERROR);
}

void TestGlTransform::cleanupTestCase()
{
    if (m_context)
        m_context->doneCurrent();
    m_context.reset();
    m_surface.reset();
}

void TestGlTransform::readModelView(double* out)
{
    // GL writes 16 values column by column: row r, column c lands in out[4 * c + r].
    glGetDoublev(GL_MODELVIEW_MATRIX, out);
    QCOMPARE(int(glGetError()), int(GL_NO_ERROR));
}

void TestGlTransform::multipliesCurrentMatrix_data()
{
    QTest::addColumn<bool>("startFromIdentity");
    QTest::newRow("on an identity stack") << true;
    QTest::newRow("on a translated stack") << false;
}

void TestGlTransform::multipliesCurrentMatrix()
{
    QFETCH(bool, startFromIdentity);

    // Uneven scale, two rotation axes and a shift together leave no symmetry that could hide a
    // transposed matrix or a swapped factor.
    CTransform t;
    t.appendScale(DVector3D(2, 0.5, 3), DVector3D(1, 2, 3));
    t.appendRotation(AXIS_Y, 0.6);
    t.appendRotation(AXIS_X, -1.3);
    CTransform shift;
    DMatrix4x4 m;
    m.Translate(DVector3D(4, -5, 6));
    shift.setMatrix(m);
    t.appendTransform(shift);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // From identity, loading the matrix and multiplying by it give the same result. The translated
    // start tells them apart, and it also shows on which side the transform is multiplied.
    if (!startFromIdentity)
        glTranslated(10.0, 20.0, 30.0);
    transformOgl(t);

    double got[16];
    readModelView(got);

    // Expected: the starting matrix times the transform, column-major.
    DMatrix4x4 expected = t.m_matrix;
    if (!startFromIdentity) {
        DMatrix4x4 start;
        start.Translate(DVector3D(10, 20, 30));
        expected = start * t.m_matrix;
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // DMatrix4x4 is read row by row, GL by column: for r = 0, c = 3 this compares m[3]
            // with got[12], the x shift. The tolerance is absolute up to magnitude 1 and relative
            // above it, so a value of 30 may be off by 3e-4.
            const double want = expected.m[4 * r + c];
            if (startFromIdentity) // the stored column-major copy itself
                QCOMPARE(want, t.m_glMatrix[4 * c + r]);
            // The GL stack keeps single precision.
            QVERIFY2(std::fabs(got[4 * c + r] - want) <= 1e-5 * std::max(1.0, std::fabs(want)),
                     qPrintable(QString("(%1,%2): %3 vs %4").arg(r).arg(c).arg(got[4 * c + r]).arg(want)));
        }
}

void TestGlTransform::identityTouchesNothing()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A start other than identity, so that a reset of the stack would show too.
    glScaled(2.0, 3.0, 4.0);
    double before[16];
    readModelView(before);
    transformOgl(CTransform());
    double after[16];
    readModelView(after);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(after[i], before[i]);
}

// The offscreen surface needs a GUI application object, which this main creates.
QTEST_MAIN(TestGlTransform)
#include "tst_gl_transform.moc"
