// The display state of Selka and Dravo cases in a view and what carries it:
// the byte form (round trips, single-precision normals, zero counts, every
// truncated prefix refused with the view unchanged, an independent Python
// struct decoder) and the JSON form with its older layouts; the display
// files (the dated backup in the result folder checked with jq, the restore
// offer, the legacy binary file, refusals and override errors); and the
// analysis loading (first display of the faces, the result search of a
// reload, a refresh that keeps the user's state, an emptied folder).

#include "analysis/analyzeitemmanager.h"
#include "analysis/tableitem.h"
#include "io/dataservices.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "modules/unstructured/common/unstructureddisplayrecord.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/peers.h"
#include "support/recordingdocumentgui.h"
#include "support/resultprobe.h"
#include "support/runfolders.h"
#include "support/unscase.h"
#include "support/viewmainwindow.h"

#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace tst_unstructureddisplay {

namespace {

using resultprobe::DRAVO;
using resultprobe::SELKA;

const QStringList kBCs{QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_body")};

int countOf(ISimulation* s, qint64 view, qint64 kind)
{
    return SelectableManager()->getSelectableList(view, s->getId(), kind, false).size();
}

CCoordinateSurfaceSelectable* cutAt(ISimulation* s, qint64 view, int n)
{
    return dynamic_cast<CCoordinateSurfaceSelectable*>(
        SelectableManager()->getSelectableList(view, s->getId(), 4, false).value(n));
}

// The faces of the case in the view: "name:visible:displayType" in list order.
QStringList facesOf(ISimulation* s, qint64 view)
{
    QStringList out;
    for (ISelectable* f : SelectableManager()->getSelectableList(view, s->getId(), 2, false))
        out << QStringLiteral("%1:%2:%3")
                   .arg(f->getColumnText(0))
                   .arg(f->getVisible(false) ? 1 : 0)
                   .arg(int(f->getDisplayType()));
    return out;
}

QString runPython(const QString& script, const QStringList& arguments, bool& ok)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
    ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        return QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The look in JSON without what a loader never restores: the legend's own
// id inside each drawable, and the streamlines (not part of the byte form);
// numbers in single precision, as the byte form keeps a plane's normal.
QJsonValue lookOf(const QJsonValue& value)
{
    if (value.isDouble())
        return double(float(value.toDouble()));
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(lookOf(v));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() != QLatin1String("annotationColormap") && it.key() != QLatin1String("streamlines"))
            out.insert(it.key(), lookOf(it.value()));
    return out;
}

// A case's display in a view: its byte form and its look.
struct SState
{
    QByteArray bytes;
    QJsonValue look;
};

SState stateOf(CUnstructuredSimulation* s, qint64 view) { return {s->saveDispToByteArray(view), lookOf(s->saveDispToJson(view))}; }

// Where two states part: the byte form's blocks, planes and iso-surface
// items, then the look of every block and selectable; empty when they agree.
QString difference(const SState& a, const SState& b)
{
    CUnstructuredDisplayRecord x, y;
    if (!CUnstructuredDisplayRecord::parse(a.bytes, x) || !CUnstructuredDisplayRecord::parse(b.bytes, y))
        return QStringLiteral("unreadable");
    if (x.blocks.size() != y.blocks.size())
        return QStringLiteral("block count");
    for (int n = 0; n < x.blocks.size(); ++n)
        if (x.blocks[n].identification != y.blocks[n].identification)
            return QStringLiteral("block %1").arg(n);
    if (x.coordinates.size() != y.coordinates.size())
        return QStringLiteral("coordinate count");
    for (int n = 0; n < x.coordinates.size(); ++n)
        if (x.coordinates[n].normal != y.coordinates[n].normal || x.coordinates[n].value != y.coordinates[n].value
            || x.coordinates[n].range != y.coordinates[n].range)
            return QStringLiteral("coordinate %1").arg(n);
    if (x.isos.size() != y.isos.size())
        return QStringLiteral("iso count");
    for (int n = 0; n < x.isos.size(); ++n)
        if (x.isos[n].identifications != y.isos[n].identifications)
            return QStringLiteral("iso %1").arg(n);
    if (x.extremes.size() != y.extremes.size())
        return QStringLiteral("extreme count");
    if (a.look != b.look)
        return QStringLiteral("look");
    return QString();
}

#define COMPARE_STATE(actual, expected)                                                                        \
    do {                                                                                                       \
        const QString where_ = difference(actual, expected);                                                   \
        QVERIFY2(where_.isEmpty(), qPrintable(where_));                                                        \
    } while (false)

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestUnstructuredDisplay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_config;
    CViewMainWindow m_window;
    CRecordingDocumentGui m_gui;
    qint64 m_nextView = 900;
    QString m_workingFolder;
    QString m_cube;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    qint64 newView()
    {
        const qint64 view = ++m_nextView;
        m_window.m_views.insert(view, CViewMainWindow::SView());
        return view;
    }

