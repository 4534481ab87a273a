// The colour-bar legends as the views lay them out, name them and paint them:
// the layout against the font metrics, the automatic subtitles of the
// selectable kinds, the label formats, the view's global legend made once,
// painting at drawing scale 1 and 2 against reference images, legends piled
// at one place painted together as one by one, what draws nothing, and the
// colormap dialog that a legend's Modify opens.
#include "colormap/annotationcolormap.h"
#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/documentgui.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/planeintersector.h"
#include "support/legendscene.h"
#include "support/testblockitem.h"
#include "support/widgetimage.h"
#include "views/legendpainter.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace tst_legendpainter {

namespace
{

// Runs the action on the first modal dialog once it is shown.
void onModalDialog(std::function<void(QDialog*)> action)
{
    // The zero timer fires only once an event loop runs, so this must be called before the call
    // that opens the dialog: the dialog's own nested loop then runs the action. While no modal
    // QDialog is active the lambda queues itself again. The action is copied, but what it captures
    // by reference must live until it has run.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            onModalDialog(action);
            return;
        }
        action(dialog);
    });
}

// What a click on the group box's check box does.
void clickShowLegend(CColormapDialog* dialog)
{
    QGroupBox* box = dialog->m_pShowLegendCB;
    // setChecked changes the state and emits toggled, but not clicked, which QGroupBox emits only
    // for a user's click. The next line therefore emits clicked by hand with the new state, so
    // that slots connected to it run too.
    box->setChecked(!box->isChecked());
    emit box->clicked(box->isChecked());
}

// Paints one legend through renderSelf on a plain dark image and returns it. The fill (60, 60, 70)
// is the colour that noDrawableKeepsLayout and drawsNothing look for where nothing may be drawn.
// The size is in image pixels, so a caller at scale 2 has to double it.
QImage paintLegend(CAnnotationColormap* legend, QSize size, double scale)
{
    // The scale is a shared preference, so it is put back after painting; otherwise the next test
    // would paint at this one's scale.
    const double saved = Preferences()->m_dImageScale;
    Preferences()->m_dImageScale = scale;
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(60, 60, 70));
    {
        // The inner block ends the painter before the scale is restored and the image is handed
        // out.
        QPainter painter(&image);
        legend->renderSelf(&painter);
    }
    Preferences()->m_dImageScale = saved;
    return image;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, a slot with a _data partner once
// per row, all on one object. Most slots build their own SLegendScene in a new view, set the
// legend's fields directly and then have it laid out by setPosition or UpdateSize.
class TestLegendPainter : public QObject
{
    Q_OBJECT

private:
    // Counts up through the whole run, so no two scenes share a view id. Run in full, layout takes
    // 100 to 103 and globalLegendMadeOnce gets 109, a view in which no test has yet asked for a
    // global legend.
    qint64 m_nextView = 100;
    // Installed by address in initTestCase, so it has to outlive every use of the installed
    // interface.
    CDocumentGui m_gui;

private slots:
    // One font family and size for the whole application, set before any legend exists, keeps the
    // text metrics and the reference images on the same footing.
    void initTestCase()
    {
        CLegendPainter::install();
        IDocumentGui::install(&m_gui);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(9);
        QApplication::setFont(font);
    }

    // The views go first, while the document interface is still installed. The interface is then
    // reset to null, because m_gui dies with the test object and would leave a dangling pointer.
    void cleanupTestCase()
    {
        CTestSimulation::removeAllViews();
        IDocumentGui::install(nullptr);
    }

    void layout_data()
    {
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<int>("count");
        QTest::newRow("default: title, subtitle, two labels") << true << true << true << 2;
        QTest::newRow("one label centred on the bar") << true << true << true << 1;
        QTest::newRow("title and subtitle hidden: bar at the top") << false << false << true << 5;
        QTest::newRow("labels hidden: no gap, no label width") << true << true << false << 3;
    }

