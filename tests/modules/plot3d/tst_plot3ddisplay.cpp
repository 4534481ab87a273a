// Display state of a Plot3D document in a view, in bytes and in JSON: round
// trips that reuse, create and remove selectables of every kind, boundary
// surfaces kept beside the older block layout, the other accepted JSON
// forms, and damaged byte forms refused with the view unchanged.

#include "io/dataservices.h"
#include "modules/plot3d/plot3ddisplayrecord.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/faceselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/planeintersector.h"
#include "support/plot3dblocks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_plot3ddisplay {

using namespace plot3dblocks;

namespace {

const qint64 kKinds[] = {1, 2, 4, 8, 32, 64};

// The blocks' part of display bytes: the count and each block's two arrays.
QByteArray blockSection(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    qint64 count = 0;
    stream >> count;
    for (qint64 n = 0; n < count; ++n) {
        QByteArray a, b;
        stream >> a >> b;
    }
    return bytes.left(int(stream.device()->pos()));
}

QString firstDifference(const QByteArray& a, const QByteArray& b)
{
    int n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return QStringLiteral("sizes %1 %2, first difference at %3: %4 / %5")
        .arg(a.size())
        .arg(b.size())
        .arg(n)
        .arg(QString::fromLatin1(a.mid(std::max(0, n - 16), 48).toHex()),
             QString::fromLatin1(b.mid(std::max(0, n - 16), 48).toHex()));
}

} // namespace

