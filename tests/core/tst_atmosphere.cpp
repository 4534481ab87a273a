// Standard atmosphere: pressure, temperature and density against values from an
// independent implementation of the same formulas, and the true-airspeed solve
// including altitudes that produce NaN and cases that need thousands of steps.

#include "core/atmosphere.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Compares without a tolerance, so a change in the order of operations that moves the last bit can
// fail a row. NaN needs the extra test because it is unequal even to itself; infinities of the
// same sign compare equal.
bool sameDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

// Qt Test pairs each test with the slot of the same name plus _data and runs it once per row. The
// columns must agree in name and type with the QFETCH lines.
class TestAtmosphere : public QObject
{
    Q_OBJECT

private slots:
    // The temperature offset is written as 0LL because Qt Test checks the type of each streamed
    // value against its column, and a plain 0 is an int.
    void state_data()
    {
        QTest::addColumn<qlonglong>("dT");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("pressure");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("density");
        // Has to equal the gas constant that state() passes to getDensity, since one row computes
        // its expected density from it.
        const double R = 287.05;
        QTest::newRow("sea level") << 0LL << 0.0 << 101325.0 << 288.15 << 1.2250122659906946;
        // 288.15 - 0.0065 * 11000 is 216.65; the digits written here are the double the arithmetic
        // yields.
        QTest::newRow("11 km") << 0LL << 11000.0 << 22630.61891587624 << 216.64999999999998
                               << 0.36389843420420265;
        // No stratosphere: the tropospheric pressure formula holds at every
        // altitude, and the temperature stays at its 11 km value.
        QTest::newRow("20 km") << 0LL << 20000.0 << 4327.55668917896 << 216.64999999999998
                               << 0.06958674479810056;
        QTest::newRow("30 km") << 0LL << 30000.0 << 267.87808749830265 << 216.64999999999998
                               << 0.004307456944090138;
        // The offset shifts the whole temperature profile: 288.15 + 15 - 0.0065 * 5000 = 270.65.
        QTest::newRow("5 km, 15 K warmer") << 15LL << 5000.0 << 55828.51797424891 << 270.65
                                           << 0.7186054664602644;
        QTest::newRow("11 km, 20 K colder") << -20LL << 11000.0 << 19852.025552197807
                                            << 196.64999999999998 << 0.35168457753767896;
        QTest::newRow("below sea level") << 0LL << -1000.0 << 113929.65206567603 << 294.65
                                         << 1.347016062304336;
        // The limit is 288.15 / 0.0065, about 44330.77 m. At 44330 m the base of the power, 1 -
        // 0.0065 * h / T0, is still about 0.000017, so the pressure is tiny but finite.
        QTest::newRow("just below the NaN limit") << 0LL << 44330.0 << 9.622134051845858e-21
                                                  << 216.64999999999998
                                                  << 9.622134051845858e-21 / (216.64999999999998 * R);
        // At 45000 m that base is about -0.015, and a negative number raised to a fractional power
        // is NaN. The density inherits it, while the temperature stays finite.
        QTest::newRow("above T0/0.0065 the pressure is NaN") << 0LL << 45000.0 << NaN
                                                             << 216.64999999999998 << NaN;
        // With T0 at 258.15 the limit drops to about 39715 m, below the 40000 m used here.
        QTest::newRow("colder day reaches NaN lower") << -30LL << 40000.0 << NaN << 186.64999999999998
                                                      << NaN;
    }

    // Checks both ways to the density, from offset and altitude and from a given pressure and
    // temperature. Failures print 17 significant digits, enough to identify a double exactly.
    void state()
    {
        QFETCH(qlonglong, dT);
        QFETCH(double, h);
        QFETCH(double, pressure);
        QFETCH(double, temperature);
        QFETCH(double, density);
        const CAtmosphere atmosphere;
        QVERIFY2(sameDouble(atmosphere.getPressure(dT, h), pressure),
                 qPrintable(QString::number(atmosphere.getPressure(dT, h), 'g', 17)));
        QVERIFY2(sameDouble(atmosphere.getTemperature(dT, h), temperature),
                 qPrintable(QString::number(atmosphere.getTemperature(dT, h), 'g', 17)));
        QVERIFY2(sameDouble(atmosphere.getDensity(dT, h, 287.05), density),
                 qPrintable(QString::number(atmosphere.getDensity(dT, h, 287.05), 'g', 17)));
        QVERIFY(sameDouble(atmosphere.getDensity(pressure, temperature, 287.05), density));
    }

