// The display state of a Nubra case in a view as bytes and as JSON: a case
// with every kind of item and derived display object saved, loaded into a
// fresh view and saved again; the byte block walked by a Python decoder;
// how stored selectables meet those a view has; and damaged blocks refused
// before anything changes; display backups, imports and the restore offer;
// and a run directory opened for analysis and reloaded.
#include "analysis/analyzeitemmanager.h"
#include "analysis/tableitem.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/nubra/document/nubradisplayrecord.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/items/vertex.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "selectables/cellpackselectable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/viewmainwindow.h"
#include "simulation/widgetmanager.h"
#include "support/peers.h"
#include "support/zoneblocks.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_nubradisplay {

using namespace zoneblocks;

namespace {

// The values are used both as masks for getSelectableList and, in setCount, in plain equality
// tests, so pass one kind at a time there: a combined mask such as kCoordinate | kStreamline would
// match no test and fall into the iso-surface branch.
const qint64 kCoordinate = 2, kIso = 4, kExtreme = 0x2000, kStreamline = 0x80000;

// The list keeps the manager's order, and many tests pair the entries of two views, or of one view
// before and after a load, by position. The pointers are borrowed; ask again after a load, which
// may have removed some of them.
QVector<ISelectable*> ofKind(CNubraSimulation* simulation, qint64 view, qint64 mask)
{
    return SelectableManager()->getSelectableList(view, simulation->getId(), mask, false);
}

// Same order as ofKind, but as plain numbers, which can still be compared after the selectables
// themselves have been removed.
QVector<qint64> idsOf(CNubraSimulation* simulation, qint64 view, qint64 mask)
{
    return SelectableManager()->convertSelectableToId(ofKind(simulation, view, mask));
}

// Everything a load may change: the view's display bytes and which derived
// selectables it has.
QByteArray snapshot(CNubraSimulation* simulation, qint64 view)
{
    // The display bytes come first, then each derived id followed by a comma, so ids 12 and 3 give
    // "12,3," and cannot be mistaken for 1 and 23. The ids reveal a selectable that was replaced
    // by a new one of the same looks.
    QByteArray bytes = simulation->saveDispToByteArray(view);
    for (qint64 mask : {kCoordinate, kIso, kExtreme, kStreamline})
        for (qint64 id : idsOf(simulation, view, mask))
            bytes += QByteArray::number(id) + ',';
    return bytes;
}

// A display object without the drawables' colour-map annotations, which
// carry the ids a view gives them.
QJsonValue shownState(const QJsonValue& value)
{
    // Arrays keep their length and order, so two lists that hold the same entries in a different
    // order still compare unequal.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.append(shownState(v));
        return out;
    }
    // Numbers, strings, booleans and null end the recursion unchanged.
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject object = value.toObject();
    // The key is dropped at whatever depth it occurs, because nested objects and arrays go through
    // shownState again. The other keys stay, so a difference in them still fails the comparison.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() != QLatin1String("annotationColormap"))
            out.insert(it.key(), shownState(it.value()));
    return out;
}

// Missing parent folders are made first, which the restore test needs for "sub/mine.disp". A
// failed open or a short write both answer false, and the file is closed on return, so the caller
// can read it at once.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// QDirIterator promises no order, so the full paths are sorted. That lets the backup test compare
// two listings directly and find one file by its index.
QStringList displayFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.disp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// A display that shows one coordinate surface and nothing else.
const char* const kOneCut = R"({"viewportDisp": {"coordinateSurfaces": [{"planeNormal": [0, 0, 1], "planeValue": 0.5,
                                "selectable": {}}]}})";

// The stand-in main window with the case's views and the recording user
// interface, for the tests of display files.
struct SShownWindow
{
    // Both members are registered elsewhere by address, so an object of this type has to stay
    // where it was built, and has to outlive the calls that use the window or report messages.
    CRecordingDocumentGui gui;
    CViewMainWindow window;

    explicit SShownWindow(const QVector<qint64>& views)
    {
        // The recording interface goes in first and the window is filled with a default entry for
        // each view before the widget manager learns of it.
        IDocumentGui::install(&gui);
        for (qint64 view : views)
            window.m_views.insert(view, CViewMainWindow::SView());
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
    }
    ~SShownWindow()
    {
        // The destructor body runs before the members are destroyed, so the manager and the
        // interface hook let go of the window and gui while both still exist.
        WidgetManager()->removeWidget(&window);
        IDocumentGui::install(nullptr);
    }
};

