// The face selectables of the boundary conditions of unstructured blocks on
// real CGNS files: texts by BC type and column, analysis filters, a
// duplicate in another view, plane offsets and cuts at the edges (BC ids
// out of range, a plane that misses), and cuts of a cgnslib mixed mesh and
// a gmsh mesh agreeing with VTK 9's vtkCutter on the same faces, also with
// the block moved; the plane filter lists a boundary's cut along its lines.

#include "core/transform.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "modules/unstructured/dravo/dravobcselectable.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/selka/selkabcselectable.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "support/peers.h"
#include "support/unscase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace tst_unstructuredbcselectables {

namespace {

// Two numbers that describe a cut whatever the order of its points and faces, so that the
// program's cut and VTK's can be compared without matching them point by point. vtkMeasures fills
// the fields by position, so their order matters.
struct SCutMeasure
{
    double length = 0.0;
    // Points closer than 1e-9 count as one, since neighbouring faces can each bring their own copy
    // of a shared point.
    int points = 0;
};

// The cut's total length (each face's points lie on one line: its longest
// span) and its distinct points.
SCutMeasure measure(const QVector<DVector3D>& points, const QVector<QVector<qint64>>& polylines)
{
    SCutMeasure m;
    // The longest distance over all pairs doesn't depend on the order of the ids. Points at 0, 0.5
    // and 1 on one line add 1, not the sum of their distances, and a face with fewer than two
    // points adds 0.
    for (const QVector<qint64>& polyline : polylines) {
        double longest = 0.0;
        for (qint64 a : polyline)
            for (qint64 b : polyline)
                longest = std::max(longest, (points[int(a)] - points[int(b)]).length());
        m.length += longest;
    }
    // The first point of each close group is kept and later ones are compared with the kept ones.
    // The work grows with the square of the count, which is fine for cuts of small meshes.
    QVector<DVector3D> distinct;
    for (const DVector3D& p : points) {
        bool seen = false;
        for (const DVector3D& q : qAsConst(distinct))
            seen = seen || (p - q).length() <= 1e-9;
        if (!seen)
            distinct.append(p);
    }
    m.points = distinct.size();
    return m;
}

// VTK's measures of the cuts of every file by every plane, files outer.
QVector<SCutMeasure> vtkMeasures(const QString& folder, const QStringList& files, const QVector<DVector4D>& planes,
                                 const DMatrix4x4* matrix)
{
    // A plane is (x, y, z, w) with x, y, z as the normal, and holds the points p where normal · p
    // + w = 0; (1, 0, 0, -0.25) is the plane x = 0.25.
    QJsonArray planeArray, matrixArray;
    for (const DVector4D& p : planes)
        planeArray.append(QJsonArray{p.x, p.y, p.z, p.w});
    QJsonObject spec{{QStringLiteral("files"), QJsonArray::fromStringList(files)},
                     {QStringLiteral("planes"), planeArray}};
    // Without a matrix the key is left out of the file altogether. With one, the values go in the
    // order in which DMatrix4x4 stores them.
    if (matrix) {
        for (double v : matrix->m)
            matrixArray.append(v);
        spec.insert(QStringLiteral("matrix"), matrixArray);
    }
    const QString specPath = QDir(folder).filePath(QStringLiteral("cuts.json"));
    QFile specFile(specPath);
    // Stays empty when the file can't be written or the script fails. The caller notices by
    // comparing the number of measures with its own.
    QVector<SCutMeasure> measures;
    if (!specFile.open(QIODevice::WriteOnly))
        return measures;
    specFile.write(QJsonDocument(spec).toJson());
    // Closed before the script starts, because buffered text might otherwise not be on disk when
    // Python reads the file.
    specFile.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/unstructured/vtk_bc_cut.py"), specPath});
    // Waits up to five minutes. A script that could not be started also ends here, as
    // waitForFinished then returns false; what it wrote to its error output goes to the test log.
    if (!python.waitForFinished(300000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return measures;
    }
    // One line per cut, the length and the number of points with a blank between them. Skipping
    // empty parts drops the piece after the last line break, which would otherwise count as one
    // more measure.
    for (const QString& line : QString::fromLatin1(python.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                         Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // A part that isn't there reads as 0, so a damaged line shows up as a difference in the
        // comparison and not as an index error.
        measures.append(SCutMeasure{parts.value(0).toDouble(), parts.value(1).toInt()});
    }
    return measures;
}

// Null when the BC has no selectable in this view. blockDisplayState uses that to tell that a face
// is gone.
CUnstructuredBCSelectable* face(qint64 viewId, CUnstructuredBlock* block, qint64 bcId)
{
    const QVector<ISelectable*> list = block->getBCSelectable(viewId, bcId);
    return list.isEmpty() ? nullptr : dynamic_cast<CUnstructuredBCSelectable*>(list.first());
}

} // namespace

// Most tests build a case, add it to a new view and then fetch the face of one BC through face().
// The cases are created with new and given to SimulationManager(), and no test deletes them;
// cleanupTestCase removes the views. The two VTK runs share compareWithVtk, which sets the
// program's cuts beside those of a Python script, while the other tests check against values known
// from the geometry.
class TestUnstructuredBCSelectables : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counted up before use and not reset between tests, so each test starts in views that no
    // earlier test has touched.
    qint64 m_nextView = 300;

    // Compares the cuts of every listed BC with VTK's for the planes.
    void compareWithVtk(CUnstructuredBlock* block, qint64 view, const cgnsfixtures::SMeshZone& zone,
                        const QStringList& names, const QVector<DVector4D>& planes, const DMatrix4x4* matrix)
    {
        // The lists grow names outer, planes inner, the order in which vtkMeasures returns its
        // results. A failed check in here leaves just this helper and not the test that called it,
        // so the call belongs at the end of a test.
        QStringList files;
        QVector<SCutMeasure> ours;
        for (const QString& name : names) {
            // The ids depend on how the file was read, so the BC is looked up by name; -1 means
            // that none matched.
            qint64 bcId = -1;
            for (qint64 id : block->getBCIdList())
                if (block->getBCName(id) == name)
                    bcId = id;
            QVERIFY2(bcId != -1, qPrintable(name));
            files << QDir(m_dir.path()).filePath(name + QStringLiteral(".vtk"));
            // The file is written from the zone, which knows nothing of the block's transform.
            // That is why the matrix goes to VTK as well.
            QVERIFY(cgnsfixtures::writeBoundaryVtk(zone, name.toUtf8(), files.last()));
            CUnstructuredBCSelectable* selectable = face(view, block, bcId);
            QVERIFY(selectable);
            for (const DVector4D& plane : planes) {
                // New lists for each plane, so a cut that leaves an output alone can't pass off
                // the last plane's points as its own.
                QVector<DVector3D> points;
                QVector<IVector3D> first, second, cuts;
                QVector<double> weights;
                QVector<QVector<qint64>> polylines;
                QVector<qint64> list;
                selectable->calculatePlaneIntersection(-1.0, plane, points, first, second, weights, cuts, polylines,
                                                       list);
                ours << measure(points, polylines);
            }
        }
        // All files and planes go into one run of Python, which saves a start of VTK for each cut.
        const QVector<SCutMeasure> theirs = vtkMeasures(m_dir.path(), files, planes, matrix);
        // Has to come before the loop, which reads both lists with the same index; an empty list
        // from a failed script stops here.
        QCOMPARE(theirs.size(), ours.size());
        int crossing = 0;
        for (int k = 0; k < ours.size(); ++k) {
            // Entry k belongs to plane k % planes.size() and name k / planes.size(): with four
            // planes entry 6 is the third plane on the second name.
            const DVector4D& plane = planes[k % planes.size()];
            const QString what = QStringLiteral("%1, plane (%2 %3 %4 %5)")
                                     .arg(names[k / planes.size()]).arg(plane.x).arg(plane.y).arg(plane.z).arg(plane.w);
            // The tolerance is relative above length 1 and absolute below it: 5e-9 for a length of
            // 5, 1e-9 for a length of 0.1.
            QVERIFY2(std::abs(ours[k].length - theirs[k].length) <= 1e-9 * std::max(1.0, theirs[k].length),
                     qPrintable(QStringLiteral("%1: length %2, VTK %3").arg(what).arg(ours[k].length, 0, 'g', 15)
                                    .arg(theirs[k].length, 0, 'g', 15)));
            QVERIFY2(ours[k].points == theirs[k].points,
                     qPrintable(QStringLiteral("%1: %2 points, VTK %3").arg(what).arg(ours[k].points).arg(theirs[k].points)));
            // Two empty cuts agree without proving anything, so the cuts with points are counted.
            // There must be at least as many as there are names, 6 of 24 for the six boundaries of
            // the well mesh and four planes.
            crossing += ours[k].points > 0 ? 1 : 0;
        }
        // Most cuts cross their boundary.
        QVERIFY(crossing >= names.size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    void cleanupTestCase()
    {
        // A copy of the ids, as the loop removes views while it runs.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // A type is a position in the solver's list of display names. The expected texts come from
    // that list, so the rows check the lookup and its two ends, not the wording.
    void texts_data()
    {
        QTest::addColumn<bool>("selka");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("typeName");
        const QStringList selka = getSelkaBCTypeDisplayNameList();
        const QStringList dravo = getDravoBCTypeDisplayNameList();
        QTest::newRow("Selka -1") << true << qint64(-1) << QString();
        QTest::newRow("Selka wall") << true << qint64(0) << selka.value(0);
        QTest::newRow("Selka farfield") << true << qint64(1) << selka.value(1);
        QTest::newRow("Selka symmetry") << true << qint64(2) << selka.value(2);
        // The size is the first position past the end, and it moves along if the list grows.
        QTest::newRow("Selka out of range") << true << qint64(selka.size()) << QString();
        QTest::newRow("Dravo axis") << false << qint64(1) << dravo.value(1);
        QTest::newRow("Dravo out of range") << false << qint64(99) << QString();
    }

    void texts()
    {
        QFETCH(bool, selka);
        QFETCH(qint64, type);
        QFETCH(QString, typeName);
        // The cast gives both branches one type; two pointers to different derived classes have no
        // common type in a conditional expression.
        CUnstructuredSimulation* simulation =
            selka ? static_cast<CUnstructuredSimulation*>(new CSelkaSimulation) : new CDravoSimulation;
        const qint64 view = ++m_nextView;
        SimulationManager()->addSimulation(simulation, view);
        const qint64 item = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnstructuredBlock*>(simulation->getItem(item, -1));
        // No mesh file is needed for the texts: the BC is made by hand. It exists, with its type
        // set, before createSelectable runs, and face() then finds a selectable for it.
        const qint64 bc = block->createBC(QStringLiteral("outlet"), 0, false);
        block->setBCType(bc, type);
        block->createSelectable(-1);
        CUnstructuredBCSelectable* selectable = face(view, block, bc);
        QVERIFY(selectable);
        // A type outside the list leaves the brackets empty: "Face outlet []".
        QCOMPARE(selectable->getStatusbarString(), QStringLiteral("Face outlet [%1]").arg(typeName));
        // Column 0 is the name and column 1 the type; the numbers on either side, -1 and 2, give
        // empty text.
        QCOMPARE(selectable->getColumnText(-1), QString());
        QCOMPARE(selectable->getColumnText(0), QStringLiteral("outlet"));
        QCOMPARE(selectable->getColumnText(1), typeName);
        QCOMPARE(selectable->getColumnText(2), QString());
        // The same mask by which blockDisplayState counts the faces of a block.
        QCOMPARE(selectable->getMask(), qint64(2));
        QVERIFY(selectable->getIsMainSelectable());
        QVERIFY(selectable->getCanAddToCoordinateSurface());
        QCOMPARE(selectable->getAnalyzeDataFilterList(), selka ? QVector<qint64>{7} : QVector<qint64>());
        // The parent is the block's main selectable in the same view, not in another one.
        QCOMPARE(selectable->getParent(), block->getMainSelectable(view));
        // Without its block the texts are empty.
        simulation->removeItem(item, -1);
        // Built from ids alone, so it can exist without a block and has to look the block up when
        // asked for a text. The pointers `block` and `selectable` are not used once the item is
        // removed.
        CSelkaBCSelectable orphan(2, simulation->getId(), view, item, bc, false);
        QCOMPARE(orphan.getStatusbarString(), QString());
        QCOMPARE(orphan.getColumnText(0), QString());
    }

    void duplicateInAnotherView()
    {
        auto* simulation = new CSelkaSimulation;
        const qint64 view = ++m_nextView, other = ++m_nextView;
        SimulationManager()->addSimulation(simulation, view);
        const QString path = unscase::writeCube(m_dir.path(), QStringLiteral("dup.cgns"), 2, 0.0);
        CUnstructuredBlock* block = unscase::addBlock(simulation, path, QStringLiteral("A"));
        CUnstructuredBCSelectable* selectable = face(view, block, 3);
        // A display type and a colour set here by hand, so that the comparison below has values of
        // its own to find in the copy.
        selectable->setDisplayType(DISPLAY_SHADED, false);
        selectable->setShadeColor(QColor(10, 200, 30), false);
        // The case was not added to the other view. The copy must still be registered there under
        // its own id, which the lookup in the next check shows.
        ISelectable* copy = selectable->createDuplicate(other, block->getItemId());
        QVERIFY(dynamic_cast<CSelkaBCSelectable*>(copy));
        QCOMPARE(SelectableManager()->getSelectable(other, simulation->getId(), copy->getId()), copy);
        // The copy keeps the BC and the block, so its name column reads the same.
        QCOMPARE(dynamic_cast<CUnstructuredBCSelectable*>(copy)->getBCId(), qint64(3));
        QCOMPARE(copy->getColumnText(0), block->getBCName(3));
        // The same display (the bytes differ only in the legend's drawable id).
        QCOMPARE(copy->getDisplayType(), DISPLAY_SHADED);
        QCOMPARE(copy->getShadeColor(), QColor(10, 200, 30));
        QCOMPARE(copy->getWireframeColor(), selectable->getWireframeColor());
        QCOMPARE(copy->getLineThickness(), selectable->getLineThickness());
        QCOMPARE(copy->getVisible(false), selectable->getVisible(false));
        QCOMPARE(copy->getViewId(), other);
    }

    void normalRangeAndMisses()
    {
        auto* simulation = new CDravoSimulation;
        const qint64 view = ++m_nextView;
        SimulationManager()->addSimulation(simulation, view);
        const QString path = unscase::writeCube(m_dir.path(), QStringLiteral("range.cgns"), 2, 0.0);
        CUnstructuredBlock* block = unscase::addBlock(simulation, path, QStringLiteral("A"));
        // The BC "wall" (z = 1) moved up to z = 3.
        CTransform lift;
        DMatrix4x4 matrix;
        // Element (2, 3) is the last column of the z row, the shift along z, which takes the wall
        // from z = 1 to z = 3.
        matrix(2, 3) = 2.0;
        lift.setMatrix(matrix);
        block->transformItem(lift, false);
        qint64 wall = -1;
        for (qint64 id : block->getBCIdList())
            if (block->getBCName(id) == QLatin1String("wall"))
                wall = id;
        CUnstructuredBCSelectable* selectable = face(view, block, wall);
        // The range is the smallest and largest normal · point over the boundary, after the
        // block's transform: for a flat wall at z = 3 both are 3.
        QCOMPARE(selectable->calculatePlaneNormalRange(DVector3D(0, 0, 1), -1.0), qMakePair(3.0, 3.0));
        // The normal is used as given and not scaled to length 1, so 2 · 3 = 6.
        QCOMPARE(selectable->calculatePlaneNormalRange(DVector3D(0, 0, 2), -1.0), qMakePair(6.0, 6.0));
        // Along x the wall runs from 0 to 1, which the lift along z doesn't change.
        QCOMPARE(selectable->calculatePlaneNormalRange(DVector3D(1, 0, 0), -1.0), qMakePair(0.0, 1.0));

        // The outputs hold recognisable values before the calls, so that lists left alone can be
        // told from lists that were emptied.
        QVector<DVector3D> points(4, DVector3D(9, 9, 9));
        QVector<IVector3D> first(4), second(4), cuts;
        QVector<double> weights(4, 0.5);
        QVector<QVector<qint64>> polylines;
        QVector<qint64> list(3, 7);
        // BC ids start at 1, so 0 and count + 1 are the nearest ids outside. For them the range is
        // (1, 0), with the lower end above the upper one as the sign of an empty range, and the
        // cut leaves the caller's lists as they are, with 4 and 3 entries.
        for (qint64 outside : {qint64(0), qint64(block->getBCCount() + 1)}) {
            CDravoBCSelectable stray(2, simulation->getId(), view, block->getItemId(), outside, false);
            QCOMPARE(stray.calculatePlaneNormalRange(DVector3D(0, 0, 1), -1.0), qMakePair(1.0, 0.0));
            stray.calculatePlaneIntersection(-1.0, DVector4D(0, 0, 1, -3), points, first, second, weights, cuts,
                                             polylines, list);
            QCOMPARE(points.size(), 4);
            QCOMPARE(list.size(), 3);
        }
        // A plane that misses the boundary empties the outputs.
        selectable->calculatePlaneIntersection(-1.0, DVector4D(0, 0, 1, -5), points, first, second, weights, cuts,
                                               polylines, list);
        QVERIFY(points.isEmpty() && first.isEmpty() && second.isEmpty() && weights.isEmpty() && list.isEmpty());
        // One through the lifted wall at x = 0.25 cuts it along y.
        selectable->calculatePlaneIntersection(-1.0, DVector4D(1, 0, 0, -0.25), points, first, second, weights,
                                               cuts, polylines, list);
        // The length 1 is the sum of the spans of the faces crossed, and three distinct points
        // mean two spans that meet in one shared point. Without counting shared points once, the
        // number would be 4.
        const SCutMeasure cut = measure(points, polylines);
        QCOMPARE(cut.length, 1.0);
        QCOMPARE(cut.points, 3);
        // Compared exactly: the points come back in the block's moved position, not in that of the
        // file.
        for (const DVector3D& p : qAsConst(points))
            QCOMPARE(p.z, 3.0);
    }

    void blockDisplayState_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("bytes") << false;
        QTest::newRow("JSON") << true;
    }

    // The block's display of its faces in a view: a state listing BCs 1 and
    // 3 styles those and removes the face of BC 2; damaged bytes change nothing.
    void blockDisplayState()
    {
        // Both formats run through the same steps and must leave the same display; the data row
        // just chooses which one is loaded at the end.
        QFETCH(bool, json);
        auto* simulation = new CDravoSimulation;
        const qint64 view = ++m_nextView, other = ++m_nextView;
        SimulationManager()->addSimulation(simulation, view);
        // The same case in a second view. The state is saved from the first view and loaded into
        // this one.
        SimulationManager()->addSimulation(simulation->getId(), other, -1);
        const qint64 item = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnstructuredBlock*>(simulation->getItem(item, -1));
        // The ids follow the order of creation: one is 1, two is 2 and three is 3.
        for (const char* name : {"one", "two", "three"})
            block->createBC(QString::fromLatin1(name), 0, false);
        // With -1 both views get their faces: the first is styled below, and the second is found
        // to have three.
        block->createSelectable(-1);
        // A colour on BC 1 and a display type on BC 3, so that a state applied to the wrong face
        // would show.
        face(view, block, 1)->setShadeColor(QColor(200, 10, 10), false);
        face(view, block, 3)->setDisplayType(DISPLAY_SHADED, false);
        // The stored state lists BCs 1 and 3 only.
        block->clearBCSelectable(view, 2);
        const QByteArray bytes = block->saveDispToByteArray(view);
        const QJsonObject object = block->saveDispToJson(view);
        QCOMPARE(object.value(QStringLiteral("bcs")).toArray().size(), 2);
        // The second entry of the list carries id 3. Entries must be matched by this id and not by
        // their position, or the style of BC 3 would land on BC 2.
        QCOMPARE(object.value(QStringLiteral("bcs")).toArray().at(1).toObject().value(QStringLiteral("bcIndex")).toInt(), 3);
        // View -1 is no view to load into, so whole and correct bytes are refused too.
        QVERIFY(!block->loadDispFromByteArray(bytes, -1, 1.7));
        const QByteArray before = block->saveDispToByteArray(other);
        // Tries each cut-off length, from no bytes to one byte short. Each load must be refused,
        // and the view must save the same bytes afterwards as before, so nothing may be applied
        // before the whole state has been read.
        for (int length = 0; length < bytes.size(); ++length)
            QVERIFY(!block->loadDispFromByteArray(bytes.left(length), other, 1.7));
        QCOMPARE(block->saveDispToByteArray(other), before);
        // The other view still has the face of BC 2, although the first view lost it; this makes
        // its removal by the load below a real change.
        QCOMPARE(SelectableManager()->getItemSelectableList(other, simulation->getId(), item, 2).size(), 3);
        QVERIFY(json ? block->loadDispFromJson(object, other, 1.0) : block->loadDispFromByteArray(bytes, other, 1.7));
        // The state doesn't list BC 2, so loading it takes this face away instead of leaving it
        // with its old style.
        QVERIFY(!face(other, block, 2));
        QCOMPARE(face(other, block, 1)->getShadeColor(), QColor(200, 10, 10));
        QCOMPARE(face(other, block, 3)->getDisplayType(), DISPLAY_SHADED);
        // Deleting a BC takes its faces from both views.
        QCOMPARE(block->deleteBC(3), qint64(3));
        QVERIFY(!face(view, block, 3) && !face(other, block, 3));
        QCOMPARE(block->deleteBC(3), qint64(-1));
        // Two BCs are left, so the next one gets id 3 again. Ids are reused, and one kept from
        // before a deletion may name another BC.
        QCOMPARE(block->createBC(QStringLiteral("four"), 0, true), qint64(3));
    }

    void cutsAgreeWithVtk_data()
    {
        QTest::addColumn<bool>("gmsh");
        QTest::addColumn<bool>("moved");
        QTest::newRow("cgnslib mixed mesh") << false << false;
        QTest::newRow("cgnslib mixed mesh, moved") << false << true;
        QTest::newRow("gmsh mesh") << true << false;
        QTest::newRow("gmsh mesh, moved") << true << true;
    }

    void cutsAgreeWithVtk()
    {
        QFETCH(bool, gmsh);
        QFETCH(bool, moved);
        REQUIRE_PYTHON_MODULES("vtk");
        cgnsfixtures::SMeshZone zone;
        QStringList names;
        QString path;
        // A box of 1 by 2 by 1. Surfaces 1 and 2 are its ends in x, inlet and outlet, and the
        // other four together are the wall, so one BC also covers faces in different planes.
        if (gmsh) {
            const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("gmsh"));
            QDir().mkpath(folder);
            const QString failure = cgnsfixtures::meshWithGmsh(
                folder,
                "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 2, 1};\nMesh.MeshSizeMax = 0.3;\n"
                "Physical Volume(\"fluid\") = {1};\nPhysical Surface(\"inlet\") = {1};\n"
                "Physical Surface(\"outlet\") = {2};\nPhysical Surface(\"wall\") = {3, 4, 5, 6};\n",
                zone);
            // A gmsh that isn't installed is handled apart from one that fails: this check comes
            // first, and any text that gets past it is an error of the mesh run.
            REQUIRE_PEER(!failure.contains(QStringLiteral("not on the PATH")), "gmsh on the PATH");
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            names = QStringList{"inlet", "outlet", "wall"};
            path = QDir(folder).filePath(QStringLiteral("box.cgns"));
        } else {
            zone = cgnsfixtures::wellZone();
            names = QStringList{"top", "xmax", "xmin", "ymax", "ymin", "zmin"};
            path = QDir(m_dir.path()).filePath(QStringLiteral("well.cgns"));
        }
        // The program reads this file, and VTK's boundary files are later written from the same
        // zone, so both sides cut the same faces.
        QVERIFY(cgnsfixtures::writeMesh(path, {zone}));
        auto* simulation = new CSelkaSimulation;
        const qint64 view = ++m_nextView;
        SimulationManager()->addSimulation(simulation, view);
        CUnstructuredBlock* block = unscase::addBlock(simulation, path, QStringLiteral("mesh"));
        for (const QString& name : names)
            QVERIFY2(block->getBCIdList().size() >= names.size(), qPrintable(name));
        DMatrix4x4 matrix;
        if (moved) {
            // A turn of 30 degrees about z, then a shift.
            const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
            // The rows hold the turn and, in the last column, the shift (0.4, -0.7, 1.1). The
            // point (1, 0, 0) goes to about (1.266, -0.2, 1.1).
            matrix = DMatrix4x4(c, -s, 0, 0.4, s, c, 0, -0.7, 0, 0, 1, 1.1, 0, 0, 0, 1);
            CTransform transform;
            transform.setMatrix(matrix);
            block->transformItem(transform, false);
        }
        // Planes that pass through no grid point of the meshes.
        const QVector<DVector4D> planes{DVector4D(1, 0.3, 0.2, -0.537), DVector4D(0.1, 1, -0.4, -0.61),
                                        DVector4D(-0.35, 0.2, 1, -0.4731), DVector4D(0.7, -0.9, 0.5, 0.0917)};
        // A plane through a grid point would leave the number of points to how each side treats a
        // tie. That is why the offsets are odd numbers, and why a moved block gets planes moved
        // with it: they cross the edges at the same places.
        QVector<DVector4D> used;
        for (const DVector4D& p : planes) {
            // The planes follow the block when it moves, so they cut the same faces.
            if (!moved) {
                used << p;
                continue;
            }
            const DVector3D n(p.x, p.y, p.z);
            // Turning the normal with the block is enough because the matrix holds just a rotation
            // and a shift. With a scale in it, the normal would need the inverse transpose.
            const DVector3D rotated(matrix(0, 0) * n.x + matrix(0, 1) * n.y + matrix(0, 2) * n.z,
                                    matrix(1, 0) * n.x + matrix(1, 1) * n.y + matrix(1, 2) * n.z,
                                    matrix(2, 0) * n.x + matrix(2, 1) * n.y + matrix(2, 2) * n.z);
            const DVector3D t(matrix(0, 3), matrix(1, 3), matrix(2, 3));
            // For a moved point p' = Rp + t, the new w is the old one minus the turned normal · t,
            // so that n' · p' + w' equals n · p + w. For the first plane the normal becomes about
            // (0.716, 0.760, 0.2), its product with the shift is about -0.025, and w goes from
            // -0.537 to about -0.512.
            used << DVector4D(rotated.x, rotated.y, rotated.z, p.w - (rotated.x * t.x + rotated.y * t.y + rotated.z * t.z));
        }
        // The matrix goes along only for a moved block; null tells vtkMeasures to leave it out.
        compareWithVtk(block, view, zone, names, used, moved ? &matrix : nullptr);
    }

    // The plane filter over gmsh's box wall (its faces y = 0, y = 2, z = 0
    // and z = 1) cut at y = 0.77: the two straight lines z = 0 and z = 1
    // from x = 0 to 1, each cut point once, in order along its line, the
    // arc length running from 0 to 1 along each.
    void planeFilterFollowsTheWallLines()
    {
        // A folder of its own, as cutsAgreeWithVtk also writes a box.cgns.
        const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("gmsh-lines"));
        QDir().mkpath(folder);
        cgnsfixtures::SMeshZone zone;
        const QString failure = cgnsfixtures::meshWithGmsh(
            folder,
            "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 2, 1};\nMesh.MeshSizeMax = 0.3;\n"
            "Physical Volume(\"fluid\") = {1};\nPhysical Surface(\"inlet\") = {1};\n"
            "Physical Surface(\"outlet\") = {2};\nPhysical Surface(\"wall\") = {3, 4, 5, 6};\n",
            zone);
        REQUIRE_PEER(!failure.contains(QStringLiteral("not on the PATH")), "gmsh on the PATH");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString path = QDir(folder).filePath(QStringLiteral("box.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(path, {zone}));
        auto* simulation = new CSelkaSimulation;
        const qint64 view = ++m_nextView;
        SimulationManager()->addSimulation(simulation, view);
        CUnstructuredBlock* block = unscase::addBlock(simulation, path, QStringLiteral("mesh"));
        qint64 wallId = -1;
        for (qint64 id : block->getBCIdList())
            if (block->getBCName(id) == QLatin1String("wall"))
                wallId = id;
        CUnstructuredBCSelectable* wall = face(view, block, wallId);
        QVERIFY(wall);
        const DVector4D plane(0, 1, 0, -0.77);
        QVector<DVector3D> points;
        QVector<IVector3D> first, second, cuts;
        QVector<double> weights;
        QVector<QVector<qint64>> polylines;
        QVector<qint64> list;
        // The cut taken straight from the face gives the number of distinct points that the filter
        // has to reach below.
        wall->calculatePlaneIntersection(-1.0, plane, points, first, second, weights, cuts, polylines, list);
        const SCutMeasure cut = measure(points, polylines);
        // More than eight points on two lines means at least five on one of them, so the check of
        // their order has something to work on.
        QVERIFY(cut.points > 8);

        CPlaneIntersectDataFilter f(simulation->getId(), view, {wall->getId()}, false);
        // This choice makes y the normal: the samples below must all lie at y = 0.77.
        f.setPropertyValue(QStringLiteral("PlaneNormalCB"), QStringLiteral("1"));
        f.setPropertyValue(QStringLiteral("PlaneValue"), QStringLiteral("0.77"));
        // The filter gives each distinct point one sample; a point shared by two neighbouring
        // faces must not come twice.
        QCOMPARE(f.getSampleCount(), qint64(cut.points));
        // The range includes both ends, hence the count minus 1.
        const QPoint all(0, int(f.getSampleCount() - 1));
        const QVector<double> x = f.getSampleData(DataId::X, all, false);
        const QVector<double> y = f.getSampleData(DataId::Y, all, false);
        const QVector<double> z = f.getSampleData(DataId::Z, all, false);
        const QVector<double> r = f.getSampleData(DataId::ArcLength, all, false);
        // Line by line: z stays, x runs from one end to the other and R is
        // the distance from the line's first point.
        QVector<int> starts;
        for (int n = 0; n < x.size(); ++n) {
            QVERIFY(std::fabs(y.at(n) - 0.77) < 1e-12);
            // A distance of exactly 0 marks the start of a line. The test for n == 0 comes first,
            // so `starts` has an entry before the code below asks for the last one.
            if (n == 0 || r.at(n) == 0.0) {
                starts << n;
                // A line may begin at either end, x = 0 or x = 1, but not in the middle.
                QVERIFY(std::fabs(x.at(n)) < 1e-12 || std::fabs(x.at(n) - 1.0) < 1e-12);
                continue;
            }
            const int start = starts.last();
            // Compared exactly, since both lines lie in flat faces of the box, at z = 0 and z = 1;
            // a sample from the other line would differ by 1.
            QVERIFY2(z.at(n) == z.at(start), qPrintable(QString::number(n)));
            // The distance must match the step in x from the start of the line and grow with each
            // sample. Points out of order would make it fall somewhere. Sample n - 1 exists, as
            // the first sample never gets here.
            QVERIFY2(std::fabs(r.at(n) - std::fabs(x.at(n) - x.at(start))) < 1e-12 && r.at(n) > r.at(n - 1),
                     qPrintable(QStringLiteral("sample %1: x %2, R %3").arg(n).arg(x.at(n)).arg(r.at(n))));
        }
        QCOMPARE(starts.size(), 2);
        // A set, as it doesn't matter which of the two lines comes first.
        QCOMPARE(QSet<double>({z.at(starts.at(0)), z.at(starts.at(1))}), QSet<double>({0.0, 1.0}));
        // The last samples of the two lines: the one before the second start and the last of all.
        // Both must have come the full length of 1, so neither line stops short.
        for (int end : {starts.at(1) - 1, int(x.size()) - 1})
            QVERIFY(std::fabs(r.at(end) - 1.0) < 1e-12);
    }
};

} // namespace tst_unstructuredbcselectables

using tst_unstructuredbcselectables::TestUnstructuredBCSelectables;

// The macro supplies main and runs initTestCase before the tests and cleanupTestCase after them.
QTEST_MAIN(TestUnstructuredBCSelectables)
#include "tst_unstructuredbcselectables.moc"