    // A case with two blocks of the cube grid named first and second, shown
    // in a new view.
    CUnstructuredSimulation* twoBlocks(int kind, qint64& view, const QString& first = QStringLiteral("left"),
                                       const QString& second = QStringLiteral("right"))
    {
        view = newView();
        CUnstructuredSimulation* s = resultprobe::newShownCase(kind, view);
        unscase::addBlock(s, m_cube, first);
        unscase::addBlock(s, m_cube, second);
        return s;
    }

    // Two coordinate surfaces, an iso-surface of both blocks, an extreme point
    // and a streamline in the view.
    static void decorate(CUnstructuredSimulation* s, qint64 view)
    {
        for (int n = 0; n < 2; ++n) {
            auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(
                SelectableManager()->getSelectable(view, -1, s->createCoordinateSurface(view, false)));
            cut->getIntersector()->setPlane(DVector3D(0.1, 0.2 + n, 0.3), 0.25 + n);
            cut->getIntersector()->m_planeRange = QPointF(-1.5 - n, 2.5 + n);
        }
        auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
            SelectableManager()->getSelectable(view, -1, s->createISOSurface(view, false)));
        iso->setItemIdList(s->getItemIdList(0));
        s->createExtremePoint(view, false);
        s->createStreamline(view, false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TZ", "UTC");
        tzset();
        installDataServices();
        IDocumentGui::install(&m_gui);
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_workingFolder = QDir::currentPath();
        m_cube = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        QVERIFY(!m_cube.isEmpty());
    }

    void cleanupTestCase()
    {
        WidgetManager()->removeWidget(&m_window);
        IDocumentGui::install(nullptr);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void init()
    {
        m_gui.m_messages.clear();
        m_gui.m_chosenFile.clear();
    }
    void cleanup() { QDir::setCurrent(m_workingFolder); }

    // ---- Byte form ---------------------------------------------------------------------------

    void bytesRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("Selka") << int(SELKA);
        QTest::newRow("Dravo") << int(DRAVO);
    }

    // A view changed after the save (a face hidden, a surface removed, an
    // iso-surface added) comes back to the saved state; the normal comes back
    // in single precision; streamlines are not part of the form.
    void bytesRoundTrip()
    {
        QFETCH(int, kind);
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(kind, view);
        decorate(s, view);
        const SState savedState = stateOf(s, view);
        const QByteArray& saved = savedState.bytes;
        QCOMPARE(s->saveDispToByteArray(-1), s->getSavedDisplayBytes());

        SelectableManager()->getSelectableList(view, s->getId(), 2, false).first()->setVisible(false, false);
        SelectableManager()->removeSelectable(cutAt(s, view, 1), true);
        s->createISOSurface(view, false);
        s->createExtremePoint(view, false);
        s->createStreamline(view, false);
        QVERIFY(s->saveDispToByteArray(view) != saved);

        QVERIFY(s->loadDispFromByteArray(saved, view, 1.7));
        COMPARE_STATE(stateOf(s, view), savedState);
        QCOMPARE(countOf(s, view, 4), 2);
        QCOMPARE(countOf(s, view, 8), 1);
        QCOMPARE(countOf(s, view, 16), 1);
        QCOMPARE(countOf(s, view, 64), 2);
        const CPlaneIntersector* cut = cutAt(s, view, 1)->getIntersector();
        QCOMPARE(cut->m_planeNormal.x, double(float(0.1)));
        QCOMPARE(cut->m_planeNormal.y, double(float(1.2)));
        QVERIFY(cut->m_planeNormal.x != 0.1);
        QCOMPARE(cut->m_planeRange, QPointF(-2.5, 3.5));

        // The same content in a case of the other solver gives the same bytes.
        qint64 other = -1;
        CUnstructuredSimulation* twin = twoBlocks(kind == SELKA ? DRAVO : SELKA, other);
        QVERIFY(twin->loadDispFromByteArray(saved, other, 1.7));
        COMPARE_STATE(stateOf(twin, other), savedState);
    }