// A null pointer or a selectable of another kind gives nullptr, since dynamic_cast accepts null;
// callers that pass the result of value(0) can therefore test one pointer for both failures.
CPlaneIntersector* planeOf(ISelectable* s)
{
    auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(s);
    return surface ? surface->getIntersector() : nullptr;
}

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around each test function and each data
// row, so every row works on its own new case. The generated files in m_dir are the part that is
// shared between rows.
class TestNubraDisplay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Incremented before use, so the first row works in view 901 and its second view is 5901. The
    // analysis tests add 20000 and 30000 instead, which keeps their views clear of both.
    qint64 m_view = 900;
    CNubraSimulation* m_case = nullptr;
    CZone* m_zones[2] = {nullptr, nullptr};

    // Two zones, a cylinder phantom, a force overlap and a vertex, shown in
    // the view with a coordinate surface, two streamlines, an iso-surface on
    // both zones and an extreme point, each set apart from its defaults.
    void makeCase()
    {
        // A new view number for each row means that nothing registered under an earlier row's view
        // can be picked up here.
        m_case = registeredCase(++m_view);
        m_zones[0] = curvedZone(m_case, m_dir.path(), QStringLiteral("wing"));
        m_zones[1] = sharedZone(m_case, m_dir.path(), 0, QStringLiteral("tail"));
        const qint64 phantom = m_case->createItem(ITEM_TYPE_PHANTOM, PHANTOM_TYPE_CYLINDER, false, -1, -1, 0);
        m_case->getItem(phantom, 0)->setName(QStringLiteral("duct"), 0);
        createItem<CForcing>(m_case, ITEM_TYPE_FORCING, QStringLiteral("overlap"));
        createItem<CVertex>(m_case, ITEM_TYPE_VERTEX, QStringLiteral("tip"));
        createItem<CBody>(m_case, ITEM_TYPE_BODY, QStringLiteral("hull"));
        // This has to follow the creation of the items and come before the next lines, which use
        // the main selectables of both zones in m_view.
        m_case->createSelectable(-1, -1);
        m_zones[0]->getMainSelectable(m_view)->setDisplayType(DISPLAY_SHADED, false);
        m_zones[1]->getMainSelectable(m_view)->setShadeColor(QColor(10, 200, 30), false);

        // The create call returns an id, which the manager turns into the object; the streamlines
        // and the iso-surface below are fetched in the same way.
        ISelectable* cut = SelectableManager()->getSelectable(m_view, m_case->getId(),
                                                              m_case->createCoordinateSurface(m_view, false));
        // The offset 0.7 lies inside the range -2 to 3. The edge case that stores 7.5 relies on
        // the upper end being 3, and the Python test on both ends.
        planeOf(cut)->m_planeRange = QPointF(-2.0, 3.0);
        // Fractions such as 0.1 and 1/3 have no exact binary form, so a loss of precision on the
        // way through the bytes is visible in the tests.
        planeOf(cut)->setPlane(DVector3D(0.1, 0.3, 1.0 / 3.0), 0.7);
        cut->setShadeColor(QColor(200, 10, 10), false);
        for (int n = 0; n < 2; ++n) {
            auto* streamline = dynamic_cast<CStreamlineSelectable*>(SelectableManager()->getSelectable(
                m_view, m_case->getId(), m_case->createStreamline(m_view, false)));
            // The two get scales 1.5 and 2.5. They have to differ, because the Base64 streamline
            // test must be able to tell which of them was loaded.
            streamline->setSeedSphereScale(1.5 + n);
        }
        auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
            SelectableManager()->getSelectable(m_view, m_case->getId(), m_case->createISOSurface(m_view, false)));
        // Both zones are subjects, in the order of the zone list; the tests compare the stored
        // subjects with that same order.
        iso->setItemIdList(m_case->getItemIdList(ITEM_TYPE_ZONE));
        iso->setShadeColor(QColor(0, 0, 250), false);
        m_case->createExtremePoint(m_view, false);
    }

    // The same case gets a second view, with main selectables for its items but without the
    // changes makeCase made in the first. The number depends on m_view alone, so a second call
    // within one test would name the same view again.
    qint64 freshView()
    {
        const qint64 view = m_view + 5000;
        SimulationManager()->addSimulation(m_case->getId(), view, -1);
        m_case->createSelectable(view, -1);
        return view;
    }

    // n more (or fewer) selectables of the kind in the view than it has.
    void setCount(qint64 view, qint64 mask, int count)
    {
        // The count is the total the view ends up with, not a difference: with one iso-surface
        // present and a count of 3, the second loop runs for n = 1 and n = 2.
        QVector<ISelectable*> list = ofKind(m_case, view, mask);
        // Taking from the end keeps the first selectables and their ids, on which the comparison
        // by position in storedAgainstView depends.
        while (list.size() > count)
            SelectableManager()->removeSelectable(list.takeLast(), true);
        // The list is a local copy that shrinks with the loop above and is not extended here, so
        // after a removal its size equals the count and nothing is created.
        for (int n = list.size(); n < count; ++n) {
            // An iso-surface, the last branch, also gets the first zone as its subject, so that
            // its stored record names an item the case has; a record whose items are gone is
            // dropped on load.
            if (mask == kStreamline)
                m_case->createStreamline(view, false);
            else if (mask == kCoordinate)
                m_case->createCoordinateSurface(view, false);
            else if (mask == kExtreme)
                m_case->createExtremePoint(view, false);
            else
                dynamic_cast<CISOSurfaceSelectable*>(SelectableManager()->getSelectable(
                    view, m_case->getId(), m_case->createISOSurface(view, false)))
                    ->setItemIdList({m_zones[0]->getItemId()});
        }
    }

