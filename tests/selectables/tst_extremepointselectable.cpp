// Tests of the extreme-point selectable: its subjects with their records,
// the overall minimum and maximum with ties, the two markers and their
// switches, the item-panel texts, display bytes and JSON, the duplicate,
// and that no extreme-point selectable becomes a subject, whatever the
// path, so that display files naming one cannot recurse.
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/pointdrawable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "support/cutblock.h"
#include "support/plainselectable.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <memory>

using namespace cutblock;

namespace
{
// A subject whose extreme is a fixed record; counts the searches.
class CRecordSubject : public CPlainSelectable
{
public:
    CRecordSubject(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, double minimum, double maximum)
        : CPlainSelectable(mask, simulationId, viewId, itemId)
    {
        setRecord(minimum, maximum);
    }

    void setRecord(double minimum, double maximum)
    {
        m_record.minimumValue = minimum;
        m_record.maximumValue = maximum;
        m_record.minimumPosition = DVector3D(minimum, 0, 1);
        m_record.maximumPosition = DVector3D(maximum, 0, 2);
        m_record.minimumIJK = IVector3D(1, 2, 3);
        m_record.maximumIJK = IVector3D(4, 5, 6);
    }

    SScalarExtreme getScalarExtreme(qint64 variableId) const override
    {
        ++m_searches;
        return variableId == -1 ? SScalarExtreme(getId()) : m_record;
    }

    SScalarExtreme m_record;
    mutable int m_searches = 0;
};
} // namespace

