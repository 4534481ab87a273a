// Drawing tests of the drawable base: a drawable drawn as the view draws it,
// on both drawing paths, against a reference image; its picking triangles;
// and a drawable deleted from the event loop while no context is current
// freeing its display lists and buffers.

#include "core/preferences.h"
#include "core/dmatrix4x4.h"
#include "render/glnode.h"
#include "render/surfacerawmodel.h"
#include "support/glfixture.h"
#include "support/rendercheck.h"
#include "support/testdrawable.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QPointer>
#include <QSurfaceFormat>
#include <QtTest>

// Draws a test drawable through a shared fixture and checks the pixels, the picking and the
// lifetime of its GL objects. The tests switch a global preference between display lists and raw
// models, so the cleanup after each test puts the saved value back and also collects GL errors.
// Deletion without a current context relies on the context sharing that main sets up before the
// application exists, which is checked before the first test runs.
class TestGlDrawable : public QObject
{
    Q_OBJECT

private:
    GlFixture m_gl;
    bool m_savedDisplayLists = true;

private slots:
    void initTestCase()
    {
        const QString failure = m_gl.initialise();
        // A failed check here makes Qt Test skip the test functions, so none of them runs without
        // a context.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(QOpenGLContext::globalShareContext());
        // Display lists and buffers belong to a share group, so names made in the fixture's
        // context can be freed from another context of the group.
        QVERIFY(QOpenGLContext::areSharing(m_gl.context(), QOpenGLContext::globalShareContext()));
        m_savedDisplayLists = Preferences()->m_bUseDisplayLists;
    }

    void cleanup()
    {
        Preferences()->m_bUseDisplayLists = m_savedDisplayLists;
        // The deletion test releases the context and a failed check returns from it early, so the
        // context is made current again before the errors are read.
        m_gl.context()->makeCurrent(m_gl.context()->surface());
        QCOMPARE(m_gl.takeErrors(), QStringList());
    }

    void drawsBothPasses_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

    void drawsBothPasses()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        CTestDrawable d(1, 1, 5);
        d.setDisplayType(DISPLAY_SHADED);
        d.setShadeColor(QColor(230, 120, 20));
        d.setWireframeColor(QColor(40, 200, 255));
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        const QImage image = m_gl.grab();
        QCOMPARE(d.m_prepareCount, 1);
        // Shaded inside, wireframe drawn over it along the diagonal, background outside.
        QCOMPARE(GlFixture::pixelAt(image, 40, 24), QColor(230, 120, 20));
        QCOMPARE(GlFixture::pixelAt(image, 32, 32), QColor(40, 200, 255));
        QCOMPARE(GlFixture::pixelAt(image, 8, 8), QColor(20, 20, 20));
        const RenderCheckResult check = checkAgainstReference(
            image, QStringLiteral("drawable_square"), 8, 6,
            displayLists ? QStringLiteral("displaylists") : QStringLiteral("rawmodels"));
        QVERIFY2(check.passed, qPrintable(check.message));

        // A second paint prepares nothing and compiles nothing again.
        const qint64 revision = d.m_nRevision;
        // The preparation count stays at 1 and the revision keeps its value only if the second
        // paint reuses what the first one built.
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        QCOMPARE(d.m_prepareCount, 1);
        QCOMPARE(d.m_nRevision, revision);

        // The picking triangles cover the square and only the square.
        DMatrix4x4 identity;
        // Each pair is the two ends of a picking segment through the z = 0 plane: the inside one
        // crosses it at (30.5, 30.5), the outside one at (55, 55).
        const double inside[2][3] = {{30, 30, -1}, {31, 31, 1}};
        const double outside[2][3] = {{50, 50, -1}, {60, 60, 1}};
        QVERIFY(d.getGLNode()->IsIntersect(identity, inside[0], inside[1], 4, false));
        QVERIFY(!d.getGLNode()->IsIntersect(identity, outside[0], outside[1], -1, true));
    }

    void clearDisplayListsTwice()
    {
        Preferences()->m_bUseDisplayLists = true;
        CTestDrawable d(1, 1, 5);
        d.setDisplayType(DISPLAY_SHADED);
        m_gl.beginFrame();
        m_gl.drawDrawables({&d});
        // An unmade list has id -1, which the cast turns into 4294967295, no list's name, so the
        // next check would fail.
        const GLuint shaded = GLuint(d.m_nDisplayList[CDrawable::LIST_SHADED]);
        QVERIFY(m_gl.legacy()->glIsList(shaded));
        d.clearDisplayLists();
        QVERIFY(!m_gl.legacy()->glIsList(shaded));
        for (qint32 id : d.m_nDisplayList)
            QCOMPARE(id, -1);
        // The list name is free again; a new list may take it and must survive.
        const GLuint other = m_gl.legacy()->glGenLists(1);
        m_gl.legacy()->glNewList(other, GL_COMPILE);
        m_gl.legacy()->glEndList();
        // If the first clear had left an old id of, say, 3 in place and glGenLists had handed out
        // 3 again, this call would delete the new list.
        d.clearDisplayLists();
        QVERIFY(m_gl.legacy()->glIsList(other));
        m_gl.legacy()->glDeleteLists(other, 1);
    }

    // Draws the same drawable on both paths first, so that it owns display lists and buffers at
    // once when it is deleted.
    void deletedWithoutCurrentContext()
    {
        CTestDrawable* d = new CTestDrawable(1, 1, 5);
        d->setDisplayType(DISPLAY_SHADED);
        Preferences()->m_bUseDisplayLists = true;
        m_gl.beginFrame();
        m_gl.drawDrawables({d});
        Preferences()->m_bUseDisplayLists = false;
        m_gl.drawDrawables({d});
        // The names are copied out now because the drawable is gone by the time they are checked.
        QVector<GLuint> lists;
        for (qint32 id : d->m_nDisplayList) {
            if (id != -1)
                lists << GLuint(id);
        }
        QCOMPARE(lists.size(), 2);
        QVERIFY(d->m_model);
        QVector<GLuint> buffers;
        for (int slot = 0; slot < d->m_model->m_bufferIdList.size(); ++slot) {
            if (d->m_model->m_bufferCreatedList.at(slot))
                buffers << d->m_model->m_bufferIdList.at(slot);
        }
        QVERIFY(buffers.size() >= 9);
        QCOMPARE(m_gl.takeErrors(), QStringList());

        m_gl.context()->doneCurrent();
        QPointer<CTestDrawable> watched(d);
        d->startDelete();
        // No event loop runs inside the test, so the deferred deletion is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        // Whatever context the deletion used, it must leave none current, as it found things.
        QVERIFY(!QOpenGLContext::currentContext());

        QVERIFY(m_gl.context()->makeCurrent(m_gl.context()->surface()));
        for (GLuint list : lists)
            QVERIFY2(!m_gl.legacy()->glIsList(list), qPrintable(QString::number(list)));
        for (GLuint buffer : buffers)
            QVERIFY2(!m_gl.legacy()->glIsBuffer(buffer), qPrintable(QString::number(buffer)));
    }
};

int main(int argc, char** argv)
{
    // As the program does: every context shares with the global one.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // The default format and the sharing attribute must both be set before the application is
    // constructed, since Qt creates the global share context there, using this format.
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestGlDrawable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_drawable.moc"
