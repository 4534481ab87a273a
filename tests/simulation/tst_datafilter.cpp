// The data filter base: identity and byte form, the sample selection and
// visibility model, range filters, value ranges and texts, picking, and the
// removal of a filter whose item loses its main selectable.
#include "core/namelists.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/selectableregistry.h"
#include "simulation/selectableregistrysignals.h"
#include "simulation/simulationmanager.h"
#include "support/programmabledatafilter.h"
#include "support/standinregistry.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

#include <limits>
#include <memory>

// Exercises a data filter through a test subclass whose sample columns are set by hand, so that
// selection, visibility and text results can be worked out from a few numbers. Most cases build a
// small filter, change it through its public calls, then compare three views of the result: the
// per-sample flags, the counters kept as property texts, and the signals sent. Cases with a
// registry or a dialog runner install it globally and must take it out again before they end.
// Filters registered with the manager are cleared after each case.
Q_DECLARE_METATYPE(IMouseClickReceiver*)

namespace
{
using Values = QMap<qint64, QVector<double>>;
using Ids = QVector<qint64>;

// The selectable registry as the selectable manager offers it: with the
// deletion signal the filters listen to.
class CSignallingRegistry : public CSelectableRegistrySignals, public CStandInRegistry
{
public:
    // The registry is its own signal source, so a test can emit SignalSelectableDeleted on the
    // registry object and reach whoever connected through getSignals().
    CSelectableRegistrySignals* getSignals() override { return this; }
};

// Five samples with column 0 = 0..4 and column 1 holding gaps.
std::unique_ptr<CProgrammableDataFilter> fiveSamples()
{
    auto f = std::make_unique<CProgrammableDataFilter>();
    // The sample count is given apart from the columns. In column 1, sample 1 holds 999999, the
    // no-data value, which fails range filters, is left out of value ranges and prints as "-".
    f->setSamples(5, Values{{0, {0, 1, 2, 3, 4}}, {1, {10, 999999, 30, 40, 50}}});
    return f;
}

// Reads the flags in index order, so the result is ascending and free of duplicates; expected
// lists must be written that way. It does not use the SelectedSamples counter, which lets a test
// check flags and counter against each other.
Ids selected(const CDataFilter& f)
{
    Ids ids;
    for (qint64 i = 0; i < f.getSampleCount(); ++i)
        if (f.getSampleIsSelected(i))
            ids << i;
    return ids;
}

// Counters live in the property list as text, which is why the tests compare them with "1" and not
// with 1.
QString counter(const CDataFilter& f, const char* name)
{
    return f.getPropertyValueString(QString::fromLatin1(name), QString());
}
} // namespace

