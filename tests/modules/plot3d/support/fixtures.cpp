// Running the fixture generator and comparing JSON documents.
#include "support/fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace plot3dtest {

// The folder lives in a function static, so it lasts until the process ends and is then deleted
// with its content. Callers may read from it but should not expect files to outlive the run.
QString fixtureFolder(QString& error)
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString failure;
    // The folder object is set before the generator starts, so its presence means that a run was
    // tried. A failed run is remembered too: later callers get the same reason without a second
    // attempt.
    if (dir)
        return failure.isEmpty() ? dir->path() : (error = failure, QString());
    dir.reset(new QTemporaryDir);
    QProcess python;
    // Error output joins standard output, so a Python traceback ends up in the failure text.
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/make_fieldview.py"), dir->path()});
    // The wait lasts at most two minutes and also returns false when Python could not be started,
    // which is why the message carries errorString besides the output.
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        failure = QStringLiteral("make_fieldview.py failed: %1 %2")
                      .arg(python.errorString(), QString::fromLocal8Bit(python.readAll()));
    if (!failure.isEmpty()) {
        error = failure;
        return QString();
    }
    return dir->path();
}

// Walks both values together and stops at the first difference. The path grows on the way down,
// for example to /blocks[2]/name; where is left alone when the values agree.
bool sameJson(const QJsonValue& got, const QJsonValue& expected, QString& where, const QString& path)
{
    const auto fail = [&]() {
        where = QStringLiteral("%1: got %2, expected %3")
                    .arg(path.isEmpty() ? QStringLiteral("/") : path,
                         QString::fromUtf8(QJsonDocument(QJsonArray{got}).toJson(QJsonDocument::Compact)),
                         QString::fromUtf8(QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact)));
        return false;
    };
    // Checked first, so the conversions below apply to both sides alike.
    if (got.type() != expected.type())
        return fail();
    switch (expected.type()) {
    case QJsonValue::Double: {
        const double a = got.toDouble();
        const double b = expected.toDouble();
        // The tolerance is relative above 1 and absolute below: an expected 2000 allows 2e-6, an
        // expected 0 allows 1e-9.
        return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)) ? true : fail();
    }
    case QJsonValue::Array: {
        const QJsonArray a = got.toArray();
        const QJsonArray b = expected.toArray();
        // Equal sizes keep the index valid in both arrays.
        if (a.size() != b.size())
            return fail();
        for (int n = 0; n < a.size(); ++n)
            if (!sameJson(a[n], b[n], where, QStringLiteral("%1[%2]").arg(path).arg(n)))
                return false;
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject a = got.toObject();
        const QJsonObject b = expected.toObject();
        const QStringList ka = a.keys();
        const QStringList kb = b.keys();
        // Comparing the key sets first means the loop below cannot pass over a key that only got
        // has.
        if (QSet<QString>(ka.begin(), ka.end()) != QSet<QString>(kb.begin(), kb.end())) {
            where = QStringLiteral("%1: keys %2, expected %3").arg(path, ka.join(','), kb.join(','));
            return false;
        }
        for (const QString& key : kb)
            if (!sameJson(a[key], b[key], where, path + QLatin1Char('/') + key))
                return false;
        return true;
    }
    // Strings, booleans and null have to match exactly.
    default:
        return got == expected ? true : fail();
    }
}

} // namespace plot3dtest