    // Recomputes the expected rectangles from the font metrics alone and compares them with the
    // legend's. A hidden text counts with height 0 and loses its gap of 8 pixels as well.
    void layout()
    {
        QFETCH(bool, title);
        QFETCH(bool, subtitle);
        QFETCH(bool, labels);
        QFETCH(int, count);
        SLegendScene scene(m_nextView++);
        CAnnotationColormap* legend = scene.legend();
        legend->m_bTitleVisible = title;
        legend->m_bSubTitleVisible = subtitle;
        legend->m_bLabelVisible = labels;
        legend->m_nLabelCount = count;
        legend->m_fontTitle.setPointSize(14);
        legend->m_fontLabel.setPointSize(11);
        // Moving the legend also lays it out, with the fields set above; the cleared m_bUpdateSize
        // shows that no layout is pending. Fields written after this line would not be in the
        // rectangles checked below.
        legend->setPosition(QPoint(30, 40));
        QVERIFY(!legend->m_bUpdateSize);

        const int th = title ? QFontMetrics(legend->m_fontTitle).height() : 0;
        const int sh = subtitle ? QFontMetrics(legend->m_fontSubTitle).height() : 0;
        const int lh = labels ? QFontMetrics(legend->m_fontLabel).height() : 0;
        // With title and subtitle hidden the bar starts at the position itself, 40. If both are
        // shown with heights of, say, 22 and 14, it starts at 40 + 22 + 8 + 14 + 8 = 92.
        const int barTop = 40 + th + (title ? 8 : 0) + sh + (subtitle ? 8 : 0);
        QCOMPARE(legend->m_rectBar, QRect(30, barTop, 40, 200));
        QCOMPARE(legend->m_rectTitle.top(), 40);
        QCOMPARE(legend->m_rectSubTitle.top(), 40 + th + (title ? 8 : 0));
        // The frame lies 5 pixels around the content.
        QCOMPARE(legend->m_rectFrame.topLeft(), QPoint(25, 35));
        // QRect's right and bottom are inclusive, left + width - 1, so a margin of 5 pixels shows
        // up as + 4 here.
        QCOMPARE(legend->m_rectFrame.bottomRight(), QPoint(30 + legend->m_size.width() + 4,
                                                            40 + legend->m_size.height() + 4));
        // The lowest label is centred on the bar's bottom end, so half its height hangs below the
        // bar and belongs to the content. With hidden labels lh is 0 and the content ends with the
        // bar.
        QCOMPARE(legend->m_size.height(), barTop - 40 + lh / 2 + 200);
        QCOMPARE(legend->getRect(), legend->m_rectFrame);

        // One rectangle per label, also when hidden; each centred on its
        // place on the bar: the minimum at the bottom, the maximum at the top.
        QCOMPARE(legend->m_listLabelRect.size(), count);
        const int gap = labels ? 5 : 0;
        // With hidden labels lh is 0, so the top of the rectangle itself stands for the label's
        // place.
        const auto centre = [&](int i) { return legend->m_listLabelRect[i].top() + lh / 2; };
        for (const QRect& rect : legend->m_listLabelRect)
            QCOMPARE(rect.left(), 30 + 40 + gap);
        // A single label sits at half the bar's height of 200, and one pixel is allowed for
        // integer halving. With more labels, index 0 is the minimum at barTop + 200 and the last
        // index the maximum at barTop.
        if (count == 1) {
            QVERIFY(qAbs(centre(0) - (barTop + 100)) <= 1);
        } else {
            QCOMPARE(centre(0), barTop + 200);
            QCOMPARE(centre(count - 1), barTop);
        }
        if (labels) {
            // The widest text depends on the count: a single label shows the middle of 0 to 1000,
            // more labels include the maximum. The width needs at least the bar's 40, the gap of
            // 5, the text and 3 pixels more.
            const QString widest = count == 1 ? QStringLiteral("500.000") : QStringLiteral("1000.000");
            QVERIFY(legend->m_size.width() >= 40 + 5 + QFontMetrics(legend->m_fontLabel).horizontalAdvance(widest) + 3);
        }
    }

