// The preferences: defaults, quick values, background colours, persistence
// through a real settings file, formula variables and the
// remote-computer entries (passwords are covered with the credential store in
// their own test).

#include "core/preferences.h"

#include <QtTest>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QString Org = QStringLiteral("Tamrix");
const QString App = QStringLiteral("Orvel");

// Spells out where the native format keeps its file once XDG_CONFIG_HOME is set. The folder and
// file names must agree with Org and App, or the tests would look at and delete the wrong path.
QString settingsPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Tamrix/Orvel.conf");
}

void removeSettings()
{
    // Clearing through QSettings also drops keys that Qt may hold in memory for this file within
    // the process. Removing the file alone might leave them visible to the next test.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, Org, App).clear();
    QFile::remove(settingsPath());
}

// Three formula variables: 2 uses 1 and 3 uses 2.
void addChain(CPreferences& p)
{
    // The five lists run in parallel: index 1 describes variable "2" at position "2", named "b",
    // with formula "a+1", which uses "1". Whole lists are assigned, so calling this again restores
    // the chain after a test has changed it.
    p.m_variableIdList = QStringList{"1", "2", "3"};
    p.m_variablePositionList = QStringList{"1", "2", "1"};
    p.m_variableNameList = QStringList{"a", "b", "c"};
    p.m_variableFormulaList = QStringList{"x*2", "a+1", "b/2"};
    p.m_variableUsedList = {{}, {"1"}, {"2"}};
}

} // namespace

