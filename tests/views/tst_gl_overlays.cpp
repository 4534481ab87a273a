// The painter overlays of a real 3D drawing surface under Xvfb: the scale
// bar's decades and labels, the corner triad and the pivot marker at drawing
// scale 2, the pivot marker's reach outside the widget, the extreme-point
// markers and labels, the rubber band, the end of a drag whose legend is no
// longer drawn, and the whole surface with every overlay at drawing scale 1
// and 2 against reference images. Positions, texts and pen widths are read
// from a recording paint device; the pictures from the framebuffer.
#include "core/preferences.h"
#include "dialogs/documentgui.h"
#include "render/shadermanager.h"
#include "selectables/extremepointselectable.h"
#include "support/legendscene.h"
#include "support/recordingpaintdevice.h"
#include "support/widgetimage.h"
#include "views/legendpainter.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// A selectable whose scalar extremes are fixed points.
class CFixedExtremeSelectable : public CSelectable
{
public:
    CFixedExtremeSelectable(qint64 simulationId, qint64 viewId, DVector3D minimum, DVector3D maximum)
        : CSelectable(1, simulationId, viewId, -1, true), m_minimum(minimum), m_maximum(maximum)
    {
    }
    ~CFixedExtremeSelectable() override { unregister(); }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
    SScalarExtreme getScalarExtreme(qint64) const override
    {
        SScalarExtreme extreme(getId());
        extreme.minimumValue = 1;
        extreme.maximumValue = 2;
        extreme.minimumPosition = m_minimum;
        extreme.maximumPosition = m_maximum;
        return extreme;
    }

private:
    DVector3D m_minimum, m_maximum;
};

// An extreme-point item over one fixed subject.
struct SExtremes
{
    SExtremes(qint64 sim, qint64 view, DVector3D minimum, DVector3D maximum)
        : subject(sim, view, minimum, maximum), item(32, sim, view, -1, true)
    {
        item.addSubjectId(subject.getId());
        item.setMinPointColor(QColor(255, 0, 255));
        item.setMaxPointColor(QColor(255, 255, 255));
    }
    ~SExtremes() { SelectableManager()->removeSelectable(&item, false); }
    CFixedExtremeSelectable subject;
    CExtremePointSelectable item;
};

} // namespace

class TestGlOverlays : public QObject
{
    Q_OBJECT

private:
    qint64 m_nextView = 300;
    double m_savedScale = 1;
    std::unique_ptr<SLegendScene> m_scene;
    CDocumentGui m_gui;

    // A shown drawer on a fresh view with one simulation and its legend
    // scene, whose box maps one world unit onto one pixel: world (x, h - y)
    // lies on pixel (x, y).
    std::unique_ptr<COpenGLDrawer> drawer(int w, int h)
    {
        m_scene = std::make_unique<SLegendScene>(m_nextView++);
        auto d = std::make_unique<COpenGLDrawer>();
        d->m_nViewId = m_scene->view;
        d->resize(w, h);
        d->show();
        if (!QTest::qWaitForWindowExposed(d.get()))
            return nullptr;
        d->setCamera(camera(QPointF(w / 2.0, h / 2.0), QSizeF(w, h), QRect(0, 0, w, h)), 2);
        d->makeCurrent();
        return d;
    }

    // The records of one overlay routine.
    template <typename Draw>
    static std::unique_ptr<CRecordingPaintDevice> record(COpenGLDrawer* d, Draw draw)
    {
        auto device = std::make_unique<CRecordingPaintDevice>(d->size());
        QPainter painter(device.get());
        draw(painter);
        return device;
    }

private slots:
    void initTestCase()
    {
        IDocumentGui::install(&m_gui);
        if (ShaderManager()->m_shaderList.isEmpty())
            ShaderManager()->initShaders();
        CLegendPainter::install();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(9);
        QApplication::setFont(font);
        Preferences()->m_backgroundBrush = QBrush(QColor(30, 34, 44));
        Preferences()->m_axesColor = Qt::red;
        m_savedScale = Preferences()->m_dImageScale;
    }