    // Format 1 is exponential and 0 fixed, and digits counts the decimals. Labels are spread
    // evenly over the range: three over 0 to 1000 give 0, 500 and 1000, while one alone gives the
    // middle, 500.
    void labelFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("exponential, two digits") << 1 << 2 << 2
                                                 << QStringList{"0.00E+00", "1.00E+03"};
        QTest::newRow("fixed, one digit, three labels") << 0 << 1 << 3 << QStringList{"0.0", "500.0", "1000.0"};
        QTest::newRow("one label shows the middle") << 0 << 0 << 1 << QStringList{"500"};
    }

    void labelFormats()
    {
        QFETCH(int, format);
        QFETCH(int, digits);
        QFETCH(int, count);
        QFETCH(QStringList, texts);
        SLegendScene scene(m_nextView++);
        CAnnotationColormap* legend = scene.legend();
        legend->m_nNumericalFormat = format;
        legend->m_nFloatingPoint = digits;
        legend->m_nLabelCount = count;
        // The format, digits and count were written straight to the fields, so the label
        // rectangles must be computed anew before their width is compared.
        legend->UpdateSize();
        QStringList shown;
        for (int i = 0; i < count; ++i)
            shown << CLegendPainter::labelText(*legend, i, count, 0, 1000);
        QCOMPARE(shown, texts);
        int widest = 0;
        for (const QString& text : texts)
            widest = qMax(widest, QFontMetrics(legend->m_fontLabel).horizontalAdvance(text) + 3);
        // All labels get the width of the widest text. In the row with three labels the first text
        // is "0.0", yet its rectangle must hold "1000.0". Each text counts with 3 pixels extra and
        // the rectangle adds another 3, so the advance grows by 6.
        QCOMPARE(legend->m_listLabelRect.first().width(), widest + 3);
    }

    // A title of the legend's own comes before the name of the drawable's scalar variable. It has
    // to be cleared before the last check, or "Own" would hide that an unknown variable id gives
    // an empty title.
    void titles()
    {
        SLegendScene scene(m_nextView++, QStringLiteral("Mach"));
        CAnnotationColormap* legend = scene.legend();
        QCOMPARE(CLegendPainter::titleText(*legend, scene.drawable.get()), QStringLiteral("Mach"));
        legend->m_sTitle = QStringLiteral("Own");
        QCOMPARE(CLegendPainter::titleText(*legend, scene.drawable.get()), QStringLiteral("Own"));
        legend->m_sTitle.clear();
        scene.drawable->setScalarVariable(987654);
        QCOMPARE(CLegendPainter::titleText(*legend, scene.drawable.get()), QString());
    }

    void subtitles()
    {
        SLegendScene scene(m_nextView++);
        const qint64 sim = scene.sim, view = scene.view;
        // A drawable owned by the selectable; its legend's subtitle.
        const auto subtitleOf = [](ISelectable* owner) {
            CTestDrawable drawable(owner->getSimulationId(), owner->getViewId(), -1);
            drawable.setSelectable(owner);
            drawable.setScalarVariable(-1);
            CAnnotationColormap* legend = drawable.getAnnotationColormap();
            legend->UpdateSize();
            return legend->m_sSubTitleShown;
        };

        CCoordinateSurfaceSelectable axis(64, sim, view, -1, true);
        // The normal (0, 0, 2) is not of unit length, yet the subtitle names the axis Z and shows
        // the offset 0.5 as given. The normal (1, 1, 0) below lies along no axis, so only the kind
        // is named.
        axis.m_pIntersector->setPlane(DVector3D(0, 0, 2), 0.5);
        QCOMPARE(subtitleOf(&axis), QStringLiteral("Coordinate Surface — Z=0.5"));
        axis.m_pIntersector->setPlane(DVector3D(1, 1, 0), 0.5);
        QCOMPARE(subtitleOf(&axis), QStringLiteral("Coordinate Surface"));
        // The selectables here are locals, so each is taken out of the manager before its scope
        // ends.
        SelectableManager()->removeSelectable(&axis, false);

        // A lone iso surface gets no number. Once a second exists in the view, the first one's
        // subtitle changes to "Iso Surface 1" at its next layout.
        CISOSurfaceSelectable first(128, sim, view, -1, true);
        QCOMPARE(subtitleOf(&first), QStringLiteral("Iso Surface"));
        CISOSurfaceSelectable second(128, sim, view, -1, true);
        QCOMPARE(subtitleOf(&first), QStringLiteral("Iso Surface 1"));
        QCOMPARE(subtitleOf(&second), QStringLiteral("Iso Surface 2"));
        {
            // Laid out together as a frame lays them out, the list of like
            // selectables gathered once for both.
            QVector<CAnnotationColormap*> legends;
            std::vector<std::unique_ptr<CTestDrawable>> drawables;
            // The owners are passed in reverse order on purpose: the numbers must follow the
            // selectables and not the place in the list, so the legend at index 0 still reads "Iso
            // Surface 2".
            for (CISOSurfaceSelectable* owner : {&second, &first}) {
                drawables.push_back(std::make_unique<CTestDrawable>(sim, view, -1));
                drawables.back()->setSelectable(owner);
                drawables.back()->setScalarVariable(scene.variable);
                legends.append(drawables.back()->getAnnotationColormap());
            }
            QImage image(200, 300, QImage::Format_RGB32);
            QPainter painter(&image);
            // Only the subtitles that this pass leaves in the legends are checked; the pixels are
            // not looked at.
            CAnnotationColormap::renderLegends(legends, &painter);
            QCOMPARE(legends.at(0)->m_sSubTitleShown, QStringLiteral("Iso Surface 2"));
            QCOMPARE(legends.at(1)->m_sSubTitleShown, QStringLiteral("Iso Surface 1"));
        }
        SelectableManager()->removeSelectable(&first, false);
        SelectableManager()->removeSelectable(&second, false);

        // The subtitle takes the block's name from the simulation's item, so the item is created
        // and named before the surface that refers to it by id.
        const qint64 block = scene.simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, -1);
        scene.simulation->getItem(block, -1)->setName(QStringLiteral("Wing"), 0);
        CSurfaceSelectable surface(2, sim, view, block, DIRECTION_K, 3, IVector3D(0, 0, 3), IVector3D(4, 4, 3),
                                   true);
        surface.setColumnCount(3);
        QCOMPARE(subtitleOf(&surface), QStringLiteral("Computational Surface — Wing K=3"));
        SelectableManager()->removeSelectable(&surface, false);

        // A subtitle of its own wins; a drawable without owner has none.
        scene.legend()->m_sSubTitle = QStringLiteral("Wing");
        // Writing m_sSubTitle alone does not change the shown text; the layout carries it over to
        // m_sSubTitleShown.
        scene.legend()->UpdateSize();
        QCOMPARE(scene.legend()->m_sSubTitleShown, QStringLiteral("Wing"));
        CTestDrawable orphan(sim, view, -1);
        QCOMPARE(CLegendPainter::automaticSubtitle(&orphan), QString());
    }

    // Without a drawable there is nothing to lay out: the old frame stays, m_bUpdateSize remains
    // set for a later attempt, and painting leaves the image as it was. An id that belongs to no
    // drawable must behave the same.
    void noDrawableKeepsLayout()
    {
        CAnnotationColormap legend;
        legend.m_rectFrame = QRect(1, 2, 3, 4);
        legend.setPosition(QPoint(10, 10));
        QVERIFY(legend.m_bUpdateSize);
        QCOMPARE(legend.m_rectFrame, QRect(1, 2, 3, 4));
        QImage image = paintLegend(&legend, QSize(50, 50), 1);
        QCOMPARE(image.pixel(25, 25), QColor(60, 60, 70).rgb());
        legend.DrawableId(123456789);
        legend.UpdateSize();
        QVERIFY(legend.m_bUpdateSize);
        // Modify has to return false without a dialog. No action is queued here to close one, so a
        // modal dialog would hold up the test.
        QVERIFY(!legend.Modify(nullptr));
    }

    void globalLegendMadeOnce()
    {
        SLegendScene scene(m_nextView++);
        // With false the call only looks the legend up and returns null if there is none. With
        // true it makes the legend, hidden and at (200, 50), and later calls of either kind return
        // that same object.
        QVERIFY(!scene.simulation->getViewGlobalLegend(scene.view, false));
        CAnnotationColormap* legend = scene.simulation->getViewGlobalLegend(scene.view, true);
        QVERIFY(legend);
        QVERIFY(!legend->isVisible());
        QCOMPARE(legend->getPosition(), QPoint(200, 50));
        QCOMPARE(scene.simulation->getViewGlobalLegend(scene.view, true), legend);
        QCOMPARE(scene.simulation->getViewGlobalLegend(scene.view, false), legend);
        // The lookup is per view: another view's id finds nothing, although this view has its
        // legend by now.
        QVERIFY(!scene.simulation->getViewGlobalLegend(scene.view + 1000, false));
    }

    void painting_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("drawing scale 1") << 1.0;
        QTest::newRow("drawing scale 2") << 2.0;
    }

    void painting()
    {
        QFETCH(double, scale);
        SLegendScene scene(m_nextView++);
        CAnnotationColormap* legend = scene.legend();
        legend->m_bVisible = true;
        legend->m_bBackground = true;
        legend->m_brushBackground = QBrush(QColor(250, 250, 235));
        legend->m_sSubTitle = QStringLiteral("Wing upper side");
        legend->m_nLabelCount = 5;
        legend->m_colorTitle = QColor(20, 40, 160);
        legend->setPosition(QPoint(20, 25));
        // The legend's rectangles stay in unscaled units, so the image grows with the scale: 180 x
        // 300 becomes 360 x 600 at scale 2.
        const QImage image = paintLegend(legend, QSize(180, 300) * scale, scale);
        const QString name = scale == 1 ? QStringLiteral("legend_scale1") : QStringLiteral("legend_scale2");
        const QString failure = checkWidgetImage(image, QStringLiteral("views"), name, 24, 40);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The bar's top row has the maximum's colour, its bottom row the minimum's.
        const QRect bar(QPoint(qRound(legend->m_rectBar.left() * scale), qRound(legend->m_rectBar.top() * scale)),
                        QPoint(qRound(legend->m_rectBar.right() * scale), qRound(legend->m_rectBar.bottom() * scale)));
        const CColormap colormap = scene.drawable->getColormap();
        // A column of 200 pixels matches the bar's height, so row 0 is the maximum's colour and
        // row 199 the minimum's. Only hues are compared, with 12 degrees of tolerance.
        const QImage column = colormap.getPixmap(200).toImage();
        QVERIFY(qAbs(QColor(image.pixel(bar.center().x(), bar.top() + 1)).hue()
                     - QColor(column.pixel(0, 0)).hue()) <= 12);
        QVERIFY(qAbs(QColor(image.pixel(bar.center().x(), bar.bottom() - 1)).hue()
                     - QColor(column.pixel(0, 199)).hue()) <= 12);
    }

    // Legends piled at one place on an image, as the views' painter draws
    // them together: the pixels of each legend's calls one after the other,
    // in fewer calls where later legends hide earlier ones or texts share a
    // run.
    void pileAsEachDrawnAlone_data()
    {
        QTest::addColumn<QColor>("background"); // invalid: none
        QTest::addColumn<QColor>("labels");
        QTest::addColumn<double>("scale");
        // Drawn one by one, the 40 legends take 240 calls, or 280 with backgrounds. Even the loose
        // limit of 200 therefore demands some sharing, while 3 and 8 allow about the calls of a
        // single legend.
        QTest::addColumn<int>("calls"); // at most, drawn together
        QTest::newRow("no background: the bars under the last left out, the texts in a run")
            << QColor() << QColor(Qt::black) << 1.0 << 3;
        QTest::newRow("opaque backgrounds: the legends under the last left out") << QColor(250, 250, 235)
                                                                                  << QColor(Qt::black) << 1.0 << 8;
        QTest::newRow("translucent backgrounds: every legend shows through")
            << QColor(250, 250, 235, 120) << QColor(Qt::black) << 1.0 << 200;
        QTest::newRow("red labels, each its own call") << QColor() << QColor(Qt::red) << 1.0 << 200;
        QTest::newRow("drawing scale 2") << QColor() << QColor(Qt::black) << 2.0 << 3;
    }

    void pileAsEachDrawnAlone()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, labels);
        QFETCH(double, scale);
        QFETCH(int, calls);
        std::vector<std::unique_ptr<SLegendScene>> scenes;
        QVector<CAnnotationColormap*> legends;
        for (int i = 0; i < 40; ++i) {
            // Every legend has its own range, from 0 to 100 up to 0 to 1543, and its own subtitle,
            // "Block 0" to "Block 273". A text left out or drawn in the wrong order can therefore
            // change the pixels, though all legends lie at one place.
            scenes.push_back(std::make_unique<SLegendScene>(m_nextView++, QStringLiteral("Pressure"),
                                                            QPointF(0, 100 + 37 * i)));
            CAnnotationColormap* legend = scenes.back()->legend();
            legend->m_bVisible = true;
            legend->m_sSubTitle = QStringLiteral("Block %1").arg(i * 7);
            legend->m_bBackground = background.isValid();
            legend->m_brushBackground = QBrush(background.isValid() ? background : QColor(Qt::white));
            legend->m_colorLabel = labels;
            legend->m_nLabelCount = 3;
            legend->setPosition(QPoint(12, 15));
            legends.append(legend);
        }
        const double saved = Preferences()->m_dImageScale;
        Preferences()->m_dImageScale = scale;
        const auto paint = [&](bool each) {
            CLegendPainter::drawEachCall(each);
            QImage image(QSize(200, 300) * scale, QImage::Format_RGB32);
            image.fill(QColor(60, 60, 70));
            QPainter painter(&image);
            CAnnotationColormap::renderLegends(legends, &painter);
            return image;
        };
        const QImage together = paint(false);
        // Read before the next paint: the exact number expected of the second pass shows that the
        // count covers the latest pass only.
        const int drawn = CLegendPainter::drawnCalls();
        const QImage each = paint(true);
        const int eachDrawn = CLegendPainter::drawnCalls();
        // Both shared settings are restored before the first check, because a failing QVERIFY
        // returns from the function at once and would leave them changed for later tests.
        CLegendPainter::drawEachCall(false);
        Preferences()->m_dImageScale = saved;
        if (together != each) {
            // On a mismatch both images go to the temporary directory, where they can be compared
            // by eye.
            together.save(QDir::temp().filePath(QStringLiteral("legend-pile-together.png")));
            each.save(QDir::temp().filePath(QStringLiteral("legend-pile-each.png")));
        }
        QVERIFY(together == each);
        QVERIFY(together != QImage(together.size(), together.format()));
        QCOMPARE(eachDrawn, 40 * (background.isValid() ? 7 : 6)); // the bar, title, subtitle, three labels
        QVERIFY2(drawn <= calls, qPrintable(QString::number(drawn)));
    }

    void drawsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("geometric colour") << 0;
        QTest::newRow("variable the manager does not know") << 1;
        QTest::newRow("no scalar variable") << 2;
    }

    void drawsNothing()
    {
        QFETCH(int, kind);
        SLegendScene scene(m_nextView++);
        CAnnotationColormap* legend = scene.legend();
        legend->m_bBackground = true;
        // The layout is done while the drawable still has its scalar variable. The frame kept here
        // must survive the failed painting below unchanged.
        legend->setPosition(QPoint(10, 10));
        const QRect frame = legend->m_rectFrame;
        if (kind == 0)
            scene.drawable->setGeometricColor(true);
        else
            scene.drawable->setScalarVariable(kind == 1 ? 424242 : -1);
        const QImage image = paintLegend(legend, QSize(120, 300), 1);
        // The bar covers the columns 10 to 49, so (30, 150) lies across its width; the other two
        // points lie near the legend's corner and to the right of the bar.
        for (const QPoint& p : {QPoint(12, 12), QPoint(30, 150), QPoint(100, 250)})
            QCOMPARE(image.pixel(p), QColor(60, 60, 70).rgb());
        QCOMPARE(legend->m_rectFrame, frame);
    }

    void modifyOpensTheLegendPage()
    {
        // A second visible item keeps the dialog on the items' own legends.
        SLegendScene scene(m_nextView++);
        CShowingSelectable other(scene.sim, scene.view);
        CTestDrawable otherDrawable(scene.sim, scene.view, -1);
        other.show(&otherDrawable);
        otherDrawable.setVisible(true);
        // Selected beforehand, so that the later check proves that Modify deselects the other item
        // rather than finding it unselected.
        other.setIsSelected(true);
        CAnnotationColormap* legend = scene.legend();
        legend->m_bVisible = false;
        legend->setPosition(QPoint(50, 50));
        const QByteArray before = legend->saveToByteArray();

        // Cancel puts the legend back; only the legend's own item is selected.
        bool pageShown = false;
        // Starts as a failure text, so the test also fails if the dialog is not a CColormapDialog
        // and no image is compared.
        QString imageFailure = QStringLiteral("no dialog");
        // The action runs inside Modify, in the dialog's event loop, so the locals captured by
        // reference are still alive and hold their results when Modify returns.
        onModalDialog([&](QDialog* dialog) {
            auto* colormap = qobject_cast<CColormapDialog*>(dialog);
            pageShown = colormap && colormap->m_pTabWidget->currentWidget() == colormap->m_pLegendTab
                        && colormap->m_pLegendTab->isEnabled();
            if (colormap) {
                dialog->resize(362, 570);
                imageFailure = checkWidgetImage(settledGrab(dialog), QStringLiteral("views"),
                                                QStringLiteral("colormapdialog_legend"), 24, 200);
                // Changes the legend before cancelling; without a change the byte comparison below
                // could not tell whether Cancel restores anything.
                clickShowLegend(colormap);
                colormap->m_pCancelB->click();
            }
        });
        QVERIFY(!legend->Modify(nullptr));
        QVERIFY(pageShown);
        QVERIFY2(imageFailure.isEmpty(), qPrintable(imageFailure));
        QVERIFY(scene.selectable->getIsSelected());
        QVERIFY(!other.getIsSelected());
        QCOMPARE(legend->saveToByteArray(), before);

        // The check box shows the legend; OK keeps it.
        onModalDialog([](QDialog* dialog) {
            auto* colormap = qobject_cast<CColormapDialog*>(dialog);
            clickShowLegend(colormap);
            colormap->m_pOKB->click();
        });
        // Cancel left the legend hidden, so the one click on the check box shows it. Modify
        // returns true for OK, where it returned false for Cancel.
        QVERIFY(legend->Modify(nullptr));
        QVERIFY(legend->isVisible());
    }

    void modifyOfTheGlobalLegendSelectsEveryVisibleItem()
    {
        SLegendScene scene(m_nextView++);
        CShowingSelectable other(scene.sim, scene.view);
        CTestDrawable otherDrawable(scene.sim, scene.view, -1);
        other.show(&otherDrawable);
        otherDrawable.setVisible(true);
        CAnnotationColormap* global = scene.simulation->getViewGlobalLegend(scene.view, true);
        // The global legend borrows the drawable of one item, yet Modify must select both visible
        // items.
        global->DrawableId(scene.drawable->getId());
        CColormapDialog* seen = nullptr;
        bool globalBound = false;
        onModalDialog([&](QDialog* dialog) {
            seen = qobject_cast<CColormapDialog*>(dialog);
            // In the dialog the global legend appears as a single owner with the id -1. This is
            // read while the dialog is open; afterwards the pointer is only tested against null
            // and not followed.
            globalBound = seen && seen->m_legendOwnerList == QVector<qint64>{-1} && seen->getLegend(0) == global;
            dialog->reject();
        });
        QVERIFY(!global->Modify(nullptr));
        QVERIFY(seen);
        QVERIFY(globalBound);
        QVERIFY(scene.selectable->getIsSelected());
        QVERIFY(other.getIsSelected());
    }
};

} // namespace tst_legendpainter

using tst_legendpainter::TestLegendPainter;

QTEST_MAIN(TestLegendPainter)
#include "tst_legendpainter.moc"
