// The items of a Nubra case: names in the input file and the child section
// writer, the zone's stored data (clamps, grid paths, identifications of
// real Plot3D blocks, deleted and offset ids, copies, crop ranges), and the
// input-file lines of vertices, bodies and formations.
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/items/vertex.h"
#include "io/dataservices.h"
#include "support/nubracase.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_nubraitems {

using namespace nubracase;

namespace {

// A case that also makes items of a kind foreign to Nubra (type 99), which
// the Nubra writers cannot ask for a section.
class CForeignItemCase : public CNubraSimulation
{
public:
    // Only type 99 is built here; other types go to the base class. Id -1 asks for a generated id,
    // any other is taken as given, and occurrence becomes the data key. The item goes to the end
    // of the list, so a caller that needs ascending order must pass an id above those already
    // present.
    qint64 createItem(qint64 type, qint64 kind, bool withSelectable, qint64 index, qint64 id,
                      qint64 occurrence) override
    {
        if (type != 99)
            return CNubraSimulation::createItem(type, kind, withSelectable, index, id, occurrence);
        auto* item = new CItem;
        item->setItemType(99);
        item->setItemId(id == -1 ? generateItemId() : id);
        item->setDataKey(occurrence);
        item->setSimulationId(getId());
        m_itemList.append(item);
        return item->getItemId();
    }
};

// Gives back the text an item writes, even when the writer fails, so a partial output can be
// compared too. With baseWriter set, the qualified call bypasses virtual dispatch and runs the
// child section writer alone, without the lines the item's own class adds.
QString written(CNubraItem* item, const QVector<qint64>& excluded = {}, bool* result = nullptr,
               bool baseWriter = false)
{
    QString text;
    QTextStream stream(&text);
    const bool ok =
        baseWriter ? item->CNubraItem::exportInputFile(stream, excluded) : item->exportInputFile(stream, excluded);
    stream.flush();
    if (result)
        *result = ok;
    return text;
}

// The grid path a zone's saved bytes hold.
QString savedPath(const CZone* zone)
{
    // The stream is read in the order it was written: a nested byte array with the item's data
    // comes first and has to be taken out before the path can be reached.
    QDataStream stream(zone->saveToByteArray());
    QByteArray inner;
    QString path;
    stream >> inner >> path;
    return path;
}

} // namespace

class TestNubraItems : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use, so the first case gets view 301. The number is not reset between
    // tests.
    qint64 m_view = 300;

    CNubraSimulation* newCase(CNubraSimulation* simulation = nullptr) { return registeredCase(++m_view, simulation); }