private slots:
    // The services and the Nubra module have to be installed and the block files written before
    // the first init, because makeCase creates items and hands this directory to the zone helpers.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        QVERIFY(writeBlocks(m_dir.path()));
    }
    // Qt Test runs this before each data row as well, but after the matching _data function, so a
    // data table cannot use the case its rows will run on.
    void init() { makeCase(); }
    // This also runs after a failed check, so a failing row does not leave its views behind for
    // the next one.
    void cleanup() { removeAllViews(); }

    // ---- Bytes -------------------------------------------------------------

    // Into a fresh view: what the items and selectables show comes over
    // (selectables carry their own ids, so the JSON forms are compared);
    // loaded once more into that view, the bytes are the same to the byte.
    void bytesRoundTrip()
    {
        const QByteArray bytes = m_case->saveDispToByteArray(m_view);
        const QJsonObject shown = m_case->saveDispToJson(m_view);
        const qint64 view = freshView();
        // Guards the test itself: if the new view already showed the same as the first, the
        // comparisons after the load would prove nothing.
        QVERIFY(m_case->saveDispToJson(view) != shown);
        QVERIFY(m_case->loadDispFromByteArray(bytes, view, 1.0));
        const QJsonObject now = m_case->saveDispToJson(view);
        // Coordinate surfaces and extreme points are left out of this comparison and checked below
        // by their number, and the surface by its offset.
        for (const char* key : {"meshBlocks", "streamlines", "isoSurfaces"})
            QCOMPARE(shownState(now.value(QLatin1String(key))), shownState(shown.value(QLatin1String(key))));
        QCOMPARE(ofKind(m_case, view, kStreamline).size(), 2);
        QCOMPARE(ofKind(m_case, view, kCoordinate).size(), 1);
        QCOMPARE(ofKind(m_case, view, kExtreme).size(), 1);
        // The subjects are compared as item ids, which belong to the case and are therefore the
        // same in both views.
        QCOMPARE(dynamic_cast<CISOSurfaceSelectable*>(ofKind(m_case, view, kIso).first())->getItemIdList(),
                 m_case->getItemIdList(ITEM_TYPE_ZONE));
        QCOMPARE(planeOf(ofKind(m_case, view, kCoordinate).first())->m_dPlaneOffset,
                 planeOf(ofKind(m_case, m_view, kCoordinate).first())->m_dPlaneOffset);

        // The byte comparison needs a block saved from this very view, since the bytes of the
        // first view carry the ids of that view's selectables.
        const QByteArray fresh = m_case->saveDispToByteArray(view);
        // Three different kinds of change follow: an item's display type, a derived object's
        // colour and one streamline too many. The load has to undo the first two and remove the
        // third to bring the bytes back.
        m_zones[0]->getMainSelectable(view)->setDisplayType(DISPLAY_WIREFRAME, false);
        ofKind(m_case, view, kStreamline).first()->setShadeColor(QColor(1, 2, 3), false);
        m_case->createStreamline(view, false);
        // Makes sure that the changes reach the bytes at all, so that the equality after the load
        // is a real result.
        QVERIFY(m_case->saveDispToByteArray(view) != fresh);
        QVERIFY(m_case->loadDispFromByteArray(fresh, view, 1.0));
        QCOMPARE(m_case->saveDispToByteArray(view), fresh);
        // Once more changes nothing.
        const QByteArray before = snapshot(m_case, view);
        QVERIFY(m_case->loadDispFromByteArray(fresh, view, 1.0));
        QCOMPARE(snapshot(m_case, view), before);
    }

    // The block as an outside reader walks it with Python's struct.
    void pythonDecoderAgrees()
    {
        const QByteArray bytes = m_case->saveDispToByteArray(m_view);
        QFile file(m_dir.filePath(QStringLiteral("view.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what QFile still buffers; the decoder is another process and would
        // otherwise see a short file.
        file.close();
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/decode_display.py"), file.fileName()});
        // False means that Python did not start or did not end within 20 seconds, and the exit
        // code is looked at only after this check has passed.
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(python.exitCode(), 0);
        const QJsonObject decoded = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

        // Zones, phantom, force overlap, vertex; the vertex without display.
        QStringList expected;
        // The types are listed in the order the block stores them, which gives five entries: wing,
        // tail, duct, overlap, tip. The body "hull" is not expected, so the size check below fails
        // if bodies get into the block.
        for (qint64 type : {ITEM_TYPE_ZONE, ITEM_TYPE_PHANTOM, ITEM_TYPE_FORCING, ITEM_TYPE_VERTEX})
            for (CItem* item : m_case->getItemList(type))
                expected << QString::fromLatin1(item->saveIdentification().toHex());
        const QJsonArray items = decoded.value("items").toArray();
        QCOMPARE(items.size(), expected.size());
        // Identifications are compared as hexadecimal text, the form in which the decoder prints
        // them, and position by position, so the order of the items counts too.
        for (int n = 0; n < items.size(); ++n)
            QCOMPARE(items[n].toObject().value("identification").toString(), expected[n]);
        QCOMPARE(items.last().toObject().value("display").toInt(), 0);
        QVERIFY(items.first().toObject().value("display").toInt() > 0);

        const QJsonObject plane = decoded.value("coordinates").toArray().first().toObject();
        const CPlaneIntersector* cut = planeOf(ofKind(m_case, m_view, kCoordinate).first());
        const QJsonArray normal = plane.value("normal").toArray();
        // The block holds the normal in single precision, so the expected value is narrowed to
        // float and widened again. A float keeps about seven digits, while QCOMPARE on doubles
        // tolerates a relative difference of about 1e-12, so without the cast a component such as
        // 0.1 would fail.
        for (int d = 0; d < 3; ++d)
            QCOMPARE(normal[d].toDouble(), double(float(cut->m_planeNormal[d])));
        // Unlike the normal, the offset is compared without a cast to float, so it has to keep
        // double precision in the block.
        QCOMPARE(plane.value("value").toDouble(), cut->m_dPlaneOffset);
        QCOMPARE(plane.value("range").toArray(), (QJsonArray{-2.0, 3.0}));

        const QVector<ISelectable*> streamlines = ofKind(m_case, m_view, kStreamline);
        // The decoder reports the length of each streamline's part. It has to equal what the
        // streamline writes by itself, so nothing may be added to or cut from its own bytes.
        QCOMPARE(decoded.value("streamlines").toArray(),
                 (QJsonArray{streamlines[0]->saveDispToByteArray().size(), streamlines[1]->saveDispToByteArray().size()}));
        // The subjects appear as identifications rather than ids, so they equal the first two
        // expected entries, the two zones.
        const QJsonArray subjects = decoded.value("isos").toArray().first().toObject().value("subjects").toArray();
        QCOMPARE(subjects, (QJsonArray{expected[0], expected[1]}));
        QCOMPARE(decoded.value("extremes").toArray().size(), 1);
    }

    // Stored selectables meet the view's by position.
    void storedAgainstView_data()
    {
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("existing");
        // Four kinds with three rows each make twelve rows. They cover a load that empties a kind,
        // one that has to create and one that has to remove.
        for (qint64 mask : {kCoordinate, kStreamline, kIso, kExtreme}) {
            const QByteArray kind = QByteArray::number(mask);
            QTest::newRow(kind + ": none stored") << mask << 0 << 2;
            QTest::newRow(kind + ": three onto one") << mask << 3 << 1;
            QTest::newRow(kind + ": three onto five") << mask << 3 << 5;
        }
    }
    void storedAgainstView()
    {
        QFETCH(qint64, mask);
        QFETCH(int, stored);
        QFETCH(int, existing);
        // The first view is brought to the stored count before its bytes are taken, and the second
        // to the existing count before its ids are noted.
        setCount(m_view, mask, stored);
        const QByteArray bytes = m_case->saveDispToByteArray(m_view);
        const qint64 view = freshView();
        setCount(view, mask, existing);
        const QVector<qint64> before = idsOf(m_case, view, mask);
        QVERIFY(m_case->loadDispFromByteArray(bytes, view, 1.0));
        const QVector<qint64> after = idsOf(m_case, view, mask);
        QCOMPARE(after.size(), stored);
        // The first min(stored, existing) selectables keep their ids. Three onto one: the first id
        // stays and two are created. Three onto five: the first three stay and the last two go.
        // None onto two: both sides are empty and the size check does the work.
        QCOMPARE(after.mid(0, std::min(stored, existing)), before.mid(0, std::min(stored, existing)));
    }

    void edgeCases_data()
    {
        QTest::addColumn<int>("edge");
        QTest::newRow("empty array changes nothing") << 0;
        QTest::newRow("iso-surface of deleted items dropped") << 1;
        QTest::newRow("plane value clamped into the range") << 2;
        QTest::newRow("view -1 gives the recorded bytes") << 3;
    }
    void edgeCases()
    {
        QFETCH(int, edge);
        const qint64 view = m_view;
        switch (edge) {
        case 0: {
            // An empty array answers true and does nothing, unlike a block cut short, which is
            // refused; that is why damagedBlocksRefused starts at length 1.
            const QByteArray before = snapshot(m_case, view);
            QVERIFY(m_case->loadDispFromByteArray(QByteArray(), view, 1.0));
            QCOMPARE(snapshot(m_case, view), before);
            break;
        }
        case 1: {
            // Stored: one on the phantom alone, then one on the first zone;
            // the phantom goes, and the second record lands on the first
            // existing iso-surface.
            const qint64 phantom = m_case->getItemIdList(ITEM_TYPE_PHANTOM).first();
            auto* first = dynamic_cast<CISOSurfaceSelectable*>(ofKind(m_case, view, kIso).first());
            first->setItemIdList({phantom});
            // Adds the second iso-surface, whose subject is the first zone, as setCount gives it.
            setCount(view, kIso, 2);
            // Saved while the phantom still exists, so the first record names an item that the
            // load can no longer find.
            const QByteArray bytes = m_case->saveDispToByteArray(view);
            m_case->removeItem(phantom, 0);
            // The id is copied before the load so that the check does not depend on the old
            // pointer.
            const qint64 kept = first->getId();
            QVERIFY(m_case->loadDispFromByteArray(bytes, view, 1.0));
            const QVector<ISelectable*> isos = ofKind(m_case, view, kIso);
            // Two records are stored and one is dropped, so one iso-surface remains. Positions
            // count among the records that survive, hence the second record takes the place of the
            // first selectable and keeps that id.
            QCOMPARE(isos.size(), 1);
            QCOMPARE(isos.first()->getId(), kept);
            QCOMPARE(dynamic_cast<CISOSurfaceSelectable*>(isos.first())->getItemIdList(),
                     QVector<qint64>{m_zones[0]->getItemId()});
            break;
        }
        case 2: {
            CNubraDisplayRecord record;
            QVERIFY(CNubraDisplayRecord::parse(m_case->saveDispToByteArray(view), record));
            // The block is changed through its parsed form and written back, so it stays well
            // formed and the value is the one thing out of bounds. With the range -2 to 3 from
            // makeCase, 7.5 becomes 3.0.
            record.coordinates[0].value = 7.5;
            QVERIFY(m_case->loadDispFromByteArray(record.toBytes(), view, 1.0));
            QCOMPARE(planeOf(ofKind(m_case, view, kCoordinate).first())->m_dPlaneOffset, 3.0);
            break;
        }
        case 3: {
            const QByteArray recorded = m_case->saveDispToByteArray(view);
            m_case->setSavedDisplayBytes(recorded);
            // The extra streamline makes the live display differ from the recorded bytes;
            // otherwise returning the recorded block and writing a new one would look the same.
            m_case->createStreamline(view, false);
            QCOMPARE(m_case->saveDispToByteArray(-1), recorded);
            QVERIFY(m_case->saveDispToByteArray(view) != recorded);
            break;
        }
        }
    }

    // ---- JSON --------------------------------------------------------------

    void jsonRoundTrip()
    {
        const QJsonObject object = m_case->saveDispToJson(m_view);
        // QJsonObject returns its keys sorted, so the list is in alphabetical order whatever order
        // they were inserted in.
        QCOMPARE(object.keys(), (QStringList{"coordinateSurfaces", "extremePoints", "isoSurfaces", "meshBlocks",
                                             "streamlines"}));
        const QJsonArray items = object.value("meshBlocks").toArray();
        // makeCase creates six items and five are listed. The two zones come first, which puts the
        // phantom "duct" at index 2.
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[2].toObject().value("blockName").toString(), QStringLiteral("duct"));
        // The JSON form refers to subjects by item name, where the byte form uses identifications.
        QCOMPARE(object.value("isoSurfaces").toArray()[0].toObject().value("itemNames").toArray(),
                 (QJsonArray{"wing", "tail"}));
        const qint64 view = freshView();
        QVERIFY(m_case->loadDispFromJson(object, view, 1.0));
        // Shaded was set on the first zone in the first view, so finding it here shows that the
        // entry reached the item's selectable in the new view.
        QCOMPARE(m_zones[0]->getMainSelectable(view)->getDisplayType(), DISPLAY_SHADED);
        for (qint64 mask : {kCoordinate, kStreamline, kIso, kExtreme})
            QCOMPARE(ofKind(m_case, view, mask).size(), ofKind(m_case, m_view, mask).size());
        const QJsonObject now = m_case->saveDispToJson(view);
        for (const char* key : {"meshBlocks", "streamlines", "isoSurfaces"})
            QCOMPARE(shownState(now.value(QLatin1String(key))), shownState(object.value(QLatin1String(key))));
    }

    // The older entry forms, each applied to a fresh view.
    void olderForms_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("\"blocks\" without \"meshBlocks\"") << 0;
        QTest::newRow("\"blocks\" beside \"meshBlocks\" ignored") << 1;
        QTest::newRow("\"identification\" past an unknown name") << 2;
        QTest::newRow("Base64 \"disp\"") << 3;
        QTest::newRow("Base64 streamline") << 4;
        QTest::newRow("\"itemIdentifications\"") << 5;
        QTest::newRow("plane keys beside \"selectable\"") << 6;
    }
    void olderForms()
    {
        // Each form builds an object with just the keys under test; the checks after the load are
        // shared, and those for forms 4 to 6 run for their own row.
        QFETCH(int, form);
        const QJsonObject saved = m_case->saveDispToJson(m_view);
        const QJsonObject wing = saved.value("meshBlocks").toArray().first().toObject();
        auto base64 = [](const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); };
        const QString wingId = base64(m_zones[0]->saveIdentification());
        const QVector<ISelectable*> streamlines = ofKind(m_case, m_view, kStreamline);
        QJsonObject object;
        switch (form) {
        case 0: object.insert("blocks", QJsonArray{wing}); break;
        // The empty "meshBlocks" is present, and its presence alone is enough to have "blocks"
        // ignored, so the zone must not turn shaded.
        case 1: object.insert("meshBlocks", QJsonArray{}); object.insert("blocks", QJsonArray{wing}); break;
        case 2:
            // No item is called "nose", so the entry can find the zone only through its
            // identification.
            object.insert("meshBlocks", QJsonArray{QJsonObject{{"blockName", "nose"}, {"identification", wingId},
                                                               {"disp", wing.value("disp")}}});
            break;
        case 3:
            // The display is given as the text of the item's bytes instead of a JSON object, and
            // the name alone finds the item.
            object.insert("meshBlocks", QJsonArray{QJsonObject{
                                            {"blockName", "wing"}, {"disp", base64(m_zones[0]->saveDispToByteArray(m_view))}}});
            break;
        case 4:
            // The second streamline is used on purpose: loading the first one, or a new one left
            // at its defaults, would not match its scale of 2.5.
            object.insert("streamlines", QJsonArray{base64(streamlines[1]->saveDispToByteArray())});
            break;
        case 5:
            // The second identification belongs to no item of the case and is skipped, so the
            // surface ends with the first zone as its one subject.
            object.insert("isoSurfaces", QJsonArray{QJsonObject{{"itemIdentifications", QJsonArray{wingId, "AAAA"}},
                                                                {"drawables", QJsonArray{}}}});
            break;
        case 6:
            // The value 0.75 lies above the range's end of 0.5, so the result shows whether the
            // range or the value has the last word.
            object.insert("coordinateSurfaces",
                          QJsonArray{QJsonObject{{"planeNormal", QJsonArray{0, 0, 1}}, {"planeRange", QJsonArray{-1, 0.5}},
                                                 {"planeValue", 0.75}, {"selectable", QJsonObject{}}}});
            break;
        }
        const qint64 view = freshView();
        QVERIFY(m_case->loadDispFromJson(object, view, 1.0));
        const DisplayType_e wingType = m_zones[0]->getMainSelectable(view)->getDisplayType();
        // Forms 0, 2 and 3 carry the wing's display and must turn it shaded. Form 1 carries it
        // under the ignored key, and forms 4 to 6 do not mention the zone, so there it must not be
        // shaded.
        QCOMPARE(wingType == DISPLAY_SHADED, form != 1 && form < 4);
        if (form == 4) {
            QCOMPARE(ofKind(m_case, view, kStreamline).size(), 1);
            auto json = [](ISelectable* s) {
                return shownState(dynamic_cast<CStreamlineSelectable*>(s)->saveDispToJson());
            };
            QCOMPARE(json(ofKind(m_case, view, kStreamline).first()), json(streamlines[1]));
            // Shows that the two source streamlines differ once the annotations are removed,
            // without which the equality above could not tell them apart.
            QVERIFY(json(streamlines[0]) != json(streamlines[1]));
        }
        if (form == 5)
            QCOMPARE(dynamic_cast<CISOSurfaceSelectable*>(ofKind(m_case, view, kIso).value(0))->getItemIdList(),
                     QVector<qint64>{m_zones[0]->getItemId()});
        if (form == 6) {
            // The value is set after the clamp, unclamped.
            const CPlaneIntersector* cut = planeOf(ofKind(m_case, view, kCoordinate).value(0));
            // Covers both a missing surface and one without an intersector, because value(0) gives
            // null for an empty list and planeOf passes null on.
            QVERIFY(cut);
            QCOMPARE(cut->m_planeNormal, DVector3D(0, 0, 1));
            QCOMPARE(cut->m_planeRange, QPointF(-1, 0.5));
            QCOMPARE(cut->m_dPlaneOffset, 0.75);
        }
    }

    // Entries naming one of two items of a name go to the first.
    void sharedNameGoesToFirst()
    {
        // Taken before the rename, so the saved entries still carry "wing" and "tail"; the second
        // is given the shared name by hand further down.
        const QJsonObject saved = m_case->saveDispToJson(m_view);
        m_zones[1]->setName(QStringLiteral("wing"), 0);
        const qint64 view = freshView();
        // Noted before the load, since the second zone is expected to keep exactly this colour.
        const QColor tailColour = m_zones[1]->getMainSelectable(view)->getShadeColor();
        QJsonArray entries = saved.value("meshBlocks").toArray();
        QJsonObject tail = entries[1].toObject();
        tail.insert("blockName", "wing");
        QVERIFY(m_case->loadDispFromJson(QJsonObject{{"meshBlocks", QJsonArray{entries[0], tail}}}, view, 1.0));
        // Both entries go to the first zone in order, so the colour of the later one, saved from
        // the second zone, is what remains on it.
        QCOMPARE(m_zones[0]->getMainSelectable(view)->getShadeColor(), QColor(10, 200, 30));
        QCOMPARE(m_zones[1]->getMainSelectable(view)->getShadeColor(), tailColour);
    }

    // A two-number normal is refused and the plane stays; a surface without
    // subjects cuts the bodies; without "extremePoints" none is left.
    void planesSubjectsAndMissingKeys()
    {
        const QVector<ISelectable*> cuts = ofKind(m_case, m_view, kCoordinate);
        const DVector3D normal = planeOf(cuts.first())->m_planeNormal;
        // The load goes into the view that already has one surface, so the first entry meets that
        // one and the second has to create another.
        QVERIFY(m_case->loadDispFromJson(
            QJsonObject{{"coordinateSurfaces",
                         QJsonArray{QJsonObject{{"planeNormal", QJsonArray{1, 2}}, {"selectable", QJsonObject{}}},
                                    QJsonObject{{"selectable", QJsonObject{}}}}}},
            m_view, 1.0));
        const QVector<ISelectable*> after = ofKind(m_case, m_view, kCoordinate);
        QCOMPARE(after.size(), 2);
        // The same pointer means that the refused normal did not cost the surface its place: it
        // was kept, not removed and made anew.
        QCOMPARE(after.first(), cuts.first());
        QCOMPARE(planeOf(after.first())->m_planeNormal, normal);
        // Subjects of a plane are ids of selectables, not of items, so the body's id is first
        // turned into that of its selectable in this view.
        const qint64 body = m_case->getItemIdList(ITEM_TYPE_BODY).first();
        const QVector<qint64> bodies = SelectableManager()->convertSelectableToId(
            SelectableManager()->getItemSelectableList(m_view, m_case->getId(), body, 256));
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(planeOf(after.last())->m_subjectIdList, bodies);
        // A missing key counts as an empty list: the extreme point and the two streamlines from
        // makeCase are gone after the load.
        QVERIFY(ofKind(m_case, m_view, kExtreme).isEmpty());
        QVERIFY(ofKind(m_case, m_view, kStreamline).isEmpty());
    }

    // ---- Display files -----------------------------------------------------

    // Closing backs each view of a case up; a second backup of a view in
    // the same second takes the place of the first; a batch load level writes nothing; a
    // case without "Directory" writes beside its case file, or its grid.
    void backups()
    {
        REQUIRE_PEER(peers::jqPresent(), QStringLiteral("jq"));
        QTemporaryDir folder;
        m_case->setParameter(QStringLiteral("Directory"), folder.path(), QString());
        const qint64 other = freshView();
        SShownWindow shown({m_view, other});
        // The two pivots differ so that a file's rotation point tells which view it was written
        // for.
        shown.window.m_views[m_view].pivot = DVector3D(1, 2, 3);
        shown.window.m_views[other].pivot = DVector3D(4, 5, 6);
        // One call naming m_view writes a file for both views of the case, and the path the case
        // remembers is that of the last one written.
        SimulationManager()->backupDisplay(m_view);
        QStringList files = displayFiles(folder.path());
        // One backup a view, the view named last written last.
        QCOMPARE(files.size(), 2);
        const QString path = m_case->getBackupFilePath();
        QVERIFY(files.contains(path));
        // With two files the index of the remembered path is 0 or 1, so 1 minus that index is the
        // other file.
        const QString otherPath = files.value(1 - files.indexOf(path));
        QCOMPARE(peers::jq(".viewer.rotationPoint", otherPath), QStringLiteral("[4,5,6]"));
        // Leaves one file in the folder, from which the counts below start.
        QVERIFY(QFile::remove(otherPath));
        // An example is 2024-01-31~09:05:07~analyze.disp. The optional three digits, as in
        // ~analyze~123.disp, allow for two views of a case being written within the same second.
        QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\d~\d\d:\d\d:\d\d~analyze(~\d{3})?\.disp$)")
                     .match(QFileInfo(path).fileName())
                     .hasMatch(),
                 qPrintable(path));
        QCOMPARE(peers::jq("keys", path), QStringLiteral(R"(["userCustomSettings","userCustomSettings_comment",)"
                                                         R"("version","viewer","viewportDisp"])"));
        // The five blocks are the same number as in jsonRoundTrip, and the pivot is the one set
        // for m_view, so this file belongs to the named view.
        QCOMPARE(peers::jq("[.version, .viewer.rotationPoint, (.viewportDisp.meshBlocks | length)]", path),
                 QStringLiteral("[1,[1,2,3],5]"));
        QCOMPARE(peers::jq(".userCustomSettings_comment", path),
                 QStringLiteral("\"Edit userCustomSettings above to customize display. Do not modify data below "
                                "manually.\""));

        // Later backups of one second take the place of the earlier one: one
        // file more at most, and one for each second a starved run crossed
        // between them.
        const qint64 from = QDateTime::currentSecsSinceEpoch();
        QVERIFY(m_case->backupDisplayToFile(m_view));
        QVERIFY(m_case->backupDisplayToFile(m_view));
        const qint64 crossed = QDateTime::currentSecsSinceEpoch() - from;
        files = displayFiles(folder.path());
        // A later backup has to use the plain name or be the file already there; a new name with
        // digits would mean that it was put beside an earlier one instead of replacing it.
        for (const QString& file : qAsConst(files))
            QVERIFY2(file == path || !file.contains(QStringLiteral("~analyze~")), qPrintable(file));
        // One file was left and the two backups may add one more. If the clock moved on by one
        // second between them, a second new name is right, so the limit becomes 2 + 1 = 3.
        QVERIFY2(files.size() <= 2 + crossed, qPrintable(files.join(QLatin1Char(' '))));

        m_case->setLoadLevel(NUBRA_LOAD_DATA_ONLY);
        // The call has to answer false as well as leave the folder as it was, which the listing
        // below confirms.
        QVERIFY(!m_case->backupDisplayToFile(m_view));
        m_case->setLoadLevel(NUBRA_LOAD_INTERACTIVE);
        QCOMPARE(displayFiles(folder.path()), files);

        // Without "Directory" (a case, not a run) the backup goes beside the
        // case file, and before the case is saved beside its first grid.
        m_case->setParameter(QStringLiteral("Directory"), QString(), QString());
        // A folder of its own for the case file, so the path check can tell it from both the run
        // folder and the folder of the grids.
        QTemporaryDir saved;
        m_case->setFilePath(saved.filePath(QStringLiteral("wing.orvel")));
        QVERIFY(m_case->backupDisplayToFile(m_view));
        QCOMPARE(QFileInfo(m_case->getBackupFilePath()).absolutePath(), saved.path());
        // With no directory and no file path left, the grid's place decides, and the zones' files
        // are in m_dir.
        m_case->setFilePath(QString());
        QVERIFY(m_case->backupDisplayToFile(m_view));
        QCOMPARE(QFileInfo(m_case->getBackupFilePath()).absolutePath(), m_dir.path());
        // m_dir is shared by all the tests of this class, so the backup is removed from it again.
        QVERIFY(QFile::remove(m_case->getBackupFilePath()));
        QCOMPARE(shown.gui.m_messages, QStringList());
    }

    // What an import makes of each form of file.
    void importForms_data()
    {
        QTest::addColumn<QByteArray>("text");   // "BINARY": the binary form of the case's display
        QTest::addColumn<bool>("applied");
        QTest::newRow("binary form applied and recorded") << QByteArray("BINARY") << true;
        QTest::newRow("JSON without overrides: mirroring off") << QByteArray(kOneCut) << true;
        QTest::newRow("\"{\" without JSON") << QByteArray("  { not json") << false;
    }
    void importForms()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, applied);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("state.disp"));
        const qint64 view = freshView();
        SShownWindow shown({m_view, view});
        // The data table is built before init makes the case, so the binary text can only be
        // produced here, in place of its marker word.
        if (text == "BINARY") {
            text.clear();
            QDataStream stream(&text, QIODevice::WriteOnly);
            // The order is fixed: a double, the display block, then the camera. QDataStream writes
            // its length in front of each QByteArray.
            stream << 1.0 << m_case->saveDispToByteArray(m_view) << SCamera().toByteArray();
        }
        QVERIFY(writeBytes(path, text));
        SMirrorState mirrored;
        // Mirroring is switched on before the import, because the rows differ in whether it
        // survives.
        mirrored.mirrorX = true;
        SimulationManager()->setViewSimulationMirrorState(view, m_case->getId(), mirrored);
        const QByteArray before = snapshot(m_case, view);

        QCOMPARE(m_case->importDispFromFile(path, view), applied);
        if (!applied) {
            // A refused file gives exactly one message with its path, leaves the view as it was
            // and is not recorded as the case's display file.
            QCOMPARE(shown.gui.m_messages,
                     QStringList{QStringLiteral("Display File: Invalid display file format:\n%1").arg(path)});
            QCOMPARE(snapshot(m_case, view), before);
            QVERIFY(m_case->getDisplayFilePath().isEmpty());
            return;
        }
        QCOMPARE(shown.gui.m_messages, QStringList());
        QCOMPARE(m_case->getDisplayFilePath(), path);
        // The form shows in the first byte: QDataStream writes the double 1.0 with the high byte
        // first, which is 0x3F, while '{' is 0x7B.
        const bool binary = text.at(0) != '{';
        // The binary form brings the two streamlines of the first view; the JSON text names none,
        // so none may be left.
        QCOMPARE(ofKind(m_case, view, kStreamline).size(), binary ? 2 : 0);
        QCOMPARE(ofKind(m_case, view, kCoordinate).size(), 1);
        // The binary import leaves mirroring on, and the JSON import without overrides switches it
        // off.
        QCOMPARE(SimulationManager()->getViewSimulationMirrorState(view, m_case->getId()).mirrorX, binary);
    }

    // The restore offers the files under "Directory" newest first with the
    // recorded one; Skip changes nothing; a chosen JSON file is applied and
    // recorded.
    void restoreChooser()
    {
        QTemporaryDir folder;
        m_case->setParameter(QStringLiteral("Directory"), folder.path(), QString());
        SShownWindow shown({m_view});
        // With no display file in the folder the call answers false without asking the user, which
        // the empty offer confirms.
        QVERIFY(!m_case->restoreDisplayFromFile(m_view));
        QVERIFY(shown.gui.m_offeredFiles.isEmpty());
        // Written in this order and expected back in reverse. The last has no date in its name and
        // lies in a subfolder, so it also shows that the search goes below "Directory".
        const QStringList files = {folder.filePath("2024-01-31~09:05:07~analyze.disp"),
                                   folder.filePath("2024-02-01~10:00:00~analyze.disp"),
                                   folder.filePath("sub/mine.disp")};
        for (const QString& f : files)
            QVERIFY(writeBytes(f, kOneCut));
        // A file with another ending must not turn up in the offer.
        QVERIFY(writeBytes(folder.filePath("notes.txt"), "x"));
        // The recorded path lies outside the folder and is handed to the chooser separately, not
        // as one of the offered files.
        m_case->setDisplayFilePath(QStringLiteral("/elsewhere/current.disp"));

        const QByteArray before = snapshot(m_case, m_view);
        shown.gui.m_chosenFile.clear();   // Skip
        QVERIFY(!m_case->restoreDisplayFromFile(m_view));
        QCOMPARE(shown.gui.m_offeredFiles, (QStringList{files[2], files[1], files[0]}));
        QCOMPARE(shown.gui.m_offeredCurrent, QStringLiteral("/elsewhere/current.disp"));
        QCOMPARE(snapshot(m_case, m_view), before);

        shown.gui.m_chosenFile = files[1];
        QVERIFY(m_case->restoreDisplayFromFile(m_view));
        QCOMPARE(m_case->getDisplayFilePath(), files[1]);
        QCOMPARE(ofKind(m_case, m_view, kCoordinate).size(), 1);
        // 0.5 is the value in kOneCut, so the surface of the first view was really changed from
        // its 0.7.
        QCOMPARE(planeOf(ofKind(m_case, m_view, kCoordinate).first())->m_dPlaneOffset, 0.5);
        QVERIFY(ofKind(m_case, m_view, kStreamline).isEmpty());
    }

    void allowSelection_data()
    {
        QTest::addColumn<qint64>("openMode");
        QTest::addColumn<bool>("inAnalysis");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<bool>("allowed");
        // Outside analysis neither preference is needed; with open mode 2 either one of them is
        // enough, and with both off the answer is no.
        QTest::newRow("case, preferences off") << qint64(0) << false << false << true;
        QTest::newRow("analysis, preferences off") << qint64(2) << false << false << false;
        QTest::newRow("analysis, highlight in analysis") << qint64(2) << true << false << true;
        QTest::newRow("analysis, outline") << qint64(2) << false << true << true;
    }
    void allowSelection()
    {
        QFETCH(qint64, openMode);
        QFETCH(bool, inAnalysis);
        QFETCH(bool, outline);
        QFETCH(bool, allowed);
        // The preferences are shared by the whole program, so the old values are kept and put back
        // at the end.
        const bool keptAnalysis = Preferences()->m_bHighlightSelectInAnalyze;
        const bool keptOutline = Preferences()->m_bHighlightSelectOutline;
        Preferences()->m_bHighlightSelectInAnalyze = inAnalysis;
        Preferences()->m_bHighlightSelectOutline = outline;
        m_case->setOpenMode(openMode);
        QCOMPARE(m_case->allowSelection(), allowed);
        // Selecting and highlighting follow the same rule, so one expected value serves both.
        QCOMPARE(m_case->allowHighlight(), allowed);
        m_case->setOpenMode(0);
        Preferences()->m_bHighlightSelectInAnalyze = keptAnalysis;
        Preferences()->m_bHighlightSelectOutline = keptOutline;
    }

    // ---- Analysis of a run directory ---------------------------------------

    // A generated run: only the wall condition shown; a refresh keeps what a
    // view shows; without the global log the message names it and the case
    // is left without items.
    void analysedRun()
    {
        // The current folder belongs to the whole process; it is changed below and has to be put
        // back for the tests that follow.
        const QString kept = QDir::currentPath();
        QTemporaryDir run;
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_global_log.py"),
                                    QStringLiteral("write"), QStringLiteral("1"), run.path()}),
                 0);
        // canonicalPath resolves symbolic links in the temporary path, so that the message
        // expected at the end can be built from the same text.
        const QString folder = QDir(run.filePath(QStringLiteral("case-1"))).canonicalPath();
        const qint64 view = m_view + 20000;
        CNubraSimulation* analysed = registeredCase(view);
        analysed->setOpenMode(2);
        analysed->setParameter(QStringLiteral("Directory"), folder, QString());
        SShownWindow shown({view});
        // The run's files are read where they are, from any current folder.
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        QVERIFY(analysed->loadAnalyzeSimulation(true));
        QCOMPARE(QDir::currentPath(), QDir::rootPath());
        QVERIFY(shown.gui.m_offeredFiles.isEmpty());
        // Answers the number of visible walls, or -1 as soon as something other than a wall is
        // shown, a wall is hidden, or a wall is not shaded. A single comparison with 1 thus checks
        // all the selectables of the view.
        auto walls = [&]() {
            int shownWalls = 0;
            for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(view, analysed->getId())) {
                auto* bc = dynamic_cast<CNubraBCSelectable*>(s);
                // For a selectable that is not a boundary condition the cast gives null and wall
                // is false, so it is required to be hidden.
                const bool wall = bc && bc->getBCType() == NUBRA_BC_WALL;
                if (s->getVisible(false) != wall)
                    return -1;
                shownWalls += wall ? 1 : 0;
                if (wall && s->getDisplayType() != DISPLAY_SHADED)
                    return -1;
            }
            return shownWalls;
        };
        QCOMPARE(walls(), 1);
        CItem* zone = analysed->getItemList(ITEM_TYPE_ZONE).value(0);
        QVERIFY(zone);

        // The load hid the zone, so showing it is a change that a refresh falling back to the
        // first display would lose.
        zone->getMainSelectable(view)->setVisible(true, false);
        QVERIFY(analysed->refreshAnalyzeSimulation());
        // The zone is looked up again, since the pointer from before the refresh may belong to an
        // item that has been replaced.
        zone = analysed->getItemList(ITEM_TYPE_ZONE).value(0);
        QVERIFY(zone && zone->getMainSelectable(view)->getVisible(false));

        // The same refresh that has just worked now fails for one reason, the missing log.
        QVERIFY(QFile::remove(QDir(folder).filePath(QStringLiteral("global.log"))));
        QVERIFY(!analysed->refreshAnalyzeSimulation());
        QVERIFY(analysed->getItemList(-1).isEmpty());
        QCOMPARE(shown.gui.m_messages,
                 QStringList{QStringLiteral("Analyze Error: Failed to analyze simulation. File %1/global.log not found")
                                 .arg(folder)});
        QDir::setCurrent(kept);
    }

    // A whole generated run directory (grids, Q and function files with the
    // error column, a force polygon file, and a global log naming the zones
    // and their conditions): after the load only the wall is shown, shaded; the
    // error cells are shown in red and the warning cells and polygons stay
    // hidden; a refresh keeps a data filter, an analysis item and what the
    // view showed. A folder without the global log is refused on the first
    // load with its path, the current folder moved there.
    void analysedRunDirectory()
    {
        const QString kept = QDir::currentPath();
        QTemporaryDir run;
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_run_directory.py"),
                                    run.path(), QStringLiteral("analysis")}),
                 0);
        const QString folder = QDir(run.path()).canonicalPath();

        const qint64 view = m_view + 30000;
        CNubraSimulation* analysed = registeredCase(view);
        analysed->setOpenMode(2);
        analysed->setParameter(QStringLiteral("Directory"), folder, QString());
        SShownWindow shown({view});
        QVERIFY(analysed->loadAnalyzeSimulation(true));
        QVERIFY(shown.gui.m_messages.isEmpty());
        const qint64 id = analysed->getId();
        CItem* wing = nullptr;
        // The wing is found by its name, so the test does not depend on the order in which the
        // run's zones are read.
        for (CItem* zone : analysed->getItemList(ITEM_TYPE_ZONE))
            if (zone->getName(0) == QLatin1String("wing"))
                wing = zone;
        QVERIFY(wing);
        QCOMPARE(analysed->getItemList(ITEM_TYPE_ZONE).size(), 2);

        // What each selectable shows after the load.
        auto shownKinds = [&]() {
            // Each visible selectable becomes its mask in hexadecimal, its condition type or -1,
            // and its display type. Hidden ones are left out, so comparing the list also checks
            // that nothing else is shown.
            QStringList out;
            for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(view, id)) {
                if (!s->getVisible(false))
                    continue;
                auto* bc = dynamic_cast<CNubraBCSelectable*>(s);
                out << QStringLiteral("%1:%2:%3")
                           .arg(s->getMask(), 0, 16)
                           .arg(bc ? bc->getBCType() : -1)
                           .arg(s->getDisplayType());
            }
            // Sorting makes lists from before and after a refresh comparable even when the manager
            // returns the selectables in another order.
            out.sort();
            return out;
        };
        // The wall shaded (2), the error cells as their pack made them (shown, type 1).
        const QVector<ISelectable*> errors = SelectableManager()->getItemSelectableList(view, id, wing->getItemId(), 0x8000);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first()->getWireframeColor(), QColor(Qt::red));
        QCOMPARE(shownKinds(), (QStringList{QStringLiteral("10:0:%1").arg(DISPLAY_SHADED),
                                            QStringLiteral("8000:-1:%1").arg(errors.first()->getDisplayType())}));
        const QVector<ISelectable*> warnings = SelectableManager()->getItemSelectableList(view, id, wing->getItemId(), 0x4000);
        // Both warning packs exist, but shownKinds above has no entry with mask 4000, so they are
        // hidden.
        QCOMPARE(warnings.size(), 2);
        const QVector<ISelectable*> polygons = SelectableManager()->getItemSelectableList(view, id, wing->getItemId(), 0x20000);
        QCOMPARE(polygons.size(), 1);
        QVERIFY(!polygons.first()->getVisible(false));

        // A refresh keeps the user's data filter, analysis item and display.
        new CCoordinateLineDataFilter(view, id, wing->getItemId(), true);
        auto* table = new CTableItem(false);
        // The table and the data filter are counted through their managers after both were added,
        // and the same numbers are expected after the refresh.
        AnalyzeItemManager()->addItem(table, -1);
        const int filters = DataFilterManager()->getDataFilterList().size();
        const int items = AnalyzeItemManager()->getAnalyzeItemList().size();
        const QStringList loaded = shownKinds();
        wing->getMainSelectable(view)->setVisible(true, false);
        const QStringList before = shownKinds();
        // Proves that showing the wing alters the list; otherwise a refresh that returned to the
        // freshly loaded display would pass unnoticed.
        QVERIFY(before != loaded);
        QVERIFY(analysed->refreshAnalyzeSimulation());
        QCOMPARE(DataFilterManager()->getDataFilterList().size(), filters);
        // The number alone would not reveal a filter replaced by one of another kind, so the last
        // one is checked for its type as well.
        QVERIFY(dynamic_cast<CCoordinateLineDataFilter*>(DataFilterManager()->getDataFilterList().last()));
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItemList().size(), items);
        QCOMPARE(shownKinds(), before);
        QVERIFY(shown.gui.m_messages.isEmpty());

        // A first load of a folder without the global log.
        QTemporaryDir empty;
        const QString bare = QDir(empty.path()).canonicalPath();
        // A second case in the next view, so its failed load cannot lean on anything the first
        // case has read.
        CNubraSimulation* missing = registeredCase(view + 1);
        missing->setOpenMode(2);
        missing->setParameter(QStringLiteral("Directory"), bare, QString());
        QVERIFY(!missing->loadAnalyzeSimulation(true));
        // The current folder is still the one from the start of the test, after a load that worked
        // as well as after one that failed.
        QCOMPARE(QDir::currentPath(), kept);
        // This is the only message of the whole test, which shows that the first load and the
        // refresh reported nothing.
        QCOMPARE(shown.gui.m_messages,
                 QStringList{QStringLiteral("Analyze Error: Failed to analyze simulation. File %1/global.log not found")
                                 .arg(bare)});
        QVERIFY(missing->getItemList(-1).isEmpty());
        QDir::setCurrent(kept);
        // Both managers are shared by the whole program, so the filter and the table are cleared
        // and do not reach later tests.
        DataFilterManager()->clearDataFilters();
        AnalyzeItemManager()->clearItems();
    }

    // Every prefix of a real block, and counts past what the bytes hold,
    // answer false with nothing changed.
    void damagedBlocksRefused()
    {
        const QByteArray bytes = m_case->saveDispToByteArray(m_view);
        const qint64 view = freshView();
        // Four streamlines against the two stored ones: a load that started to work before finding
        // the damage would remove some, and the snapshot would show it.
        setCount(view, kStreamline, 4);
        const QByteArray before = snapshot(m_case, view);
        // Starts at 1 because an empty array is accepted, and stops one byte short of the full
        // length, which is a valid block.
        for (int length = 1; length < bytes.size(); ++length)
            QVERIFY2(!m_case->loadDispFromByteArray(bytes.left(length), view, 1.0), qPrintable(QString::number(length)));
        QByteArray huge = bytes;
        // The first eight bytes are read as a count. This sets it to the largest signed 64-bit
        // number, which must be refused against the bytes that are left and not be used to reserve
        // memory or to loop.
        huge.replace(0, 8, QByteArray::fromHex("7fffffffffffffff"));
        QVERIFY(!m_case->loadDispFromByteArray(huge, view, 1.0));
        QByteArray negative = bytes;
        // All bits set read as -1, which would slip through a check against an upper limit alone.
        negative.replace(0, 8, QByteArray::fromHex("ffffffffffffffff"));
        QVERIFY(!m_case->loadDispFromByteArray(negative, view, 1.0));
        // One comparison at the end is enough, because a change made by any of the refused loads
        // would still be visible here.
        QCOMPARE(snapshot(m_case, view), before);
    }
};

} // namespace tst_nubradisplay

using tst_nubradisplay::TestNubraDisplay;

// The macro writes a main function that creates the application object and runs the class; the
// using line above lets it take the bare class name. The moc include below is needed because a
// class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestNubraDisplay)
#include "tst_nubradisplay.moc"