// Exercises the preferences object in memory and through a settings file in a temporary folder.
// Parameters live in a keyed pack that holds only values differing from their defaults, while the
// quick members are copies refreshed by initializeQuickData, an assignment or a load. Formula
// variables are kept beside the pack in parallel lists. The folder is chosen once before the first
// test, and init empties the store before each test and data row, so no test sees what another one
// saved.
class TestPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Before the first QSettings of the process, which fixes its folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    // Qt Test calls this before every test function and again before every data row.
    void init() { removeSettings(); }

    void freshObjectReadsDefaults()
    {
        // No load is called, so these are the values of a newly constructed object. The suffixes
        // on the numbers matter, since QCOMPARE needs the same type on both sides.
        const CPreferences p;
        QVERIFY(p.isEmpty());
        QCOMPARE(p.m_bUseDisplayLists, true);
        QCOMPARE(p.m_bHighlightSelectInAnalyze, false);
        QCOMPARE(p.m_nPointSize, 8LL);
        QCOMPARE(p.m_dLineThickness, 2.0);
        QCOMPARE(p.m_nSelectionArea, 4LL);
        QCOMPARE(p.m_nRotationAxisVisibility, 1);
        QCOMPARE(p.m_axesColor, QColor(255, 0, 0));
        QCOMPARE(p.m_highlightColor, QColor(255, 255, 255));
        QCOMPARE(p.m_selectColor, QColor(255, 0, 255));
        QCOMPARE(p.m_outlineColor, QColor(51, 153, 255));
        QCOMPARE(p.m_previewColor, QColor(255, 153, 51));
        QCOMPARE(p.m_dMouseSensitivity, 0.06);
        QCOMPARE(p.m_dKeyboardSensitivity, 0.1);
        QCOMPARE(p.m_nZoomSensitivity, 50LL);
        QCOMPARE(p.m_bZoomOnMouse, true);
        QCOMPARE(p.m_nKeyPreset, 0LL);
        QCOMPARE(p.m_nDefaultColormap, 17LL);
        QCOMPARE(p.m_dImageScale, 1.0);
        // One record for each of 30 operations in 5 key presets, the size that the default binding
        // table has too.
        QCOMPARE(p.m_keyAcceleratorList.size(), 150);
        QCOMPARE(p.getBackgroundColor(2), QColor(16, 56, 121));
        QCOMPARE(p.getRecentDirectory(), QString());
        QVERIFY(p.getRecentFiles().isEmpty());
        QVERIFY(p.getSubParameterIdList(QStringLiteral("Remote")).isEmpty());
    }

    // Each row names a key, the value stored under it and what the quick member must then hold.
    // The two differ where the value is out of range or loses precision.
    void quickValuesFollowTheirKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("quick");
        QTest::newRow("point size") << "Display.PointSize" << QVariant(12LL) << "pointSize" << QVariant(12LL);
        // The value passes through a float on its way, so 0.1 comes back as about 0.1000000015.
        // Comparing with plain 0.1 would fail.
        QTest::newRow("line thickness kept in single precision")
            << "Display.LineThickness" << QVariant(0.1) << "lineThickness" << QVariant(double(0.1f));
        QTest::newRow("rotation axis 2") << "Display.RotationAxisVisibility" << QVariant(2LL) << "rotationAxis" << QVariant(2);
        // Values out of range are not clamped to the nearest limit: both 5 and -1 become the
        // default 1.
        QTest::newRow("rotation axis 5 reads as 1") << "Display.RotationAxisVisibility" << QVariant(5LL) << "rotationAxis" << QVariant(1);
        QTest::newRow("rotation axis -1 reads as 1") << "Display.RotationAxisVisibility" << QVariant(-1LL) << "rotationAxis" << QVariant(1);
        QTest::newRow("key preset 4") << "Basic.KeyPreset" << QVariant(4LL) << "keyPreset" << QVariant(4LL);
        // Presets run from 0 to 4, so 5 is the first invalid one. It falls back to 0 and not to
        // the last preset.
        QTest::newRow("key preset 5 reads as 0") << "Basic.KeyPreset" << QVariant(5LL) << "keyPreset" << QVariant(0LL);
        QTest::newRow("key preset -1 reads as 0") << "Basic.KeyPreset" << QVariant(-1LL) << "keyPreset" << QVariant(0LL);
        QTest::newRow("colormap 3") << "Display.DefaultColormap" << QVariant(3LL) << "colormap" << QVariant(3LL);
        // There are 18 colormaps and 17 is both the last index and the default, so 18 and -1 alike
        // end up there.
        QTest::newRow("colormap 18 reads as 17") << "Display.DefaultColormap" << QVariant(18LL) << "colormap" << QVariant(17LL);
        QTest::newRow("colormap -1 reads as 17") << "Display.DefaultColormap" << QVariant(-1LL) << "colormap" << QVariant(17LL);
        QTest::newRow("select colour") << "Color.SelectColor" << QVariant(QColor(1, 2, 3)) << "selectColor" << QVariant(QColor(1, 2, 3));
        QTest::newRow("zoom flip") << "Basic.FlipZoomDirection" << QVariant(true) << "flipZoom" << QVariant(true);
    }

    void quickValuesFollowTheirKeys()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, field);
        QFETCH(QVariant, quick);

        CPreferences p;
        // The variant's type selects the setParameter overload. The last argument is the key's
        // default, and a value equal to it would not be stored, so each case passes something that
        // differs from the row's value.
        switch (stored.userType()) {
        case QMetaType::LongLong: p.setParameter(key, stored.toLongLong(), -999LL); break;
        case QMetaType::Double: p.setParameter(key, stored.toDouble(), -999.0); break;
        case QMetaType::Bool: p.setParameter(key, stored.toBool(), !stored.toBool()); break;
        default: p.setParameter(key, stored.value<QColor>(), QColor()); break;
        }
        // Reads the quick member that a row names, from whichever object is passed. A name not
        // listed here falls through to the zoom direction, so a new row with a new field needs its
        // own line.
        const auto read = [&](const CPreferences& o) -> QVariant {
            if (field == "pointSize") return o.m_nPointSize;
            if (field == "lineThickness") return o.m_dLineThickness;
            if (field == "rotationAxis") return o.m_nRotationAxisVisibility;
            if (field == "keyPreset") return o.m_nKeyPreset;
            if (field == "colormap") return o.m_nDefaultColormap;
            if (field == "selectColor") return o.m_selectColor;
            return o.m_bFlipZoomDirection;
        };
        // Quick values change only through initializeQuickData, directly or
        // through an assignment or a load.
        const QVariant before = read(p);
        p.initializeQuickData();
        QCOMPARE(read(p), quick);
        CPreferences copy;
        // Assigns to an existing object and does not construct a copy, so that operator= itself
        // has to bring the quick values across.
        copy = p;
        QCOMPARE(read(copy), quick);
        p.savePreferences(Org, App);
        CPreferences loaded;
        // A new object does not read the settings file by itself: despite the save above it still
        // has the default value until loadPreferences runs.
        QCOMPARE(read(loaded), before);
        loaded.loadPreferences(Org, App);
        QCOMPARE(read(loaded), quick);
    }

    void backgroundColours()
    {
        CPreferences p;
        // This is already the built-in colour for index 1, so nothing is stored and the pack stays
        // empty.
        p.setBackgroundColor(1, QColor(81, 113, 150));
        QVERIFY(p.isEmpty());
        // Indexes without a colour, above or below the range, give white.
        QCOMPARE(p.getBackgroundColor(7), QColor(255, 255, 255));
        QCOMPARE(p.getBackgroundColor(-1), QColor(255, 255, 255));
        p.setBackgroundColor(0, QColor(0, 0, 0));
        QCOMPARE(p.getBackgroundColor(0), QColor(0, 0, 0));
        // Setting a colour does not touch the brush: its first stop keeps the old colour until
        // updateBackgroundBrush rebuilds it.
        QCOMPARE(p.m_backgroundBrush.gradient()->stops().first().second, QColor(105, 146, 182));
        p.updateBackgroundBrush();
        const QGradient* gradient = p.m_backgroundBrush.gradient();
        QVERIFY(gradient && gradient->type() == QGradient::RadialGradient);
        QCOMPARE(gradient->coordinateMode(), QGradient::ObjectBoundingMode);
        const QGradientStops stops = gradient->stops();
        QCOMPARE(stops.size(), 3);
        // Colours 0, 1 and 2 sit at 0.0, 0.4 and 0.8. Only the first was changed, so the other two
        // stops still show built-in colours.
        QCOMPARE(stops[0], QGradientStop(0.0, QColor(0, 0, 0)));
        QCOMPARE(stops[1], QGradientStop(0.4, QColor(81, 113, 150)));
        QCOMPARE(stops[2], QGradientStop(0.8, QColor(16, 56, 121)));
        // Choosing the built-in colour again removes the key.
        p.setBackgroundColor(0, QColor(105, 146, 182));
        QVERIFY(p.isEmpty());
    }

    void roundTripThroughSettingsFile()
    {
        CPreferences p;
        // 3 << 30 is 3221225472, more than a signed 32-bit integer can hold, so this also proves
        // that 64-bit values survive the file.
        p.setParameter(QStringLiteral("Data.MemoryLimitByte"), 3LL << 30, 0LL);
        p.setParameter(QStringLiteral("Data.AngleLimit"), 0.25, 0.5235987755982988);
        p.setRecentDirectory(QStringLiteral("/data/runs"));
        p.setRecentFiles({QStringLiteral("/data/a.orvel"), QStringLiteral("/data/b.orvel")});
        p.setParameter(QStringLiteral("NUBRA.IsSplitInputFile"), false, true);
        p.setParameter(QStringLiteral("Color.AxesColor"), QColor(0, 128, 0), QColor(255, 0, 0));
        // Sets a single field of entry 4 without adding a computer first. The value is stored
        // under "Remote.4.Host", which is checked in the file below.
        p.setRemoteServerHost(4, QStringLiteral("cluster.example"));
        addChain(p);
        p.savePreferences(Org, App);

        // The file holds the pack bytes and the variable keys, usedvar for
        // each of the three variables and no more.
        QVERIFY(QFile::exists(settingsPath()));
        // Opens the same file as plain INI by its path, so the stored keys are checked without
        // relying on loadPreferences to read back what savePreferences wrote.
        QSettings file(settingsPath(), QSettings::IniFormat);
        CDataPack stored;
        QVERIFY(stored.loadFromByteArray(file.value(QStringLiteral("data")).toByteArray(), -1.0));
        QCOMPARE(stored.getParameterInt(QStringLiteral("Data.MemoryLimitByte"), 0LL), 3LL << 30);
        QCOMPARE(stored.getParameterString(QStringLiteral("Remote.4.Host"), QString()), QStringLiteral("cluster.example"));
        QCOMPARE(stored.saveToByteArray(), p.saveToByteArray());
        QCOMPARE(file.value(QStringLiteral("variable/id")).toStringList(), (QStringList{"1", "2", "3"}));
        QCOMPARE(file.value(QStringLiteral("variable/position")).toStringList(), (QStringList{"1", "2", "1"}));
        // These keys are numbered from 0 by list position, not by variable id: usedvar1 belongs to
        // variable "2", which uses "1". Three variables therefore end at usedvar2.
        QCOMPARE(file.value(QStringLiteral("variable/usedvar1")).toStringList(), QStringList{"1"});
        QVERIFY(file.contains(QStringLiteral("variable/usedvar2")));
        QVERIFY(!file.contains(QStringLiteral("variable/usedvar3")));

        CPreferences loaded;
        loaded.loadPreferences(Org, App);
        QVERIFY(loaded == p);
        QCOMPARE(loaded.getRecentFiles(), p.getRecentFiles());
        QCOMPARE(loaded.m_axesColor, QColor(0, 128, 0));
        QCOMPARE(loaded.m_variableFormulaList, p.m_variableFormulaList);
        QCOMPARE(loaded.m_variableUsedList, p.m_variableUsedList);
        QCOMPARE(loaded.getRemoteServerHost(4), QStringLiteral("cluster.example"));

        // Loading again changes nothing.
        const QByteArray once = loaded.saveToByteArray();
        // A second load has to replace the lists. If it appended to them, the used lists would
        // grow from three entries to six.
        loaded.loadPreferences(Org, App);
        QCOMPARE(loaded.saveToByteArray(), once);
        QCOMPARE(loaded.m_variableUsedList, p.m_variableUsedList);
    }

    void loadReadsAsManyUsedListsAsIds()
    {
        {
            // The inner block matters: the settings object writes its values when it is destroyed,
            // which happens before the load below.
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, Org, App);
            s.setValue(QStringLiteral("variable/id"), QStringList{"7", "8"});
            s.setValue(QStringLiteral("variable/usedvar0"), QStringList{"8"});
            s.setValue(QStringLiteral("variable/usedvar1"), QStringList{"7"});
            s.setValue(QStringLiteral("variable/usedvar2"), QStringList{"9"});
        }
        CPreferences p;
        p.loadPreferences(Org, App);
        // The number of ids decides how many used lists are read, so with two ids the leftover
        // usedvar2 is ignored.
        QCOMPARE(p.m_variableUsedList, (QVector<QStringList>{{"8"}, {"7"}}));
    }

    void emptyStoreKeepsValuesInMemory()
    {
        CPreferences p;
        p.setParameter(QStringLiteral("Display.PointSize"), 3LL, 8LL);
        // Brings the quick value to 3 before the load, so the later check shows that loading from
        // an empty store does not reset it to the default 8.
        p.initializeQuickData();
        addChain(p);
        const QByteArray before = p.saveToByteArray();
        p.loadPreferences(Org, App);
        QCOMPARE(p.saveToByteArray(), before);
        QCOMPARE(p.m_nPointSize, 3LL);
        QCOMPARE(p.m_variableIdList, (QStringList{"1", "2", "3"}));
        QCOMPARE(p.m_variableUsedList.size(), 3);
    }

    void damagedSettingsKeepValuesInMemory()
    {
        // The length is given because the data begins with zero bytes, at which a plain C string
        // would end: 4 bytes and the 7 letters make 11. The temporary object writes the value when
        // the statement ends.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, Org, App)
            .setValue(QStringLiteral("data"), QByteArray("\x00\x00\x00\x07garbage", 11));
        CPreferences p;
        p.setParameter(QStringLiteral("Display.PointSize"), 3LL, 8LL);
        const QByteArray before = p.saveToByteArray();
        p.loadPreferences(Org, App);
        QCOMPARE(p.saveToByteArray(), before);
    }

    void assignment()
    {
        CPreferences p;
        p.setParameter(QStringLiteral("Display.ShowAxes"), false, true);
        // Set directly on the member and not through a key, so a copy made only from the pack
        // would lose it.
        p.m_dImageScale = 2.0;
        addChain(p);
        p.initializeQuickData();

        // Assigning an object to itself must keep everything. An operator that cleared its lists
        // before copying them would leave this object empty.
        p = *&p;
        QCOMPARE(p.m_bShowAxes, false);
        QCOMPARE(p.m_variableIdList.size(), 3);

        const CPreferences copy(p);
        QVERIFY(copy == p);
        QCOMPARE(copy.m_bShowAxes, false);
        QCOMPARE(copy.m_dImageScale, 2.0);
        QCOMPARE(copy.m_variableUsedList, p.m_variableUsedList);
    }

    void variablesByPosition()
    {
        CPreferences p;
        addChain(p);
        // The positions are "1", "2", "1", so the node position picks list entries 0 and 2. Their
        // ids are returned as numbers although they are stored as text.
        QCOMPARE(p.VariableIdList(POSITION_NODES), (QVector<long long>{1, 3}));
        QCOMPARE(p.VariableNameList(POSITION_NODES), (QStringList{"a", "c"}));
        QCOMPARE(p.VariableFormulaList(POSITION_CELL_CENTERS), QStringList{"a+1"});
        QVERIFY(p.VariableIdList(POSITION_CONSTANT).isEmpty());
        // Lists of different lengths: entries beyond a list's end are skipped.
        p.m_variableNameList.removeLast();
        // The third variable still matches by position, but the name list now ends after two
        // entries, so "c" is left out and nothing is read past the end.
        QCOMPARE(p.VariableNameList(POSITION_NODES), QStringList{"a"});
    }

    void dependants_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QVector<QStringList>>("used");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("dependants");
        // The result begins with the starting id itself and then follows the uses backwards: 2
        // uses 1, and 3 uses 2.
        QTest::newRow("chain") << QStringList{"1", "2", "3"} << QVector<QStringList>{{}, {"1"}, {"2"}}
                               << "1" << QStringList{"1", "2", "3"};
        QTest::newRow("end of chain") << QStringList{"1", "2", "3"} << QVector<QStringList>{{}, {"1"}, {"2"}}
                                      << "3" << QStringList{"3"};
        // Both 2 and 3 use 1, and 4 uses 2. The branch through 2 is finished before 3 is visited,
        // giving 1, 2, 4, 3; going level by level would give 1, 2, 3, 4.
        QTest::newRow("depth first") << QStringList{"1", "2", "3", "4"}
                                     << QVector<QStringList>{{}, {"1"}, {"1"}, {"2"}}
                                     << "1" << QStringList{"1", "2", "4", "3"};
        QTest::newRow("uses itself") << QStringList{"5"} << QVector<QStringList>{{"5"}} << "5" << QStringList{"5"};
        // 1 and 2 use each other and 3 uses 2. Each id may appear only once, which is also what
        // ends the search.
        QTest::newRow("cycle") << QStringList{"1", "2", "3"} << QVector<QStringList>{{"2"}, {"1"}, {"2"}}
                               << "1" << QStringList{"1", "2", "3"};
        // An id that is in no list still returns itself, so the result is not proof that the
        // variable exists.
        QTest::newRow("unknown id") << QStringList{"1"} << QVector<QStringList>{{}} << "9" << QStringList{"9"};
    }

    void dependants()
    {
        QFETCH(QStringList, ids);
        QFETCH(QVector<QStringList>, used);
        QFETCH(QString, start);
        QFETCH(QStringList, dependants);
        CPreferences p;
        // The search needs only the ids and the used lists; names, formulas and positions stay
        // empty here.
        p.m_variableIdList = ids;
        p.m_variableUsedList = used;
        QCOMPARE(p.EffectedVariable(start), dependants);
    }

    void removeVariableWithDependants()
    {
        CPreferences p;
        addChain(p);
        // Nothing uses variable 3, so it goes alone, and the entries of the other two must stay
        // aligned in all lists.
        p.RemoveVariableFormula(3);
        QCOMPARE(p.m_variableIdList, (QStringList{"1", "2"}));
        QCOMPARE(p.m_variableFormulaList, (QStringList{"x*2", "a+1"}));
        p.RemoveVariableFormula(42);
        QCOMPARE(p.m_variableIdList.size(), 2);

        addChain(p);
        // Now 1 uses 3, 3 uses 2 and 2 uses 1. Removing 1 takes its dependants 2 and 3 with it,
        // and the loop must not keep the removal running.
        p.m_variableUsedList[0] = QStringList{"3"}; // a cycle through all three
        p.RemoveVariableFormula(1);
        QVERIFY(p.m_variableIdList.isEmpty());
        QVERIFY(p.m_variablePositionList.isEmpty());
        QVERIFY(p.m_variableNameList.isEmpty());
        QVERIFY(p.m_variableUsedList.isEmpty());

        addChain(p);
        p.UpdateVariableFormula(nullptr);
        // The cast selects the overload that takes a variable object instead of an id. A null
        // pointer leaves all lists as they were.
        p.RemoveVariableFormula(static_cast<IVariable*>(nullptr));
        QCOMPARE(p.m_variableIdList.size(), 3);
    }

    void remoteComputerEntries()
    {
        CPreferences p;
        // The return value is the id of the new entry, counted from 1, and the getters below take
        // this id and not a position in a list.
        QCOMPARE(p.addRemoteServer("one", "h1", 22, "u", 0, QString(), QString()), 1LL);
        QCOMPARE(p.addRemoteServer("two", "h2", 2222, "u", 1, QString(), "/k"), 2LL);
        QCOMPARE(p.addRemoteServer("three", "h3", 22, "u", 0, QString(), QString()), 3LL);
        QCOMPARE(p.getRemoteServerPort(2), 2222LL);
        QCOMPARE(p.getRemoteServerAuthenticationType(2), 1LL);
        QCOMPARE(p.getRemoteServerKeyFile(2), QStringLiteral("/k"));
        QCOMPARE(p.getRemoteServerName(3), QStringLiteral("three"));

        p.deleteRemoteServer(3);
        QCOMPARE(p.getSubParameterIdList(QStringLiteral("Remote")), (QVector<long long>{1, 2}));
        // Reading a deleted entry is allowed and gives the default, here an empty string.
        QCOMPARE(p.getRemoteServerHost(3), QString());
        // The freed id 3 is given out again, so an id kept from before a deletion may later mean
        // another computer.
        QCOMPARE(p.addRemoteServer("again", "h4", 22, "u", 0, QString(), QString()), 3LL);

        const QByteArray before = p.saveToByteArray();
        p.deleteRemoteServer(17);
        QCOMPARE(p.saveToByteArray(), before);

        // A computer whose every value is its default stores nothing.
        CPreferences empty;
        // The call returns id 1 yet leaves no trace in the pack. The next computer therefore gets
        // id 1 as well, as checked below.
        QCOMPARE(empty.addRemoteServer(QString(), QString(), 0, QString(), 0, QString(), QString()), 1LL);
        QVERIFY(empty.isEmpty());
        QCOMPARE(empty.addRemoteServer("n", QString(), 0, QString(), 0, QString(), QString()), 1LL);
        QCOMPARE(empty.getRemoteServerPort(1), 0LL);
        QCOMPARE(empty.getRemoteServerUser(99), QString());
    }

    void singleInstance()
    {
        QVERIFY(Preferences() != nullptr);
        // Repeated calls must return the same object, or a change made through one pointer would
        // not be seen through the other.
        QCOMPARE(Preferences(), Preferences());
        QCOMPARE(Preferences()->getParameterInt(QStringLiteral("Data.DebugLevel"), 0LL), 0LL);
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