    // Empty bytes change nothing; four zero counts remove the display items
    // and keep the streamlines; every truncated form is refused with the view
    // as it was.
    void bytesEdges()
    {
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(SELKA, view);
        decorate(s, view);
        const QByteArray before = s->saveDispToByteArray(view);
        QVERIFY(s->loadDispFromByteArray(QByteArray(), view, 1.7));
        QCOMPARE(s->saveDispToByteArray(view), before);

        for (int cut = 1; cut < before.size(); ++cut)
            QVERIFY2(!s->loadDispFromByteArray(before.left(cut), view, 1.7), qPrintable(QString::number(cut)));
        QVERIFY(!s->loadDispFromByteArray(before + QByteArray(1, '\0'), view, 1.7));
        QCOMPARE(s->saveDispToByteArray(view), before);
        QCOMPARE(countOf(s, view, 4), 2);

        QByteArray zeros;
        QDataStream stream(&zeros, QIODevice::WriteOnly);
        stream << qint64(0) << qint64(0) << qint64(0) << qint64(0);
        QVERIFY(s->loadDispFromByteArray(zeros, view, 1.7));
        QCOMPARE(countOf(s, view, 4) + countOf(s, view, 8) + countOf(s, view, 16), 0);
        QCOMPARE(countOf(s, view, 64), 1);
        // A count far beyond the bytes is refused before anything is read.
        QByteArray huge;
        QDataStream big(&huge, QIODevice::WriteOnly);
        big << qint64(1) << QByteArray("id") << QByteArray() << qint64(1) << qint64(1LL << 40);
        QVERIFY(!s->loadDispFromByteArray(huge, view, 1.7));
    }

    // A decoder written from the byte layout reads what the case wrote.
    void bytesReadByPython()
    {
        REQUIRE_PEER(QFileInfo::exists(QStringLiteral("/usr/bin/python3")), QStringLiteral("/usr/bin/python3"));
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(DRAVO, view);
        decorate(s, view);
        const QString file = path(QStringLiteral("display.bin"));
        QVERIFY(writeBytes(file, s->saveDispToByteArray(view)));
        bool ok = false;
        const QString script = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/unstructured/decode_display.py");
        const QString out = runPython(script, {file}, ok);
        QVERIFY2(ok, qPrintable(out));
        const QJsonObject decoded = QJsonDocument::fromJson(out.toUtf8()).object();
        QCOMPARE(decoded.value("blocks").toArray().size(), 2);
        const QJsonArray cuts = decoded.value("coordinateSurfaces").toArray();
        QCOMPARE(cuts.size(), 2);
        for (int n = 0; n < 2; ++n) {
            const CPlaneIntersector* cut = cutAt(s, view, n)->getIntersector();
            const QJsonObject c = cuts.at(n).toObject();
            QCOMPARE(c.value("normal").toArray().at(2).toDouble(), double(float(cut->m_planeNormal.z)));
            QCOMPARE(c.value("value").toDouble(), cut->m_dPlaneOffset);
            QCOMPARE(c.value("range").toArray().at(1).toDouble(), cut->m_planeRange.y());
        }
        QCOMPARE(decoded.value("isoItemCounts").toArray(), QJsonArray{2});
        QCOMPARE(decoded.value("extremePoints").toInt(), 1);
        QCOMPARE(decoded.value("trailing").toInt(), 0);
    }

    // ---- JSON form ---------------------------------------------------------------------------