class TestPlot3DDisplay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    qint64 m_nextView = 500;
    std::unique_ptr<CPlot3DBlocks> m_scene;
    qint64 m_view = -1;
    CBlock* m_a = nullptr;
    CBlock* m_b = nullptr;

    CPlot3DSimulation* sim() const { return m_scene->m_pSimulation; }
    QVector<ISelectable*> list(qint64 type) const
    {
        return SelectableManager()->getSelectableList(m_view, sim()->getId(), type, false);
    }
    QVector<qint64> idsOf(qint64 type) const { return SelectableManager()->convertSelectableToId(list(type)); }
    // Every selectable id per kind, and the display bytes: what "unchanged" compares.
    QString fingerprint() const
    {
        QStringList parts;
        for (qint64 type : kKinds) {
            QStringList ids;
            for (qint64 id : idsOf(type))
                ids << QString::number(id);
            parts << ids.join(',');
        }
        return parts.join('|') + QString::fromLatin1(sim()->saveDispToByteArray(m_view).toHex());
    }

    // Two blocks; block A with a surface and a hidden face, one selectable of
    // every free kind.
    void buildScene()
    {
        m_view = ++m_nextView;
        m_scene = std::make_unique<CPlot3DBlocks>(m_dir.path(), m_view);
        m_a = m_scene->addBlock(QStringLiteral("A"), IVector3D(4, 5, 6), unitCube);
        m_b = m_scene->addBlock(QStringLiteral("B"), IVector3D(3, 3, 3), [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(double(i) + 5.0, double(j), double(k));
        });
        const qint64 s = sim()->getId();
        auto* surface = new CSurfaceSelectable(1, s, m_view, m_a->getItemId(), DIRECTION_J, 3, IVector3D(1, 3, 1),
                                               IVector3D(4, 3, 6), true);
        surface->setDisplayType(DISPLAY_WIREFRAME, false);
        for (ISelectable* f : SelectableManager()->getItemSelectableList(m_view, s, m_a->getItemId(), 8))
            if (dynamic_cast<CSurfaceSelectable*>(f)->getFace() == FACE_KMAX)
                f->setVisible(false, false);
        const qint64 c = sim()->createCoordinateSurface(m_view, true);
        auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(SelectableManager()->getSelectable(m_view, -1, c));
        cut->getIntersector()->setPlane(DVector3D(0, 0, 1), 2.5);
        cut->getIntersector()->m_planeRange = QPointF(0.0, 5.0);
        sim()->createISOSurface(m_view, true);
        sim()->createExtremePoint(m_view, true);
        sim()->createStreamline(m_view, true);
        sim()->createStreamline(m_view, false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    void cleanupTestCase()
    {
        m_scene.reset();
        // A copy: removing a view changes the registry's list.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void init() { buildScene(); }

    void emptyViewAndSavedBytes()
    {
        sim()->setSavedDisplayBytes(QByteArray());
        QVERIFY(sim()->saveDispToByteArray(-1).isEmpty());
        sim()->setSavedDisplayBytes("kept");
        QCOMPARE(sim()->saveDispToByteArray(-1), QByteArray("kept"));
        const QString before = fingerprint();
        QVERIFY(sim()->loadDispFromByteArray(QByteArray(), m_view, 1.0));
        QCOMPARE(fingerprint(), before);
        // A view without free selectables: four zero counts after the blocks.
        for (qint64 type : {2, 4, 32, 64})
            for (ISelectable* s : list(type))
                SelectableManager()->removeSelectable(s, true);
        const QByteArray bytes = sim()->saveDispToByteArray(m_view);
        QCOMPARE(bytes.right(32), QByteArray(32, '\0'));
        const QJsonObject json = sim()->saveDispToJson(m_view);
        for (const char* key : {"coordinateSurfaces", "streamlines", "isoSurfaces", "extremePoints"}) {
            QVERIFY(json.value(QLatin1String(key)).isArray());
            QVERIFY(json.value(QLatin1String(key)).toArray().isEmpty());
        }
        QCOMPARE(json.value(QStringLiteral("meshBlocks")).toArray().size(), 2);
    }

    // A saved state loads back after the view changed: the selectables that
    // stayed are reused, missing ones created, surplus ones removed.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("bytes") << false;
        QTest::newRow("JSON") << true;
    }
    void roundTrip()
    {
        QFETCH(bool, json);
        const QByteArray savedBytes = sim()->saveDispToByteArray(m_view);
        const QJsonObject savedJson = sim()->saveDispToJson(m_view);
        const QVector<qint64> streamlines = idsOf(64);
        QCOMPARE(streamlines.size(), 2);
        const qint64 keptIso = idsOf(4).first();

        // Change the view: coordinate surface and extreme point gone, a third
        // streamline, another surface, block faces shown differently.
        SelectableManager()->removeSelectable(list(2).first(), true);
        SelectableManager()->removeSelectable(list(32).first(), true);
        sim()->createStreamline(m_view, false);
        new CSurfaceSelectable(1, sim()->getId(), m_view, m_a->getItemId(), DIRECTION_I, 2, IVector3D(2, 1, 1),
                               IVector3D(2, 5, 6), true);
        for (ISelectable* f : list(8))
            f->setVisible(true, false);
        QVERIFY(sim()->saveDispToByteArray(m_view) != savedBytes);

        QVERIFY(json ? sim()->loadDispFromJson(savedJson, m_view, 1.0)
                     : sim()->loadDispFromByteArray(savedBytes, m_view, 1.0));
        // Blocks and reused selectables as saved; created ones carry their
        // own new ids, so they are compared by what they show.
        const QByteArray now = sim()->saveDispToByteArray(m_view);
        QVERIFY2(blockSection(now) == blockSection(savedBytes), qPrintable(firstDifference(now, savedBytes)));
        const QJsonObject nowJson = sim()->saveDispToJson(m_view);
        for (const char* key : {"meshBlocks", "streamlines", "isoSurfaces"})
            QCOMPARE(nowJson.value(QLatin1String(key)), savedJson.value(QLatin1String(key)));
        QCOMPARE(idsOf(64), streamlines);          // reused, the third removed
        QCOMPARE(idsOf(4), QVector<qint64>{keptIso});
        QCOMPARE(list(2).size(), 1);               // created again
        QCOMPARE(list(32).size(), 1);
        auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(list(2).first())->getIntersector();
        QCOMPARE(cut->m_planeRange, QPointF(0.0, 5.0));
        QCOMPARE(cut->m_dPlaneOffset, 2.5);
        // Loading the same state again changes nothing.
        const QString before = fingerprint();
        QVERIFY(json ? sim()->loadDispFromJson(savedJson, m_view, 1.0)
                     : sim()->loadDispFromByteArray(savedBytes, m_view, 1.0));
        QCOMPARE(fingerprint(), before);
    }

    void byteValueClampedJsonValueNot()
    {
        auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(list(2).first())->getIntersector();
        cut->setPlane(DVector3D(0, 0, 1), 9.0);   // outside the range (0, 5)
        const QByteArray bytes = sim()->saveDispToByteArray(m_view);
        cut->setPlane(DVector3D(0, 0, 1), 1.0);
        QVERIFY(sim()->loadDispFromByteArray(bytes, m_view, 1.0));
        QCOMPARE(cut->m_dPlaneOffset, 5.0);
        QJsonObject element{{QStringLiteral("planeNormal"), QJsonArray{0, 1, 0}},
                            {QStringLiteral("planeRange"), QJsonArray{-1, 1}},
                            {QStringLiteral("planeValue"), 7.0},
                            {QStringLiteral("selectable"), QJsonObject()}};
        QVERIFY(sim()->loadDispFromJson(QJsonObject{{QStringLiteral("coordinateSurfaces"), QJsonArray{element}}},
                                        m_view, 1.0));
        QCOMPARE(cut->m_dPlaneOffset, 7.0);
        QCOMPARE(cut->m_planeNormal, DVector3D(0, 1, 0));
        // Without a normal, range and value at the element's level are ignored.
        element.remove(QStringLiteral("planeNormal"));
        element.insert(QStringLiteral("planeValue"), 0.25);
        QVERIFY(sim()->loadDispFromJson(QJsonObject{{QStringLiteral("coordinateSurfaces"), QJsonArray{element}}},
                                        m_view, 1.0));
        QCOMPARE(cut->m_dPlaneOffset, 7.0);
    }

    void onlyBlocksRemoveEveryFreeKind()
    {
        const QJsonObject saved = sim()->saveDispToJson(m_view);
        QVERIFY(sim()->loadDispFromJson(QJsonObject{{QStringLiteral("meshBlocks"), saved.value("meshBlocks")}},
                                        m_view, 1.0));
        for (qint64 type : {2, 4, 32, 64})
            QVERIFY2(list(type).isEmpty(), qPrintable(QString::number(type)));
        QCOMPARE(list(8).size(), 12);
    }

    // The forms older files carry: "blocks", "identification", Base64
    // "disp", string streamlines and "itemIdentifications".
    void otherAcceptedForms()
    {
        const QByteArray savedBytes = sim()->saveDispToByteArray(m_view);
        QJsonObject saved = sim()->saveDispToJson(m_view);
        QJsonArray blocks;
        for (CBlock* block : {m_a, m_b}) {
            QJsonObject element{
                {QStringLiteral("identification"), QString::fromLatin1(block->saveIdentification().toBase64())},
                {QStringLiteral("disp"), QString::fromLatin1(block->saveDispToByteArray(m_view).toBase64())}};
            if (block == m_b)
                element.insert(QStringLiteral("blockName"), QStringLiteral("no such block"));
            blocks.append(element);
        }
        QJsonArray streamlines;
        for (ISelectable* s : list(64))
            streamlines.append(QString::fromLatin1(s->saveDispToByteArray().toBase64()));
        QJsonArray isos = saved.value(QStringLiteral("isoSurfaces")).toArray();
        QJsonObject iso = isos.at(0).toObject();
        iso.remove(QStringLiteral("itemNames"));
        iso.insert(QStringLiteral("itemIdentifications"),
                   QJsonArray{QString::fromLatin1(m_b->saveIdentification().toBase64())});
        isos.replace(0, iso);
        QJsonObject older = saved;
        older.remove(QStringLiteral("meshBlocks"));
        older.insert(QStringLiteral("blocks"), blocks);
        older.insert(QStringLiteral("streamlines"), streamlines);
        older.insert(QStringLiteral("isoSurfaces"), isos);

        // Change the blocks' display, the streamlines' count and the iso items.
        for (ISelectable* f : list(8))
            f->setVisible(true, false);
        SelectableManager()->removeSelectable(list(64).last(), true);
        QVERIFY(sim()->loadDispFromJson(older, m_view, 1.0));
        QCOMPARE(list(64).size(), 2);
        QCOMPARE(dynamic_cast<CISOSurfaceSelectable*>(list(4).first())->getItemIdList(),
                 QVector<qint64>{m_b->getItemId()});
        dynamic_cast<CISOSurfaceSelectable*>(list(4).first())->setItemIdList(sim()->getItemIdList(0));
        QCOMPARE(blockSection(sim()->saveDispToByteArray(m_view)), blockSection(savedBytes));

        // A name that no item carries and no identification: skipped.
        for (ISelectable* f : list(8))
            f->setVisible(true, false);
        const QByteArray shown = m_a->saveDispToByteArray(m_view);
        QJsonObject unknown = saved;
        QJsonArray named = unknown.value(QStringLiteral("meshBlocks")).toArray();
        QJsonObject first = named.at(0).toObject();
        first.insert(QStringLiteral("blockName"), QStringLiteral("nobody"));
        named.replace(0, first);
        unknown.insert(QStringLiteral("meshBlocks"), named);
        QVERIFY(sim()->loadDispFromJson(unknown, m_view, 1.0));
        QCOMPARE(m_a->saveDispToByteArray(m_view), shown);
    }

    void isoSurfaceWithoutItemsIsSkipped()
    {
        // A second iso-surface whose only block is gone is written with no
        // names and skipped; the next entry takes its selectable.
        const qint64 gone = sim()->createItem(0, -1, false, -1, -1, 0);
        sim()->getItem(gone, -1)->setName(QStringLiteral("gone"), 0);
        auto* first = dynamic_cast<CISOSurfaceSelectable*>(list(4).first());
        first->setItemIdList({gone});
        const qint64 secondId = sim()->createISOSurface(m_view, false);
        dynamic_cast<CISOSurfaceSelectable*>(SelectableManager()->getSelectable(m_view, -1, secondId))
            ->setItemIdList({m_a->getItemId()});
        sim()->removeItem(gone, -1);
        const QJsonObject json = sim()->saveDispToJson(m_view);
        QCOMPARE(json.value("isoSurfaces").toArray().at(0).toObject().value("itemNames").toArray().size(), 0);
        const QByteArray bytes = sim()->saveDispToByteArray(m_view);
        for (int form = 0; form < 2; ++form) {
            QVERIFY(form ? sim()->loadDispFromJson(json, m_view, 1.0)
                         : sim()->loadDispFromByteArray(bytes, m_view, 1.0));
            QCOMPARE(list(4).size(), 1);
            QCOMPARE(list(4).first(), static_cast<ISelectable*>(first));
            QCOMPARE(first->getItemIdList(), QVector<qint64>{m_a->getItemId()});
        }
    }

    // Every prefix of a real display byte array is refused with the view
    // unchanged, but for the whole and the older form that ends after the
    // extreme points (which leaves the streamlines alone); empty bytes load
    // as nothing to do.
    void prefixesRefused()
    {
        const QByteArray bytes = sim()->saveDispToByteArray(m_view);
        // The older form: the whole without the streamline count and records.
        int older = bytes.size() - 8;
        for (ISelectable* s : list(64))
            older -= 4 + s->saveDispToByteArray().size();
        // A different current state, so that a partial load would show.
        SelectableManager()->removeSelectable(list(2).first(), true);
        sim()->createStreamline(m_view, false);
        for (ISelectable* f : list(8))
            f->setVisible(true, false);
        const QString before = fingerprint();
        for (int n = 1; n < bytes.size(); ++n) {
            if (n == older)
                continue;
            QVERIFY2(!sim()->loadDispFromByteArray(bytes.left(n), m_view, 1.0), qPrintable(QString::number(n)));
            QCOMPARE(fingerprint(), before);
        }
        const QVector<qint64> streamlines = idsOf(64);
        QCOMPARE(streamlines.size(), 3);
        QVERIFY(sim()->loadDispFromByteArray(bytes.left(older), m_view, 1.0));
        QCOMPARE(idsOf(64), streamlines);
        QCOMPARE(list(2).size(), 1);
        QVERIFY(sim()->loadDispFromByteArray(bytes, m_view, 1.0));
        QCOMPARE(blockSection(sim()->saveDispToByteArray(m_view)), blockSection(bytes));
        QCOMPARE(list(64).size(), 2);
    }

    // Boundary surfaces keep their display in both forms, each surface its
    // own record whatever the order. A block without them, and bytes written
    // before they were kept, have the older layout and leave them as they
    // are; a record whose patch the block no longer has is passed over.
    void boundarySurfacesKept_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("bytes") << false;
        QTest::newRow("JSON") << true;
    }
    void boundarySurfacesKept()
    {
        QFETCH(bool, json);
        const QByteArray older = m_a->saveDispToByteArray(m_view);
        CPlot3DDisplayRecord::SBlockDisplay parsed;
        QVERIFY(CPlot3DDisplayRecord::parseBlock(older, parsed));
        QVERIFY(parsed.boundaries.isEmpty());
        QCOMPARE(CPlot3DDisplayRecord::blockBytes(parsed), older);
        QVERIFY(!m_a->saveDispToJson(m_view).contains(QStringLiteral("boundarySurfaces")));

        // A wall on the K minimum face and a hidden side on the I maximum one.
        SFvbndPatch wall;
        wall.name = QStringLiteral("wall");
        wall.face = FACE_KMIN;
        wall.iMin = wall.jMin = wall.kMin = wall.kMax = 1;
        wall.iMax = 4;
        wall.jMax = 5;
        wall.resolved = true;
        SFvbndPatch side = wall;
        side.name = QStringLiteral("side");
        side.face = FACE_IMAX;
        side.iMin = 4;
        side.kMax = 6;
        side.isWall = false;
        QVERIFY(m_a->addBoundaryPatch(wall) && m_a->addBoundaryPatch(side));
        m_a->createBoundarySelectables(m_view);
        const QVector<ISelectable*> boundaries = list(128);
        QCOMPARE(boundaries.size(), 2);
        ISelectable* wallSurface = boundaries[0];
        ISelectable* sideSurface = boundaries[1];
        wallSurface->setShadeColor(QColor(200, 30, 30), false);
        wallSurface->setAlphaValue(40, false);
        sideSurface->setVisible(true, false);
        const QByteArray kept = wallSurface->saveDispToByteArray();
        const QByteArray keptSide = sideSurface->saveDispToByteArray();
        const QByteArray bytes = sim()->saveDispToByteArray(m_view);
        const QJsonObject saved = sim()->saveDispToJson(m_view);
        const QJsonArray entries = saved.value(QStringLiteral("meshBlocks")).toArray()[0].toObject()
                                       .value(QStringLiteral("disp")).toObject()
                                       .value(QStringLiteral("boundarySurfaces")).toArray();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("wall"));
        QCOMPARE(entries[1].toObject().value(QStringLiteral("face")).toInt(), int(FACE_IMAX));

        wallSurface->setShadeColor(QColor(30, 30, 200), false);
        wallSurface->setAlphaValue(100, false);
        sideSurface->setVisible(false, false);
        QVERIFY(json ? sim()->loadDispFromJson(saved, m_view, 1.0) : sim()->loadDispFromByteArray(bytes, m_view, 1.0));
        QCOMPARE(wallSurface->saveDispToByteArray(), kept);
        QCOMPARE(sideSurface->saveDispToByteArray(), keptSide);
        QVERIFY(wallSurface->getVisible(false) && sideSurface->getVisible(false));

        // The older forms leave the boundary surfaces; the other settings load.
        sideSurface->setVisible(false, false);
        const QByteArray hidden = sideSurface->saveDispToByteArray();
        QJsonObject olderJson = saved;
        QJsonArray blocks = olderJson.value(QStringLiteral("meshBlocks")).toArray();
        QJsonObject first = blocks[0].toObject();
        QJsonObject disp = first.value(QStringLiteral("disp")).toObject();
        disp.remove(QStringLiteral("boundarySurfaces"));
        first.insert(QStringLiteral("disp"), disp);
        blocks[0] = first;
        olderJson.insert(QStringLiteral("meshBlocks"), blocks);
        QVERIFY(sim()->loadDispFromJson(olderJson, m_view, 1.0));
        QCOMPARE(sideSurface->saveDispToByteArray(), hidden);
        QVERIFY(CPlot3DDisplayRecord::parseBlock(m_a->saveDispToByteArray(m_view), parsed));
        QCOMPARE(parsed.boundaries.size(), 2);
        // The records in the other order, and a third whose patch is gone.
        std::swap(parsed.boundaries[0], parsed.boundaries[1]);
        CPlot3DDisplayRecord::SBoundary gone = parsed.boundaries[0];
        gone.ijkMax = IVector3D(4, 2, 6);
        gone.display = kept;
        parsed.boundaries.prepend(gone);
        parsed.boundaries[1].display = keptSide;
        QVERIFY(m_a->loadDispFromByteArray(CPlot3DDisplayRecord::blockBytes(parsed), m_view, 1.0));
        QCOMPARE(sideSurface->saveDispToByteArray(), keptSide);
        QCOMPARE(wallSurface->saveDispToByteArray(), kept);
        sideSurface->setVisible(false, false);
        parsed.boundaries.clear();
        QVERIFY(m_a->loadDispFromByteArray(CPlot3DDisplayRecord::blockBytes(parsed), m_view, 1.0));
        QCOMPARE(sideSurface->saveDispToByteArray(), hidden);
        QCOMPARE(wallSurface->saveDispToByteArray(), kept);
    }

    void corruptCountsRefused()
    {
        QByteArray bytes = sim()->saveDispToByteArray(m_view);
        const QString before = fingerprint();
        // A block count far beyond the bytes.
        QByteArray huge = bytes;
        huge[0] = char(0x7f);
        QVERIFY(!sim()->loadDispFromByteArray(huge, m_view, 1.0));
        // A negative block count.
        QByteArray negative = bytes;
        negative[0] = char(0xff);
        QVERIFY(!sim()->loadDispFromByteArray(negative, m_view, 1.0));
        QCOMPARE(fingerprint(), before);
    }
};

} // namespace tst_plot3ddisplay

using tst_plot3ddisplay::TestPlot3DDisplay;

QTEST_MAIN(TestPlot3DDisplay)
#include "tst_plot3ddisplay.moc"
