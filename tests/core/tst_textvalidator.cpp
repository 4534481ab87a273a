// Acceptance of typed texts by kind and range, and the reading of numbers
// and points from them.

#include "core/textvalidator.h"

#include <QtTest>
#include <limits>

// Checks the validator from two sides: isValid only accepts or refuses a text, while readNumber
// and extractPoint also return values and report success through a flag. Each test function runs
// once per row of its _data function. The metatype declaration here lets Validator_e be used as a
// column type in those rows.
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

        // Empty text is accepted for each of these kinds, even with a range from 10 to 0 that no
        // number can meet, so the range plays no part in it.
        for (int kind = 0; kind <= 4; ++kind) {
            QTest::newRow(qPrintable(QStringLiteral("empty text, kind %1, min above max").arg(kind)))
                << QString() << Validator_e(kind) << 10.0 << 0.0 << true;
        }
        QTest::newRow("integer in range") << "12" << Validator_Integer << 0.0 << 100.0 << true;
        // With min and max both 100, the text 100 passes only if both bounds are inclusive.
        QTest::newRow("integer at both bounds") << "100" << Validator_Integer << 100.0 << 100.0 << true;
        QTest::newRow("integer with fraction") << "12.5" << Validator_Integer << 0.0 << 100.0 << false;
        // The spelling decides, not the value: 1e3 is a whole number within the range but is not
        // accepted as an integer.
        QTest::newRow("integer in exponent form") << "1e3" << Validator_Integer << 0.0 << 10000.0 << false;
        QTest::newRow("integer out of range") << "150" << Validator_Integer << 0.0 << 100.0 << false;
        // The range allows the value, but 3000000000 is above 2147483647, the largest signed
        // 32-bit integer.
        QTest::newRow("integer beyond 32 bits") << "3000000000" << Validator_Integer << -big << big << false;
        QTest::newRow("double in exponent form") << "1e3" << Validator_Double << 0.0 << 1000.0 << true;
        QTest::newRow("double below range") << "-0.5" << Validator_Double << 0.0 << 1.0 << false;
        QTest::newRow("double letters") << "abc" << Validator_Double << -big << big << false;
        // Each ordered comparison with NaN is false, so a test of the form value >= min cannot
        // succeed.
        QTest::newRow("NaN bound accepts nothing") << "1" << Validator_Double << nan << big << false;
        QTest::newRow("double triple by commas") << "1,2,3" << Validator_DVector << -big << big << true;
        QTest::newRow("double triple by blanks") << "1 2 3" << Validator_DVector << -big << big << true;
        QTest::newRow("double triple by repeated blanks") << "1  2   3" << Validator_DVector << -big << big << true;
        QTest::newRow("two numbers") << "1,2" << Validator_DVector << -big << big << false;
        QTest::newRow("four numbers") << "1 2 3 4" << Validator_DVector << -big << big << false;
        // Commas or blanks may separate the parts, but one text may not mix them.
        QTest::newRow("mixed separators") << "1 2,3" << Validator_DVector << -big << big << false;
        QTest::newRow("fraction in a double triple") << "1.5,2,3" << Validator_DVector << -big << big << true;
        QTest::newRow("fraction in an integer triple") << "1.5,2,3" << Validator_IVector << -big << big << false;
        QTest::newRow("integer triple") << "1 -2 3" << Validator_IVector << -big << big << true;
        // The range applies to each part, so the single 20 above the maximum of 10 refuses the
        // whole triple.
        QTest::newRow("double triple out of range") << "1,20,3" << Validator_DVector << 0.0 << 10.0 << false;
        QTest::newRow("integer triple out of range") << "1,20,3" << Validator_IVector << 0.0 << 10.0 << false;
        QTest::newRow("kind none takes letters") << "abc" << Validator_None << 0.0 << 1.0 << true;
        // A kind value outside the known ones behaves like Validator_None: neither the text nor
        // the range is examined.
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

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("exponent form") << "-2.5e3" << true << -2500.0;
        QTest::newRow("blanks around") << " 0.125 " << true << 0.125;
        QTest::newRow("largest double") << "1.7976931348623157e308" << true << 1.7976931348623157e308;
        // Too large for a double. The result is a failure with 0, not infinity.
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        for (const char* text : {"nan", "NaN", "inf", "-inf", "+inf", "Infinity"})
            QTest::newRow(text) << text << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // Starts as the opposite of the expected flag, so the check below fails if the call leaves
        // it unwritten.
        bool read = !ok;
        QCOMPARE(CTextValidator::readNumber(text, read), value);
        QCOMPARE(read, ok);
    }

    // The x and z columns show how far reading went, since parts read before a failure keep their
    // values and the others stay 0.
    void extractPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("emptyIsUnset");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("z");
        QTest::newRow("three numbers") << "1,-2,3.5" << false << true << 1.0 << 3.5;
        QTest::newRow("one number, the rest 0") << "4" << false << true << 4.0 << 0.0;
        QTest::newRow("blanks around") << " 1,2,3 " << false << true << 1.0 << 3.0;
        // Too many parts are refused before a value is taken, so even x stays 0.
        QTest::newRow("four numbers") << "1,2,3,4" << false << false << 0.0 << 0.0;
        // Reading stops at the empty part: x is already 1, and the 3 after it is not taken.
        QTest::newRow("empty part") << "1,,3" << false << false << 1.0 << 0.0;
        // The emptyIsUnset flag is on here and in the next row to show that it excuses only empty
        // text, not nan or inf.
        QTest::newRow("nan") << "1,nan,3" << true << false << 1.0 << 0.0;
        QTest::newRow("inf") << "inf,2,3" << true << false << 0.0 << 0.0;
        // Empty text gives 999999 coordinates in this row and the next; the flag decides only
        // whether that counts as success.
        QTest::newRow("empty, unset") << "" << true << true << 999999.0 << 999999.0;
        QTest::newRow("empty, refused") << "" << false << false << 999999.0 << 999999.0;
    }
    void extractPoint()
    {
        QFETCH(QString, text);
        QFETCH(bool, emptyIsUnset);
        QFETCH(bool, ok);
        QFETCH(double, x);
        QFETCH(double, z);
        bool read = !ok;
        const DVector3D point = CTextValidator::extractPoint(text, QStringLiteral(","), read, emptyIsUnset);
        QCOMPARE(read, ok);
        QCOMPARE(point.x, x);
        QCOMPARE(point.z, z);
    }
};

QTEST_GUILESS_MAIN(TestTextValidator)
#include "tst_textvalidator.moc"