    void jsonRoundTrip()
    {
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(SELKA, view);
        decorate(s, view);
        const QJsonObject saved = s->saveDispToJson(view);
        QCOMPARE(saved.keys(), (QStringList{"coordinateSurfaces", "extremePoints", "isoSurfaces", "meshBlocks",
                                            "streamlines"}));
        QCOMPARE(saved.value("isoSurfaces").toArray().at(0).toObject().value("itemNames").toArray(),
                 (QJsonArray{"left", "right"}));
        SelectableManager()->getSelectableList(view, s->getId(), 2, false).first()->setVisible(false, false);
        SelectableManager()->removeSelectable(cutAt(s, view, 0), true);
        s->createStreamline(view, false);
        QVERIFY(s->loadDispFromJson(saved, view, 1.0));
        QCOMPARE(lookOf(s->saveDispToJson(view)), lookOf(saved));
        QCOMPARE(countOf(s, view, 64), 1);

        // Missing sections remove their kinds; blocks stay as they are.
        QVERIFY(s->loadDispFromJson(QJsonObject(), view, 1.0));
        QCOMPARE(countOf(s, view, 4) + countOf(s, view, 8) + countOf(s, view, 16) + countOf(s, view, 64), 0);
        QCOMPARE(lookOf(s->saveDispToJson(view).value("meshBlocks")), lookOf(saved.value("meshBlocks")));
    }

