// The CGNS case queries on files written by cgnslib: reference states
// (places searched in order, units, velocity, the gas model) and convergence
// histories against h5py reading the same nodes straight from HDF5; the
// metadata cache counted by the library's opens (histories read apart from
// the state, the grid reader's harvest, unchanged files, a full cache, files
// that do not open); the classification of cases, which closes every file
// it opens; the folder search; and readers racing the grid reader's harvest.
#include "core/preferences.h"
#include "io/cgnsfile.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "modules/unstructured/cgns/cgnscommon.h"
#include "support/cgnscasefiles.h"
#include "support/peers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>


namespace tst_cgnscommon {
// The cache capacity the product asks for through its seam.
std::atomic<int> g_cacheCapacity{8192};
} // namespace tst_cgnscommon

extern "C" int orvelCaseMetadataCacheCapacity()
{
    return tst_cgnscommon::g_cacheCapacity;
}

namespace tst_cgnscommon {

using cgnscasefiles::SArray;
using cgnscasefiles::SBase;
using cgnscasefiles::SNodes;
using cgnscasefiles::SZone;
using CgnsCommon::SConvergenceHistory;
using CgnsCommon::SReferenceState;

const QString kIterationsError = QStringLiteral("length of array is not the number of iterations");

SNodes referenceNodes(const QVector<SArray>& arrays)
{
    SNodes nodes;
    nodes.referenceState = arrays;
    return nodes;
}

// The set values of a state, under the names h5py's reader uses.
QVariantMap stateValues(const SReferenceState& s)
{
    QVariantMap values;
    auto put = [&values](const char* name, bool present, double value) {
        if (present)
            values.insert(QLatin1String(name), value);
    };
    put("Mach", s.hasMach, s.mach);
    put("AngleofAttack", s.hasAngleOfAttack, s.angleOfAttack);
    put("AngleofYaw", s.hasAngleOfYaw, s.angleOfYaw);
    put("Reynolds", s.hasReynolds, s.reynolds);
    put("Pressure", s.hasPressure, s.pressure);
    put("Density", s.hasDensity, s.density);
    put("Temperature", s.hasTemperature, s.temperature);
    put("VelocitySound", s.hasVelocitySound, s.velocitySound);
    put("VelocityMagnitude", s.hasVelocityMagnitude, s.velocityMagnitude);
    put("SpecificHeatRatio", s.hasSpecificHeatRatio, s.specificHeatRatio);
    put("IdealGasConstant", s.hasIdealGasConstant, s.idealGasConstant);
    return values;
}

// Same names and values within a relative 1e-6 (1e-12 absolute near 0).
QString compareValues(const QVariantMap& actual, const QVariantMap& expected)
{
    if (actual.keys() != expected.keys())
        return QStringLiteral("names %1, expected %2")
            .arg(actual.keys().join(QLatin1Char(',')), expected.keys().join(QLatin1Char(',')));
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const double a = actual.value(it.key()).toDouble();
        const double e = it.value().toDouble();
        if (std::abs(a - e) > 1e-6 * std::abs(e) + 1e-12)
            return QStringLiteral("%1 is %2, expected %3").arg(it.key()).arg(a, 0, 'g', 12).arg(e, 0, 'g', 12);
    }
    return QString();
}

bool writeGarbage(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096;
}

// Sets the file's modification time with touch -d (milliseconds kept).
bool touchTo(const QString& path, qint64 msecs)
{
    const QString stamp = QStringLiteral("@%1.%2").arg(msecs / 1000).arg(msecs % 1000, 3, 10, QLatin1Char('0'));
    return QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), stamp, path}) == 0;
}

