// The selectable base and the item selectable: tree links, drawable lists,
// capability queries, merged display answers, display bytes and JSON, and
// the item selectable's texts and duplicates.
#include "selectables/itemselectable.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "support/plainselectable.h"
#include "support/stubmodule.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace
{
// Names item types and shows every category but bit 8.
class CNamingModule : public CStubModule
{
public:
    CNamingModule() : CStubModule(MODULE_PLOT3D, "Plot3D") {}
    // The type number is part of the name, so the text compared in itemTexts also shows which type
    // the module was asked for.
    QString getItemTypeName(qint64 type) const override { return QString("Type%1").arg(type); }
    // Only the bit with the value 8 is cleared: a selectable mask of 6 lies wholly within this
    // answer, a mask of 8 does not.
    qint64 getMask(qint64) const override { return ~qint64(8); }
};

using Owned = std::vector<std::unique_ptr<CPlainSelectable>>;
} // namespace

// The managers and the id counter belong to the whole process and outlive each test. The
// selectables are therefore locals or held by smart pointers, and go with the test that made them.
class TestSelectable : public QObject
{
    Q_OBJECT

private slots:
    // The factory must be set before createModules, so that the Plot3D module made there is a
    // CNamingModule. A simulation reaches it only once its module type is set, which itemTexts
    // does halfway.
    void initTestCase()
    {
        ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return new CNamingModule; });
        ModuleManager()->createModules();
    }

    // Qt Test calls this after each test function and each data row, failed ones included. The
    // test's locals are gone by then, and the simulations that a test registered in view 1 are
    // taken away before the next one starts.
    void cleanup() { CTestSimulation::removeAllViews(); }

    void idsCountUpWhateverTheKind()
    {
        // The arguments are mask, simulation, view and item, then optionally the number of
        // drawables and whether to register at once. An item of -1 stands for no item. Ids are
        // compared with the first one, not with fixed numbers, because earlier selectables may
        // have used up some.
        CPlainSelectable a(1, 1, 1, -1);
        CItemSelectable b(1, 1, 1, -1, true);
        CPlainSelectable c(1, 1, 1, -1);
        QCOMPARE(b.getId(), a.getId() + 1);
        QCOMPARE(c.getId(), a.getId() + 2);
        // The counter holds the next id to give out, so it is one past the last selectable made.
        QCOMPARE(g_nSelectableId, c.getId() + 1);
    }

    // Moving a child between parents tells the manager once; the nested
    // calls of removeChild and addChild stop at their first step.
    void reparentingUpdatesOnce()
    {
        CPlainSelectable q(1, 1, 1, -1), p(1, 1, 1, -1), child(1, 1, 1, -1);
        // The first link is made before the listener is connected, so its own update is not
        // counted.
        child.setParent(&q, false);
        QVector<ISelectable*> updates;
        QMetaObject::Connection watch = connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable,
                                                [&](ISelectable* s) { updates.append(s); });
        child.setParent(&p, false);
        // The listener writes to a local vector that is destroyed before the three selectables,
        // whose destructors can still send updates. It must be cut off here, ahead of the
        // comparisons, since a failing one returns at once.
        disconnect(watch);
        QCOMPARE(updates, QVector<ISelectable*>{&child});
        QVERIFY(q.getChildList().isEmpty());
        QCOMPARE(p.getChildList(), QVector<ISelectable*>{&child});
        QCOMPARE(child.getParent(), &p);
    }

    // A parent that goes tells of the children it lets go that live on,
    // not of one handed over for deletion before it (announced gone then).
    void goingParentUpdatesItsLivingChildrenOnly()
    {
        CPlainSelectable living(1, 1, 1, -1);
        // Owning the parent through a pointer lets the test choose the moment of its destruction,
        // while both children are still alive.
        auto parent = std::make_unique<CPlainSelectable>(1, 1, 1, -1);
        QPointer<CPlainSelectable> leaving = new CPlainSelectable(1, 1, 1, -1);
        living.setParent(parent.get(), false);
        leaving->setParent(parent.get(), true);
        // With true the manager takes over the deletion but defers it. The object therefore still
        // exists as a child when the parent goes, and the parent must unlink it without announcing
        // it a second time.
        SelectableManager()->removeSelectable(leaving, true);
        QVector<ISelectable*> updates;
        QMetaObject::Connection watch = connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable,
                                                [&](ISelectable* s) { updates.append(s); });
        parent.reset();
        disconnect(watch);
        QCOMPARE(updates, QVector<ISelectable*>{&living});
        QCOMPARE(living.getParent(), nullptr);
        QVERIFY(leaving && !leaving->getParent());
        // The deferred deletion needs a running event loop. The macro spins one until the guarded
        // pointer turns null or the time is up.
        QTRY_VERIFY(leaving.isNull());
    }

    // Adding a child again with the other flag does not move it: it joins the second list, stays
    // in the first and still counts as attached. One removeChild has to clear both lists and the
    // parent link, or a list would keep a dangling pointer once the child is destroyed.
    void attachedThenOrdinaryStandsInBothLists()
    {
        CPlainSelectable parent(1, 1, 1, -1), child(1, 1, 1, -1);
        parent.addChild(&child, true);
        parent.addChild(&child, false);
        QCOMPARE(parent.getChildList(), QVector<ISelectable*>{&child});
        QCOMPARE(parent.getAttachedChildList(), QVector<ISelectable*>{&child});
        QVERIFY(child.getIsAttachedToParent());
        parent.removeChild(&child);
        QVERIFY(parent.getChildList().isEmpty() && parent.getAttachedChildList().isEmpty());
        QCOMPARE(child.getParent(), nullptr);
    }

    // The possible parent added last becomes the current one. Removing another one leaves the
    // current parent alone, and removing the last that remains leaves the child without a parent.
    void possibleParents()
    {
        CPlainSelectable first(1, 1, 1, -1), second(1, 1, 1, -1), child(1, 1, 1, -1);
        child.addPossibleParent(&first);
        child.addPossibleParent(&second);
        QCOMPARE(child.getParent(), &second);
        child.removePossibleParent(&first);
        QCOMPARE(child.getPossibleParentList(), QVector<ISelectable*>{&second});
        QCOMPARE(child.getParent(), &second);
        child.removePossibleParent(&second);
        QCOMPARE(child.getParent(), nullptr);
    }

    // A block with one drawable, its attached face with two, an ordinary
    // child block with one, and a group above the block.
    void aboveAndDrawables_data()
    {
        // A query is a subject and a question followed by its arguments: "above" takes a mask and
        // whether to climb from an attached child, "drawables" takes whether to include attached
        // children. The expected names are in list order, duplicates included.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        QTest::newRow("face, not climbing attached") << "face above -1 false" << "face";
        // The parent's chain, then each level's possible parents: the current
        // parent is among them and comes twice.
        QTest::newRow("face, climbing attached") << "face above -1 true" << "face block group group extra";
        // Group and extra have mask 4 and drop out under mask 2. Face and block both have mask 2
        // and stay.
        QTest::newRow("face within mask 2") << "face above 2 true" << "face block";
        QTest::newRow("child block") << "child above -1 false" << "child block group group extra";
        QTest::newRow("drawables without attached") << "block drawables false" << "b c";
        // The face was added before the child, yet its two drawables come last: own drawables
        // first, then those of ordinary children, then those of attached ones.
        QTest::newRow("drawables with attached") << "block drawables true" << "b c f f";
    }
    void aboveAndDrawables()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        CPlainSelectable group(4, 1, 1, -1), extra(4, 1, 1, -1), block(2, 1, 1, -1, 1), face(2, 1, 1, -1, 2),
            child(2, 1, 1, -1, 1);
        // The keys are raw addresses, so a lookup by an ISelectable or IDrawable pointer hits only
        // if that base has the same address as the object. An unknown pointer would give an empty
        // word and fail the comparison. Both drawables of the face share one name, so their order
        // is not tested.
        QHash<const void*, QString> names{{&group, "group"}, {&extra, "extra"}, {&block, "block"},
                                          {&face, "face"}, {&child, "child"}};
        names[block.m_drawables[0]] = "b";
        names[child.m_drawables[0]] = "c";
        names[face.m_drawables[0]] = names[face.m_drawables[1]] = "f";
        block.addPossibleParent(&group);
        block.addPossibleParent(&extra);
        // Adding extra as a possible parent made it the current one. This call goes back to group
        // and keeps both as possible parents, which is why the climb from block gives group, then
        // group and extra.
        block.setParent(&group, false);
        block.addChild(&face, true);
        block.addChild(&child, false);

        const QStringList words = query.split(' ');
        // Any first word other than face or child selects the block. The fourth word is read only
        // in the "above" branch, since the drawable queries have three.
        CPlainSelectable* subject = words[0] == "face" ? &face : words[0] == "child" ? &child : &block;
        QStringList got;
        if (words[1] == "above") {
            for (ISelectable* s : subject->getSelectableAbove(words[2].toLongLong(), words[3] == "true")) {
                got << names.value(s);
            }
        } else {
            for (IDrawable* d : subject->getDrawableList(words[2] == "true")) {
                got << names.value(d);
            }
        }
        QCOMPARE(got.join(' '), expected);
    }

    // The queries answer through child items' main selectables.
    void capabilityThroughChildItems()
    {
        // The link runs through the simulation's items, as the two selectables are not parent and
        // child themselves. The answer turns true only when the child's selectable is main and
        // capable and the asked one is main too: the second check still fails because the parent
        // is not main yet.
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        const qint64 parentId = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        const qint64 childId = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        simulation->getItem(parentId, -1)->addChild(childId, false);
        CPlainSelectable parent(1, simulation->getId(), 1, parentId), child(1, simulation->getId(), 1, childId);
        child.setIsMainSelectable(true);
        QVERIFY(!parent.getCanAddToISOSurface());
        child.setCanCalculateISOSurface(true);
        QVERIFY(!parent.getCanAddToISOSurface());
        parent.setIsMainSelectable(true);
        QVERIFY(parent.getCanAddToISOSurface());
        // Each capability is asked for on its own, so the isosurface answer must not leak into the
        // others.
        QVERIFY(!parent.getCanAddToScalarExtreme() && !parent.getCanAddToCoordinateSurface());
    }

    void drawableMerges()
    {
        // A selectable without drawables gives fixed answers: 0 for switches and counts, -1 for
        // the variable, and (1, 0) for the range, whose minimum above its maximum marks it as
        // empty.
        CPlainSelectable none(1, 1, 1, -1), two(1, 1, 1, -1, 2);
        QCOMPARE(none.getDrawContours(), 0);
        QCOMPARE(none.getContourCount(), 0);
        QCOMPARE(none.getScalarVariable(), -1);
        QCOMPARE(none.getThresholdRange(), QPointF(1, 0));
        QCOMPARE(none.getDisplayType(), DISPLAY_WIREFRAME);
        QVERIFY(none.getDisplayOnNodes());

        // The merged switch has three values: 0 if no drawable has it on, 1 if some do, 2 if all
        // do. One of two gives 1, and setting it through the selectable reaches both and gives 2.
        two.drawable(0)->setDrawContours(true);
        two.drawable(1)->setDrawContours(false);
        QCOMPARE(two.getDrawContours(), 1);
        two.setDrawContours(true, false);
        QCOMPARE(two.getDrawContours(), 2);

        two.setContourCount(10, false);
        QCOMPARE(two.getContourCount(), 10);
        // Counts of 10 and 12 have no common value, and -1 says so. It cannot be mistaken for the
        // 0 of a selectable without drawables.
        two.drawable(1)->setContourCount(12);
        QCOMPARE(two.getContourCount(), -1);

        two.setScalarVariable(-1, false);
        QCOMPARE(two.getScalarVariable(), -1);
        two.setScalarVariable(3, false);
        QCOMPARE(two.getScalarVariable(), 3);
        // Here -1 is already taken by "no variable", so differing variables 3 and 5 need a marker
        // of their own, -2. The id list still names both.
        two.drawable(1)->setScalarVariable(5);
        QCOMPARE(two.getScalarVariable(), -2);
        QCOMPARE(two.getVariableIdList(), (QVector<qint64>{3, 5}));

        two.setThresholdRange(QPointF(0, 1), false);
        QCOMPARE(two.getThresholdRange(), QPointF(0, 1));
        // Differing ranges give (2, 0), which is reversed like the empty (1, 0) but distinct from
        // it, so a caller can tell mixed from nothing.
        two.drawable(1)->setThresholdRange(QPointF(0, 2));
        QCOMPARE(two.getThresholdRange(), QPointF(2, 0));

        // The selectable takes percent and the drawables hold a fraction: 50 becomes 0.5.
        two.setAlphaValue(50, false);
        QCOMPARE(two.drawable(0)->getAlphaValue(), 0.5);
        QCOMPARE(two.drawable(1)->getAlphaValue(), 0.5);
    }

    // Only the scalar variable tells the manager.
    void onlyScalarVariableSignals()
    {
        CPlainSelectable s(1, 1, 1, -1, 1);
        QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
        s.setDisplayType(DISPLAY_SHADED, false);
        s.setColormap(CColormap(), false);
        QCOMPARE(updates.count(), 0);
        s.setScalarVariable(2, false);
        QCOMPARE(updates.count(), 1);
    }

    void listMerges_data()
    {
        QTest::addColumn<QVector<qint64>>("variables");
        QTest::addColumn<qint64>("variable");
        QTest::addColumn<QVector<QPointF>>("ranges");
        QTest::addColumn<QPointF>("range");
        // An empty list answers as a selectable without drawables does.
        QTest::newRow("empty") << QVector<qint64>{} << qint64(-1) << QVector<QPointF>{} << QPointF(1, 0);
        QTest::newRow("same") << QVector<qint64>{3, 3} << qint64(3) << QVector<QPointF>{{0, 1}, {0, 1}}
                              << QPointF(0, 1);
        // The two merges follow different rules. One mixed selectable is enough to make the
        // variable -2, whereas the ranges (0, 1) and (0, 2) give (0, 1), that of the first
        // selectable, and not the marker (2, 0).
        QTest::newRow("a mixed one") << QVector<qint64>{3, -2} << qint64(-2) << QVector<QPointF>{{0, 1}, {0, 2}}
                                     << QPointF(0, 1);
        QTest::newRow("first mixed") << QVector<qint64>{-2} << qint64(-2) << QVector<QPointF>{{2, 0}}
                                     << QPointF(2, 0);
        QTest::newRow("differ") << QVector<qint64>{3, 5} << qint64(-2) << QVector<QPointF>{{2, 0}, {2, 0}}
                                << QPointF(2, 0);
    }
    void listMerges()
    {
        QFETCH(QVector<qint64>, variables);
        QFETCH(qint64, variable);
        QFETCH(QVector<QPointF>, ranges);
        QFETCH(QPointF, range);
        // This vector keeps the selectables alive for the raw pointers in the two lists. When it
        // grows it moves the owning pointers, not the objects, so the addresses stay valid.
        Owned owned;
        QVector<ISelectable*> byVariable, byRange;
        // A variable -2 or range (2, 0) is a selectable with two differing drawables.
        for (qint64 v : variables) {
            owned.push_back(std::make_unique<CPlainSelectable>(1, 1, 1, -1, 2));
            // The marker is an answer and not a value to store, so it is produced by giving the
            // drawables variables 1 and 2. The ranges below do the same with (0, 1) and (0, 3).
            owned.back()->drawable(0)->setScalarVariable(v == -2 ? 1 : v);
            owned.back()->drawable(1)->setScalarVariable(v == -2 ? 2 : v);
            byVariable.append(owned.back().get());
        }
        for (QPointF r : ranges) {
            owned.push_back(std::make_unique<CPlainSelectable>(1, 1, 1, -1, 2));
            owned.back()->drawable(0)->setThresholdRange(r == QPointF(2, 0) ? QPointF(0, 1) : r);
            owned.back()->drawable(1)->setThresholdRange(r == QPointF(2, 0) ? QPointF(0, 3) : r);
            byRange.append(owned.back().get());
        }
        QCOMPARE(CSelectable::getScalarVariable(byVariable), variable);
        QCOMPARE(CSelectable::getThresholdRange(byRange), range);
    }

    // The lists use the same three values as a single selectable. A list of one mixed selectable
    // gives 1, just as one that is on beside one that is off.
    void listTriStates()
    {
        CPlainSelectable on(1, 1, 1, -1, 1), off(1, 1, 1, -1, 1), mixed(1, 1, 1, -1, 2);
        on.setThresholdEnabled(true, false);
        mixed.drawable(0)->setThresholdEnabled(true);
        QCOMPARE(CSelectable::getThresholdEnabled({}), 0);
        QCOMPARE(CSelectable::getThresholdEnabled({&on, &on}), 2);
        QCOMPARE(CSelectable::getThresholdEnabled({&off}), 0);
        QCOMPARE(CSelectable::getThresholdEnabled({&on, &off}), 1);
        QCOMPARE(CSelectable::getThresholdEnabled({&mixed}), 1);
    }

    void copyPropertiesRoundsAlpha()
    {
        CPlainSelectable source(1, 1, 1, -1, 1), target(1, 1, 1, -1, 1);
        // The copy passes through whole percent: 0.125 is 12.5 percent, which arrives as 13 and is
        // stored as 0.13.
        source.drawable(0)->setAlphaValue(0.125);
        source.setContourCount(7, false);
        source.setScalarVariable(4, false);
        source.copyPropertiesTo(&target);
        QCOMPARE(target.drawable(0)->getAlphaValue(), 0.13);
        QCOMPARE(target.getContourCount(), 7);
        QCOMPARE(target.getScalarVariable(), 4);
    }

    void boundingBoxSkipsHiddenDrawables()
    {
        CPlainSelectable s(1, 1, 1, -1, 1);
        s.setVisible(false, false);
        // The box starts out reversed, so that the first point of a visible drawable would replace
        // both ends. With the only drawable hidden nothing replaces them, and the colormap range
        // keeps the same reversed pair.
        const double big = std::numeric_limits<double>::max();
        QCOMPARE(s.getXYZMinimum(), DVector3D(big, big, big));
        QCOMPARE(s.getXYZMaximum(), DVector3D(-big, -big, -big));
        QCOMPARE(s.getColormapRange(false), QPointF(big, -big));
    }

    void displayBytes()
    {
        CPlainSelectable s(1, 1, 1, -1, 2);
        s.drawable(0)->m_fixedBytes = QByteArray(10, 'a');
        s.drawable(1)->m_fixedBytes = QByteArray(20, 'b');
        const QByteArray bytes = s.saveDispToByteArray();
        // The layout is an eight-byte count followed by each drawable's bytes behind a four-byte
        // length: 8 + (4 + 10) + (4 + 20) = 46. Numbers are big-endian, so the first length reads
        // 0000000a.
        QCOMPARE(bytes.size(), 46);
        QCOMPARE(bytes.left(8), QByteArray::fromHex("0000000000000002"));
        QCOMPARE(bytes.mid(8, 4), QByteArray::fromHex("0000000a"));

        // The current bytes load without reaching the drawables.
        QVERIFY(s.loadDispFromByteArray(bytes, 1.7));
        QCOMPARE(s.drawable(0)->m_loads + s.drawable(1)->m_loads, 0);

        // A wrong count is refused whole; a refusing drawable stops the load.
        QByteArray other;
        QDataStream(&other, QIODevice::WriteOnly) << qint64(2) << QByteArray(3, 'x') << QByteArray(4, 'y');
        QByteArray wrongCount = other;
        // Byte 7 is the lowest of the big-endian count and turns 2 into 3. The two arrays behind
        // it are intact, so only the count can be the reason for refusal, and it must be found
        // before a drawable is touched.
        wrongCount[7] = 3;
        QVERIFY(!s.loadDispFromByteArray(wrongCount, 1.7));
        QCOMPARE(s.drawable(0)->m_loads, 0);
        s.drawable(0)->m_accept = false;
        QVERIFY(!s.loadDispFromByteArray(other, 1.7));
        // A refused load still counts as a call, so 1 and 0 show that the first drawable was asked
        // and the second never was.
        QCOMPARE(s.drawable(0)->m_loads, 1);
        QCOMPARE(s.drawable(1)->m_loads, 0);
        s.drawable(0)->m_accept = true;
        QVERIFY(s.loadDispFromByteArray(other, 1.7));
        QCOMPARE(s.drawable(1)->m_fixedBytes, QByteArray(4, 'y'));
    }

    void noDrawables()
    {
        CPlainSelectable s(1, 1, 1, -1);
        QCOMPARE(s.saveDispToByteArray(), QByteArray(8, '\0'));
        // Bytes behind a count of zero are not looked at, so the tail does not make the load fail.
        // The JSON form compares sizes: an empty array is accepted, an array of one object is not.
        QByteArray zeroCountWithTail = QByteArray(8, '\0') + QByteArray("tail");
        QVERIFY(s.loadDispFromByteArray(zeroCountWithTail, 1.7));
        QVERIFY(s.saveDrawablesToJson().isEmpty());
        QVERIFY(s.loadDrawablesFromJson(QJsonArray(), 1.7));
        QVERIFY(!s.loadDrawablesFromJson(QJsonArray{QJsonObject()}, 1.7));
    }

    void drawablesJsonRoundTrip()
    {
        CPlainSelectable source(1, 1, 1, -1, 2), target(1, 1, 1, -1, 2);
        // Only the second drawable is changed, so entries restored in the wrong order would show.
        source.drawable(1)->setContourCount(23);
        const QJsonArray array = source.saveDrawablesToJson();
        QCOMPARE(array.size(), 2);
        QVERIFY(target.loadDrawablesFromJson(array, 1.7));
        QCOMPARE(target.drawable(1)->getContourCount(), 23);
    }

    void maskAndHighlightSignalOnlyOnChange()
    {
        CPlainSelectable s(2, 1, 1, -1);
        QSignalSpy masks(SelectableManager(), &CSelectableManager::SignalSelectableMaskChanged);
        s.setMask(2);
        QCOMPARE(masks.count(), 0);
        s.setMask(3);
        QCOMPARE(masks.count(), 1);
    }

    void itemTexts()
    {
        // Without simulation.
        CItemSelectable lost(1, 999, 1, 5, true);
        QCOMPARE(lost.getStatusbarString(), QString());
        QCOMPARE(lost.getColumnText(0), QString(" "));
        QCOMPARE(lost.getColumnText(1), QString(" "));

        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        const qint64 itemId = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        CItem* item = simulation->getItem(itemId, -1);
        // The third name is left empty and must add no separator: the text is "wing @ zone" with
        // nothing behind it.
        item->setNameCount(3);
        item->setName("wing", 0);
        item->setName("zone", 1);
        CItemSelectable s(1, simulation->getId(), 1, itemId, true);
        // Without module.
        QCOMPARE(s.getStatusbarString(), QString());
        QCOMPARE(s.getColumnText(0), QString("wing @ zone"));
        QCOMPARE(s.getColumnText(1), QString());
        QCOMPARE(s.getColumnText(2), QString(" "));
        item->setDescription("lower surface");
        QCOMPARE(s.getColumnText(1), QString("lower surface"));
        // Without item.
        CItemSelectable noItem(1, simulation->getId(), 1, 12345, true);
        QCOMPARE(noItem.getColumnText(0), QString(" "));

        // The status text needs the module for its type name, so it was empty up to this call,
        // while the column texts already worked from the item alone.
        simulation->setModuleType(MODULE_PLOT3D);
        QCOMPARE(s.getStatusbarString(), QString("Type%1: wing @ zone").arg(CTestBlockItem::kType));
    }

    void duplicateForAnotherView()
    {
        CItemSelectable source(6, 1, 1, 3, true);
        auto* drawable = new CFakeDrawable(1, 1, 3);
        source.m_drawables.append(drawable);
        drawable->setContourCount(17);
        source.setIsMainSelectable(true);
        source.setStatusbarString("ignored by the item texts");
        // The caller owns the duplicate. It has an id of its own but the source's mask, and it is
        // already registered: the last check finds it in view 2 under the source's simulation.
        std::unique_ptr<ISelectable> copy(source.createDuplicate(2, 3));
        QVERIFY(copy);
        QVERIFY(copy->getId() != source.getId());
        QCOMPARE(copy->getMask(), 6);
        QCOMPARE(copy->getViewId(), 2);
        QVERIFY(copy->getIsMainSelectable());
        QCOMPARE(SelectableManager()->getSelectable(2, 1, copy->getId()), copy.get());
    }

    void wallDisplayType_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("type");
        QTest::newRow("2D item") << 0 << int(DISPLAY_WIREFRAME);
        QTest::newRow("3D item") << 1 << int(DISPLAY_SHADED);
        QTest::newRow("unknown item") << 2 << int(DISPLAY_SHADED);
    }
    void wallDisplayType()
    {
        QFETCH(int, item);
        QFETCH(int, type);
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        // This id belongs to no item and stays in use for the row with item 2. The other rows
        // replace it by that of a real item.
        qint64 itemId = 4321;
        if (item < 2) {
            itemId = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
            simulation->getItem(itemId, -1)->setParameter("Is2D", item == 0, false);
        }
        // One drawable is needed to store the display type. Without any, the selectable would
        // answer wireframe whatever was set.
        CPlainSelectable s(1, simulation->getId(), 1, itemId, 1);
        simulation->DrawinginitializeWall(&s);
        QCOMPARE(int(s.getDisplayType()), type);
    }
};

QTEST_MAIN(TestSelectable)
#include "tst_selectable.moc"