// Qt Test runs the private slots as test functions, and a slot named like another with _data added
// supplies that one's rows. The names must therefore stay paired.
class TestDataFilter : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record an argument only if its type is known to the meta type system. Without
    // this the picking test could not read the receiver pointer back from the spy.
    void initTestCase() { qRegisterMetaType<IMouseClickReceiver*>(); }
    // Runs after every test function and every data row, so filters one case leaves with the
    // manager do not reach the next.
    void cleanup() { DataFilterManager()->clearDataFilters(); }

    void freshState()
    {
        CProgrammableDataFilter f(-1, false, DATAFILTER_COORDINATE_LINE);
        QCOMPARE(f.getId(), -1LL);
        // The upper bound is 2^31 - 2, so a key also fits a signed 32-bit integer and is never
        // negative.
        QVERIFY(f.getIdentificationKey() >= 0 && f.getIdentificationKey() <= 2147483646);
        QCOMPARE(f.getViewId(), -1LL);
        QCOMPARE(f.getItemId(), -1LL);
        QCOMPARE(f.getSavedIndex(), -1LL);
        QCOMPARE(f.getSampleCount(), 0LL);
        QVERIFY(f.getSubSampleList().isEmpty() && f.getRangeFilterIdList().isEmpty());
        QCOMPARE(f.getPropertyValueString("IsVisible", "?"), QString("0"));
        QCOMPARE(f.getPropertyValueColor("Color", Qt::black), QColor(0, 170, 255));
        QCOMPARE(f.getPropertyValueString("TypeText", ""), QString("Computational Line"));
        // 11 common descriptors and 200 series descriptors, the hidden ones unlisted.
        QCOMPARE(f.getDataPropertyList().size(), 211);
        QCOMPARE(f.getCategoryNameList(), (QStringList{"General Information", "Filter"}));
        QCOMPARE(f.getPropertyIcon("General Information"), QString(":/Icons/Info.png"));
        // On an empty id list both -1 and 0 are out of range; the answer is 0 and not a failed
        // access.
        QCOMPARE(f.getStoredId(-1), 0LL);
        QCOMPARE(f.getStoredId(0), 0LL);
        QCOMPARE(f.getDataGroupCount(), 1LL);
    }

    void identificationBytes()
    {
        CProgrammableDataFilter a(-1, false, DATAFILTER_SOLUTION);
        CProgrammableDataFilter b(-1, false, DATAFILTER_SOLUTION);
        CProgrammableDataFilter c(-1, false, DATAFILTER_FLUX);
        const QByteArray id = a.saveIdentification();
        // Two 64-bit integers, kind first and key second, in QDataStream's default big-endian
        // order: 8 + 8 = 16 bytes.
        QCOMPARE(id.size(), 16);
        QDataStream in(id);
        qint64 kind = -1, key = -1;
        in >> kind >> key;
        QCOMPARE(kind, 7LL);
        QCOMPARE(key, a.getIdentificationKey());
        QVERIFY(a.isMatchIdentification(id));
        // These two filters are not registered, so their keys may coincide by chance. The check
        // allows for that and demands a mismatch only when the keys differ.
        QVERIFY(a.getIdentificationKey() != b.getIdentificationKey() || !b.isMatchIdentification(id));
        // Same key under another kind does not match.
        QByteArray other;
        QDataStream out(&other, QIODevice::WriteOnly);
        out << qint64(3) << a.getIdentificationKey();
        // The bytes carry a's own key but kind 3 where a is of kind 7, so both parts have to agree
        // for a match.
        QVERIFY(!a.isMatchIdentification(other));
        QVERIFY(!c.isMatchIdentification(id));
        // Twelve bytes hold the whole kind and half the key; a cut identification must be refused.
        QVERIFY(!a.isMatchIdentification(id.left(12)));
    }

    void keysDifferBetweenRegisteredFilters()
    {
        // With 2^31 keys a clash among a few hundred is unlikely but the
        // redraw must hold it off altogether.
        QSet<qint64> keys;
        for (int i = 0; i < 300; ++i)
            keys.insert((new CProgrammableDataFilter(-1, true))->getIdentificationKey());
        // QSet drops repeated values, so a single clash would leave fewer than 300 entries.
        QCOMPARE(keys.size(), 300);
    }

    void byteFormRoundTrip()
    {
        auto f = fiveSamples();
        // Range and list work together: column 0 within 1..3 passes samples 1, 2 and 3, the list
        // allows 1, 2 and 4, and the overlap is 1 and 2. The selection is set after both filters
        // because hiding a sample takes away its selection.
        f->setRangeFilter(0, QPointF(1, 3));
        f->setSubSampleFilter(Ids{1, 2, 4}, false);
        f->setSampleIsSelected(Ids{1, 2}, -1);
        f->storedIds() = Ids{7, 8};
        f->setName("Line A");
        f->setSavedIndex(4);
        // The data source count belongs to the running program and not to the saved state: the
        // loaded filter shows 0, and the two byte forms are still equal at the end.
        f->m_nDataSourceCount = 3;
        const QByteArray bytes = f->saveToByteArray();
        const QByteArray id = f->saveIdentification();

        CProgrammableDataFilter g;
        QVERIFY(g.loadFromByteArray(bytes, 1.7));
        // Loading also takes over kind and key, so the loaded filter answers to the identification
        // of the one that was saved.
        QVERIFY(g.isMatchIdentification(id));
        QCOMPARE(g.m_nDataSourceCount, 0LL);
        QCOMPARE(g.getSavedIndex(), 4LL);
        QCOMPARE(g.getSampleCount(), 5LL);
        QCOMPARE(selected(g), (Ids{1, 2}));
        QCOMPARE(g.getVisibleSampleList(), (Ids{1, 2}));
        QCOMPARE(g.getSubSampleList(), (Ids{1, 2, 4}));
        QCOMPARE(g.getRangeFilterIdList(), (Ids{0}));
        QCOMPARE(g.getRangeFilterList(), (QVector<QPointF>{{1, 3}}));
        QCOMPARE(g.getStoredId(1), 8LL);
        QCOMPARE(g.getName(), QString("Line A"));
        // Saving again must give identical bytes, which also covers state the single checks above
        // do not look at.
        QCOMPARE(g.saveToByteArray(), bytes);
    }

    void corruptStateChangesNothing()
    {
        auto f = fiveSamples();
        f->setSampleIsSelected(Ids{1, 2}, -1);
        // The qualified call runs the base class's own version even where the test filter
        // overrides it. The offsets worked out below count from the start of that base form.
        const QByteArray bytes = f->CDataFilter::saveToByteArray();
        CProgrammableDataFilter g;
        g.setName("untouched");
        const QByteArray before = g.saveToByteArray();
        // Tries every proper prefix, from no bytes up to one short of the full length, so a cut at
        // any field must make the load fail.
        for (int n = 0; n < bytes.size(); ++n)
            QVERIFY2(!g.CDataFilter::loadFromByteArray(QByteArray::fromRawData(bytes.constData(), n), 1.7),
                     qPrintable(QString::number(n)));
        // A flag count far beyond the bytes: no allocation, no change.
        QByteArray huge = bytes;
        // Position of the first flag count: a 4-byte length, the property pack of that length,
        // then 24 more bytes, the last eight of which are the sample count. A change to the base
        // byte form has to be followed here.
        const int flagsAt = 4 + int(f->CDataPropertyPack::saveToByteArray().size()) + 24;
        // Claims 2147483647 flags while only a handful of bytes follow.
        huge.replace(flagsAt, 4, QByteArray::fromHex("7fffffff"));
        QVERIFY(!g.CDataFilter::loadFromByteArray(huge, 1.7));
        // A sample count beyond both flag lists.
        QByteArray counted = bytes;
        // 0x4000000000000000 is 2^62 samples, while the flag lists hold entries for five at most.
        counted.replace(flagsAt - 8, 8, QByteArray::fromHex("4000000000000000"));
        QVERIFY(!g.CDataFilter::loadFromByteArray(counted, 1.7));
        QVERIFY(!g.loadFromByteArray(QByteArray("\0\0", 2), 1.7));
        // Compared once after all the failed loads: had any of them written part of its state
        // before noticing the error, the bytes would differ.
        QCOMPARE(g.saveToByteArray(), before);
    }

    void selectOne_data()
    {
        QTest::addColumn<Ids>("before");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<bool>("select");
        QTest::addColumn<Ids>("after");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("signalled");
        // Index -1 addresses all samples; any other index outside 0..4 is ignored. A call that
        // leaves the flags as they were sends no signal.
        QTest::newRow("select one") << Ids{} << 2LL << true << Ids{2} << "1" << true;
        QTest::newRow("deselect one") << Ids{1, 2} << 2LL << false << Ids{1} << "1" << true;
        QTest::newRow("already selected") << Ids{2} << 2LL << true << Ids{2} << "1" << false;
        QTest::newRow("beyond the samples") << Ids{} << 5LL << true << Ids{} << "0" << false;
        QTest::newRow("-2") << Ids{} << -2LL << true << Ids{} << "0" << false;
        QTest::newRow("all") << Ids{1} << -1LL << true << Ids{0, 1, 2, 3, 4} << "5" << true;
        QTest::newRow("all, already all") << Ids{0, 1, 2, 3, 4} << -1LL << true << Ids{0, 1, 2, 3, 4} << "5"
                                          << false;
        QTest::newRow("none") << Ids{1, 3} << -1LL << false << Ids{} << "0" << true;
    }
    void selectOne()
    {
        QFETCH(Ids, before);
        QFETCH(qint64, index);
        QFETCH(bool, select);
        QFETCH(Ids, after);
        QFETCH(QString, count);
        QFETCH(bool, signalled);
        auto f = fiveSamples();
        f->setSampleIsSelected(before, -1);
        // The spy is created after the starting selection is made, so it counts only the call
        // under test.
        QSignalSpy spy(f.get(), &CDataFilter::SignalSampleSelectionChanged);
        // The 9 is an arbitrary mark that must come out unchanged as the third argument of the
        // signal.
        f->setSampleIsSelected(index, select, 9);
        QCOMPARE(selected(*f), after);
        QCOMPARE(counter(*f, "SelectedSamples"), count);
        QCOMPARE(spy.count(), signalled ? 1 : 0);
        if (signalled)
            QCOMPARE(spy.first().at(2).toLongLong(), 9LL);
    }

    void selectOneHiddenKeepsCounter()
    {
        auto f = fiveSamples();
        // Only samples 0 and 1 stay visible, which makes sample 3 a hidden one for the steps
        // below.
        f->setSubSampleFilter(Ids{0, 1}, false);
        f->setSampleIsSelected(0, true, -1);
        QCOMPARE(counter(*f, "SelectedSamples"), QString("1"));
        f->setSampleIsSelected(3, true, -1); // hidden: flag set, counter kept
        QVERIFY(f->getSampleIsSelected(3));
        QCOMPARE(counter(*f, "SelectedSamples"), QString("1"));
        // A sample beyond the flag lists is neither selected nor visible.
        f->selectedFlags().resize(2);
        f->visibleFlags().resize(2);
        QVERIFY(!f->getSampleIsSelected(4) && !f->getSampleIsVisible(4));
        // Sample 4 is within the sample count of 5 but past the two remaining flags, so selecting
        // it has to lengthen the list first.
        f->setSampleIsSelected(4, true, -1);
        QVERIFY(f->getSampleIsSelected(4));
    }

    void selectList_data()
    {
        QTest::addColumn<Ids>("before");
        QTest::addColumn<Ids>("list");
        QTest::addColumn<Ids>("after");
        QTest::addColumn<bool>("signalled");
        // The list replaces the selection and does not add to it: 0 is dropped when 1 and 3 are
        // chosen.
        QTest::newRow("new list") << Ids{0} << Ids{3, 1} << Ids{1, 3} << true;
        // Lists are compared as sets of valid samples. 3, 1, 1 means the same as 1, 3, so nothing
        // changes and no signal is sent.
        QTest::newRow("same as selected") << Ids{1, 3} << Ids{3, 1, 1} << Ids{1, 3} << false;
        QTest::newRow("out-of-range entries ignored") << Ids{} << Ids{-4, 2, 7} << Ids{2} << true;
        // Once 5 and 9 are dropped the list is empty, which equals the present empty selection, so
        // this is not a change.
        QTest::newRow("only out of range, none selected") << Ids{} << Ids{5, 9} << Ids{} << false;
        QTest::newRow("empty list clears") << Ids{4} << Ids{} << Ids{} << true;
    }
    void selectList()
    {
        QFETCH(Ids, before);
        QFETCH(Ids, list);
        QFETCH(Ids, after);
        QFETCH(bool, signalled);
        auto f = fiveSamples();
        f->setSampleIsSelected(before, -1);
        QSignalSpy spy(f.get(), &CDataFilter::SignalSampleSelected);
        f->setSampleIsSelected(list, 4);
        QCOMPARE(selected(*f), after);
        QCOMPARE(counter(*f, "SelectedSamples"), QString::number(after.size()));
        // The signal carries the caller's list unfiltered: for -4, 2, 7 the receiver gets all
        // three although only sample 2 is selected. Receivers must cope with repeated and
        // out-of-range entries.
        QCOMPARE(spy.count(), signalled ? 1 : 0);
        if (signalled)
            QCOMPARE(spy.first().at(1).value<Ids>(), list); // the list as given
    }

    void subSampleList_data()
    {
        QTest::addColumn<Ids>("list");
        QTest::addColumn<bool>("append");
        QTest::addColumn<Ids>("visible");
        QTest::addColumn<QString>("excluded");
        // An empty list means no restriction, so hiding everything needs the special entry -1.
        QTest::newRow("empty shows all") << Ids{} << false << Ids{0, 1, 2, 3, 4} << "0";
        QTest::newRow("-1 hides all") << Ids{-1} << false << Ids{} << "5";
        // Entry 9 matches no sample, so two of five are shown and 5 - 2 = 3 are excluded.
        QTest::newRow("listed only, beyond ignored") << Ids{3, 0, 9} << false << Ids{0, 3} << "3";
        // Each row starts from the list holding 1, so appending 4 shows 1 and 4, while the other
        // rows replace the 1.
        QTest::newRow("appended") << Ids{4} << true << Ids{1, 4} << "3";
    }
    void subSampleList()
    {
        QFETCH(Ids, list);
        QFETCH(bool, append);
        QFETCH(Ids, visible);
        QFETCH(QString, excluded);
        auto f = fiveSamples();
        f->setSubSampleFilter(Ids{1}, false);
        f->setSampleIsSelected(-1, true, -1);
        // The signal is overloaded, so qOverload has to name the parameter types for the compiler
        // to choose one.
        QSignalSpy spy(f.get(), qOverload<qint64, Ids>(&CDataFilter::SignalSampleVisibleChanged));
        f->setSubSampleFilter(list, append);
        QCOMPARE(f->getVisibleSampleList(), visible);
        QCOMPARE(counter(*f, "ExcludedSamples"), excluded);
        QCOMPARE(counter(*f, "RemainingSamples"), QString::number(visible.size()));
        // No range filter is set here, so the list alone hides samples and FilteredSamples equals
        // ExcludedSamples.
        QCOMPARE(counter(*f, "FilteredSamples"), QString::number(5 - visible.size()));
        // Hidden samples lose their selection.
        for (qint64 i = 0; i < 5; ++i)
            QVERIFY(!f->getSampleIsSelected(i) || visible.contains(i));
        if (visible != Ids{1})
            QCOMPARE(spy.count(), 1);
    }

    void excludedSamplesButtonClearsList()
    {
        auto f = fiveSamples();
        const int applied = f->m_applyCount;
        // modifyProperty acts as the press of the property's button. With no list to clear, the
        // filter must not even be applied again.
        f->modifyProperty("ExcludedSamples"); // empty list: nothing
        QCOMPARE(f->m_applyCount, applied);
        f->setSubSampleFilter(Ids{-1}, false);
        f->modifyProperty("ExcludedSamples");
        QVERIFY(f->getSubSampleList().isEmpty());
        QCOMPARE(f->getVisibleSampleList().size(), 5);
    }

    void rangeFilter_data()
    {
        QTest::addColumn<qint64>("dataId");
        QTest::addColumn<QPointF>("range");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<Ids>("rangeIds");
        QTest::addColumn<Ids>("visible");
        // The filter starts with column 0 limited to (1, 3).
        QTest::newRow("equal within 1e-12 relative") << 0LL << QPointF(1 + 1e-13, 3) << false << Ids{0}
                                                     << Ids{1, 2, 3};
        // In column 0 the value equals the sample index, so limits of 2 and 3 leave exactly
        // samples 2 and 3; both ends are included.
        QTest::newRow("narrower") << 0LL << QPointF(2, 3) << true << Ids{0} << Ids{2, 3};
        // A range with x above y is the way to remove a filter. The id leaves the list and all
        // samples are visible again.
        QTest::newRow("x > y removes") << 0LL << QPointF(5, 4) << true << Ids{} << Ids{0, 1, 2, 3, 4};
        // Column 1 holds 10, 999999, 30, 40, 50. Sample 1 fails although 999999 is below 1e9, and
        // column 0 already shuts out samples 0 and 4, which leaves 2 and 3.
        QTest::newRow("new id, 999999 never passes") << 1LL << QPointF(0, 1e9) << true << Ids{0, 1} << Ids{2, 3};
        QTest::newRow("new id, x > y adds nothing") << 1LL << QPointF(2, 1) << true << Ids{0} << Ids{1, 2, 3};
        // For an id without a filter, exactly (1, 0) counts as no change and applies nothing,
        // whereas (2, 1) in the row above still causes one apply.
        QTest::newRow("new id, exactly (1, 0)") << 1LL << QPointF(1, 0) << false << Ids{0} << Ids{1, 2, 3};
        QTest::newRow("zero compared absolutely") << 0LL << QPointF(1, 3) << false << Ids{0} << Ids{1, 2, 3};
    }
    void rangeFilter()
    {
        QFETCH(qint64, dataId);
        QFETCH(QPointF, range);
        QFETCH(bool, applied);
        QFETCH(Ids, rangeIds);
        QFETCH(Ids, visible);
        auto f = fiveSamples();
        f->setRangeFilter(0, QPointF(1, 3));
        const int before = f->m_applyCount;
        f->setRangeFilter(dataId, range);
        // Counts applies from after the starting filter was set, so the row's own call accounts
        // for 0 or 1.
        QCOMPARE(f->m_applyCount - before, applied ? 1 : 0);
        QCOMPARE(f->getRangeFilterIdList(), rangeIds);
        QCOMPARE(f->getVisibleSampleList(), visible);
        QCOMPARE(counter(*f, "RangeFiltering"), QString::number(rangeIds.size()));
    }

    void fuzzyComparison_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<bool>("same");
        // Next to zero a relative limit would be useless, so the difference itself is measured:
        // 1e-12 still counts as equal and 2e-12 does not.
        QTest::newRow("zero vs 1e-12") << QPointF(0, 1) << QPointF(1e-12, 1) << true;
        QTest::newRow("zero vs 2e-12") << QPointF(0, 1) << QPointF(2e-12, 1) << false;
        // 1e-7 on 1e6 is a relative difference of 1e-13 and within the limit, though the same step
        // near zero would be far outside it.
        QTest::newRow("1e6 apart by 1e-7") << QPointF(1e6, 1) << QPointF(1e6 + 1e-7, 1) << true;
        QTest::newRow("1 apart by 1e-11") << QPointF(1, 1) << QPointF(1 + 1e-11, 1) << false;
    }
    void fuzzyComparison()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(bool, same);
        QCOMPARE(CDataFilter::isSameRange(a, b), same);
    }

    void rangeFilterLists()
    {
        auto f = fiveSamples();
        const int before = f->m_applyCount;
        // Both entries are handled in one call with a single apply. The inverted range for id 0
        // adds nothing; 0..45 on column 1 passes 10, 30 and 40 but neither 999999 nor 50, giving
        // samples 0, 2 and 3.
        f->setRangeFilter(Ids{0, 1}, QVector<QPointF>{{3, 2}, {0, 45}});
        QCOMPARE(f->m_applyCount - before, 1);
        QCOMPARE(f->getRangeFilterIdList(), (Ids{1}));
        QCOMPARE(f->getVisibleSampleList(), (Ids{0, 2, 3}));
    }

    void rangeDialogReplacesOnlyOnChange()
    {
        // Static so that the lambda can use them without a capture; the test changes them between
        // calls to script the next answer.
        static Ids ids;
        static QVector<QPointF> ranges;
        static bool accept = true;
        // Takes the place of the dialog: it writes its answer through the two references and
        // returns whether the user accepted.
        CDataFilter::setRangeDialogRunner([](qint64, Ids& i, QVector<QPointF>& r) {
            i = ids;
            r = ranges;
            return accept;
        });
        auto f = fiveSamples();
        f->setRangeFilter(0, QPointF(1, 3));
        int before = f->m_applyCount;
        ids = {0};
        ranges = {{1, 3}};
        // Accepted, but with the range already in force, so no apply may follow.
        f->modifyProperty("RangeFiltering");
        QCOMPARE(f->m_applyCount, before);
        ranges = {{2, 3}};
        // The runner still writes the new range before it returns false. The filter may therefore
        // take the lists over only after an accepting answer.
        accept = false;
        f->modifyProperty("RangeFiltering");
        QCOMPARE(f->m_applyCount, before);
        accept = true;
        f->modifyProperty("RangeFiltering");
        QCOMPARE(f->m_applyCount, before + 1);
        QCOMPARE(f->getRangeFilterList(), (QVector<QPointF>{{2, 3}}));
        // The runner is shared by all filters and would otherwise stay in place for the tests that
        // follow.
        CDataFilter::setRangeDialogRunner(nullptr);
    }

    void valueRange_data()
    {
        const double big = std::numeric_limits<double>::max();
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QPointF>("range");
        QTest::newRow("skips 999999 and the largest double") << QVector<double>{2, 999999, big, -1} << QPointF(-1, 2);
        // Only the positive largest double is skipped; its negative counterpart is ordinary data
        // and may be the minimum.
        QTest::newRow("lowest double is kept") << QVector<double>{-big, 5} << QPointF(-big, 5);
        // When no value is usable the range falls back to 0..1, the same as for a filter without
        // samples.
        QTest::newRow("only no-data") << QVector<double>{999999, 999999} << QPointF(0, 1);
        QTest::newRow("no samples") << QVector<double>{} << QPointF(0, 1);
    }
    void valueRange()
    {
        QFETCH(QVector<double>, values);
        QFETCH(QPointF, range);
        CProgrammableDataFilter f;
        f.setSamples(values.size(), Values{{0, values}});
        QCOMPARE(f.getSampleDataRange(0, false), range);
    }

    void texts()
    {
        CSignallingRegistry registry;
        ISelectableRegistry::install(&registry);
        CTestSimulation* simulation = CTestSimulation::createRegistered(11);
        CProgrammableDataFilter f(simulation->getId(), false, DATAFILTER_SOLUTION);
        f.setViewAndItem(11, -1);
        ISelectable* wall = registry.createItemSelectable(0, simulation->getId(), 11, 3);
        wall->setColumnText(0, "Wall");
        wall->setColumnText(1, "Block 1");
        // The Subject column holds selectable ids as doubles. The first is the wall and yields its
        // two column texts joined by a space; 777 belongs to no selectable and 999999 is no data,
        // so both give "-".
        f.setSamples(3, Values{{DataId::Subject, {double(wall->getId()), 777, 999999}}, {0, {1.23456789, 999999, 0}}});
        QCOMPARE(f.getSampleStringData(0, DataId::FilterType), QString()); // the solution kind's empty name
        // For a kind with an empty name the list form falls back to the kind number 7, while the
        // single-sample form above returns the empty text.
        QCOMPARE(f.getAllSampleStringData(DataId::FilterType, false), (QStringList{"7", "7", "7"}));
        QCOMPARE(f.getAllSampleStringData(DataId::Subject, false), (QStringList{"Wall Block 1", "-", "-"}));
        // Numbers are shown with six significant digits, so 1.23456789 becomes 1.23457.
        QCOMPARE(f.getAllSampleStringData(0, false), (QStringList{"1.23457", "-", "0"}));
        QCOMPARE(f.getStringDataIdList(), (Ids{DataId::FilterType, DataId::Subject}));
        CProgrammableDataFilter flux(-1, false, DATAFILTER_FLUX);
        flux.setSamples(1, Values{});
        QCOMPARE(flux.getSampleStringData(0, DataId::FilterType), QString("Flux Calculator"));

        // The name: own, formed from simulation and kind, or empty.
        simulation->setName("Case %2");
        // This filter has simulation id -1 and no name of its own, so there is nothing to form a
        // name from.
        QCOMPARE(flux.getName(), QString());
        CProgrammableDataFilter named(simulation->getId(), false, DATAFILTER_FLUX);
        QCOMPARE(named.getName(), QString("Case %2: Flux Calculator"));
        named.setName("Mine");
        QCOMPARE(named.getName(), QString("Mine"));
        CTestSimulation::removeAllViews();
        // The registry is a local object, so it has to be taken out before it goes out of scope or
        // the global pointer would dangle.
        ISelectableRegistry::install(nullptr);
    }

    void pickStoredByComponent_data()
    {
        QTest::addColumn<qint64>("component");
        QTest::addColumn<QString>("stored");
        // Component -1 stores the whole point, while 1 and 2 pick Y and Z out of the clicked point
        // (1, 2, 3).
        QTest::newRow("whole point") << -1LL << "1,2,3";
        QTest::newRow("Y only") << 1LL << "2";
        QTest::newRow("Z only") << 2LL << "3";
    }
    void pickStoredByComponent()
    {
        QFETCH(qint64, component);
        QFETCH(QString, stored);
        CProgrammableDataFilter f;
        f.setDataProperty(CDataProperty("P", "Pivot", "", PROPERTY_TEXT, ""));
        QSignalSpy receivers(&f, &CDataFilter::SignalMouseClickReceiver);
        QSignalSpy changes(&f, &CDataFilter::SignalPropertyParameterChanged);
        // Starting a pick announces the filter itself as the receiver of the next click; nothing
        // is stored yet.
        f.startPick("Pivot", component);
        QCOMPARE(receivers.count(), 1);
        QCOMPARE(receivers.at(0).at(0).value<IMouseClickReceiver*>(), static_cast<IMouseClickReceiver*>(&f));
        f.handleMouseClick(DVector3D(1, 2, 3), IVector3D(0, 0, 0));
        QCOMPARE(f.getPropertyValueString("Pivot", ""), stored);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(receivers.count(), 2);
        // A null receiver gives the mouse back: one click ends the pick.
        QCOMPARE(receivers.at(1).at(0).value<IMouseClickReceiver*>(), nullptr);
        // A second click with nothing pending only releases the pick.
        f.handleMouseClick(DVector3D(7, 7, 7), IVector3D(0, 0, 0));
        QCOMPARE(f.getPropertyValueString("Pivot", ""), stored);
        QCOMPARE(receivers.count(), 3);
    }

    void removeLastDataSourceDeletes()
    {
        auto* f = new CProgrammableDataFilter(-1, true);
        QPointer<CProgrammableDataFilter> alive(f);
        f->m_nDataSourceCount = 2;
        // The count goes from 2 to 1 and the filter stays. The next call brings it to 0 and the
        // filter deletes itself at once, so from then on only the QPointer may be looked at.
        f->removeDataSource();
        QVERIFY(alive);
        f->removeDataSource();
        QVERIFY(!alive);
    }

    void mainSelectableDeletionRemovesFilter()
    {
        CSignallingRegistry registry;
        // Installed before the filter is created, so that the filter can find the registry's
        // deletion signal.
        ISelectableRegistry::install(&registry);
        auto* onItem = new CProgrammableDataFilter(5, true);
        onItem->setViewAndItem(2, 8);
        QPointer<CProgrammableDataFilter> alive(onItem);
        QSignalSpy deleted(DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted);
        // A main selectable, but of item 9 while the filter sits on item 8. The next one has the
        // right item but is not main. Neither deletion may touch the filter; only both conditions
        // together remove it.
        ISelectable* other = registry.createItemSelectable(0, 5, 2, 9);
        other->setIsMainSelectable(true);
        ISelectable* notMain = registry.createItemSelectable(0, 5, 2, 8);
        ISelectable* main = registry.createItemSelectable(0, 5, 2, 8);
        main->setIsMainSelectable(true);
        emit registry.SignalSelectableDeleted(other);
        emit registry.SignalSelectableDeleted(notMain);
        QVERIFY(alive);
        // The signal is emitted by hand, so the selectable itself still exists while the filter
        // reacts. The filter is gone by the time emit returns.
        emit registry.SignalSelectableDeleted(main);
        QVERIFY(!alive);
        // The manager announces the removal exactly once.
        QCOMPARE(deleted.count(), 1);
        ISelectableRegistry::install(nullptr);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it or the program would not link.
QTEST_MAIN(TestDataFilter)
#include "tst_datafilter.moc"