qint64 modifiedMsecs(const QString& path)
{
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

// Reads of CGNS files by the program so far: opens, and questions to what
// their checks read of them.
long long opens()
{
    return CCgnsFile::openCount() + CCgnsFile::admissionCount();
}

int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

// One reference-state case: the bases of its file and the state it gives.
struct SStateCase
{
    const char* name;
    QVector<SBase> bases;
    QVariantMap expected;
    // The error cgnscheck reports for a file that cgnslib refuses to open;
    // empty for a file it opens.
    QString refused = QString();
};

QVector<SStateCase> stateCases()
{
    const double degree = M_PI / 180.0;
    auto simple = [](const QVector<SArray>& arrays) {
        return QVector<SBase>{SBase{"Base", referenceNodes(arrays), {SZone{"Zone"}}}};
    };
    SNodes otherNamesZone = referenceNodes({SArray{"Mach", {0.7}}});
    otherNamesZone.gasModel = {SArray{"SpecificHeatRatio", {1.3}}, SArray{"IdealGasConstant", {287.0}}};
    SNodes baseGas = referenceNodes({SArray{"Mach", {0.5}}});
    baseGas.gasModel = {SArray{"SpecificHeatRatio", {1.4}}};
    SNodes zoneGas;
    zoneGas.gasModel = {SArray{"SpecificHeatRatio", {1.2}}, SArray{"IdealGasConstant", {300.0}}};
    return {
        {"temperature 25 in Celsius", simple({SArray{"Temperature", {25.0}, "Celsius"}}),
         {{"Temperature", 298.15}}},
        {"temperature 77 in Fahrenheit", simple({SArray{"Temperature", {77.0}, "Fahrenheit"}}),
         {{"Temperature", 298.15}}},
        {"temperature 536.67 in Rankine", simple({SArray{"Temperature", {536.67}, "Rankine"}}),
         {{"Temperature", 298.15}}},
        {"temperature 300 in Kelvin", simple({SArray{"Temperature", {300.0}, "Kelvin"}}), {{"Temperature", 300.0}}},
        {"angle of attack 2 without units", simple({SArray{"AngleofAttack", {2.0}}}),
         {{"AngleofAttack", 0.0349066}}},
        {"angle of attack 2 in radians, yaw 3 in degrees",
         simple({SArray{"AngleofAttack", {2.0}, "Radian"}, SArray{"AngleofYaw", {3.0}, "Degree"}}),
         {{"AngleofAttack", 2.0}, {"AngleofYaw", 3.0 * degree}}},
        {"velocity (3, 0, 4)", simple({SArray{"VelocityX", {3.0}}, SArray{"VelocityZ", {4.0}}}),
         {{"VelocityMagnitude", 5.0}}},
        {"velocity Y and Z without X",
         simple({SArray{"Mach", {0.3}}, SArray{"VelocityY", {1.0}}, SArray{"VelocityZ", {2.0}}}), {{"Mach", 0.3}}},
        {"every copied value",
         simple({SArray{"Mach", {0.85}}, SArray{"Reynolds", {5e6}}, SArray{"Pressure", {101325.0}},
                 SArray{"Density", {1.225}}, SArray{"VelocitySound", {340.3}}}),
         {{"Mach", 0.85}, {"Reynolds", 5e6}, {"Pressure", 101325.0}, {"Density", 1.225}, {"VelocitySound", 340.3}}},
        {"the base before its zones",
         {SBase{"Base", referenceNodes({SArray{"Mach", {0.8}}}),
                {SZone{"Zone", false, referenceNodes({SArray{"Mach", {0.5}}, SArray{"Reynolds", {1e6}}})}}}},
         {{"Mach", 0.8}}},
        {"the next base before the zones",
         {SBase{"First", SNodes(), {SZone{"Zone", false, referenceNodes({SArray{"Mach", {0.6}}})}}},
          SBase{"Second", referenceNodes({SArray{"Mach", {0.7}}, SArray{"Reynolds", {2e6}}}), {SZone{"Zone"}}}},
         {{"Mach", 0.7}, {"Reynolds", 2e6}}},
        // cgnslib refuses at its open any file whose reference state holds
        // an array of more than one value: nothing can be read from it.
        {"a two-element reference array",
         {SBase{"Base", referenceNodes({SArray{"Pressure", {1.0, 2.0}}}),
                {SZone{"Zone", false, referenceNodes({SArray{"Mach", {0.6}}})}}}},
         {},
         QStringLiteral("Wrong data dimension in Reference State definition")},
        {"other names end the search, the gas model is still found",
         {SBase{"Base", referenceNodes({SArray{"LengthReference", {2.0}}}), {SZone{"Zone", false, otherNamesZone}}}},
         {{"SpecificHeatRatio", 1.3}, {"IdealGasConstant", 287.0}}},
        {"the first place with a gas value wins",
         {SBase{"Base", baseGas, {SZone{"Zone", false, zoneGas}}}},
         {{"Mach", 0.5}, {"SpecificHeatRatio", 1.4}, {"IdealGasConstant", 300.0}}},
        {"no reference state", simple({}), {}},
    };
}

class TestCgnsCommon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installDataServices();
        CgnsCommon::installCaseMetadataHarvester();
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        tst_cgnscommon::g_cacheCapacity = 8192;
        CgnsCommon::clearCaseFileMetadataCache();
    }

    // Each case's state as the Part's table says, and equal to what h5py
    // reads from the same file by the same rules.
    void referenceStates()
    {
        REQUIRE_PYTHON_MODULES("h5py");
        const QVector<SStateCase> cases = stateCases();
        QStringList paths;
        for (int n = 0; n < cases.size(); ++n) {
            const SStateCase& c = cases.at(n);
            const QString path = m_dir.filePath(QStringLiteral("state%1.cgns").arg(n));
            QVERIFY2(cgnscasefiles::writeCase(path, c.bases), c.name);
            const QString check = cgnscasefiles::cgnsCheck(path, {c.refused});
            QVERIFY2(check.isEmpty() == c.refused.isEmpty(),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), check)));
            const SReferenceState state = CgnsCommon::readReferenceState(path);
            const QString fault = compareValues(stateValues(state), c.expected);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), fault)));
            QCOMPARE(state.isEmpty(), c.expected.isEmpty());
            if (c.refused.isEmpty())
                paths.append(path);
        }
        QString error;
        const QJsonObject files =
            cgnscasefiles::runNodesScript(QStringList{QStringLiteral("reference")} + paths, &error)
                .value(QStringLiteral("files"))
                .toObject();
        QVERIFY2(!files.isEmpty(), qPrintable(error));
        for (const QString& path : qAsConst(paths)) {
            const QString fault = compareValues(stateValues(CgnsCommon::readReferenceState(path)),
                                                files.value(path).toObject().toVariantMap());
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 against h5py: %2").arg(path, fault)));
        }
    }

    void freeStreamVelocity_data()
    {
        QTest::addColumn<double>("mach");
        QTest::addColumn<double>("velocitySound");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("found");
        // A negative value stands for an absent one.
        QTest::newRow("Mach 0.5 alone") << 0.5 << -1.0 << -1.0 << 0.5 << true;
        QTest::newRow("Mach 0.5, speed of sound 340") << 0.5 << 340.0 << -1.0 << 170.0 << true;
        QTest::newRow("neither Mach nor velocity") << -1.0 << 340.0 << -1.0 << 0.0 << false;
        QTest::newRow("the velocity before Mach") << 0.5 << 340.0 << 12.0 << 12.0 << true;
        QTest::newRow("a zero velocity falls back to Mach") << 0.5 << -1.0 << 0.0 << 0.5 << true;
        QTest::newRow("a zero Mach gives none") << 0.0 << 340.0 << 0.0 << 0.0 << false;
    }

    void freeStreamVelocity()
    {
        QFETCH(double, mach);
        QFETCH(double, velocitySound);
        QFETCH(double, velocity);
        QFETCH(double, expected);
        QFETCH(bool, found);
        SReferenceState state;
        state.hasMach = mach >= 0.0;
        state.mach = std::max(mach, 0.0);
        state.hasVelocitySound = velocitySound >= 0.0;
        state.velocitySound = std::max(velocitySound, 0.0);
        state.hasVelocityMagnitude = velocity >= 0.0;
        state.velocityMagnitude = std::max(velocity, 0.0);
        bool ok = !found;
        QCOMPARE(state.getFreeStreamVelocity(&ok), expected);
        QCOMPARE(ok, found);
        QCOMPARE(state.getFreeStreamVelocity(nullptr), expected);
    }

    // The histories equal h5py's reading of the same nodes: bases in order,
    // each base's own history before its zones' (zones in the library's
    // order, by name), array and zone names trimmed, base names as stored,
    // short arrays padded with NaN; a zone without a history gives none.
    void historiesAgainstH5py()
    {
        REQUIRE_PYTHON_MODULES("h5py");
        const QString path = m_dir.filePath(QStringLiteral("histories.cgns"));
        SNodes global;
        global.convergenceHistory = {SArray{"CL", {0.1, 0.2, 0.3}}, SArray{"CD", {5, 4, 3, 2, 1}}};
        SNodes wing;
        wing.convergenceHistory = {SArray{"RSD", {1e-1, 1e-2, 1e-3, 1e-4}}};
        SNodes tail;
        tail.convergenceHistory = {SArray{"RSD", {0.5, 0.25}}, SArray{"Mass", {2.0, 1.0}},
                                   SArray{"Moments", {1, 2, 3, 4}, QByteArray(), 2}};
        QVERIFY(cgnscasefiles::writeCase(path, {SBase{"Case", global, {SZone{"wing", false, wing}, SZone{"box", true}}},
                                                SBase{"Tail", SNodes(), {SZone{"tail", false, tail}}}}));
        QString error;
        // cgnslib trims the names it writes: the spaces are put in by h5py.
        cgnscasefiles::runNodesScript({QStringLiteral("rename"), path, QStringLiteral("/Case/GlobalConvergenceHistory/CL"),
                                       QStringLiteral(" CL "), path, QStringLiteral("/Case/wing"),
                                       QStringLiteral("wing "), path, QStringLiteral("/Case"), QStringLiteral("Case ")},
                                      &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString check = cgnscasefiles::cgnsCheck(path, {kIterationsError});
        QVERIFY2(check.isEmpty(), qPrintable(check));

        const QVector<SConvergenceHistory> histories = CgnsCommon::readConvergenceHistory(path);
        const QJsonArray expected =
            cgnscasefiles::runNodesScript({QStringLiteral("histories"), path}, &error).value(QStringLiteral("histories")).toArray();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(histories.size(), 3);
        QCOMPARE(histories.size(), expected.size());
        QStringList shown;
        for (int h = 0; h < histories.size(); ++h) {
            const SConvergenceHistory& history = histories.at(h);
            const QJsonObject peer = expected.at(h).toObject();
            QCOMPARE(history.name, peer.value(QStringLiteral("name")).toString());
            QCOMPARE(history.fileName, path);
            QCOMPARE(history.baseName, peer.value(QStringLiteral("baseName")).toString());
            QCOMPARE(history.zoneName, peer.value(QStringLiteral("zoneName")).toString());
            QStringList columns;
            for (const QJsonValue& column : peer.value(QStringLiteral("columnNames")).toArray())
                columns.append(column.toString());
            QCOMPARE(history.columnNames, columns);
            QCOMPARE(history.numericColumns, QVector<bool>(columns.size(), true));
            const QJsonArray rows = peer.value(QStringLiteral("rows")).toArray();
            QCOMPARE(history.rows.size(), rows.size());
            for (int r = 0; r < rows.size(); ++r) {
                const QJsonArray row = rows.at(r).toArray();
                QCOMPARE(history.rows.at(r).size(), row.size());
                for (int c = 0; c < row.size(); ++c) {
                    const double value = history.rows.at(r).at(c);
                    if (row.at(c).isNull())
                        QVERIFY2(std::isnan(value), qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
                    else
                        QCOMPARE(value, row.at(c).toDouble());
                }
            }
            shown.append(history.getDisplayName());
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("GlobalConvergenceHistory"), QStringLiteral("ZoneConvergenceHistory [wing]"),
                                     QStringLiteral("ZoneConvergenceHistory [tail]")}));
        // Lengths 3 and 5: five rows, the first column counting 1 to 5, the
        // short array's rows 4 and 5 NaN.
        const SConvergenceHistory& first = histories.first();
        QCOMPARE(first.baseName, QStringLiteral("Case "));
        QCOMPARE(first.columnNames, (QStringList{QStringLiteral("Iteration"), QStringLiteral("CL"), QStringLiteral("CD")}));
        QCOMPARE(first.rows.size(), 5);
        for (int r = 0; r < 5; ++r)
            QCOMPARE(first.rows.at(r).at(0), double(r + 1));
        QVERIFY(std::isnan(first.rows.at(3).at(1)) && std::isnan(first.rows.at(4).at(1)));
        // The dimension-2 array of the tail's history is left out.
        QCOMPARE(histories.at(2).columnNames.size(), 3);

        SConvergenceHistory unnamed;
        QCOMPARE(unnamed.getDisplayName(), QStringLiteral("ConvergenceHistory"));
        unnamed.zoneName = QStringLiteral("flap");
        QCOMPARE(unnamed.getDisplayName(), QStringLiteral("ConvergenceHistory [flap]"));
    }

    // What a question costs in opens of the file: histories are read only
    // when asked for, and a read with histories serves later state reads.
    void cacheOpens()
    {
        SNodes withHistory = referenceNodes({SArray{"Mach", {0.8}}});
        withHistory.convergenceHistory = {SArray{"CL", {0.1, 0.2, 0.3}}};
        SNodes flatHistory = referenceNodes({SArray{"Mach", {0.8}}});
        flatHistory.convergenceHistory = {SArray{"Moments", {1, 2, 3, 4}, QByteArray(), 2}};
        const QString history = m_dir.filePath(QStringLiteral("opens-history.cgns"));
        const QString flat = m_dir.filePath(QStringLiteral("opens-flat.cgns"));
        const QString none = m_dir.filePath(QStringLiteral("opens-none.cgns"));
        QVERIFY(cgnscasefiles::writeSimpleCase(history, withHistory));
        QVERIFY(cgnscasefiles::writeSimpleCase(flat, flatHistory));
        QVERIFY(cgnscasefiles::writeSimpleCase(none, referenceNodes({SArray{"Mach", {0.8}}})));

        auto opensOf = [](const std::function<void()>& step) {
            const long long before = opens();
            step();
            return opens() - before;
        };
        auto state = [](const QString& path) { return [path] { QCOMPARE(CgnsCommon::readReferenceState(path).mach, 0.8); }; };
        auto histories = [](const QString& path, int count) {
            return [path, count] { QCOMPARE(CgnsCommon::readConvergenceHistory(path).size(), count); };
        };

        // State, then histories: the state read settles only that the file
        // has a history node, so the histories open it again.
        QCOMPARE(opensOf(state(history)), 1);
        QCOMPARE(opensOf(histories(history, 1)), 1);
        QCOMPARE(opensOf(state(history)) + opensOf(histories(history, 1)), 0);
        // Histories first: the state comes with them.
        CgnsCommon::clearCaseFileMetadataCache();
        QCOMPARE(opensOf(histories(history, 1)), 1);
        QCOMPARE(opensOf(state(history)), 0);

        // A node whose arrays all have two dimensions: a state read counts
        // it as a history node, so the histories are read (none); that read
        // then records that the file has none.
        QCOMPARE(opensOf(state(flat)), 1);
        QCOMPARE(opensOf(histories(flat, 0)), 1);
        QCOMPARE(opensOf(histories(flat, 0)), 0);
        // Without any node the state read settles it.
        QCOMPARE(opensOf(state(none)), 1);
        QCOMPARE(opensOf(histories(none, 0)), 0);

        // The grid reader's first look at a file harvests it: a later state
        // read needs no open, the histories still do.
        CgnsCommon::clearCaseFileMetadataCache();
        QSet<QString> names;
        CGridIO().GetBCNamesForUnstructured(history, names);
        QCOMPARE(opensOf(state(history)), 0);
        QCOMPARE(opensOf(histories(history, 1)), 1);
        // A harvest keeps an entry that has its histories.
        CGridIO().GetBCNamesForUnstructured(history, names);
        QCOMPARE(opensOf(histories(history, 1)), 0);

        // Emptying the cache makes the next question read the file.
        CgnsCommon::clearCaseFileMetadataCache();
        QCOMPARE(opensOf(state(history)), 1);
    }

    // A file rewritten with the same size and modification time keeps its
    // cached answer; another time reads it again.
    void unchangedFileKeepsItsAnswer()
    {
        const QString path = m_dir.filePath(QStringLiteral("same.cgns"));
        const QString other = m_dir.filePath(QStringLiteral("same-other.cgns"));
        QVERIFY(cgnscasefiles::writeSimpleCase(path, referenceNodes({SArray{"Mach", {0.8}}})));
        QVERIFY(cgnscasefiles::writeSimpleCase(other, referenceNodes({SArray{"Mach", {0.9}}})));
        QCOMPARE(QFileInfo(path).size(), QFileInfo(other).size());
        const qint64 stamp = modifiedMsecs(path) - 3000;
        QVERIFY(touchTo(path, stamp));
        QCOMPARE(CgnsCommon::readReferenceState(path).mach, 0.8);

        QFile source(other);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        QFile target(path);
        QVERIFY(target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size());
        target.close();
        QVERIFY(touchTo(path, stamp));
        QCOMPARE(modifiedMsecs(path), stamp);
        long long before = opens();
        QCOMPARE(CgnsCommon::readReferenceState(path).mach, 0.8);
        QCOMPARE(opens() - before, 0);

        QVERIFY(touchTo(path, stamp + 1));
        before = opens();
        QCOMPARE(CgnsCommon::readReferenceState(path).mach, 0.9);
        QCOMPARE(CgnsCommon::readReferenceState(path).mach, 0.9);
        QCOMPARE(opens() - before, 1);
    }

    // A full cache takes no new file but still refreshes the files it holds.
    void fullCache()
    {
        g_cacheCapacity = 2;
        QStringList paths;
        for (int n = 0; n < 3; ++n) {
            paths.append(m_dir.filePath(QStringLiteral("full%1.cgns").arg(n)));
            QVERIFY(cgnscasefiles::writeSimpleCase(paths.last(), referenceNodes({SArray{"Mach", {0.1 * (n + 1)}}})));
        }
        CgnsCommon::readReferenceState(paths.at(0));
        CgnsCommon::readReferenceState(paths.at(1));
        long long before = opens();
        QCOMPARE(CgnsCommon::readReferenceState(paths.at(2)).mach, 0.3);
        QCOMPARE(CgnsCommon::readReferenceState(paths.at(2)).mach, 0.3);
        QCOMPARE(opens() - before, 2);
        before = opens();
        CgnsCommon::readReferenceState(paths.at(0));
        CgnsCommon::readReferenceState(paths.at(1));
        QCOMPARE(opens() - before, 0);

        QVERIFY(cgnscasefiles::writeSimpleCase(paths.at(0), referenceNodes({SArray{"Mach", {0.7}}})));
        QVERIFY(touchTo(paths.at(0), modifiedMsecs(paths.at(0)) + 2000));
        before = opens();
        QCOMPARE(CgnsCommon::readReferenceState(paths.at(0)).mach, 0.7);
        QCOMPARE(CgnsCommon::readReferenceState(paths.at(0)).mach, 0.7);
        QCOMPARE(opens() - before, 1);
    }

    // A file that does not open answers an empty state, says why in the
    // debug log at every call and takes no place in the cache.
    void unopenableFileIsTriedEveryTime()
    {
        const QString broken = m_dir.filePath(QStringLiteral("broken.cgns"));
        const QString good = m_dir.filePath(QStringLiteral("good.cgns"));
        QVERIFY(writeGarbage(broken));
        QVERIFY(cgnscasefiles::writeSimpleCase(good, referenceNodes({SArray{"Mach", {0.4}}})));
        g_cacheCapacity = 1;
        Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 2LL, 0LL);
        const QRegularExpression message(QStringLiteral("CGNS: could not open %1 for metadata - .+")
                                             .arg(QRegularExpression::escape(broken)));
        for (int call = 0; call < 3; ++call) {
            QTest::ignoreMessage(QtWarningMsg, message);
            QVERIFY(CgnsCommon::readReferenceState(broken).isEmpty());
        }
        QTest::ignoreMessage(QtWarningMsg, message);
        QVERIFY(CgnsCommon::readConvergenceHistory(broken).isEmpty());
        Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 0LL, 0LL);
        // The only place of the cache is still free.
        CgnsCommon::readReferenceState(good);
        const long long before = opens();
        QCOMPARE(CgnsCommon::readReferenceState(good).mach, 0.4);
        QCOMPARE(opens() - before, 0);
    }

    void isStructured_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("structured");
        QTest::addColumn<bool>("decided");
        QTest::newRow("structured") << "structured.cgns" << true << true;
        QTest::newRow("unstructured") << "unstructured.cgns" << false << true;
        QTest::newRow("user-defined zones only") << "userdefined.cgns" << false << false;
        QTest::newRow("a user-defined zone passed over") << "mixed.cgns" << true << true;
        QTest::newRow("not a CGNS file") << "broken.cgns" << false << false;
        QTest::newRow("no file") << "absent.cgns" << false << false;
    }

    void isStructured()
    {
        QFETCH(QString, file);
        QFETCH(bool, structured);
        QFETCH(bool, decided);
        REQUIRE_PYTHON_MODULES("h5py");
        QVERIFY(writeClassificationFiles());
        bool ok = !decided;
        QCOMPARE(CgnsCommon::isStructured(m_dir.filePath(file), &ok), structured);
        QCOMPARE(ok, decided);
        QCOMPARE(CgnsCommon::isStructured(m_dir.filePath(file)), structured);
    }

    // Every classification closes the file it opened, whatever it answers.
    void isStructuredClosesEveryFile()
    {
        REQUIRE_PYTHON_MODULES("h5py");
        QVERIFY(writeClassificationFiles());
        const QStringList files = {QStringLiteral("structured.cgns"), QStringLiteral("unstructured.cgns"),
                                   QStringLiteral("userdefined.cgns"), QStringLiteral("broken.cgns")};
        const int before = openDescriptors();
        int structured = 0;
        for (int call = 0; call < 1000; ++call)
            structured += CgnsCommon::isStructured(m_dir.filePath(files.at(call % files.size()))) ? 1 : 0;
        QCOMPARE(structured, 250);
        QCOMPARE(openDescriptors(), before);
    }

    void listCgnsFiles()
    {
        const QString root = m_dir.filePath(QStringLiteral("folders"));
        QDir dir;
        for (const char* sub : {"sub1", "Sub0", ".hidden", "empty/inner"})
            QVERIFY(dir.mkpath(root + QLatin1Char('/') + QLatin1String(sub)));
        for (const char* name : {"b.cgns", "A.CGNS", "notes.txt", ".h.cgns", "sub1/d.cgns", "Sub0/e.Cgns",
                                 ".hidden/f.cgns"}) {
            QFile file(root + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(root + QStringLiteral("/sub1"), root + QStringLiteral("/linked")));
        const QStringList expected = {root + QStringLiteral("/A.CGNS"), root + QStringLiteral("/b.cgns"),
                                      root + QStringLiteral("/Sub0/e.Cgns"), root + QStringLiteral("/sub1/d.cgns")};
        QCOMPARE(CgnsCommon::listCgnsFiles(root), expected);
        QCOMPARE(CgnsCommon::findFirstCgns(root), expected.first());
        QCOMPARE(CgnsCommon::findFirstCgns(root + QStringLiteral("/sub1")), expected.last());
        QCOMPARE(CgnsCommon::findFirstCgns(root + QStringLiteral("/empty")), QString());
        QVERIFY(CgnsCommon::listCgnsFiles(root + QStringLiteral("/absent")).isEmpty());
    }

    // The folder variants take the first file, in folder-search order, that
    // has a state or histories.
    void folderVariants()
    {
        const QString root = m_dir.filePath(QStringLiteral("case"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/run")));
        SNodes later = referenceNodes({SArray{"Mach", {0.6}}});
        later.convergenceHistory = {SArray{"CL", {0.5, 0.6}}};
        SNodes stateOnly = referenceNodes({SArray{"Mach", {0.3}}});
        QVERIFY(cgnscasefiles::writeSimpleCase(root + QStringLiteral("/a.cgns"), SNodes()));
        QVERIFY(cgnscasefiles::writeSimpleCase(root + QStringLiteral("/b.cgns"), stateOnly));
        QVERIFY(cgnscasefiles::writeSimpleCase(root + QStringLiteral("/run/c.cgns"), later));
        QCOMPARE(CgnsCommon::readReferenceStateFromDir(root).mach, 0.3);
        const QVector<SConvergenceHistory> histories = CgnsCommon::readConvergenceHistoryFromDir(root);
        QCOMPARE(histories.size(), 1);
        QCOMPARE(histories.first().fileName, root + QStringLiteral("/run/c.cgns"));
        QVERIFY(CgnsCommon::readReferenceStateFromDir(root + QStringLiteral("/absent")).isEmpty());
        QVERIFY(CgnsCommon::readConvergenceHistoryFromDir(root + QStringLiteral("/absent")).isEmpty());
    }

    // Readers on several threads while the grid reader harvests the same
    // files and the cache is emptied: every answer is right (and the
    // thread sanitizer configuration finds no race).
    void readersRaceTheHarvest()
    {
        QStringList paths;
        for (int n = 0; n < 3; ++n) {
            paths.append(m_dir.filePath(QStringLiteral("race%1.cgns").arg(n)));
            SNodes nodes = referenceNodes({SArray{"Mach", {0.1 * (n + 1)}}});
            nodes.convergenceHistory = {SArray{"CL", QVector<double>(n + 2, 0.5)}};
            QVERIFY(cgnscasefiles::writeSimpleCase(paths.last(), nodes));
        }
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t) {
            readers.emplace_back([&, t] {
                for (int round = 0; round < 40; ++round) {
                    const int n = (round + t) % 3;
                    if (std::abs(CgnsCommon::readReferenceState(paths.at(n)).mach - 0.1 * (n + 1)) > 1e-12)
                        ++wrong;
                    const QVector<SConvergenceHistory> histories = CgnsCommon::readConvergenceHistory(paths.at(n));
                    if (histories.size() != 1 || histories.first().rows.size() != n + 2)
                        ++wrong;
                }
            });
        }
        QSet<QString> names;
        for (int round = 0; round < 30; ++round) {
            CGridIO().GetBCNamesForUnstructured(paths.at(round % 3), names);
            if (round % 10 == 9)
                CgnsCommon::clearCaseFileMetadataCache();
        }
        for (std::thread& reader : readers)
            reader.join();
        QCOMPARE(wrong.load(), 0);
    }

private:
    // The files of the classification cases, written once: zones of both
    // kinds, zones made user-defined by h5py (cgnslib writes no such zone),
    // and a file that is no CGNS file.
    bool writeClassificationFiles()
    {
        if (m_classificationWritten)
            return true;
        const QString userDefined = m_dir.filePath(QStringLiteral("userdefined.cgns"));
        const QString mixed = m_dir.filePath(QStringLiteral("mixed.cgns"));
        if (!cgnscasefiles::writeCase(m_dir.filePath(QStringLiteral("structured.cgns")),
                                      {SBase{"Base", SNodes(), {SZone{"Block", true}, SZone{"Cells"}}}})
            || !cgnscasefiles::writeCase(m_dir.filePath(QStringLiteral("unstructured.cgns")),
                                         {SBase{"Base", SNodes(), {SZone{"A"}, SZone{"B", true}}}})
            || !cgnscasefiles::writeCase(userDefined, {SBase{"Base", SNodes(), {SZone{"One"}, SZone{"Two"}}},
                                                       SBase{"Other", SNodes(), {SZone{"Three"}}}})
            || !cgnscasefiles::writeCase(mixed, {SBase{"Base", SNodes(), {SZone{"A"}}},
                                                 SBase{"Next", SNodes(), {SZone{"B", true}}}})
            || !writeGarbage(m_dir.filePath(QStringLiteral("broken.cgns"))))
            return false;
        const QString userType = QStringLiteral("UserDefined");
        QString error;
        cgnscasefiles::runNodesScript({QStringLiteral("zonetype"), userDefined, QStringLiteral("/Base/One"), userType,
                                       userDefined, QStringLiteral("/Base/Two"), userType, userDefined,
                                       QStringLiteral("/Other/Three"), userType, mixed, QStringLiteral("/Base/A"),
                                       userType},
                                      &error);
        if (!error.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        m_classificationWritten = true;
        return true;
    }

    QTemporaryDir m_dir;
    bool m_classificationWritten = false;
};

} // namespace tst_cgnscommon

using tst_cgnscommon::TestCgnsCommon;
QTEST_MAIN(TestCgnsCommon)
#include "tst_cgnscommon.moc"