    // Two blocks of one name: both entries go to the first block.
    void jsonBlocksByName()
    {
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(DRAVO, view, QStringLiteral("same"), QStringLiteral("same"));
        const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, s->getId(), 2, false);
        const int perBlock = faces.size() / 2;
        faces.at(0)->setVisible(false, false);   // first block's first face
        const QJsonObject saved = s->saveDispToJson(view);
        faces.at(0)->setVisible(true, false);
        faces.at(perBlock)->setVisible(false, false);   // second block's first face
        QJsonObject swapped = saved;
        QJsonArray blocks = saved.value("meshBlocks").toArray();
        const QJsonValue first = blocks.at(0);
        blocks[0] = blocks.at(1);
        blocks[1] = first;
        swapped.insert("meshBlocks", blocks);
        QVERIFY(s->loadDispFromJson(swapped, view, 1.0));
        // The first block ends with the first entry's display (applied last:
        // its first face hidden); the second keeps its own.
        QVERIFY(!faces.at(0)->getVisible(false));
        QVERIFY(!faces.at(perBlock)->getVisible(false));
    }

    // The older layouts: "blocks" with Base64 identifications and display
    // bytes, planes beside the selectable, items by identification.
    void jsonOlderForms()
    {
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(SELKA, view);
        CItem* right = s->getItemList(0).at(1);
        ISelectable* face = SelectableManager()->getItemSelectableList(view, s->getId(), right->getItemId(), 2).first();
        face->setVisible(false, false);
        const QByteArray hidden = right->saveDispToByteArray(view);
        face->setVisible(true, false);
        const QString identification = QString::fromLatin1(right->saveIdentification().toBase64());
        const QJsonObject old{
            {"blocks", QJsonArray{QJsonObject{{"blockName", "nothing of that name"},
                                              {"identification", identification},
                                              {"disp", QString::fromLatin1(hidden.toBase64())}}}},
            {"coordinateSurfaces",
             QJsonArray{QJsonObject{{"planeNormal", QJsonArray{0, 0, 2}}, {"planeRange", QJsonArray{-3, 4}},
                                    {"planeValue", 3.5}},
                        QJsonObject{{"planeNormal", QJsonArray{1, 0, 0}}, {"planeRange", QJsonArray{7}}},
                        QJsonObject{{"planeRange", QJsonArray{5, 6}}, {"planeValue", 9}}}},
            {"isoSurfaces", QJsonArray{QJsonObject{{"itemIdentifications", QJsonArray{identification, "AAAA"}}},
                                       QJsonObject{{"itemNames", QJsonArray{"gone"}}}}}};
        QVERIFY(s->loadDispFromJson(old, view, -1.0));
        QVERIFY(!face->getVisible(false));
        QCOMPARE(countOf(s, view, 4), 3);
        const CPlaneIntersector* first = cutAt(s, view, 0)->getIntersector();
        QCOMPARE(first->m_planeNormal, DVector3D(0, 0, 2));
        QCOMPARE(first->m_planeRange, QPointF(-3, 4));
        QCOMPARE(first->m_dPlaneOffset, 3.5);
        // A range shorter than two numbers is 0, 0 and clamps the value to 0.
        const CPlaneIntersector* second = cutAt(s, view, 1)->getIntersector();
        QCOMPARE(second->m_planeRange, QPointF(0, 0));
        QCOMPARE(second->m_dPlaneOffset, 0.0);
        // Range and value without a normal are not read.
        QVERIFY(cutAt(s, view, 2)->getIntersector()->m_dPlaneOffset != 9.0);
        // The iso-surface whose items are all gone takes no selectable.
        QCOMPARE(countOf(s, view, 8), 1);
        auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
            SelectableManager()->getSelectableList(view, s->getId(), 8, false).first());
        QCOMPARE(iso->getItemIdList(), QVector<qint64>{right->getItemId()});
    }

    // ---- Display files -----------------------------------------------------------------------

    // The dated backup in the result folder: beside a CGNS "Directory" too,
    // and nowhere without an existing folder.
    void backup()
    {
        REQUIRE_PEER(peers::jqPresent(), QStringLiteral("jq"));
        const QDateTime when(QDate(2024, 1, 31), QTime(14, 5, 9));
        const QString folder = path(QStringLiteral("backup"));
        QDir().mkpath(folder);
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(SELKA, view);
        decorate(s, view);
        m_window.m_views[view].pivot = DVector3D(1, 2, 3);

        s->setParameter(QStringLiteral("Directory"), QString(), QString());
        QVERIFY(!s->backupDisplayToFile(view, when));
        s->setParameter(QStringLiteral("Directory"), QStringLiteral("/no/such/folder/case.cgns"), QString());
        QVERIFY(!s->backupDisplayToFile(view, when));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/2024-01-31~14:05:09~analyze.disp")));

        const QString result = QDir(folder).filePath(QStringLiteral("case.cgns"));
        QVERIFY(QFile::copy(m_cube, result));
        s->setParameter(QStringLiteral("Directory"), result, QString());
        QVERIFY(s->backupDisplayToFile(view, when));
        const QString written = QDir(folder).filePath(QStringLiteral("2024-01-31~14:05:09~analyze.disp"));
        QCOMPARE(s->getBackupFilePath(), written);
        QCOMPARE(peers::jq("keys_unsorted", written),
                 QStringLiteral(R"(["userCustomSettings","userCustomSettings_comment","version","viewer","viewportDisp"])"));
        QCOMPARE(peers::jq(".version", written), QStringLiteral("1"));
        QCOMPARE(peers::jq(".viewer.rotationPoint", written), QStringLiteral("[1,2,3]"));
        QCOMPARE(peers::jq("[.viewportDisp.coordinateSurfaces, .viewportDisp.streamlines] | map(length)", written),
                 QStringLiteral("[2,1]"));
        QFile text(written);
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = text.readAll().split('\n');
        QVERIFY(lines.value(1).startsWith("    \"userCustomSettings\": {"));
        for (const QByteArray& line : lines) {
            int indent = 0;
            while (indent < line.size() && line.at(indent) == ' ')
                ++indent;
            QVERIFY2(indent % 4 == 0, line.constData());
        }
        // The file reads back into another case of the same blocks.
        qint64 other = -1;
        CUnstructuredSimulation* copy = twoBlocks(DRAVO, other);
        QVERIFY(copy->importDispFromFile(written, other));
        COMPARE_STATE(stateOf(copy, other), stateOf(s, view));
        QCOMPARE(copy->getDisplayFilePath(), written);
        QCOMPARE(m_window.m_views[other].pivot, DVector3D(1, 2, 3));

        // The restore offers the folder's files, the last one pinned, and
        // applies the choice; Skip changes nothing.
        copy->setParameter(QStringLiteral("Directory"), result, QString());
        QVERIFY(runfolders::writeText(QDir(folder).filePath(QStringLiteral("sub/c.disp")), "{}"));
        m_gui.m_chosenFile.clear();
        QVERIFY(!copy->restoreDisplayFromFile(other));
        QCOMPARE(m_gui.m_offeredFiles,
                 (QStringList{QDir(folder).filePath("sub/c.disp"), written}));
        QCOMPARE(m_gui.m_offeredCurrent, written);
        m_gui.m_chosenFile = QDir(folder).filePath("sub/c.disp");
        QVERIFY(copy->restoreDisplayFromFile(other));
        QCOMPARE(countOf(copy, other, 4), 0);
        QCOMPARE(copy->getDisplayFilePath(), m_gui.m_chosenFile);
        // A pinned file that vanished is refused on opening.
        QVERIFY(QFile::remove(m_gui.m_chosenFile));
        QVERIFY(!copy->restoreDisplayFromFile(other));
        QVERIFY(!copy->importDispFromFile(m_gui.m_chosenFile, other));
        QCOMPARE(m_gui.m_messages.last(),
                 QStringLiteral("Display File: Could not open display file:\n") + m_gui.m_chosenFile);
    }

    // The forms a display file may take.
    void importForms()
    {
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(SELKA, view);
        decorate(s, view);
        const SState state = stateOf(s, view);
        const QByteArray& display = state.bytes;
        SelectableManager()->removeSelectable(cutAt(s, view, 0), true);
        const QDir dir(path(QStringLiteral("forms")));
        QDir().mkpath(dir.path());

        // The legacy binary file: version, display bytes, viewer bytes.
        QByteArray legacy;
        QDataStream stream(&legacy, QIODevice::WriteOnly);
        stream << 1.7 << display << QByteArray();
        QVERIFY(writeBytes(dir.filePath("legacy.disp"), legacy));
        QVERIFY(s->importDispFromFile(dir.filePath("legacy.disp"), view));
        COMPARE_STATE(stateOf(s, view), state);

        // An empty file is no complete binary form: refused, as for every
        // document kind, and the last display file stays.
        QVERIFY(writeBytes(dir.filePath("empty.disp"), QByteArray()));
        QVERIFY(!s->importDispFromFile(dir.filePath("empty.disp"), view));
        QCOMPARE(m_gui.m_messages.last(),
                 QStringLiteral("Display File: Invalid display file format:\n") + dir.filePath("empty.disp"));
        QCOMPARE(s->getDisplayFilePath(), dir.filePath("legacy.disp"));
        COMPARE_STATE(stateOf(s, view), state);

        // A damaged legacy display is refused and changes nothing.
        const QByteArray unchanged = s->saveDispToByteArray(view);
        QByteArray damaged;
        QDataStream broken(&damaged, QIODevice::WriteOnly);
        broken << 1.7 << display.left(display.size() - 3) << QByteArray();
        QVERIFY(writeBytes(dir.filePath("damaged.disp"), damaged));
        QVERIFY(!s->importDispFromFile(dir.filePath("damaged.disp"), view));
        QCOMPARE(m_gui.m_messages.last(),
                 QStringLiteral("Display File: Failed to load display data from:\n") + dir.filePath("damaged.disp"));
        QCOMPARE(s->saveDispToByteArray(view), unchanged);

        QVERIFY(writeBytes(dir.filePath("array.disp"), "  [1, 2]"));
        QVERIFY(!s->importDispFromFile(dir.filePath("array.disp"), view));
        QCOMPARE(m_gui.m_messages.last(),
                 QStringLiteral("Display File: Invalid display file format:\n") + dir.filePath("array.disp"));

        // Mirroring on; a file without overrides turns it off, one with a
        // bad override says so and goes on.
        SMirrorState mirror;
        mirror.mirrorX = true;
        SimulationManager()->setViewSimulationMirrorState(view, s->getId(), mirror);
        QVERIFY(writeBytes(dir.filePath("plain.disp"), R"( {"version": 1.0, "viewportDisp": {}})"));
        QVERIFY(s->importDispFromFile(dir.filePath("plain.disp"), view));
        QVERIFY(!SimulationManager()->getViewSimulationMirrorState(view, s->getId()).mirrorX);
        QCOMPARE(countOf(s, view, 4) + countOf(s, view, 64), 0);
        QVERIFY(writeBytes(dir.filePath("override.disp"),
                           R"({"userCustomSettings": {"surface.nosuch.0.constantValue": [1, 1, 1]}})"));
        QVERIFY(s->importDispFromFile(dir.filePath("override.disp"), view));
        QCOMPARE(m_gui.m_messages.last(), QStringLiteral("Display Override Errors: Block 'nosuch' not found"));
    }

    // ---- Analysis loading ------------------------------------------------------------------

    // The first load: wall faces shaded (wireframe in a 2D block), the other
    // faces hidden, display items and streamlines hidden before the display
    // files are offered.
    void firstLoad()
    {
        qint64 view = -1;
        CUnstructuredSimulation* s = twoBlocks(SELKA, view);
        s->getItemList(0).at(1)->setParameter(QStringLiteral("Is2D"), true, false);
        s->setParameter(QStringLiteral("Directory"), m_cube, QString());
        decorate(s, view);
        m_gui.m_offeredFiles.clear();
        QVERIFY(s->loadAnalyzeSimulation(true, true));
        QCOMPARE(QDir::currentPath(), m_workingFolder);
        // Per block in the grid's BC order: only the wall shown, shaded in
        // the 3D block and as wireframe in the 2D one.
        QStringList expected;
        for (int shading : {2, 1})
            for (const QString& bc : unscase::gridBCNames(s->getId(), s->getItemIdList(0).first()))
                expected << (bc == QLatin1String("wall") ? QStringLiteral("wall:1:%1").arg(shading)
                                                          : bc + QStringLiteral(":0:2"));
        QCOMPARE(expected.size(), 12);
        QCOMPARE(facesOf(s, view), expected);
        for (qint64 kind : {1, 4, 8, 16, 64})
            for (ISelectable* x : SelectableManager()->getSelectableList(view, s->getId(), kind, false))
                QVERIFY2(!x->getVisible(false), qPrintable(QString::number(kind)));
    }

    // Where a reload finds its results.
    void reloadSearch_data()
    {
        QTest::addColumn<QStringList>("files");   // name, or name=layout pieces separated by +
        QTest::addColumn<bool>("asFile");         // "Directory" names the first file
        QTest::addColumn<QString>("grid");        // the blocks' grid file
        QTest::addColumn<QVector<double>>("levels");
        QTest::newRow("layouts before CGNS") << QStringList{"r.cgns", "case.t10.fvlayout=a", "case-t5.fvlayout=",
                                                             "case.fvlayout=b"}
                                               << false << "case.fvlayout" << QVector<double>{0, 5, 10};
        QTest::newRow("a numbered series") << QStringList{"a.t2.cgns", "a.t1.cgns", "a.t3.cgns"} << false
                                           << "a.t1.cgns" << QVector<double>{1, 2, 3};
        QTest::newRow("the newest file, Directory naming another")
            << QStringList{"old.cgns", "new.cgns"} << true << "new.cgns" << QVector<double>{};
    }

    void reloadSearch()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, asFile);
        QFETCH(QString, grid);
        QFETCH(QVector<double>, levels);
        const QString folder = path(QStringLiteral("reload/") + QTest::currentDataTag());
        QDir().mkpath(folder);
        int age = 0;
        for (const QString& entry : files) {
            const QString name = entry.section('=', 0, 0);
            if (entry.contains('=')) {
                QStringList pieces;
                for (const QString& p : entry.section('=', 1).split('+', Qt::SkipEmptyParts)) {
                    pieces << runfolders::writeResult(folder, p, QString(), 1, 0.0, runfolders::TYPED, kBCs);
                }
                QVERIFY(runfolders::writeLayout(QDir(folder).filePath(name), pieces));
            } else {
                QVERIFY(!runfolders::writeResult(folder, name.chopped(5), QString(), 1, 0.0, runfolders::TYPED, kBCs)
                             .isEmpty());
                QVERIFY(runfolders::touch(QDir(folder).filePath(name),
                                          QStringLiteral("2020-01-0%1 12:00:00").arg(++age)));
            }
        }
        const qint64 view = newView();
        CUnstructuredSimulation* s = resultprobe::newShownCase(SELKA, view);
        s->setParameter(QStringLiteral("Directory"),
                        asFile ? QDir(folder).filePath(files.first().section('=', 0, 0)) : folder, QString());
        QVERIFY(s->reloadSimulationFiles());
        QCOMPARE(resultprobe::timeCodes(s), levels);
        const QVector<CItem*> blocks = s->getItemList(0);
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(QFileInfo(blocks[0]->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString())).fileName(),
                 grid);
        QCOMPARE(SimulationManager()->getSimulationTimeCode(view, s->getId(), true),
                 levels.isEmpty() ? -1.0 : levels.first());
    }

    // A refresh keeps the displayed time, the streamlines, the data filters,
    // the analysis items and the display; an emptied folder changes nothing.
    void refresh()
    {
        const QString folder = path(QStringLiteral("refresh"));
        for (int level = 1; level <= 3; ++level)
            QVERIFY(!runfolders::writeResult(folder, QStringLiteral("a.t%1").arg(level * 5), QString(), 1,
                                             double(level), runfolders::TYPED, kBCs)
                         .isEmpty());
        const qint64 view = newView();
        const qint64 fresh = newView();
        CUnstructuredSimulation* s = resultprobe::newShownCase(DRAVO, view);
        SimulationManager()->addSimulation(s->getId(), fresh, -1);
        s->setParameter(QStringLiteral("Directory"), folder, QString());
        QVERIFY(s->reloadSimulationFiles());
        QVERIFY(s->loadAnalyzeSimulation(true, false));
        SimulationManager()->setSimulationTimeCode(view, s->getId(), 10.0);
        decorate(s, view);
        cutAt(s, view, 0)->setVisible(true, false);
        new CCoordinateLineDataFilter(view, s->getId(), s->getItemIdList(0).first(), true);
        AnalyzeItemManager()->addItem(new CTableItem(false), -1);
        const int filters = DataFilterManager()->getDataFilterList().size();
        const int items = AnalyzeItemManager()->getAnalyzeItemList().size();
        const SState state = stateOf(s, view);

        SimulationManager()->setSimulationTimeCode(fresh, s->getId(), -1.0);
        QVERIFY(s->refreshAnalyzeSimulation());
        QCOMPARE(resultprobe::timeCodes(s), (QVector<double>{5, 10, 15}));
        QCOMPARE(SimulationManager()->getSimulationTimeCode(view, s->getId(), true), 10.0);
        QCOMPARE(SimulationManager()->getSimulationTimeCode(fresh, s->getId(), true), 5.0);
        QCOMPARE(countOf(s, view, 64), 1);
        QCOMPARE(DataFilterManager()->getDataFilterList().size(), filters);
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItemList().size(), items);
        COMPARE_STATE(stateOf(s, view), state);
        QVERIFY(cutAt(s, view, 0)->getVisible(false));

        // The results gone: a warning, and nothing thrown away.
        for (const QString& name : QDir(folder).entryList({"*.cgns"}))
            QVERIFY(QFile::remove(QDir(folder).filePath(name)));
        m_gui.m_messages.clear();
        QVERIFY(!s->refreshAnalyzeSimulation());
        QCOMPARE(m_gui.m_messages.size(), 1);
        QVERIFY(m_gui.m_messages.first().startsWith(QStringLiteral("Analyze Error: ")));
        QVERIFY(m_gui.m_messages.first().contains(folder));
        QCOMPARE(s->getItemList(0).size(), 1);
        QCOMPARE(s->getTimeCodeCount(), qint64(3));
        COMPARE_STATE(stateOf(s, view), state);
        QCOMPARE(DataFilterManager()->getDataFilterList().size(), filters);
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItemList().size(), items);
    }

    // A moving series keeps a grid per level through a refresh.
    void refreshMovingSeries()
    {
        const QString folder = path(QStringLiteral("moving"));
        for (int level = 1; level <= 2; ++level)
            QVERIFY(!runfolders::writeResult(folder, QStringLiteral("m.t%1").arg(level), QString(), 1, double(level),
                                             runfolders::TYPED, kBCs, 2, 10.0 * level)
                         .isEmpty());
        const qint64 view = newView();
        CUnstructuredSimulation* s = resultprobe::newShownCase(SELKA, view);
        s->setParameter(QStringLiteral("Directory"), folder, QString());
        QVERIFY(s->loadTransientGridSimulation(CUnstructuredSimulation::detectTransientGridFiles(folder), true, {}));
        QVERIFY(s->refreshAnalyzeSimulation());
        const qint64 block = s->getItemIdList(0).first();
        QCOMPARE(resultprobe::gridOf(s->getId(), block, 2.0).minY, 20.0);
        QCOMPARE(resultprobe::gridOf(s->getId(), block, 1.0).minY, 10.0);
    }
};

} // namespace tst_unstructureddisplay

using tst_unstructureddisplay::TestUnstructuredDisplay;
QTEST_MAIN(TestUnstructuredDisplay)
#include "tst_unstructureddisplay.moc"
