// Linked items of a document: occurrences of one entity, the link question
// and its answers, and how item data is unified between occurrences.
#include "support/recordingdocumentgui.h"
#include "support/standinregistry.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"

#include <QMap>
#include <QtTest>

#include <memory>

namespace
{
// A document of blocks written as "name=data[*][@size]": * marks a linked
// block, size gives an n x n x n block (2 when left out; 0 gives a block
// without identification). Blocks of one size are occurrences of one entity.
class CLinkCase
{
public:
    // Creates one block for each entry, in the order written. "L1=g*@2" becomes a linked 2 x 2 x 2
    // block named L1 with data "g", and "N=@2" an unlinked one with empty data. Names should be
    // unique, because a repeated name replaces the id stored for the earlier block.
    CLinkCase(CTestSimulation* simulation, const QString& blocks)
        : m_simulation(simulation)
    {
        for (const QString& text : blocks.split(' ', Qt::SkipEmptyParts)) {
            const QString name = text.section('=', 0, 0);
            QString data = text.section('=', 1);
            // Read before the next statement cuts the size off the data.
            const int size = data.contains('@') ? data.section('@', 1).toInt() : 2;
            data = data.section('@', 0, 0);
            // Checked once the size is gone, because the mark stands before it: "g*@2" ends in
            // "2", and only "g*" ends in the mark.
            const bool linked = data.endsWith('*');
            data.remove('*');
            const qint64 id = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
            CTestBlockItem* item = block(id);
            item->setName(name, 0);
            item->setData(data);
            // Sets the mark directly and asks nothing, unlike linkItems. A case can therefore
            // start with linked blocks whose data differs, such as "A=x*@2 B=y*@2".
            item->setIsLinked(linked);
            item->setDimension(IVector3D(size, size, size));
            m_ids.insert(name, id);
        }
    }

    // Unknown names stand for an id without item.
    QVector<qint64> ids(const QString& names) const
    {
        // Keeps the order of the names, which matters to callers: unifyItems can take the first
        // listed item as its source.
        QVector<qint64> ids;
        for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) {
            ids.append(m_ids.value(name, 99));
        }
        return ids;
    }

    // The cast gives null for an item that is not a test block. The constructor uses the result
    // unchecked, as it has just created a block under that id.
    CTestBlockItem* block(qint64 id) const { return dynamic_cast<CTestBlockItem*>(m_simulation->getItem(id, -1)); }

    // The blocks written back the same way, without sizes.
    QString state() const
    {
        QStringList parts;
        for (CItem* item : m_simulation->getItemList(-1)) {
            // A static cast is enough here, because the cases fill their document with test blocks
            // alone.
            auto* b = static_cast<CTestBlockItem*>(item);
            parts.append(b->getName(0) + "=" + b->getData() + (b->getIsLinked() ? "*" : ""));
        }
        return parts.join(' ');
    }

    QString names(const QVector<CItem*>& items) const
    {
        QStringList names;
        for (CItem* item : items) {
            names.append(item->getName(0));
        }
        return names.join(' ');
    }

    // The blocks that received data, in list order.
    QString copied() const
    {
        // Reads a counter kept by the block itself. The setData calls of the constructor do not
        // raise it, so a case in which nothing is unified gives an empty string.
        QStringList names;
        for (CItem* item : m_simulation->getItemList(-1)) {
            if (static_cast<CTestBlockItem*>(item)->m_copyItemDataCount > 0) {
                names.append(item->getName(0));
            }
        }
        return names.join(' ');
    }

private:
    // Borrowed from the running test; this class never deletes it.
    CTestSimulation* m_simulation;
    QMap<QString, qint64> m_ids;
};
}  // namespace

// Each slot writes a small document as text, makes one linking call and compares the text that
// CLinkCase writes back. The recording interface stands in for the dialog: it returns the answer
// set beforehand and keeps the questions, so a slot can check both the outcome and whether the
// user was asked. init and cleanup give every row a new simulation and interface, so marks and
// questions do not carry over.
class TestItemLinking : public QObject
{
    Q_OBJECT

private:
    // Not deleted through this pointer: cleanup removes the views and then just clears it.
    CTestSimulation* m_simulation = nullptr;
    std::unique_ptr<CRecordingDocumentGui> m_gui;

private slots:
    void init()
    {
        // The interface is installed by raw pointer, so m_gui has to keep it alive for as long as
        // the simulation may ask something.
        m_gui = std::make_unique<CRecordingDocumentGui>();
        IDocumentGui::install(m_gui.get());
        m_simulation = CTestSimulation::createRegistered(1);
    }

    void cleanup()
    {
        // The views go while the recording interface still exists, so a call made to it during
        // their removal reaches a live object.
        CTestSimulation::removeAllViews();
        m_simulation = nullptr;
        m_gui.reset();
    }