private slots:
    void initTestCase()
    {
        // A failure here stops the run before the tests that build folders and grids below this
        // directory.
        QVERIFY(m_dir.isValid());
        installDataServices();
    }
    // QtTest calls this after each test function and also after each data row, so the views of one
    // row are gone before the next begins.
    void cleanup()
    {
        // A copy: removing a view changes the registry's list.
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
    }

    // An appended id or crop of -1 leaves that part out of the name. A null name means that
    // setName is not called at all.
    void namesInFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("position");
        QTest::addColumn<qint64>("appended");
        QTest::addColumn<qint64>("crop");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new item") << QString() << QString() << qint64(-1) << qint64(-1) << "NONAME";
        QTest::newRow("name @ position") << "Wing" << "Left" << qint64(-1) << qint64(-1) << "Wing_Left";
        // A dash turns into an underscore, while blanks and # are dropped without a substitute:
        // "Wing-tip #2" gives Wing_tip2.
        QTest::newRow("dash, blank and #") << "Wing-tip #2" << QString() << qint64(-1) << qint64(-1) << "Wing_tip2";
        QTest::newRow("appended id, first crop") << "Wing" << QString() << qint64(2) << qint64(0) << "Wing_Id2_Crop1";
        // The appended id is printed as stored, but the crop index counts from 0 and is printed
        // from 1, so 3 and 1 give Id3 and Crop2.
        QTest::newRow("appended id before crop") << "Fin" << QString() << qint64(3) << qint64(1) << "Fin_Id3_Crop2";
        // NONAME stands for a name never set. A name that loses all its characters in the cleaning
        // stays empty and does not fall back to it.
        QTest::newRow("blanks and # only") << "  # \t#  " << QString() << qint64(-1) << qint64(-1) << "";
        // The position goes through the same cleaning as the name: "up per" is joined to "upper"
        // before it is appended after the underscore.
        QTest::newRow("line breaks inside") << "Nose\ncone\r\n" << "up per" << qint64(-1) << qint64(-1)
                                             << "Nosecone_upper";
        QTest::newRow("letter case and other characters") << "aB.c(1)" << QString() << qint64(-1) << qint64(-1)
                                                           << "aB.c(1)";
    }
    void namesInFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, position);
        QFETCH(qint64, appended);
        QFETCH(qint64, crop);
        CVertex vertex;
        // The test is for null, not for empty, so that the row without a name sees the item's
        // default.
        if (!name.isNull())
            vertex.setName(name, 0);
        vertex.setPositionName(position);
        vertex.setAppendedId(appended);
        QFETCH(QString, expected);
        QCOMPARE(vertex.getNameInFile(crop), expected);
    }

    void childWriter()
    {
        auto* simulation = newCase(new CForeignItemCase);
        auto* parent = createItem<CZone>(simulation, 0, "Parent");
        // Items stay in ascending id order in the document's list.
        auto* a = createItem<CVertex>(simulation, 8, "A", 4);
        auto* b = createItem<CVertex>(simulation, 8, "B", 9);
        b->setXYZ(DVector3D(1, 2, 3));
        // Added in descending order on purpose: the child list keeps the order of adding, {9, 4},
        // while the writer below puts out 4 before 9.
        parent->addChild(9, false);
        parent->addChild(4, false);
        QCOMPARE(parent->getChildIdList(-1, false), (QVector<qint64>{9, 4}));
        bool ok = false;
        // Ascending ids, each section followed by an empty line.
        QCOMPARE(written(parent, {}, &ok, true), QStringLiteral("-vertex A 0 0 0\n\n-vertex B 1 2 3\n\n"));
        QVERIFY(ok);
        // An excluded child loses its section together with the empty line after it, and leaving
        // it out is no failure.
        QCOMPARE(written(parent, {4}, &ok, true), QStringLiteral("-vertex B 1 2 3\n\n"));
        QVERIFY(ok);
        // A child that is no Nubra item ends the writer after the sections written.
        simulation->createItem(99, -1, false, -1, 12, 0);
        // Id 12 is the highest, so both vertices are already in the text when the writer meets the
        // foreign child. The text equals the earlier one and only the result tells of the failure.
        parent->addChild(12, false);
        QCOMPARE(written(parent, {}, &ok, true), QStringLiteral("-vertex A 0 0 0\n\n-vertex B 1 2 3\n\n"));
        QVERIFY(!ok);
        // Exclusion is looked at before the kind of the child, so the same parent succeeds again
        // once 12 is excluded.
        QCOMPARE(written(parent, {12}, &ok, true).count(QStringLiteral("-vertex")), 2);
        QVERIFY(ok);
        Q_UNUSED(a);
        // Outside any registered simulation nothing is written.
        CZone orphan;
        // This goes through the zone's own writer, not the base one. Zones and bodies need their
        // simulation to write anything; a vertex does not, as vertexLines shows.
        QCOMPARE(written(&orphan, {}, &ok), QString());
        QVERIFY(!ok);
        CBody body;
        QCOMPARE(written(&body, {}, &ok), QString());
        QVERIFY(!ok);
    }

    void zoneClamp_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("stored"); // -777: absent
        QTest::addColumn<qint64>("expected"); // -777: absent after the clamp
        QTest::newRow("BC IEnd 200 to 150, the default, removed") << "BC.1.IEnd" << qint64(200) << qint64(-777);
        QTest::newRow("BC IStart 0 to 1, removed") << "BC.1.IStart" << qint64(0) << qint64(-777);
        // The clamp must not create keys: a value that was never set is not filled in with its
        // default.
        QTest::newRow("absent BC IStart stays absent") << "BC.1.IStart" << qint64(-777) << qint64(-777);
        QTest::newRow("BC JEnd inside stays") << "BC.3.JEnd" << qint64(15) << qint64(15);
        // K has 10 layers, so 11 comes down to 10. The value stays stored, since it is not where a
        // range starts by default.
        QTest::newRow("envelope KStart above K") << "Envelope.2.KStart" << qint64(11) << qint64(10);
        QTest::newRow("envelope KEnd below 1") << "Envelope.2.KEnd" << qint64(-5) << qint64(1);
    }
    void zoneClamp()
    {
        QFETCH(QString, key);
        QFETCH(qint64, stored);
        QFETCH(qint64, expected);
        CZone zone;
        zone.setDimension(IVector3D(150, 20, 10));
        if (stored != -777)
            zone.setParameter(key, static_cast<long long>(stored), 999999LL);
        zone.clampData();
        // -777 is also the fallback for reading, so a key the clamp removed reads as -777 and one
        // comparison covers both the kept and the removed values.
        QCOMPARE(static_cast<qint64>(zone.getParameterInt(key, -777)), expected);
    }

    // A zone saves its grid path relative to the folder of the case file. Only folders are made
    // here, no grid files, so the paths are worked out without reading a grid.
    void gridPathSavedRelative()
    {
        QDir root(m_dir.path());
        root.mkpath("a");
        root.mkpath("b/deeper");
        auto* simulation = newCase();
        simulation->setFilePath(root.filePath("a/case.orvel"));
        auto* zone = createItem<CZone>(simulation, 0, "Z");
        zone->setGridAbsoluteFileName(root.filePath("a/grid.x"));
        QCOMPARE(savedPath(zone), QStringLiteral("grid.x"));
        zone->setGridAbsoluteFileName(root.filePath("b/deeper/grid.x"));
        QCOMPARE(savedPath(zone), QStringLiteral("../b/deeper/grid.x"));
        // Back to the case's own folder, so the bytes taken next hold "grid.x" as the relative
        // path and the full path under a/ inside the item's data.
        zone->setGridAbsoluteFileName(root.filePath("a/grid.x"));
        const QByteArray bytes = zone->saveToByteArray();

        // The case file and the grid moved together to another folder.
        auto* moved = newCase();
        moved->setFilePath(root.filePath("b/case.orvel"));
        auto* loaded = createItem<CZone>(moved, 0, "Y");
        QVERIFY(loaded->loadFromByteArray(bytes, -1.0));
        QCOMPARE(loaded->getGridRelativeFileName(), QStringLiteral("grid.x"));
        QCOMPARE(loaded->getGridAbsoluteFileName(), root.filePath("a/grid.x")); // as the item bytes held it
        // With the absolute name emptied, saving falls back on the relative name that was loaded.
        // Had the old absolute path still counted, the result from folder b would be
        // "../a/grid.x".
        loaded->setGridAbsoluteFileName(QString());
        QCOMPARE(savedPath(loaded), QStringLiteral("grid.x"));

        // Without a registered simulation, or one never saved: the absolute path.
        CZone orphan;
        orphan.setGridAbsoluteFileName(root.filePath("a/grid.x"));
        QCOMPARE(savedPath(&orphan), root.filePath("a/grid.x"));
        // The zone stays registered; only the case's file path is emptied. There is then no folder
        // to be relative to.
        simulation->setFilePath(QString());
        QCOMPARE(savedPath(zone), root.filePath("a/grid.x"));

        // A form cut inside its path loads nothing.
        CZone target;
        target.setName("kept", 0);
        // QDataStream stores a QString as a byte length followed by 16-bit units. Dropping two
        // bytes takes the last character while the length still counts it, so the read fails. The
        // name checked next shows that nothing was taken over before the failure was found.
        QVERIFY(!target.loadFromByteArray(bytes.left(bytes.size() - 2), -1.0));
        QCOMPARE(target.getName(0), QStringLiteral("kept"));
    }

    // Two identifications are compared: the entity one depends on the shape alone, the complete
    // one also on where the block lies. Occurrences are looked up by the first, matches by the
    // second.
    void identifications()
    {
        const QString path = QDir(m_dir.path()).filePath("three.x");
        // Blocks 0 and 1 have equal dimensions and differ in place; block 2 is one node longer in
        // I.
        const QVector<IVector3D> blocks{IVector3D(5, 4, 3), IVector3D(5, 4, 3), IVector3D(6, 4, 3)};
        QVERIFY(writeGrid(path, blocks, boxNodes));
        auto* simulation = newCase();
        // First and Second read the same block 1 and so agree in both identifications. Moved reads
        // block 0, Other reads block 2, and None has no grid.
        CZone* first = zoneOnBlock(simulation, "First", path, 1, blocks[1]);
        CZone* second = zoneOnBlock(simulation, "Second", path, 1, blocks[1]);
        CZone* moved = zoneOnBlock(simulation, "Moved", path, 0, blocks[0]);
        CZone* other = zoneOnBlock(simulation, "Other", path, 2, blocks[2]);
        CZone* none = createItem<CZone>(simulation, 0, "None");

        QVERIFY(!first->getEntityIdentification().isEmpty());
        QCOMPARE(second->getEntityIdentification(), first->getEntityIdentification());
        QCOMPARE(second->getCompleteIdentification(), first->getCompleteIdentification());
        // The same shape elsewhere: one entity, another place.
        QCOMPARE(moved->getEntityIdentification(), first->getEntityIdentification());
        QVERIFY(moved->getCompleteIdentification() != first->getCompleteIdentification());
        QVERIFY(other->getEntityIdentification() != first->getEntityIdentification());
        QVERIFY(none->getEntityIdentification().isEmpty());
        QVERIFY(none->getCompleteIdentification().isEmpty());

        const QVector<CItem*> occurrences = simulation->getItemOccurrencesList(first->getItemId(), false);
        // The list holds the asked item itself, then the others of its shape. Other and None do
        // not appear.
        QCOMPARE(occurrences, (QVector<CItem*>{first, second, moved}));
        // Asked through Second, the result still begins with First, and Moved drops out because it
        // lies elsewhere.
        QCOMPARE(simulation->getItemMatchList(second->getItemId()), (QVector<CItem*>{first, second}));
        // 5 x 4 x 3 nodes make 60; cells are one fewer in each direction, 4 x 3 x 2 = 24.
        QCOMPARE(first->getNodeCount(), qint64(60));
        QCOMPARE(first->getCellCount(), qint64(24));
        QCOMPARE(none->getNodeCount(), qint64(0));
    }

    // Removing an item has to clear the references other items hold to its id, or a later item
    // given that id would inherit them.
    void deletedItem()
    {
        auto* simulation = newCase();
        auto* body = createItem<CBody>(simulation, 1, "Body", 7);
        createItem<CBody>(simulation, 1, "Other", 8);
        auto* zone = createItem<CZone>(simulation, 0, "Zone", 20);
        body->addChild(20, false);
        QCOMPARE(zone->getParentId(), qint64(7));
        // Bodies 7 and 8 get the same entries, so 8 serves as the control: what belongs to it must
        // outlive the removal of 7.
        for (qint64 id : {7, 8}) {
            zone->addExclusiveBody(id);
            zone->setInterpolationPriority(id, 3);
            zone->setItemSurfaceCut(id, 1);
        }
        zone->setParameter("Envelope.1.IStart", 2LL, 1LL);
        zone->addEnvelopeSubject(1, 7);
        zone->addEnvelopeSubject(1, 8);
        // Envelope 2 has body 7 as its one subject, which tests a list that becomes empty.
        zone->addEnvelopeSubject(2, 7);

        simulation->removeItem(7, 0);
        QVERIFY(!zone->getExclusiveBody(7));
        // 999999 is what these getters give back when no value is stored for the id.
        QCOMPARE(zone->getInterpolationPriority(7), qint64(999999));
        QCOMPARE(zone->getItemSurfaceCut(7), qint64(999999));
        QVERIFY(zone->getExclusiveBody(8));
        QCOMPARE(zone->getInterpolationPriority(8), qint64(3));
        QCOMPARE(zone->getItemSurfaceCut(8), qint64(1));
        QCOMPARE(zone->getEnvelopeSubjectIdList(1), (QVector<qint64>{8}));
        QCOMPARE(zone->getEnvelopeSubjectIdList(2), QVector<qint64>());
        QCOMPARE(zone->getEnvelopeIJKMin(1), IVector3D(2, 1, 1));
        QCOMPARE(zone->getParentId(), qint64(-1));
        // The body's id is part of the parameter's name. Looking at the names proves that the key
        // itself is gone, not just reset to a value that reads as unset.
        QVERIFY(zone->getSubParameterNameList("2D.ExclusiveBodies").contains("8"));
        QVERIFY(!zone->getSubParameterNameList("2D.ExclusiveBodies").contains("7"));
    }

    // The condition parameter LogiInterpZone holds the id of another zone as a double, so it has
    // to follow when ids are moved or a zone is deleted.
    void interpolationZoneFollowsZones()
    {
        auto* simulation = newCase();
        auto* zone = createItem<CZone>(simulation, 0, "Zone", 1);
        createItem<CZone>(simulation, 0, "Donor", 2);
        createItem<CZone>(simulation, 0, "Kept", 3);
        const QString first = "BC.1.Parameter.LogiInterpZone";
        const QString second = "BC.2.Parameter.LogiInterpZone";
        zone->setParameter("BC.1.BCType", 5LL, 999999LL);
        zone->setParameter(first, 2.0, 999999.0);
        zone->setParameter(second, 3.0, 999999.0);
        // Condition 3 has a type but no zone set. The copy below gives it -1, the cleared value.
        zone->setParameter("BC.3.BCType", 1LL, 999999LL);

        // An import moves every id by its offset; an unset or cleared one names none.
        CZone copy;
        // The offset is applied to a copy made through the saved bytes, so the registered zone
        // keeps ids 2 and 3 for the deletion that follows.
        copy.loadFromByteArray(zone->saveToByteArray(), -1.0);
        copy.setParameter("BC.3.Parameter.LogiInterpZone", -1.0, 999999.0);
        copy.applyIdOffset(100);
        QCOMPARE(copy.getBCParameter(1, "LogiInterpZone"), 102.0);
        QCOMPARE(copy.getBCParameter(2, "LogiInterpZone"), 103.0);
        // Adding the offset blindly would turn -1 into 99, the id of some other item.
        QCOMPARE(copy.getBCParameter(3, "LogiInterpZone"), -1.0);
        QCOMPARE(copy.getItemId(), qint64(101));

        // Deleting the donor zone leaves no condition aimed at a reused id.
        simulation->removeItem(2, 0);
        // The condition on zone 2 is set to -1, while the one on zone 3 is untouched.
        QCOMPARE(zone->getBCParameter(1, "LogiInterpZone"), -1.0);
        QCOMPARE(zone->getBCParameter(2, "LogiInterpZone"), 3.0);
        // Ids 1 and 3 remain, so the next one is 4 and not the freed 2.
        QCOMPARE(simulation->generateItemId(), qint64(4));
    }

    // Here the ids sit in the keys, so entries are renamed and their values stay: priority 2 moves
    // from body 9 to 19. Envelope 1 keeps its number, because that counts envelopes and not items,
    // while its subject 7 becomes 17.
    void offsetMovesItemKeys()
    {
        CZone zone;
        zone.setItemId(5);
        zone.addExclusiveBody(7);
        zone.setInterpolationPriority(9, 2);
        zone.addEnvelopeSubject(1, 7);
        zone.applyIdOffset(10);
        QVERIFY(zone.getExclusiveBody(17));
        QVERIFY(!zone.getExclusiveBody(7));
        QCOMPARE(zone.getInterpolationPriority(19), qint64(2));
        QCOMPARE(zone.getEnvelopeSubjectIdList(1), (QVector<qint64>{17}));
        QCOMPARE(zone.getEnvelopeIdList(), (QVector<qint64>{1}));
        QCOMPARE(zone.getItemId(), qint64(15));
    }

    // The copy takes over name, conditions, layers and tolerance, and leaves the target its
    // dimensions, position name, envelopes and priorities.
    void copyItemData()
    {
        CZone target;
        // Needed before the copy, because the copied ranges are clamped against these numbers.
        target.setDimension(IVector3D(50, 50, 50));
        target.setName("Target", 0);
        target.setPositionName("Up");
        target.setParameter("BC.1.BCType", 1LL, 999999LL);
        target.setParameter("BC.5.BCType", 2LL, 999999LL);
        target.setParameter("Envelope.1.IStart", 3LL, 1LL);
        target.setInterpolationPriority(4, 1);
        target.setLayers(5);
        CZone source;
        source.setName("Source", 0);
        source.setPositionName("Down");
        source.setParameter("BC.1.BCType", 3LL, 999999LL);
        source.setParameter("BC.2.IEnd", 80LL, 999999LL);
        source.setParameter("Envelope.4.IStart", 2LL, 1LL);
        source.setTolerance(0.5);

        QVERIFY(target.copyItemData(&source));
        // The conditions are replaced as a whole, not merged: 5 disappears although the source has
        // nothing under that number.
        QCOMPARE(target.getBCIdList(), (QVector<qint64>{1, 2}));
        QCOMPARE(target.getBCType(1), qint64(3));
        // getBCIndex gives the place in the id list, counted from 0, or -1 for an id that is not
        // there.
        QCOMPARE(target.getBCIndex(5), qint64(-1));
        QCOMPARE(target.getBCIndex(2), qint64(1));
        // Clamped into the target's dimensions: 50, the default, is not kept.
        QVERIFY(!target.getIntParameterNameList("BC.2").contains("IEnd"));
        // With no end stored, the maximum is read from the dimensions. The source's 80 therefore
        // leaves no trace.
        QCOMPARE(target.getBCIJKMax(2), IVector3D(50, 50, 50));
        QCOMPARE(target.getEnvelopeIdList(), (QVector<qint64>{1}));
        QCOMPARE(target.getInterpolationPriority(4), qint64(1));
        // The source never set its layers, so its default of 2 overwrites the 5 stored in the
        // target.
        QCOMPARE(target.getLayers(), qint64(2));
        QCOMPARE(target.getTolerance(), 0.5);
        QCOMPARE(target.getName(0), QStringLiteral("Source"));
        QCOMPARE(target.getPositionName(), QStringLiteral("Up"));
        // Occurrences compare the same data once copied.
        CZone again;
        again.setDimension(IVector3D(50, 50, 50));
        QVERIFY(again.copyItemData(&target));
        // The new zone has no envelope, position name or priority, unlike the one it copied from,
        // and the data still compare equal. Those parts must stay out of getItemData, or
        // occurrences would look different.
        QCOMPARE(again.getItemData(), target.getItemData());

        // Bodies and formations copy from their own kind only.
        CBody body;
        // Set away from the default, so that a refused copy which still touched the body would
        // show.
        body.setIsExternal(false);
        QVERIFY(!body.copyItemData(&source));
        QVERIFY(!body.getIsExternal());
        QCOMPARE(body.getName(0), QStringLiteral("NONAME"));
        CBody other;
        other.setName("Other", 0);
        other.setIsMultiblock(true);
        other.setCutZones(false);
        QVERIFY(body.copyItemData(&other));
        // The external and multiblock flags come from the other body. Cutting zones is the body's
        // own setting: it stays true although the other has it false, and it is left out of
        // getItemData too.
        QVERIFY(body.getIsExternal() && body.getIsMultiblock() && body.getCutZones());
        QCOMPARE(body.getItemData(), other.getItemData());
        CFormation formation;
        QVERIFY(!formation.copyItemData(&source));
        CFormation model;
        model.setRefPoint(DVector3D(1, 2, 3));
        model.setParameter("1D.RefArea", 4.0, 999999.0);
        model.createStage();
        QVERIFY(formation.copyItemData(&model));
        QCOMPARE(formation.getItemData(), model.getItemData());
        // Stages are not copied, and the comparison above holds without them.
        QCOMPARE(formation.getStageCount(), qint64(0));
    }

    // A single range does not count as a crop; it takes at least two pieces for the zone to be
    // split.
    void cropCounts_data()
    {
        QTest::addColumn<int>("ranges");
        QTest::addColumn<bool>("cropped");
        QTest::newRow("no range") << 0 << false;
        QTest::newRow("one range") << 1 << false;
        QTest::newRow("two ranges") << 2 << true;
    }
    void cropCounts()
    {
        QFETCH(int, ranges);
        QFETCH(bool, cropped);
        auto* simulation = newCase();
        auto* body = createItem<CBody>(simulation, 1, "Body", 1);
        auto* zone = createItem<CZone>(simulation, 0, "Zone", 2);
        body->addChild(2, false);
        QVector<IVector3D> starts, ends;
        for (int r = 0; r < ranges; ++r) {
            // Neighbouring ranges share a layer: the first runs from 1 to 6 in I, the second from
            // 6 to 11.
            starts << IVector3D(1 + 5 * r, 1, 1);
            ends << IVector3D(6 + 5 * r, 10, 10);
        }
        zone->setCropData(starts, ends, {});
        QCOMPARE(zone->getCropCount(), qint64(ranges));
        QCOMPARE(zone->getIsCropped(), cropped);
        // No boards were passed, so each range gets -1.
        QCOMPARE(zone->getCropBoardList(), QVector<qint64>(ranges, -1));
        QCOMPARE(body->hasCroppedZones({}), cropped);
        // An excluded zone does not count, so the body is not seen as cropped on its account.
        QVERIFY(!body->hasCroppedZones({2}));
        zone->clearCropData();
        QCOMPARE(zone->getCropCount(), qint64(0));
        QVERIFY(!body->hasCroppedZones({}));
    }

    void vertexLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DVector3D>("position");
        QTest::addColumn<QString>("line");
        QTest::newRow("nose tip") << "Nose Tip" << DVector3D(1.5, 0, -0.25) << "-vertex NoseTip 1.5 0 -0.25\n";
        // Vertex coordinates have 6 significant digits: 1234567 is rounded to 1.23457e+06.
        // Formation values have 10, see formationLines.
        QTest::newRow("6 digits, exponents") << "P" << DVector3D(1234567, 0.00001, 2)
                                             << "-vertex P 1.23457e+06 1e-05 2\n";
        QTest::newRow("origin by default") << QString() << DVector3D(0, 0, 0) << "-vertex NONAME 0 0 0\n";
    }
    void vertexLines()
    {
        QFETCH(QString, name);
        QFETCH(DVector3D, position);
        QFETCH(QString, line);
        CVertex vertex;
        vertex.setItemId(3);
        if (!name.isNull())
            vertex.setName(name, 0);
        // A zero position is not set, so that the origin row tests the default of a new vertex.
        if (position.x != 0 || position.y != 0 || position.z != 0)
            vertex.setXYZ(position);
        bool ok = false;
        QCOMPARE(written(&vertex, {}, &ok), line);
        QVERIFY(ok);
        // Excluding the vertex's own id writes nothing, which still counts as success.
        QCOMPARE(written(&vertex, {3}, &ok), QString());
        QVERIFY(ok);
    }

    void bodyLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("external");
        QTest::addColumn<bool>("cutZones");
        QTest::addColumn<bool>("croppedChild");
        QTest::addColumn<QString>("text");
        // The comment line keeps the name as typed, the -body line uses the cleaned one. The blank
        // after "external" stays even when no multiblock follows.
        QTest::newRow("external, two zones")
            << "Wing Body" << true << true << false
            << "# Body: Wing Body (1001)\n-body new WingBody external \n";
        QTest::newRow("a cropped zone makes it multiblock")
            << "Wing Body" << true << true << true
            << "# Body: Wing Body (1001)\n-body new WingBody external multiblock\n";
        QTest::newRow("internal, cutting no holes")
            << "Wing Body" << false << false << false
            << "# Body: Wing Body (1001)\n-body new WingBody internal \n-chimera do.not.cut.holes.in all\n";
        // Left as it is, the break would push "Body (1001)" onto a line of its own, outside the
        // comment. It becomes a blank there and is dropped from the name on the -body line.
        QTest::newRow("a line break in the name stays on the comment line")
            << "Wing\nBody" << true << true << false
            << "# Body: Wing Body (1001)\n-body new WingBody external \n";
    }
    void bodyLines()
    {
        QFETCH(QString, name);
        QFETCH(bool, external);
        QFETCH(bool, cutZones);
        QFETCH(bool, croppedChild);
        QFETCH(QString, text);
        auto* simulation = newCase();
        auto* body = createItem<CBody>(simulation, 1, name, 1);
        body->setIsExternal(external);
        body->setCutZones(cutZones);
        auto* first = createItem<CZone>(simulation, 0, "A", 2);
        createItem<CZone>(simulation, 0, "B", 3);
        body->addChild(2, false);
        body->addChild(3, false);
        QCOMPARE(body->getDescription(), QStringLiteral("2 Item(s)"));
        // Two ranges are needed, since one would not count as cropped. The body's own multiblock
        // flag is never set here, so the word in the text comes from the zone alone.
        if (croppedChild)
            first->setCropData({IVector3D(1, 1, 1), IVector3D(5, 1, 1)}, {IVector3D(5, 9, 9), IVector3D(9, 9, 9)},
                               {0, 1});
        // The body takes its number from entry 1 of the list and moves that entry on, which is why
        // it reads 1002 after one body was written.
        simulation->setInputFileNumber(1, 1001);
        // The body's lines, then each zone's own section and an empty line.
        const QString all = written(body);
        // Only the part before the first zone is compared. If that heading were not found,
        // left(-1) would return the whole text and the comparison would fail.
        QCOMPARE(all.left(all.indexOf(QStringLiteral("# Zone: A"))), text);
        QVERIFY(all.indexOf(QStringLiteral("# Zone: A")) < all.indexOf(QStringLiteral("-zone newp3d  0 B\n")));
        QVERIFY(all.endsWith(QStringLiteral("# ZonePointCount: 0\n\n")));
        // One empty line per zone; the body's own lines end without one.
        QCOMPARE(all.count(QStringLiteral("\n\n")), 2);
        QCOMPARE(simulation->getInputFileNumberList().at(1), qint64(1002));
    }

    void formationLines_data()
    {
        QTest::addColumn<double>("area");
        QTest::addColumn<DVector3D>("length");
        QTest::addColumn<DVector3D>("point");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QString>("text");
        // 999999 stands for a value not set, in the lengths and in the reference point alike.
        const DVector3D unset(999999, 999999, 999999);
        const QString vertexA = "-vertex Assembly.vertex 0.25 0 -1\n";
        QTest::newRow("new formation") << 999999.0 << unset << unset << false
                                       << "-formation new Assembly\n-vertex V 0 0 0\n\n-formation clear\n";
        QTest::newRow("area and lengths")
            << 2.5 << DVector3D(1, 2, 3) << unset << false
            << "-formation new Assembly\n-formation refarea 2.5\n-formation reflen 1 2 3\n-vertex V 0 0 0\n\n"
               "-formation clear\n";
        // With 10 significant digits 1234567.891 comes out whole, where a vertex would round it to
        // 1.23457e+06.
        QTest::newRow("10 digits") << 1234567.891 << DVector3D(2.5e10, 1e-5, 0.1) << unset << false
                                   << "-formation new Assembly\n-formation refarea 1234567.891\n"
                                      "-formation reflen 2.5e+10 1e-05 0.1\n-vertex V 0 0 0\n\n-formation clear\n";
        // The x component decides for all three: y and z are set here, but the line is still left
        // out.
        QTest::newRow("area 2.5e10, lengths left out when x is unset")
            << 2.5e10 << DVector3D(999999, 2, 3) << unset << false
            << "-formation new Assembly\n-formation refarea 2.5e+10\n-vertex V 0 0 0\n\n-formation clear\n";
        // The point is written as a vertex named after the formation, and the refpoint line refers
        // to it by that name. By default the vertex follows the closing line; the inside flag
        // moves it ahead of the refpoint line.
        QTest::newRow("reference point after the block")
            << 999999.0 << unset << DVector3D(0.25, 0, -1) << false
            << "-formation new Assembly\n-formation refpoint Assembly.vertex\n-vertex V 0 0 0\n\n"
               "-formation clear\n" + vertexA;
        QTest::newRow("reference point inside the block")
            << 999999.0 << unset << DVector3D(0.25, 0, -1) << true
            << "-formation new Assembly\n" + vertexA +
                   "-formation refpoint Assembly.vertex\n-vertex V 0 0 0\n\n-formation clear\n";
    }
    void formationLines()
    {
        QFETCH(double, area);
        QFETCH(DVector3D, length);
        QFETCH(DVector3D, point);
        QFETCH(bool, inside);
        QFETCH(QString, text);
        auto* simulation = newCase();
        auto* formation = createItem<CFormation>(simulation, 4, "Assembly", 1);
        createItem<CVertex>(simulation, 8, "V", 2);
        formation->addChild(2, false);
        // The third argument is the parameter's default, so the rows with 999999 stand for an area
        // never set.
        formation->setParameter("1D.RefArea", area, 999999.0);
        formation->setRefLength(length);
        formation->setRefPoint(point);
        formation->setParameter("1D.RefPointInside", inside, false);
        bool ok = false;
        QCOMPARE(written(formation, {}, &ok), text);
        QVERIFY(ok);
    }

    // A stage exists as long as some parameter is stored under its number; there is no separate
    // list to keep in step.
    void formationStages()
    {
        auto* simulation = newCase();
        auto* formation = createItem<CFormation>(simulation, 4, "F", 1);
        QCOMPARE(formation->getDescription(), QStringLiteral("0 Item(s)"));
        QCOMPARE(formation->createStage(), qint64(1));
        QCOMPARE(formation->createStage(), qint64(2));
        formation->setStageSpanMin(1, 0);
        formation->setStageSpanMax(1, 1.5);
        formation->setStageSpanMin(2, 1.5);
        // The end of stage 2 was never set and is written as 999999. The -dof heading appears only
        // with stages: the formations in formationLines have none.
        QCOMPARE(written(formation), QStringLiteral("-formation new F\n-dof\nspan start 0 end 1.5\n"
                                                    "span start 1.5 end 999999\n-formation clear\n"));
        // Stages 1, 2, 5 in that order: the next is 6.
        formation->setParameter("Stage.5.Junk", 1.0, 999999.0);
        // getStageId takes a position counted from 0 and returns -1 past the last one.
        QCOMPARE(formation->getStageId(2), qint64(5));
        QCOMPARE(formation->getStageId(3), qint64(-1));
        // The new number is the highest plus one, so the gap at 3 and 4 is not filled.
        QCOMPARE(formation->createStage(), qint64(6));
        // Stage 4 does not exist, so deleting it changes nothing and 1, 2, 5 and 6 remain.
        formation->deleteStage(4);
        QCOMPARE(formation->getStageCount(), qint64(4));
        for (qint64 id : {1, 2, 5, 6})
            formation->deleteStage(id);
        QCOMPARE(formation->getStageCount(), qint64(0));
        QCOMPARE(formation->createStage(), qint64(1));
    }
};

} // namespace tst_nubraitems

using tst_nubraitems::TestNubraItems;

// The macro supplies main. As the Q_OBJECT class is defined in a source file, moc's output has to
// be included below it, or the program would not link.
QTEST_MAIN(TestNubraItems)
#include "tst_nubraitems.moc"