    void cleanup()
    {
        Preferences()->m_dImageScale = m_savedScale;
        m_scene.reset();
    }

    void cleanupTestCase()
    {
        CTestSimulation::removeAllViews();
        IDocumentGui::install(nullptr);
    }

    void scaleBar_data()
    {
        QTest::addColumn<double>("half");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<double>("step"); // pixels between labels, as a fraction of the width
        QTest::newRow("half width 50") << 50.0 << QStringList{"0", "10", "20", "30", "40"} << 0.1;
        QTest::newRow("half width 100")
            << 100.0 << QStringList{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90"} << 0.05;
        QTest::newRow("half width 1") << 1.0 << QStringList{"0", "1"} << 0.5;
        QTest::newRow("half width 0.37") << 0.37 << QStringList{"0", "0.1", "0.2", "0.3"} << 0.5 * 0.1 / 0.37;
        QTest::newRow("half width 0") << 0.0 << QStringList{} << 0.0;
        QTest::newRow("negative width") << -4.0 << QStringList{} << 0.0;
    }

    void scaleBar()
    {
        QFETCH(double, half);
        QFETCH(QStringList, labels);
        QFETCH(double, step);
        auto d = drawer(401, 300);
        QVERIFY(d);
        // The pixel span is taken between columns 0 and w - 1.
        d->m_nWidth = 400;
        d->m_dLeft = -half;
        d->m_dRight = half;
        const auto device = record(d.get(), [&](QPainter& p) { d->drawScaling(p); });
        QCOMPARE(device->texts(), labels);
        const int t = 300 / 15;
        const QVector<SPaintRecord> texts = device->of(SPaintRecord::Text);
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(int(texts[i].at.x()), int(0.25 * 401 + i * step * 401));
            QCOMPARE(int(texts[i].at.y()), 300 - t - 12);
        }
        if (!labels.isEmpty()) {
            const QLineF bar = device->of(SPaintRecord::Line).first().line;
            QCOMPARE(bar.y1(), double(300 - t - 10));
            QVERIFY(qAbs(bar.x2() - (0.25 * 401 + (labels.size() - 1) * step * 401)) < 1e-6);
            QCOMPARE(device->of(SPaintRecord::Line).size(), 1 + labels.size());
        } else {
            QVERIFY(device->m_records.isEmpty());
        }
    }

    void triadsAtDrawingScale2()
    {
        auto d = drawer(400, 300);
        QVERIFY(d);
        Preferences()->m_dImageScale = 2;
        const double fontSize = QApplication::font().pointSizeF();
        const int t = 300 / 15;
        const auto axes = record(d.get(), [&](QPainter& p) { d->drawAxes(p); });
        const QPoint origin(t + 20, 300 - t - 20);
        const QVector<SPaintRecord> lines = axes->of(SPaintRecord::Line);
        QCOMPARE(lines.size(), 3);
        // The identity view: X to the right, Y up, Z seen end-on.
        QCOMPARE(lines[0].line, QLineF(origin, origin + QPoint(t, 0)));
        QCOMPARE(lines[1].line, QLineF(origin, origin + QPoint(0, -t)));
        QCOMPARE(lines[2].line, QLineF(origin, origin));
        for (const SPaintRecord& line : lines) {
            QCOMPARE(line.pen.widthF(), 2.0);
            QCOMPARE(line.pen.color(), QColor(Qt::red));
        }
        const QVector<SPaintRecord> labels = axes->of(SPaintRecord::Text);
        QCOMPARE(axes->texts(), (QStringList{"X", "Y", "Z"}));
        QCOMPARE(labels[0].at, QPointF(origin + QPoint(t + 10, 0)));
        QCOMPARE(labels[1].at, QPointF(origin + QPoint(0, -(t + 10))));
        QCOMPARE(labels[2].at, QPointF(origin));
        QCOMPARE(labels[0].font.pointSizeF(), 2 * fontSize);

        // The pivot marker's dot has radius 6 at scale 2.
        const auto pivot = record(d.get(), [&](QPainter& p) { d->drawCoordinateAxisAt(p, DVector3D(100, 200, 0)); });
        const QVector<SPaintRecord> dots = pivot->of(SPaintRecord::Ellipse);
        QCOMPARE(dots.size(), 1);
        QCOMPARE(dots[0].rect, QRectF(100 - 6, 100 - 6, 12, 12));
        QCOMPARE(pivot->of(SPaintRecord::Line).size(), 3);
        QCOMPARE(pivot->of(SPaintRecord::Line).first().pen.widthF(), 2.0);
    }

