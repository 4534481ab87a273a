// The global name lists, theme tables and the icons of analysis kinds and
// variable positions.

#include "core/keyaccelerator.h"
#include "core/namelists.h"
#include "core/themelists.h"

#include <QtTest>

// Checks the global lookup functions against fixed expectations, mostly through table-driven pairs
// of a "_data" slot and a test slot. Lists are checked by their size and one chosen entry, theme
// colours in full, and icons by comparing their pixels with the resource image they should come
// from. Several rows use indexes outside the known range, for which the functions must return an
// empty icon or category 2 instead of failing.
class TestNameLists : public QObject
{
    Q_OBJECT

private slots:
    // Sizes are part of each row because callers address these lists by number: an entry added or
    // removed in the middle would shift the meaning of those after it.
    void lists_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("data filter 4") << getDataFilterNameList() << 9 << 4 << "Force / Moment Distribution";
        // Unnamed entries are still present as empty strings, which keeps the following index in
        // place: "Time History" stays at 8.
        QTest::newRow("data filter 7 is unnamed") << getDataFilterNameList() << 9 << 7 << "";
        QTest::newRow("data filter 8") << getDataFilterNameList() << 9 << 8 << "Time History";
        QTest::newRow("category 1") << getAnalyzeCategoryNameList() << 3 << 1 << "Plot";
        QTest::newRow("category 2 is unnamed") << getAnalyzeCategoryNameList() << 3 << 2 << "";
        QTest::newRow("item 3, distribution table") << getAnalyzeItemNameList() << 8 << 3 << "Force / Moment Distribution";
        QTest::newRow("item 5, distribution plot") << getAnalyzeItemNameList() << 8 << 5 << "Force / Moment Distribution";
        QTest::newRow("item 7") << getAnalyzeItemNameList() << 8 << 7 << "Work Table";
        QTest::newRow("chart theme 5") << getTheme2DNameList() << 8 << 5 << "High contrast";
        QTest::newRow("3D theme 7") << getTheme3DNameList() << 8 << 7 << "Isabelle";
        QTest::newRow("plot axis 3") << getPlotXAxisNameList() << 6 << 3 << "I Coordinate";
        QTest::newRow("prompt 3") << getPromptQuestionList() << 4 << 3 << "Remove item from parent when moved";
        // The size comes from the class constant and the index from the enum, so this row ties the
        // order of the names to the order of the operations.
        QTest::newRow("accelerator 8") << getAcceleratorTypeNameList() << SKeyAccelerator::AcceleratorCount
                                       << int(AcceleratorZoomBox1) << "Zoom Box (1)";
        QTest::newRow("accelerator 29") << getAcceleratorTypeNameList() << SKeyAccelerator::AcceleratorCount
                                        << int(AcceleratorFocusRotation) << "Focus Rotation";
        QTest::newRow("face Kmin") << getFaceNameList() << 6 << int(FACE_KMIN) << "Kmin";
        QTest::newRow("phantom 3") << PhantomTypeNameList() << 5 << 3 << "Cylinder";
        QTest::newRow("colormap 17") << getColormapNameList() << 18 << 17 << "RGB LINEAR";
        QTest::newRow("style sheet of theme 0") << getThemeFileNameList() << 4 << 0 << "";
        QTest::newRow("style sheet of theme 3") << getThemeFileNameList() << 4 << 3 << ":/qss/medize.qss";
    }

    void lists()
    {
        QFETCH(QStringList, list);
        QFETCH(int, size);
        QFETCH(int, index);
        QFETCH(QString, name);
        // Checked before the entry is read, because at() requires a valid index and a failed
        // comparison ends the test here.
        QCOMPARE(list.size(), size);
        QCOMPARE(list.at(index), name);
    }

    // Each colour list has four entries, as many as there are style sheets, so one theme index can
    // address them all.
    void themes()
    {
        QCOMPARE(getThemeTextColorList(), (QVector<QColor>{Qt::black, Qt::white, Qt::white, Qt::black}));
        QCOMPARE(getThemeHoverColorList(), (QVector<QColor>{QColor(0, 0, 255), QColor(220, 220, 220),
                                                            QColor(220, 220, 220), QColor(0, 0, 255)}));
        QCOMPARE(getThemeMarkColorList(), (QVector<QColor>{QColor(0, 255, 0), QColor(73, 155, 234),
                                                           QColor(73, 155, 234), QColor(0, 255, 0)}));
    }

    void icons_data()
    {
        QTest::addColumn<QIcon>("icon");
        QTest::addColumn<QString>("resource"); // empty: no icon
        QTest::newRow("category table") << getAnalyzeCategoryIcon(0) << ":/Icons/table.png";
        QTest::newRow("category plot") << getAnalyzeCategoryIcon(1) << ":/Icons/scatter.png";
        QTest::newRow("category 2") << getAnalyzeCategoryIcon(2) << "";
        QTest::newRow("item custom table") << getAnalyzeItemIcon(0) << ":/Icons/customtable.png";
        QTest::newRow("item flux") << getAnalyzeItemIcon(1) << ":/Icons/flux.png";
        QTest::newRow("item distribution plot") << getAnalyzeItemIcon(5) << ":/Icons/integral.png";
        QTest::newRow("item time history") << getAnalyzeItemIcon(6) << ":/Icons/plotter.png";
        QTest::newRow("item work table") << getAnalyzeItemIcon(7) << ":/Icons/worktable.png";
        QTest::newRow("item 8") << getAnalyzeItemIcon(8) << "";
        QTest::newRow("item -1") << getAnalyzeItemIcon(-1) << "";
        QTest::newRow("position constant") << getVariablePositionIcon(POSITION_CONSTANT) << ":/Icons/const.png";
        QTest::newRow("position nodes") << getVariablePositionIcon(POSITION_NODES) << ":/Icons/nodes.png";
        QTest::newRow("position cells") << getVariablePositionIcon(POSITION_CELL_CENTERS) << ":/Icons/cellcenter.png";
        QTest::newRow("position 3") << getVariablePositionIcon(VariablePosition_e(3)) << "";
    }

    void icons()
    {
        QFETCH(QIcon, icon);
        QFETCH(QString, resource);
        // An empty resource name means that a null icon is expected. The return keeps the image
        // comparison from running without a picture.
        if (resource.isEmpty()) {
            QVERIFY(icon.isNull());
            return;
        }
        QVERIFY(!icon.isNull());
        const QImage expected(resource);
        // Without this check a missing resource would only show up as a confusing mismatch in the
        // pixel comparison.
        QVERIFY2(!expected.isNull(), qPrintable(resource));
        // The pixmap is requested at the image's own size so that no scaling alters it. Both sides
        // are converted to one format because QImage equality also depends on the format.
        QCOMPARE(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                 expected.convertToFormat(QImage::Format_ARGB32));
    }

    void itemCategories_data()
    {
        QTest::addColumn<long long>("kind");
        QTest::addColumn<long long>("category");
        // Indexed by kind: 4, 5 and 6 belong to category 1, the plots, and the rest to category 0.
        // Kind 7 falls back to 0, so the categories are not one unbroken range each.
        const long long expected[8] = {0, 0, 0, 0, 1, 1, 1, 0};
        // The number is appended because kinds 3 and 5 share a name. It makes their rows "Force /
        // Moment Distribution3" and "Force / Moment Distribution5".
        for (int kind = 0; kind < 8; ++kind)
            QTest::newRow(qPrintable(getAnalyzeItemNameList().at(kind) + QString::number(kind)))
                << (long long)kind << expected[kind];
        // Kinds on either side of 0 to 7 give 2, the category that has an empty name and no icon.
        QTest::newRow("kind 8") << 8LL << 2LL;
        QTest::newRow("kind -1") << -1LL << 2LL;
    }

    void itemCategories()
    {
        QFETCH(long long, kind);
        QFETCH(long long, category);
        QCOMPARE(getAnalyzeItemCategory(kind), category);
    }
};

// The icon checks create pixmaps, which need a GUI application object; this macro sets one up
// before the tests run.
QTEST_MAIN(TestNameLists)
#include "tst_namelists.moc"