    // The fallback rows equal V * sqrt(rho0 / rho). At 5 km that formula would give about 129.0,
    // whereas the solve gives 127.8, so the row shows which path was taken.
    void trueAirspeed_data()
    {
        QTest::addColumn<double>("V");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("T0");
        QTest::addColumn<double>("rho");
        QTest::addColumn<double>("rho0");
        QTest::addColumn<double>("tas");
        // Expected values from a separate implementation of the solve; the
        // comments give the number of iteration steps it took.
        QTest::newRow("sea level takes the fallback") << 100.0 << 101325.0 << 288.15 << 288.15 << 1.2250122659906946 << 1.2250122659906946 << 100.0;
        QTest::newRow("zero airspeed") << 0.0 << 54018.46477091056 << 255.64999999999998 << 288.15 << 0.7361035105267268 << 1.2250122659906946 << 0.0;
        QTest::newRow("5 km") << 100.0 << 54018.46477091056 << 255.64999999999998 << 288.15 << 0.7361035105267268 << 1.2250122659906946 << 127.81710773706442; // 43 steps
        QTest::newRow("11 km") << 250.0 << 22630.61891587624 << 216.64999999999998 << 288.15 << 0.36389843420420265 << 1.2250122659906946 << 391.68596304953104; // 43 steps
        QTest::newRow("20 km, warm day") << 250.0 << 5336.404304938606 << 231.64999999999998 << 303.15 << 0.08025255540228612 << 1.1643981014191607 << 631.6703587770461; // 39 steps
        QTest::newRow("30 km") << 100.0 << 267.87808749830265 << 216.64999999999998 << 288.15 << 0.004307456944090138 << 1.2250122659906946 << 839.4284677505502; // 67 steps
        QTest::newRow("40 km, thousands of steps") << 1.0 << 0.4969567309517571 << 216.64999999999998 << 288.15 << 7.991022116223089e-06 << 1.2250122659906946 << 336.72153320313566; // 1695 steps
        QTest::newRow("44 km, tens of thousands of steps") << 1.0 << 6.684130992459325e-07 << 216.64999999999998 << 288.15 << 1.0748025987328827e-11 << 1.2250122659906946 << 6134.680468748244; // 30681 steps
        // The pressure exceeds the 101325 reference: 100 * sqrt(1.2250 / 1.2849) is about 97.64.
        QTest::newRow("above sea-level pressure takes the fallback") << 100.0 << 107477.77658377503 << 291.4 << 288.15 << 1.2849066442904222 << 1.2250122659906946 << 97.64149744666648;
        // Densities of 1 and 4 make the root exactly 2, hence 200.
        QTest::newRow("negative pressure takes the fallback") << 100.0 << -5.0 << 216.65 << 288.15 << 1.0 << 4.0 << 200.0;
        // Non-finite values would keep the solve stepping for ever.
        QTest::newRow("NaN pressure from 45 km") << 100.0 << NaN << 216.64999999999998 << 288.15 << NaN << 1.2250122659906946 << NaN;
        // Only the temperature is NaN; the fallback does not use it, so the result is finite. In
        // the row with NaN pressure the density is NaN too, and so is the result.
        QTest::newRow("NaN temperature takes the fallback") << 100.0 << 54018.46477091056 << NaN << 288.15 << 0.7361035105267268 << 1.2250122659906946 << 129.00328638732407;
        QTest::newRow("infinite airspeed") << Inf << 54018.46477091056 << 255.64999999999998 << 288.15 << 0.7361035105267268 << 1.2250122659906946 << Inf;
    }

    // The heat ratio, gas constant and reference pressure are fixed, and the rest comes from the
    // row. Results must match exactly, so a different step size or stopping rule in the solve can
    // break rows even if it is as accurate.
    void trueAirspeed()
    {
        QFETCH(double, V);
        QFETCH(double, p);
        QFETCH(double, T);
        QFETCH(double, T0);
        QFETCH(double, rho);
        QFETCH(double, rho0);
        QFETCH(double, tas);
        const double result = CAtmosphere().getTAS(V, 1.4, 287.05, p, 101325.0, T, T0, rho, rho0);
        QVERIFY2(sameDouble(result, tas), qPrintable(QString::number(result, 'g', 17)));
    }
};

// Creates a QCoreApplication, so the test runs without a display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAtmosphere)
#include "tst_atmosphere.moc"