    // The results come in document order and not with the asked item first: asking for N gives "L1
    // L2 N". With linkedOnly an unlinked item yields itself, not the linked group of its entity.
    void occurrences_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("linkedOnly");
        QTest::addColumn<QString>("occurrences");
        QTest::newRow("all occurrences of an unlinked item") << "N" << false << "L1 L2 N";
        QTest::newRow("linked only, of an unlinked item: itself") << "N" << true << "N";
        QTest::newRow("linked only, of a linked item") << "L2" << true << "L1 L2";
        QTest::newRow("another size is another entity") << "P" << false << "P";
        QTest::newRow("no identification: itself") << "E" << false << "E";
        QTest::newRow("an id without item") << "zz" << false << "";
    }

    void occurrences()
    {
        QFETCH(QString, item);
        QFETCH(bool, linkedOnly);
        QFETCH(QString, occurrences);
        CLinkCase links(m_simulation, "L1=g*@2 L2=g*@2 N=n@2 P=p@3 E=e@0");
        const qint64 id = links.ids(item).value(0);
        QCOMPARE(links.names(m_simulation->getItemOccurrencesList(id, linkedOnly)), occurrences);
        // Blocks have no complete identification: each matches itself only.
        QCOMPARE(links.names(m_simulation->getItemMatchList(id)), occurrences.isEmpty() ? QString() : item);
        // An empty identification finds nothing, although block E has no identification either.
        QVERIFY(m_simulation->getItemMatchList(CTestBlockItem::kType, QByteArray()).isEmpty());
        QVERIFY(m_simulation->getItemOccurrencesList(CTestBlockItem::kType, QByteArray(), false).isEmpty());
    }

    // Listed items are compared with the linked group of their entity and with each other. M
    // agrees because its "g" is the data of L1 and L2, and U with "u" is neither listed nor
    // linked, so it does not count. P and Q have no group, but differ from each other.
    void dataUnified_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("unified");
        QTest::newRow("nothing listed") << "" << true;
        QTest::newRow("ids without items") << "zz" << true;
        QTest::newRow("the group's data; an unlisted unlinked copy differs") << "M" << true;
        QTest::newRow("other data than the group") << "N" << false;
        QTest::newRow("two listed unlinked items differ") << "P Q" << false;
        QTest::newRow("the linked group alone") << "L1 L2" << true;
        QTest::newRow("an item without occurrences") << "S" << true;
    }

    void dataUnified()
    {
        QFETCH(QString, listed);
        QFETCH(bool, unified);
        // The sizes make three entities: L1, L2, M, N and U with size 2, P and Q with size 3, and
        // S alone with size 4.
        CLinkCase links(m_simulation, "L1=g*@2 L2=g*@2 M=g@2 N=n@2 U=u@2 P=p@3 Q=q@3 S=s@4");
        QCOMPARE(m_simulation->isItemDataUnified(links.ids(listed)), unified);
    }

    // Linking N to the group L1 L2 whose data differs asks how to go on.
    void linkAnswers_data()
    {
        // The answer is the position in the list of options, and -1 stands for a closed dialog.
        // Both -1 and 0 leave marks and data alone and make linkItems return false.
        QTest::addColumn<qint64>("answer");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("state");
        const QString unchanged = "L1=g* L2=g* N=n U=u";
        QTest::newRow("dialog cancelled") << qint64(-1) << false << unchanged;
        QTest::newRow("Cancel link") << qint64(0) << false << unchanged;
        // Answer 1 copies "g" from the group to N, and answer 2 copies "n" from N to L1 and L2. U
        // belongs to the same entity but is neither listed nor linked, so it keeps "u" both times.
        QTest::newRow("Unify items to group") << qint64(1) << true << "L1=g* L2=g* N=g* U=u";
        QTest::newRow("Unify group to items") << qint64(2) << true << "L1=n* L2=n* N=n* U=u";
    }

    void linkAnswers()
    {
        QFETCH(qint64, answer);
        QFETCH(bool, linked);
        QFETCH(QString, state);
        CLinkCase links(m_simulation, "L1=g*@2 L2=g*@2 N=n@2 U=u@2");
        // Has to be set before the call, because linkItems asks and acts on the answer before it
        // returns.
        m_gui->m_answer = answer;
        QCOMPARE(m_simulation->linkItems(links.ids("N"), true), linked);
        QCOMPARE(links.state(), state);
        QCOMPARE(m_gui->m_questions.size(), 1);
        const CRecordingDocumentGui::SQuestion& question = m_gui->m_questions.first();
        QCOMPARE(question.windowTitle, QString("Link Items: N"));
        QCOMPARE(question.iconPath, QString(":/Icons/linked_item.png"));
        QCOMPARE(question.title, QString("The data between the linked items must match. What would you like to do?"));
        // The order of the options is part of the contract, as the answer is an index into this
        // list: swapping the last two would reverse the direction of the copy.
        QCOMPARE(question.options,
                 (QStringList{"Cancel link", "Unify items to group", "Unify group to items"}));
    }

    // linkItems returns true in all of these rows, also when the list is empty and nothing
    // changes. Success therefore means that nothing stood in the way, not that an item was linked.
    void linkWithoutQuestion_data()
    {
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("state");
        QTest::newRow("data already matches") << "A=x@2 B=x@2" << "A B" << true << "A=x* B=x*";
        // Size 0 gives A no other occurrences, so its data has nothing to match and B keeps both
        // its data and its missing mark.
        QTest::newRow("no identification") << "A=x@0 B=y@0" << "A" << true << "A=x* B=y";
        QTest::newRow("nothing listed") << "A=x@2 B=y@2" << "" << true << "A=x B=y";
        QTest::newRow("ids without items are skipped") << "A=x@2" << "zz A" << true << "A=x*";
        // Unlinking removes the marks and leaves the data alone, so A and B may differ afterwards;
        // C was not linked and stays as it is.
        QTest::newRow("unlinking never asks") << "A=x*@2 B=y*@2 C=z@2" << "A B C" << false << "A=x B=y C=z";
    }

    void linkWithoutQuestion()
    {
        QFETCH(QString, blocks);
        QFETCH(QString, listed);
        QFETCH(bool, link);
        QFETCH(QString, state);
        CLinkCase links(m_simulation, blocks);
        QVERIFY(m_simulation->linkItems(links.ids(listed), link));
        QCOMPARE(links.state(), state);
        QCOMPARE(m_gui->m_questions.size(), 0);
    }

    // Without a user interface to ask, differing data is never linked.
    void linkWithoutUserInterface()
    {
        CLinkCase links(m_simulation, "A=x*@2 B=y@2");
        // Takes the interface away after the document is built. The object itself still belongs to
        // m_gui, and cleanup releases it.
        IDocumentGui::install(nullptr);
        QVERIFY(!m_simulation->linkItems(links.ids("B"), true));
        QCOMPARE(links.state(), QString("A=x* B=y"));
    }

    // "to group" copies from a linked occurrence that is not listed, or from the first listed item
    // if there is none. "to items" copies from the first listed unlinked item, or from a listed
    // linked one if no unlinked item is listed. The last column names the blocks that received
    // data, in document order.
    void unify_data()
    {
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("copied");
        QTest::newRow("to group: the linked group is the source")
            << "L=g*@2 N1=a@2 N2=b@2 U=u@2" << "to group" << "N1 N2" << "L=g* N1=g N2=g U=u" << "N1 N2";
        QTest::newRow("to group without a linked occurrence: the first listed")
            << "A=a@2 B=b@2 C=c@2" << "to group" << "B C" << "A=a B=b C=b" << "C";
        // N1 is listed first, so its "a" goes to the linked L1 and L2 and to the listed N2; U is
        // neither and keeps "u".
        QTest::newRow("to items: the first listed item is the source")
            << "L1=g*@2 L2=g*@2 N1=a@2 N2=b@2 U=u@2" << "to items" << "N1 N2" << "L1=a* L2=a* N1=a N2=a U=u"
            << "L1 L2 N2";
        // The source is chosen within each size by the order of the list: B comes before A and Q
        // before P, so A receives "b" and P receives "q".
        QTest::newRow("each entity has its own source")
            << "A=a@2 B=b@2 P=p@3 Q=q@3" << "to items" << "B Q A P" << "A=b B=b P=q Q=q" << "A P";
        QTest::newRow("a listed unlinked item leads over a listed linked one")
            << "L1=g*@2 L2=h*@2 N=n@2" << "to items" << "L1 N" << "L1=n* L2=n* N=n" << "L1 L2";
        // L2 already holds "a", so L1 alone receives a copy and a redraw.
        QTest::newRow("equal data is not copied again")
            << "L1=g*@2 L2=a*@2 N=a@2" << "to items" << "N" << "L1=a* L2=a* N=a" << "L1";
        QTest::newRow("empty source data copies nothing")
            << "L=g*@2 N=@2" << "to items" << "N" << "L=g* N=" << "";
        QTest::newRow("no occurrences, nothing to copy") << "A=a@2 P=p@3" << "to items" << "A P" << "A=a P=p" << "";
        QTest::newRow("edited group member, to items: the member is the source")
            << "L1=g*@2 L2=h*@2 L3=g*@2" << "to items" << "L2" << "L1=h* L2=h* L3=h*" << "L1 L3";
        QTest::newRow("edited group member, to group: the unlisted group is the source")
            << "L1=g*@2 L2=h*@2 L3=g*@2" << "to group" << "L2" << "L1=g* L2=g* L3=g*" << "L2";
        // Unlike unifyItems, this also reaches U, which is neither listed nor linked. Data is
        // copied but marks are not: L stays linked, N and U stay unlinked.
        QTest::newRow("unify all reaches unlinked occurrences")
            << "L=g*@2 N=n@2 U=u@2 P=p@3" << "all" << "N" << "L=n* N=n U=n P=p" << "L U";
        QTest::newRow("unify all of an item without occurrences") << "A=a@2 P=p@3" << "all" << "P" << "A=a P=p" << "";
    }

    void unify()
    {
        QFETCH(QString, blocks);
        QFETCH(QString, call);
        QFETCH(QString, listed);
        QFETCH(QString, state);
        QFETCH(QString, copied);
        // The unify calls create their selectables in this registry, which makes the redraws
        // visible to the checks below. It is installed before the call under test and taken out
        // again at the end of the slot, since it is a local object.
        CStandInRegistry registry;
        ISelectableRegistry::install(&registry);
        CLinkCase links(m_simulation, blocks);
        if (call == "all") {
            m_simulation->unifyAllToItem(links.ids(listed).value(0));
        } else {
            // The second argument picks the direction: true for the data of the group, false for
            // the data of the listed items.
            m_simulation->unifyItems(links.ids(listed), call == "to group");
        }
        QCOMPARE(links.state(), state);
        QCOMPARE(links.copied(), copied);
        // Exactly the blocks that received data got a main selectable and were redrawn.
        QStringList redrawn;
        // qAsConst keeps the loop from detaching the Qt container, which would copy it.
        for (CStandInSelectable* selectable : qAsConst(registry.m_selectables)) {
            QVERIFY(selectable->getIsMainSelectable());
            QCOMPARE(selectable->m_refreshCount, 1);
            redrawn.append(m_simulation->getItem(selectable->getItemId(), -1)->getName(0));
        }
        // The names are compared as joined text, so the order of the redraws counts as well as
        // their number.
        QCOMPARE(redrawn.join(' '), copied);
        ISelectableRegistry::install(nullptr);
    }

    // After edits, linked items are linked again when the user unifies them
    // and unlinked when the user cancels; each link group is asked once.
    void relinkAfterEdits_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<qint64>("answer");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("questions");
        // Cancelling unlinks the listed A2 alone: A1 was not listed and keeps its mark. N was
        // never linked, so listing it neither links it nor adds a question.
        QTest::newRow("edited items, cancelled") << "A2 N" << qint64(0) << "A1=a* A2=b B1=c* B2=c* C1=d* C2=e* N=n"
                                                 << 1;
        QTest::newRow("edited items, carried to the group")
            << "A2 N" << qint64(2) << "A1=b* A2=b* B1=c* B2=c* C1=d* C2=e* N=n" << 1;
        QTest::newRow("edited items that match ask nothing")
            << "B1" << qint64(-1) << "A1=a* A2=b* B1=c* B2=c* C1=d* C2=e* N=n" << 0;
        // A and C hold differing data, so each asks once and loses its marks on cancel. B matches
        // already and stays linked without a question, which makes two questions for three groups.
        QTest::newRow("every group, cancelled") << "all" << qint64(-1) << "A1=a A2=b B1=c* B2=c* C1=d C2=e N=n" << 2;
        // With no items listed, the first block of each group is the source: A2 takes "a" from A1,
        // and C2 takes "d" from C1.
        QTest::newRow("every group, carried to the group")
            << "all" << qint64(2) << "A1=a* A2=a* B1=c* B2=c* C1=d* C2=d* N=n" << 2;
    }

    void relinkAfterEdits()
    {
        QFETCH(QString, listed);
        QFETCH(qint64, answer);
        QFETCH(QString, state);
        QFETCH(int, questions);
        CLinkCase links(m_simulation, "A1=a*@2 A2=b*@2 B1=c*@3 B2=c*@3 C1=d*@4 C2=e*@4 N=n@2");
        // One stored answer serves every question of the call, so all groups that ask get the same
        // reply.
        m_gui->m_answer = answer;
        if (listed == "all") {
            // The overload without arguments goes through all linked groups; the other is limited
            // to the listed items.
            m_simulation->unlinkOrUnifyItems();
        } else {
            m_simulation->unlinkOrUnifyItems(links.ids(listed));
        }
        QCOMPARE(links.state(), state);
        QCOMPARE(m_gui->m_questions.size(), questions);
    }
};

// Creates a core application without a graphical one; the dialogs are replaced by the recording
// interface.
QTEST_GUILESS_MAIN(TestItemLinking)
#include "tst_itemlinking.moc"
