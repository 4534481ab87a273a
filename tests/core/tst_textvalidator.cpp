// Acceptance of typed texts by kind and range.

#include "core/textvalidator.h"

#include <QtTest>
#include <limits>

Q_DECLARE_METATYPE(Validator_e)

class TestTextValidator : public QObject
{
    Q_OBJECT

private slots:
    void isValid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Validator_e>("kind");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("valid");
        const double big = std::numeric_limits<double>::max();
        const double nan = std::numeric_limits<double>::quiet_NaN();

        for (int kind = 0; kind <= 4; ++kind) {
            QTest::newRow(qPrintable(QStringLiteral("empty text, kind %1, min above max").arg(kind)))
                << QString() << Validator_e(kind) << 10.0 << 0.0 << true;
        }
        QTest::newRow("integer in range") << "12" << Validator_Integer << 0.0 << 100.0 << true;
        QTest::newRow("integer at both bounds") << "100" << Validator_Integer << 100.0 << 100.0 << true;
        QTest::newRow("integer with fraction") << "12.5" << Validator_Integer << 0.0 << 100.0 << false;
        QTest::newRow("integer in exponent form") << "1e3" << Validator_Integer << 0.0 << 10000.0 << false;
        QTest::newRow("integer out of range") << "150" << Validator_Integer << 0.0 << 100.0 << false;
        QTest::newRow("integer beyond 32 bits") << "3000000000" << Validator_Integer << -big << big << false;
        QTest::newRow("double in exponent form") << "1e3" << Validator_Double << 0.0 << 1000.0 << true;
        QTest::newRow("double below range") << "-0.5" << Validator_Double << 0.0 << 1.0 << false;
        QTest::newRow("double letters") << "abc" << Validator_Double << -big << big << false;
        QTest::newRow("NaN bound accepts nothing") << "1" << Validator_Double << nan << big << false;
        QTest::newRow("double triple by commas") << "1,2,3" << Validator_DVector << -big << big << true;
        QTest::newRow("double triple by blanks") << "1 2 3" << Validator_DVector << -big << big << true;
        QTest::newRow("double triple by repeated blanks") << "1  2   3" << Validator_DVector << -big << big << true;
        QTest::newRow("two numbers") << "1,2" << Validator_DVector << -big << big << false;
        QTest::newRow("four numbers") << "1 2 3 4" << Validator_DVector << -big << big << false;
        QTest::newRow("mixed separators") << "1 2,3" << Validator_DVector << -big << big << false;
        QTest::newRow("fraction in a double triple") << "1.5,2,3" << Validator_DVector << -big << big << true;
        QTest::newRow("fraction in an integer triple") << "1.5,2,3" << Validator_IVector << -big << big << false;
        QTest::newRow("integer triple") << "1 -2 3" << Validator_IVector << -big << big << true;
        QTest::newRow("double triple out of range") << "1,20,3" << Validator_DVector << 0.0 << 10.0 << false;
        QTest::newRow("integer triple out of range") << "1,20,3" << Validator_IVector << 0.0 << 10.0 << false;
        QTest::newRow("kind none takes letters") << "abc" << Validator_None << 0.0 << 1.0 << true;
        QTest::newRow("unknown kind takes letters") << "abc" << Validator_e(7) << 0.0 << 1.0 << true;
    }

    void isValid()
    {
        QFETCH(QString, text);
        QFETCH(Validator_e, kind);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, valid);
        QCOMPARE(CTextValidator::isValid(text, kind, min, max), valid);
    }
};

QTEST_GUILESS_MAIN(TestTextValidator)
#include "tst_textvalidator.moc"