    void pivotReach_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("drawn");
        // 400 x 300: t = 20, so 80 pixels beyond each edge.
        QTest::newRow("80 left of the widget") << QPoint(-80, 150) << true;
        QTest::newRow("81 left of the widget") << QPoint(-81, 150) << false;
        QTest::newRow("80 right of the last column") << QPoint(399 + 80, 150) << true;
        QTest::newRow("81 right of the last column") << QPoint(399 + 81, 150) << false;
        QTest::newRow("80 below the last row") << QPoint(200, 299 + 80) << true;
        QTest::newRow("81 above the widget") << QPoint(200, -81) << false;
    }

    void pivotReach()
    {
        QFETCH(QPoint, pixel);
        QFETCH(bool, drawn);
        auto d = drawer(400, 300);
        QVERIFY(d);
        const DVector3D world(pixel.x(), 300 - pixel.y(), 0);
        QPoint q;
        QVERIFY(d->screenPosition(world, &q));
        QCOMPARE(q, pixel);
        const auto device = record(d.get(), [&](QPainter& p) { d->drawCoordinateAxisAt(p, world); });
        QCOMPARE(!device->m_records.isEmpty(), drawn);
    }

    void extremeLabels_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("hideFirst");
        QTest::addColumn<bool>("minimumOutside");
        QTest::addColumn<QStringList>("labels");
        // Each label twice: the black shadow, then in the marker's colour.
        QTest::newRow("two items are numbered")
            << 2 << false << false << QStringList{"Min 1", "Min 1", "Max 1", "Max 1", "Min 2", "Min 2", "Max 2", "Max 2"};
        QTest::newRow("one item is not") << 1 << false << false << QStringList{"Min", "Min", "Max", "Max"};
        QTest::newRow("a hidden item draws nothing but keeps its number")
            << 2 << true << false << QStringList{"Min 2", "Min 2", "Max 2", "Max 2"};
        QTest::newRow("a minimum off the viewport is skipped") << 1 << false << true << QStringList{"Max", "Max"};
    }

    void extremeLabels()
    {
        QFETCH(int, items);
        QFETCH(bool, hideFirst);
        QFETCH(bool, minimumOutside);
        QFETCH(QStringList, labels);
        auto d = drawer(400, 300);
        QVERIFY(d);
        std::vector<std::unique_ptr<SExtremes>> extremes;
        for (int i = 0; i < items; ++i)
            extremes.push_back(std::make_unique<SExtremes>(
                m_scene->sim, m_scene->view, DVector3D(minimumOutside ? 401 : 50 + 100 * i, 300 - 40, 0),
                DVector3D(60 + 100 * i, 300 - 200, 0)));
        if (hideFirst)
            extremes.front()->item.setVisible(false, false);
        for (auto& e : extremes)
            QCOMPARE(e->item.getExtremeIndexForOp(EXTREME_MINIMUM), qint64(0));

        const auto device = record(d.get(), [&](QPainter& p) { d->drawExtremePointLabels(p); });
        QCOMPARE(device->texts(), labels);
        const QVector<SPaintRecord> texts = device->of(SPaintRecord::Text);
        const QVector<SPaintRecord> markers = device->of(SPaintRecord::Ellipse);
        QCOMPARE(markers.size(), labels.size() / 2);
        for (int k = 0; k < markers.size(); ++k) {
            const QPointF q = texts[2 * k + 1].at; // the coloured label starts at q + (6, 0)
            const QPoint centre(int(q.x()) - 6, int(q.y()));
            QCOMPARE(texts[2 * k].at, QPointF(centre + QPoint(7, 1)));
            QCOMPARE(texts[2 * k].pen.color(), QColor(Qt::black));
            QCOMPARE(markers[k].rect, QRectF(centre.x() - 5, centre.y() - 5, 10, 10));
            QCOMPARE(texts[2 * k + 1].pen.color(), texts[2 * k].text.startsWith("Min") ? QColor(255, 0, 255)
                                                                                         : QColor(255, 255, 255));
            QCOMPARE(texts[2 * k].font.weight(), 75);
        }
        if (!hideFirst && !minimumOutside)
            QCOMPARE(markers.first().rect.center().toPoint(), QPoint(50, 40));
    }

    void rubberBand()
    {
        auto d = drawer(400, 300);
        QVERIFY(d);
        d->m_eMouseMode = OGL_MOUSE_ZOOM_BOX;
        QVERIFY(!d->isRubberBandShown());
        d->m_bLeftButton = true;
        QVERIFY(d->isRubberBandShown());
        d->m_rectRubberBand = QRect(30, 40, 100, 50);
        const auto device = record(d.get(), [&](QPainter& p) { d->drawRubberBand(p); });
        const QVector<SPaintRecord> rects = device->of(SPaintRecord::Rect);
        QCOMPARE(rects.size(), 1);
        QCOMPARE(rects[0].rect, QRectF(30, 40, 100, 50));
        QCOMPARE(rects[0].pen.style(), Qt::DashLine);
        QCOMPARE(rects[0].brush.style(), Qt::NoBrush);
    }

    void dragEndsWhenLegendIsNotDrawn()
    {
        auto d = drawer(400, 300);
        QVERIFY(d);
        CAnnotationColormap* legend = m_scene->legend();
        legend->m_bVisible = true;
        d->m_pDraggedAnnotation = legend;
        d->m_nAnnotationUnderMouse = 0;
        record(d.get(), [&](QPainter& p) { d->drawAnnotations(p); });
        QCOMPARE(d->m_pDraggedAnnotation, static_cast<CAnnotation*>(legend));
        legend->m_bEnabled = false; // a drawable's legend is then not drawn
        record(d.get(), [&](QPainter& p) { d->drawAnnotations(p); });
        QVERIFY(!d->m_pDraggedAnnotation);
        QCOMPARE(d->m_nAnnotationUnderMouse, qint64(-1));

        // The simulation's global legend is drawn without regard to it.
        CAnnotationColormap* global = m_scene->simulation->getViewGlobalLegend(m_scene->view, true);
        QVERIFY(global);
        global->DrawableId(m_scene->drawable->getId());
        global->m_sTitle = QStringLiteral("Global");
        global->m_bEnabled = false;
        const auto hidden = record(d.get(), [&](QPainter& p) { d->drawAnnotations(p); });
        QVERIFY(!hidden->texts().contains(QStringLiteral("Global")));
        global->m_bVisible = true;
        const auto shown = record(d.get(), [&](QPainter& p) { d->drawAnnotations(p); });
        QVERIFY(shown->texts().contains(QStringLiteral("Global")));
        QVERIFY(!shown->texts().contains(QStringLiteral("Pressure")));
    }

    // The background is painted once for the view's size and brush and
    // copied at each frame: a new brush, then a new size, show at the next
    // frame, the gradient's centre following the view's.
    void backgroundFollowsBrushAndSize()
    {
        auto d = drawer(120, 80);
        QVERIFY(d);
        const QBrush saved = Preferences()->m_backgroundBrush;
        auto radial = [](const QColor& centre) {
            QRadialGradient gradient(QPointF(0.5, 0.5), 1.0, QPointF(0.5, 0.5));
            gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
            gradient.setColorAt(0.0, centre);
            gradient.setColorAt(0.8, QColor(0, 0, 80));
            return QBrush(gradient);
        };
        const auto near = [](QRgb pixel, const QColor& colour) {
            return qAbs(qRed(pixel) - colour.red()) <= 3 && qAbs(qGreen(pixel) - colour.green()) <= 3
                   && qAbs(qBlue(pixel) - colour.blue()) <= 3;
        };
        const struct
        {
            QColor centre;
            int width;
        } frames[] = {{QColor(250, 40, 40), 120}, {QColor(40, 250, 40), 120}, {QColor(40, 250, 40), 240}};
        for (const auto& frame : frames) {
            Preferences()->m_backgroundBrush = radial(frame.centre);
            if (d->width() != frame.width) {
                d->resize(frame.width, 80);
                QTRY_COMPARE(d->grabFramebuffer().width(), frame.width);
            }
            const QImage image = d->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
            const QRgb centre = image.pixel(frame.width / 2, 40);
            QVERIFY2(near(centre, frame.centre),
                     qPrintable(QStringLiteral("centre %1 at width %2").arg(centre, 0, 16).arg(frame.width)));
            // A quarter of the way across the gradient darkens towards its edge.
            QVERIFY(qRed(image.pixel(frame.width / 8, 40)) + qGreen(image.pixel(frame.width / 8, 40))
                    < qRed(centre) + qGreen(centre));
        }
        Preferences()->m_backgroundBrush = saved;
    }

    // A view's first frame fills its background with the painter, so that
    // the window does not wait for the copy's first blit; the copy is made
    // right after that frame is on the screen, unasked, and gives the
    // fill's pixels exactly.
    void firstFrameFillsItsBackground()
    {
        const auto restore = qScopeGuard([saved = Preferences()->m_backgroundBrush] {
            Preferences()->m_backgroundBrush = saved;
        });
        QRadialGradient gradient(QPointF(0.5, 0.5), 1.0, QPointF(0.5, 0.5));
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0.0, QColor(120, 150, 190));
        gradient.setColorAt(0.8, QColor(30, 60, 120));
        Preferences()->m_backgroundBrush = QBrush(gradient);
        m_scene = std::make_unique<SLegendScene>(m_nextView++);
        auto d = std::make_unique<COpenGLDrawer>();
        d->m_nViewId = m_scene->view;
        d->resize(160, 100);
        int frames = 0;
        bool copiedInFirst = true;
        connect(d.get(), &QOpenGLWidget::frameSwapped, this, [&] {
            if (frames++ == 0)
                copiedInFirst = d->m_pBackgroundFbo != nullptr;
        });
        d->show();
        QTRY_VERIFY(frames > 0);
        QVERIFY2(!copiedInFirst, "the first frame waited for the background's copy");
        QTRY_VERIFY2(d->m_pBackgroundFbo, "no copy after the first frame");
        const QImage copied = d->grabFramebuffer();
        d->m_bBackgroundCopyAllowed = false;
        const QImage filled = d->grabFramebuffer();
        QVERIFY(!filled.isNull());
        QCOMPARE(copied, filled);
    }

    // The first frame of a view with nothing in it is painted on the
    // processor as one picture: the same pixels as the frames the view
    // paints itself (the gradient to a level of a channel), the triad's lines
    // and letters where the view draws them. A view turned so that an axis
    // slants keeps the painter on the framebuffer, whose samples shade the
    // slanted line.
    void firstFrameOfAnEmptyViewIsOnePicture()
    {
        const auto restore = qScopeGuard([saved = Preferences()->m_backgroundBrush, axes = Preferences()->m_bShowAxes] {
            Preferences()->m_backgroundBrush = saved;
            Preferences()->m_bShowAxes = axes;
        });
        QRadialGradient gradient(QPointF(0.5, 0.5), 1.0, QPointF(0.5, 0.5));
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0.0, QColor(120, 150, 190));
        gradient.setColorAt(0.4, QColor(70, 100, 150));
        gradient.setColorAt(0.8, QColor(30, 60, 120));
        Preferences()->m_backgroundBrush = QBrush(gradient);
        Preferences()->m_bShowAxes = true;
        auto d = std::make_unique<COpenGLDrawer>();
        d->m_nViewId = m_nextView++;
        d->resize(300, 200);
        int frames = 0;
        bool pictureFirst = false;
        connect(d.get(), &QOpenGLWidget::aboutToCompose, this, [&] {
            if (frames++ == 0)
                pictureFirst = d->paintsFirstFrameAsPicture();
        });
        d->show();
        QTRY_VERIFY2(d->m_pBackgroundFbo, "no frame of the view's own after the first");
        QVERIFY2(pictureFirst, "the first frame was not one picture");
        QVERIFY2(!d->paintsFirstFrameAsPicture(), "a later frame is a picture");
        const QImage own = d->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
        d->m_bBackgroundCopyAllowed = false;
        QVERIFY(d->paintsFirstFrameAsPicture());
        const QImage picture = d->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), own.size());
        int worst = 0;
        QPoint at;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                const QRgb a = own.pixel(x, y), b = picture.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                if (difference > worst) {
                    worst = difference;
                    at = QPoint(x, y);
                }
            }
        QVERIFY2(worst <= 2,
                 qPrintable(QStringLiteral("%1 levels apart at (%2, %3)").arg(worst).arg(at.x()).arg(at.y())));
        // The triad is there: its red lines stand out of the blue gradient.
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                red += qRed(picture.pixel(x, y)) == 255 && qBlue(picture.pixel(x, y)) == 0 ? 1 : 0;
        QVERIFY2(red > 20, qPrintable(QStringLiteral("%1 red pixels").arg(red)));

        d->rotateCamera(DVector3D(0, 0, 0), DVector3D(1, 1, 0), 30);
        QVERIFY2(!d->paintsFirstFrameAsPicture(), "a slanted triad was painted as a picture");
    }

    void everyOverlay_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("drawing scale 1") << 1.0;
        QTest::newRow("drawing scale 2") << 2.0;
    }

    // A 400 x 300 view (800 x 600 at scale 2, as an off-screen image sizes
    // it) with the square drawable, its legend, the corner triad, the pivot
    // marker, the scale bar, two extreme points and a rubber band.
    void everyOverlay()
    {
        QFETCH(double, scale);
        const int w = int(400 * scale), h = int(300 * scale);
        auto d = drawer(w, h);
        QVERIFY(d);
        d->setCamera(camera(QPointF(32, 32), QSizeF(64, 48), QRect(0, 0, 400, 300)), -1);
        Preferences()->m_dImageScale = scale;
        Preferences()->m_bShowAxes = true;
        Preferences()->m_bShowScaling = true;
        Preferences()->m_nRotationAxisVisibility = 1;
        d->setRotationPivot(DVector3D(40, 30, 0));
        CAnnotationColormap* legend = m_scene->legend();
        legend->m_bVisible = true;
        legend->m_bBackground = true;
        legend->m_brushBackground = QBrush(QColor(245, 245, 235));
        legend->m_sSubTitle = QStringLiteral("Square");
        legend->m_sizeColorbar = QSize(20, 120);
        legend->setPosition(QPoint(298, 15));
        SExtremes extremes(m_scene->sim, m_scene->view, DVector3D(20, 20, 0), DVector3D(40, 44, 0));
        // A grey square under the overlays.
        CTestDrawable square(m_scene->sim, m_scene->view, -1);
        m_scene->selectable->show(&square);
        square.setVisible(true);
        square.setDisplayTypeNoRefresh(DISPLAY_SHADED);
        square.setShadeColor(QColor(110, 130, 160));
        d->m_eMouseMode = OGL_MOUSE_ZOOM_BOX;
        d->m_bLeftButton = true;
        d->m_rectRubberBand = QRect(int(30 * scale), int(30 * scale), int(90 * scale), int(60 * scale));
        d->m_bSimulationListDirty = true;
        ShaderManager()->initGlobalData();
        d->Redraw(false);
        const QImage image = d->grabFramebuffer();
        const QString name = scale == 1 ? QStringLiteral("overlays_scale1") : QStringLiteral("overlays_scale2");
        const QString failure = checkWidgetImage(image, QStringLiteral("views"), name, 24, int(60 * scale * scale));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        Preferences()->m_bShowScaling = false;
    }
};

// The views share their contexts as the program sets them up, so that the
// shader programs outlive the drawer that linked them.
int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TestGlOverlays test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gl_overlays.moc"