class TestExtremePointSelectable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SBlock m_block;
    const qint64 m_view = 3;
    const qint64 m_mask = 32;
    const qint64 m_subjectMask = 1;
    // A variable of no document: the test document has no identification
    // of its own, so only such a variable is found again from bytes.
    qint64 m_shared = -1;

    std::unique_ptr<CExtremePointSelectable> make(bool registered = true)
    {
        auto e = std::make_unique<CExtremePointSelectable>(m_mask, m_block.simulationId, m_view, -1, registered);
        e->setExtremeVariable(m_block.f);
        return e;
    }
    std::unique_ptr<CRecordSubject> subject(double minimum, double maximum, qint64 itemId = -1)
    {
        return std::make_unique<CRecordSubject>(m_subjectMask, m_block.simulationId, m_view, itemId, minimum,
                                                maximum);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_block = registerBlock(m_dir.path(), m_view);
        QVERIFY(m_block.simulationId != -1);
        SimulationManager()->getSimulation(m_block.simulationId)->getItem(m_block.itemId, -1)->setName("wing", 0);
        auto* shared = new IVariable(-1, true);
        shared->setName(QStringLiteral("shared"));
        m_shared = shared->getId();
    }

    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_block.simulationId, -1, -1);
        CTestSimulation::removeAllViews();
    }

    void construction()
    {
        CExtremePointSelectable e(m_mask, m_block.simulationId, m_view, -1, false);
        QCOMPARE(e.getColumnCount(), qint64(2));
        QCOMPARE(e.getMask(), m_mask);
        QCOMPARE(e.getBaseMask(), qint64(4));
        QCOMPARE(e.getBaseDataDockMask(), qint64(4));
        QCOMPARE(e.getDrawableList(false),
                 (QVector<IDrawable*>{e.getMinDrawable(), e.getMaxDrawable()}));
        QCOMPARE(e.getMinDrawable()->getSelectable(), static_cast<ISelectable*>(&e));
        QCOMPARE(e.getMinDrawable()->getWireframeColor(), QColor(Qt::red));
        QCOMPARE(e.getMaxDrawable()->getWireframeColor(), QColor(Qt::blue));
        QVERIFY(e.getMinDrawable()->getForceInvisible() && e.getMaxDrawable()->getForceInvisible());
        QCOMPARE(e.getPointCount(), qint64(2));
        QCOMPARE(e.getExtremeIndexForOp(0), qint64(-1));
    }

    // A repeated subject is kept once when added, twice when set as a list;
    // ties go to the earlier subject; the markers stand at the extremes.
    void subjectsAndTies()
    {
        auto a = subject(-2.0, 5.0), b = subject(-2.0, 7.0), c = subject(1.0, 7.0);
        auto e = make();
        e->addSubjectId(a->getId());
        e->addSubjectId(a->getId());
        QCOMPARE(e->getSubjectIdList(), QVector<qint64>{a->getId()});
        QCOMPARE(a->m_searches, 1);
        e->addSubjectId(b->getId());
        e->addSubjectId(c->getId());
        QCOMPARE(e->getExtremeIndexForOp(0), qint64(0));
        QCOMPARE(e->getExtremeIndexForOp(1), qint64(1));
        QCOMPARE(e->getExtremeValue(0), -2.0);
        QCOMPARE(e->getExtremeIJK(1), IVector3D(4, 5, 6));
        QCOMPARE(e->getMinDrawable()->m_position, DVector3D(-2.0, 0, 1));
        QCOMPARE(e->getMaxDrawable()->m_position, DVector3D(7.0, 0, 2));
        QVERIFY(!e->getMinDrawable()->getForceInvisible() && !e->getMaxDrawable()->getForceInvisible());

        e->setSubjectIdList({c->getId(), c->getId(), b->getId()});
        QCOMPARE(e->getSubjectIdList(), (QVector<qint64>{c->getId(), c->getId(), b->getId()}));
        QCOMPARE(e->getExtremeIndexForOp(0), qint64(2));
        QCOMPARE(e->getExtremeIndexForOp(1), qint64(0));
        e->removeSubjectIdList({c->getId(), 999999});
        QCOMPARE(e->getSubjectIdList(), (QVector<qint64>{c->getId(), b->getId()}));
    }

    // The operator moves nothing; a deleted subject moves the markers to the
    // remaining extremes; with none left both hide and column 1 shows "-".
    void operatorDeletionAndNoData()
    {
        auto a = subject(-3.0, 4.0);
        auto b = std::make_unique<CRecordSubject>(m_subjectMask, m_block.simulationId, m_view, -1, -9.0, 9.0);
        auto e = make();
        e->setSubjectIdList({a->getId(), b->getId()});
        const QString column = e->getColumnText(1);
        QCOMPARE(column, QStringLiteral("-9 / 9"));
        for (int op : {1, 7, 0}) {
            e->setExtremeOperator(Extreme_e(op));
            QCOMPARE(e->getColumnText(1), column);
            QCOMPARE(e->getMinDrawable()->m_position, DVector3D(-9.0, 0, 1));
        }
        SelectableManager()->removeSelectable(b.get(), false);
        b.reset();
        QCOMPARE(e->getSubjectIdList(), QVector<qint64>{a->getId()});
        QCOMPARE(e->getMinDrawable()->m_position, DVector3D(-3.0, 0, 1));
        QCOMPARE(e->getMaxDrawable()->m_position, DVector3D(4.0, 0, 2));
        QCOMPARE(e->getColumnText(1), QStringLiteral("-3 / 4"));

        // A subject that changes is searched again through the manager's signal.
        a->setRecord(-1.25, 8.5);
        SelectableManager()->updateSelectable(a.get());
        QCOMPARE(e->getColumnText(1), QStringLiteral("-1.25 / 8.5"));

        a->m_record = SScalarExtreme(a->getId());
        SelectableManager()->updateSelectable(a.get());
        QCOMPARE(e->getExtremeIndexForOp(0), qint64(-1));
        QCOMPARE(e->getExtremeIndexForOp(1), qint64(-1));
        QVERIFY(e->getMinDrawable()->getForceInvisible() && e->getMaxDrawable()->getForceInvisible());
        QCOMPARE(e->getColumnText(1), QStringLiteral("- / -"));
        QCOMPARE(e->getExtremeValue(0), DBL_MAX);
        QCOMPARE(e->getExtremeValue(1), -DBL_MAX);
    }

    // The show switches keep a marker hidden through new and changed
    // subjects; on, it shows exactly while there is data.
    void showSwitches()
    {
        auto a = subject(0.0, 1.0);
        auto e = make();
        e->setShowMin(false);
        e->addSubjectId(a->getId());
        QVERIFY(e->getMinDrawable()->getForceInvisible());
        QVERIFY(!e->getMaxDrawable()->getForceInvisible());
        SelectableManager()->updateSelectable(a.get());
        QVERIFY(e->getMinDrawable()->getForceInvisible());
        e->setShowMin(true);
        QVERIFY(!e->getMinDrawable()->getForceInvisible());
        e->setShowMax(false);
        QVERIFY(e->getMaxDrawable()->getForceInvisible());
        e->setPointSize(11.0);
        QCOMPARE(e->getMaxDrawable()->m_dPointSize, 11.0);
        e->setMinPointColor(Qt::green);
        QCOMPARE(e->getMinDrawable()->getWireframeColor(), QColor(Qt::green));
        e->setVisible(false, false);
        QVERIFY(!e->getVisibleFlag());
    }

    void columnTexts_data()
    {
        QTest::addColumn<int>("variable");
        QTest::addColumn<QString>("text");
        QTest::newRow("variable f") << 0 << QStringLiteral("MIN+MAX(f)");
        QTest::newRow("no variable") << 1 << QStringLiteral("Not Set");
        QTest::newRow("unknown variable") << 2 << QStringLiteral("Not Set");
    }
    void columnTexts()
    {
        QFETCH(int, variable);
        QFETCH(QString, text);
        auto a = subject(-0.1234567, 2.0);
        auto e = make();
        e->addSubjectId(a->getId());
        e->setExtremeVariable(variable == 0 ? m_block.f : variable == 1 ? -1 : 987654);
        QCOMPARE(e->getColumnText(0), text);
        QCOMPARE(e->getColumnText(2), QString());
        if (variable == 0) {
            QCOMPARE(e->getColumnText(1), QStringLiteral("-0.123457 / 2"));
            QCOMPARE(e->getStatusbarString(), QStringLiteral("MIN+MAX(f) -0.123457 / 2"));
        }
    }

    // Bytes carry subjects, variable, operator, size, colours and switches;
    // the selectable's own bytes recompute nothing; bytes that end after the
    // operator leave the display settings as they were.
    void displayBytes()
    {
        auto a = subject(-1.0, 3.0, m_block.itemId);
        auto e = make();
        e->setExtremeVariable(m_shared);
        e->addSubjectId(a->getId());
        e->setExtremeOperator(EXTREME_MAXIMUM);
        e->setPointSize(6.0);
        e->setMaxPointColor(QColor(10, 20, 30));
        e->setShowLabel(false);
        e->setShowMax(false);
        const QByteArray bytes = e->saveDispToByteArray();

        const int searches = a->m_searches;
        QVERIFY(e->loadDispFromByteArray(bytes, 1.7));
        QCOMPARE(a->m_searches, searches);

        CExtremePointSelectable loaded(m_mask, m_block.simulationId, m_view, -1, false);
        QVERIFY(loaded.loadDispFromByteArray(bytes, 1.7));
        QCOMPARE(loaded.getSubjectIdList(), QVector<qint64>{a->getId()});
        QCOMPARE(loaded.getExtremeVariable(), m_shared);
        QCOMPARE(loaded.getColumnText(1), QStringLiteral("-1 / 3"));
        QCOMPARE(loaded.getExtremeOperator(), EXTREME_MAXIMUM);
        QCOMPARE(loaded.getPointSize(), 6.0);
        QCOMPARE(loaded.getMaxPointColor(), QColor(10, 20, 30));
        QVERIFY(!loaded.getShowLabel() && !loaded.getShowMax() && loaded.getShowMin());
        QVERIFY(loaded.getMaxDrawable()->getForceInvisible());
        QCOMPARE(loaded.getMaxDrawable()->m_dPointSize, 6.0);

        // Cut after the operator (values 1 to 4 of the stream).
        QByteArray base, subjects, variable;
        qint64 op = 0;
        QDataStream in(bytes);
        in >> base >> subjects >> variable >> op;
        QByteArray shortBytes;
        QDataStream out(&shortBytes, QIODevice::WriteOnly);
        out << base << subjects << variable << qint64(0);
        CExtremePointSelectable kept(m_mask, m_block.simulationId, m_view, -1, false);
        kept.setPointSize(13.0);
        kept.setMinPointColor(Qt::yellow);
        kept.setShowLabel(false);
        QVERIFY(kept.loadDispFromByteArray(shortBytes, 1.7));
        QCOMPARE(kept.getPointSize(), 13.0);
        QCOMPARE(kept.getMinPointColor(), QColor(Qt::yellow));
        QVERIFY(!kept.getShowLabel());
        QCOMPARE(kept.getExtremeOperator(), EXTREME_MINIMUM);
        QCOMPARE(kept.getSubjectIdList(), QVector<qint64>{a->getId()});
    }

    // JSON: subjects by mask and item name (or index among the view's
    // selectables of that mask), the variable by name, "name" winning over
    // "index", a three-element colour invalid.
    void displayJson()
    {
        auto named = subject(-1.0, 1.0, m_block.itemId);
        auto unnamed = subject(-5.0, 5.0);
        auto e = make();
        e->setSubjectIdList({named->getId(), unnamed->getId()});
        e->setMinPointColor(QColor::fromRgbF(0.25, 0.5, 0.75, 1.0));
        const QJsonObject json = e->saveDispToJson();
        const QJsonArray subjects = json.value("subjects").toArray();
        QCOMPARE(subjects.size(), 2);
        QCOMPARE(subjects.at(0).toObject().value("name").toString(), QStringLiteral("wing"));
        QVERIFY(!subjects.at(0).toObject().contains("index"));
        const int unnamedIndex = SelectableManager()
                                     ->getSelectableList(m_view, m_block.simulationId, m_subjectMask, false)
                                     .indexOf(unnamed.get());
        QCOMPARE(subjects.at(1).toObject().value("index").toInt(), unnamedIndex);
        QCOMPARE(json.value("extremeVariable").toString(), QStringLiteral("f"));

        CExtremePointSelectable loaded(m_mask, m_block.simulationId, m_view, -1, false);
        QVERIFY(loaded.loadDispFromJson(json, 1.7));
        QCOMPARE(loaded.getSubjectIdList(), (QVector<qint64>{named->getId(), unnamed->getId()}));
        QCOMPARE(loaded.getExtremeVariable(), m_block.f);
        QCOMPARE(loaded.getMinPointColor(), e->getMinPointColor());
        QCOMPARE(loaded.getColumnText(1), QStringLiteral("-5 / 5"));

        QJsonObject edited = json;
        edited.insert("subjects",
                      QJsonArray{QJsonObject{{"mask", double(m_subjectMask)}, {"name", "nowhere"}, {"index", 0}},
                                 QJsonObject{{"mask", double(m_subjectMask)}, {"name", "wing"}, {"index", 99}},
                                 QJsonObject{{"mask", -1}, {"index", 0}},
                                 QJsonObject{{"mask", double(m_subjectMask)}, {"index", 99}}});
        edited.insert("minPointColor", QJsonArray{1, 0, 0});
        edited.insert("extremeVariable", "nonesuch");
        QVERIFY(loaded.loadDispFromJson(edited, 1.7));
        QCOMPARE(loaded.getSubjectIdList(), QVector<qint64>{named->getId()});
        QVERIFY(!loaded.getMinPointColor().isValid());
        QCOMPARE(loaded.getExtremeVariable(), qint64(-1));
    }

    void duplicate()
    {
        auto a = subject(-1.5, 2.5, m_block.itemId);
        auto e = make();
        e->setExtremeVariable(m_shared);
        e->addSubjectId(a->getId());
        e->setPointSize(9.0);
        e->setMaxPointColor(Qt::cyan);
        e->setShowLabel(false);
        std::unique_ptr<ISelectable> copy(e->createDuplicate(m_view, 42));
        auto* d = qobject_cast<CExtremePointSelectable*>(copy.get());
        QVERIFY(d);
        QVERIFY(SelectableManager()->getSelectable(m_view, m_block.simulationId, d->getId()) == d);
        QCOMPARE(d->getItemId(), qint64(-1));
        QCOMPARE(d->getSubjectIdList(), e->getSubjectIdList());
        QCOMPARE(d->getExtremeVariable(), m_shared);
        QCOMPARE(d->getPointSize(), 9.0);
        QCOMPARE(d->getMaxPointColor(), QColor(Qt::cyan));
        QVERIFY(!d->getShowLabel());
        QCOMPARE(d->getColumnText(1), QStringLiteral("-1.5 / 2.5"));
        QCOMPARE(d->getMaxDrawable()->m_position, DVector3D(2.5, 0, 2));
        SelectableManager()->removeSelectable(d, false);
    }

    // No extreme-point selectable becomes a subject: not itself, not
    // another, by any path; updates then end instead of recursing.
    void noExtremePointSubjects_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("addSubjectId") << QStringLiteral("add");
        QTest::newRow("setSubjectIdList") << QStringLiteral("list");
        QTest::newRow("identification bytes") << QStringLiteral("bytes");
        QTest::newRow("JSON subjects by mask and index") << QStringLiteral("json");
    }
    void noExtremePointSubjects()
    {
        QFETCH(QString, path);
        auto a = subject(-1.0, 1.0);
        auto first = make(), second = make();
        const QVector<qint64> wanted{first->getId(), second->getId(), a->getId()};
        const auto feed = [&](CExtremePointSelectable* target) {
            if (path == "add") {
                for (qint64 id : wanted)
                    target->addSubjectId(id);
            } else if (path == "list") {
                target->setSubjectIdList(wanted);
            } else if (path == "bytes") {
                QByteArray bytes;
                QDataStream out(&bytes, QIODevice::WriteOnly);
                out << target->CSelectable::saveDispToByteArray()
                    << SelectableManager()->saveSelectableIdentification(wanted)
                    << VariableManager()->getVariable(m_shared)->saveIdentification() << qint64(0);
                QVERIFY(target->loadDispFromByteArray(bytes, 1.7));
            } else {
                const QVector<ISelectable*> own =
                    SelectableManager()->getSelectableList(m_view, m_block.simulationId, m_mask, false);
                QJsonArray subjects;
                for (const ISelectable* s : {static_cast<ISelectable*>(first.get()), static_cast<ISelectable*>(second.get())})
                    subjects.append(QJsonObject{{"mask", double(m_mask)}, {"index", own.indexOf(const_cast<ISelectable*>(s))}});
                subjects.append(QJsonObject{
                    {"mask", double(m_subjectMask)},
                    {"index", SelectableManager()
                                  ->getSelectableList(m_view, m_block.simulationId, m_subjectMask, false)
                                  .indexOf(a.get())}});
                QVERIFY(target->loadDispFromJson(QJsonObject{{"subjects", subjects}, {"extremeVariable", "f"}}, 1.7));
            }
        };
        feed(first.get());
        feed(second.get());
        QCOMPARE(first->getSubjectIdList(), QVector<qint64>{a->getId()});
        QCOMPARE(second->getSubjectIdList(), QVector<qint64>{a->getId()});
        SelectableManager()->updateSelectable(first.get());
        SelectableManager()->updateSelectable(a.get());
        QCOMPARE(first->getColumnText(1), QStringLiteral("-1 / 1"));
        QCOMPARE(second->getColumnText(1), QStringLiteral("-1 / 1"));
    }
};

QTEST_MAIN(TestExtremePointSelectable)
#include "tst_extremepointselectable.moc"
