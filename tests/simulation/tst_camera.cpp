// The camera record and the camera JSON: the record refused in every cut
// or lengthened form without harm (run under the sanitizers),
// the JSON read key by key with surplus entries ignored and short arrays
// falling back, matrices row by row, and what a view may take.
#include "simulation/camera.h"
#include "simulation/jsonconversion.h"

#include <QDataStream>
#include <QJsonArray>
#include <QtTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(SCamera)

namespace
{
SCamera sample()
{
    SCamera c;
    c.projectionMatrix.ortho(-3, 5, -1, 5, -2000, 2000);
    c.viewMatrix.rotate(30, 1, 1, 0);
    c.viewMatrix.translate(0.5f, -0.25f, 2.0f);
    c.rect = QRect(1, 2, 320, 240);
    c.viewCenter = QPointF(1, 2);
    c.viewSize = QSizeF(8, 6);
    return c;
}
} // namespace

class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    // 304 bytes in the stream forms; read back whole, else refused with the
    // camera unchanged, whatever was cut or added.
    void recordBytes()
    {
        const QByteArray bytes = writeViewerStateToByteArray(sample());
        QCOMPARE(bytes.size(), 304);
        // The rectangle as left, top, right, bottom at offset 256.
        QDataStream stream(bytes.mid(256, 16));
        qint32 l, t, r, b;
        stream >> l >> t >> r >> b;
        QCOMPARE(QVector<qint32>({l, t, r, b}), QVector<qint32>({1, 2, 320, 241}));

        SCamera read;
        QVERIFY(readViewerStateFromByteArray(bytes, read));
        QCOMPARE(read.toByteArray(), bytes);
        QCOMPARE(read.rect, QRect(1, 2, 320, 240));

        const QByteArray untouched = SCamera().toByteArray();
        for (int n = 0; n < bytes.size(); ++n) {
            SCamera camera;
            QVERIFY(!readViewerStateFromByteArray(bytes.left(n), camera));
            QCOMPARE(camera.toByteArray(), untouched);
        }
        SCamera camera;
        QVERIFY(!readViewerStateFromByteArray(bytes + '\0', camera));
        QCOMPARE(camera.toByteArray(), untouched);
    }

    void usable_data()
    {
        QTest::addColumn<SCamera>("camera");
        QTest::addColumn<bool>("usable");
        const double inf = std::numeric_limits<double>::infinity();
        SCamera c = sample();
        QTest::newRow("sample") << c << true;
        c.viewSize = QSizeF(0, 6);
        QTest::newRow("zero width") << c << false;
        c.viewSize = QSizeF(8, -1);
        QTest::newRow("negative height") << c << false;
        c.viewSize = QSizeF(inf, 6);
        QTest::newRow("infinite width") << c << false;
        c = sample();
        c.viewCenter = QPointF(std::nan(""), 0);
        QTest::newRow("NaN centre") << c << false;
        c = sample();
        c.projectionMatrix(2, 3) = float(inf);
        QTest::newRow("infinite projection") << c << false;
        c = sample();
        c.rect = QRect();
        QTest::newRow("null rectangle") << c << true;
    }

    void usable()
    {
        QFETCH(SCamera, camera);
        QTEST(camera.isUsable(), "usable");
    }

    // Matrices as 16 numbers row by row: a translation is at 3, 7 and 11.
    void matrixRows()
    {
        QMatrix4x4 m;
        m.translate(4, 5, 6);
        const QJsonArray a = matrixToJsonArray(m);
        QCOMPARE(a.size(), 16);
        QCOMPARE(QVector<double>({a[3].toDouble(), a[7].toDouble(), a[11].toDouble(), a[15].toDouble()}),
                 QVector<double>({4, 5, 6, 1}));
        QCOMPARE(jsonArrayToMatrix(a), m);
    }

    // Each key replaces its field; at least 16, 4, 2 and 2 entries are read
    // (surplus ignored); fewer give the identity, a null rectangle, the
    // origin and (-1, -1); an absent key keeps the default.
    void fromJson_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonArray>("value");
        QTest::addColumn<QString>("expected");

        QJsonArray sixteen, fifteen, seventeen;
        for (int k = 0; k < 16; ++k)
            sixteen.append(k + 1);
        fifteen = sixteen;
        fifteen.removeLast();
        seventeen = sixteen;
        seventeen.append(99);
        const QString rows = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
        const QString identity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
        QTest::newRow("view matrix of 16") << "viewMatrix" << sixteen << rows;
        QTest::newRow("view matrix of 17") << "viewMatrix" << seventeen << rows;
        QTest::newRow("view matrix of 15") << "viewMatrix" << fifteen << identity;
        QTest::newRow("projection of 17") << "projectionMatrix" << seventeen << rows;
        QTest::newRow("projection of 0") << "projectionMatrix" << QJsonArray{} << identity;
        QTest::newRow("rectangle of 4") << "rect" << QJsonArray{1, 2, 30, 40} << "1 2 30 40";
        QTest::newRow("rectangle of 5") << "rect" << QJsonArray{1, 2, 30, 40, 50} << "1 2 30 40";
        QTest::newRow("rectangle of 3") << "rect" << QJsonArray{1, 2, 30} << "0 0 0 0";
        QTest::newRow("centre of 3") << "viewCenter" << QJsonArray{7, 8, 9} << "7 8";
        QTest::newRow("centre of 1") << "viewCenter" << QJsonArray{7} << "0 0";
        QTest::newRow("size of 3") << "viewSize" << QJsonArray{3, 4, 5} << "3 4";
        QTest::newRow("size of 1") << "viewSize" << QJsonArray{3} << "-1 -1";
        QTest::newRow("size absent") << "" << QJsonArray{} << "1 1";
    }

    void fromJson()
    {
        QFETCH(QString, key);
        QFETCH(QJsonArray, value);
        QJsonObject object;
        if (!key.isEmpty())
            object.insert(key, value);
        const SCamera c = SCamera::fromJson(object);
        QStringList fields;
        if (key.endsWith("Matrix")) {
            const QMatrix4x4& m = key == "viewMatrix" ? c.viewMatrix : c.projectionMatrix;
            for (int r = 0; r < 4; ++r)
                for (int col = 0; col < 4; ++col)
                    fields << QString::number(double(m(r, col)));
        } else if (key == "rect") {
            fields << QString::number(c.rect.x()) << QString::number(c.rect.y()) << QString::number(c.rect.width())
                   << QString::number(c.rect.height());
        } else if (key == "viewCenter") {
            fields << QString::number(c.viewCenter.x()) << QString::number(c.viewCenter.y());
        } else {
            fields << QString::number(c.viewSize.width()) << QString::number(c.viewSize.height());
        }
        QTEST(fields.join(' '), "expected");
    }

    // The JSON written and read again is the same camera.
    void jsonRoundTrip()
    {
        const SCamera c = sample();
        QCOMPARE(SCamera::fromJson(c.toJson()).toByteArray(), c.toByteArray());
    }
};

QTEST_GUILESS_MAIN(TestCamera)
#include "tst_camera.moc"
