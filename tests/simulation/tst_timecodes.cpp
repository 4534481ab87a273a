// Time levels of a document: ordered insertion and the conversions between
// time index, time code and time step.
#include "support/testsimulation.h"

#include <QtTest>

#include <cmath>

// Each test builds its own simulation on the stack, so no levels carry over between rows or tests.
// Qt Test runs a slot whose name ends in _data first and then calls the slot of the same name once
// per row, so the two names must stay paired.
class TestTimeCodes : public QObject
{
    Q_OBJECT

private:
    // Adds the levels one at a time in the order given, so unsorted input exercises the insertion
    // itself. There must be at least as many steps as codes, since both lists are read at the same
    // index.
    static void fill(CTestSimulation& simulation, const QVector<double>& codes, const QVector<qint64>& steps)
    {
        for (int i = 0; i < codes.size(); ++i) {
            simulation.addTimeCode(codes.at(i), steps.at(i));
        }
    }

private slots:
    void addTimeCode_data()
    {
        // The values streamed into each row must follow these columns in order and type.
        QTest::addColumn<QVector<double>>("codes");
        QTest::addColumn<QVector<qint64>>("steps");
        QTest::addColumn<QVector<double>>("expectedCodes");
        QTest::addColumn<QVector<qint64>>("expectedSteps");
        QTest::newRow("out of order") << QVector<double>{2.0, 1.0, 3.0} << QVector<qint64>{20, 10, 30}
                                      << QVector<double>{1.0, 2.0, 3.0} << QVector<qint64>{10, 20, 30};
        // The second 2.0 replaces step 20 with 25 and leaves three levels, not four.
        QTest::newRow("existing code only updates its step")
            << QVector<double>{2.0, 1.0, 3.0, 2.0} << QVector<qint64>{20, 10, 30, 25}
            << QVector<double>{1.0, 2.0, 3.0} << QVector<qint64>{10, 25, 30};
        // The marker -1.0 comes both before and after the real level, so it is tried on an empty
        // list and on a filled one; steps 7 and 8 must vanish with it.
        QTest::newRow("no time is not a level") << QVector<double>{-1.0, 4.0, -1.0} << QVector<qint64>{7, 40, 8}
                                                << QVector<double>{4.0} << QVector<qint64>{40};
        // NaN compares false with every number, so an ordered search alone would not keep it out.
        QTest::newRow("NaN is not a level") << QVector<double>{NAN, 4.0, NAN} << QVector<qint64>{7, 40, 8}
                                            << QVector<double>{4.0} << QVector<qint64>{40};
        // The late codes 0.5 and 3.5 land at the front and between 3.0 and 4.0, and each must take
        // its step along.
        QTest::newRow("interleaved, into the middle of long runs")
            << QVector<double>{5.0, 1.0, 9.0, 3.0, 7.0, 2.0, 8.0, 4.0, 6.0, 0.5, 3.5}
            << QVector<qint64>{50, 10, 90, 30, 70, 20, 80, 40, 60, 5, 35}
            << QVector<double>{0.5, 1.0, 2.0, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}
            << QVector<qint64>{5, 10, 20, 30, 35, 40, 50, 60, 70, 80, 90};
    }

    void addTimeCode()
    {
        QFETCH(QVector<double>, codes);
        QFETCH(QVector<qint64>, steps);
        QFETCH(QVector<double>, expectedCodes);
        QFETCH(QVector<qint64>, expectedSteps);
        CTestSimulation simulation;
        fill(simulation, codes, steps);
        QCOMPARE(simulation.getTimeCodeCount(), qint64(expectedCodes.size()));
        for (int i = 0; i < expectedCodes.size(); ++i) {
            // Time indices start at 1, so list position 0 is index 1.
            QCOMPARE(simulation.TimeIndexToTimeCode(i + 1), expectedCodes.at(i));
            // Steps are stored as whole numbers but read back as double, and QCOMPARE needs both
            // sides of one type.
            QCOMPARE(simulation.TimeIndexToTimeStep(i + 1), double(expectedSteps.at(i)));
        }
    }

    void conversion_data()
    {
        QTest::addColumn<QVector<double>>("codes");
        QTest::addColumn<QVector<qint64>>("steps");
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("expected");
        const QVector<double> three{1.0, 2.0, 3.0};
        const QVector<qint64> threeSteps{10, 20, 30};
        QTest::newRow("index between levels") << three << threeSteps << "IndexToCode" << 2.5 << 2.5;
        // Indices outside 1 to 3 are held to the nearest end level.
        QTest::newRow("index below the first") << three << threeSteps << "IndexToCode" << 0.2 << 1.0;
        QTest::newRow("index above the last") << three << threeSteps << "IndexToCode" << 7.0 << 3.0;
        // 1e300 fits no integer type, so the index has to be limited before it is turned into a
        // level number.
        QTest::newRow("huge index") << three << threeSteps << "IndexToCode" << 1e300 << 3.0;
        QTest::newRow("code on a level") << three << threeSteps << "CodeToIndex" << 2.0 << 2.0;
        QTest::newRow("code between levels") << three << threeSteps << "CodeToIndex" << 2.25 << 2.25;
        QTest::newRow("code above the last") << three << threeSteps << "CodeToIndex" << 5.0 << 3.0;
        // The two ends differ: a code above the last level gives the last index, and so does one
        // below the first. Only the marker -1.0 in the next row gives index 1.
        QTest::newRow("code below the first gives the last") << three << threeSteps << "CodeToIndex" << 0.5 << 3.0;
        QTest::newRow("no time code gives the first") << three << threeSteps << "CodeToIndex" << -1.0 << 1.0;
        // Code 2.5 lies halfway between levels 2 and 3, so the step is 20 + 0.5 * 10 = 25.
        QTest::newRow("code to step between levels") << three << threeSteps << "CodeToStep" << 2.5 << 25.0;
        QTest::newRow("step to code between levels") << three << threeSteps << "StepToCode" << 15.0 << 1.5;
        QTest::newRow("steps blended as doubles")
            << QVector<double>{1.0, 2.0} << QVector<qint64>{10, 20} << "IndexToStep" << 1.5 << 15.0;
        // With no levels, these conversions answer -1 whatever the input.
        QTest::newRow("no levels: index") << QVector<double>{} << QVector<qint64>{} << "IndexToCode" << 1.0 << -1.0;
        QTest::newRow("no levels: step") << QVector<double>{} << QVector<qint64>{} << "IndexToStep" << 2.5 << -1.0;
        QTest::newRow("no levels: code") << QVector<double>{} << QVector<qint64>{} << "CodeToIndex" << 1.0 << -1.0;
        QTest::newRow("one level: any code") << QVector<double>{4.0} << QVector<qint64>{40} << "CodeToIndex" << 9.0
                                             << 1.0;
        // Several levels can share one solver step.
        const QVector<double> four{1.0, 2.0, 3.0, 4.0};
        // Steps 10, 10 make levels 1 and 2 equal candidates; the lower index wins.
        QTest::newRow("equal steps: first of the leading run")
            << four << QVector<qint64>{10, 10, 20, 30} << "StepToIndex" << 10.0 << 1.0;
        QTest::newRow("equal steps: first of an inner run")
            << four << QVector<qint64>{10, 20, 20, 30} << "StepToIndex" << 20.0 << 2.0;
        // Blending starts from the last level of the run: step 25 is halfway from level 3 (20) to
        // level 4 (30), giving 3.5.
        QTest::newRow("equal steps: after an inner run")
            << four << QVector<qint64>{10, 20, 20, 30} << "StepToIndex" << 25.0 << 3.5;
        QTest::newRow("equal steps: step to code")
            << four << QVector<qint64>{10, 20, 20, 30} << "StepToCode" << 20.0 << 2.0;
        // Levels 2 and 3 both have step 20, so any index between them gives 20.
        QTest::newRow("equal steps: blend across a run")
            << four << QVector<qint64>{10, 20, 20, 30} << "IndexToStep" << 2.5 << 20.0;
    }

    void conversion()
    {
        QFETCH(QVector<double>, codes);
        QFETCH(QVector<qint64>, steps);
        QFETCH(QString, conversion);
        QFETCH(double, input);
        QFETCH(double, expected);
        CTestSimulation simulation;
        fill(simulation, codes, steps);
        double result = 0.0;
        if (conversion == "IndexToCode") {
            result = simulation.TimeIndexToTimeCode(input);
        } else if (conversion == "IndexToStep") {
            result = simulation.TimeIndexToTimeStep(input);
        } else if (conversion == "CodeToIndex") {
            result = simulation.TimeCodeToTimeIndex(input);
        } else if (conversion == "CodeToStep") {
            result = simulation.TimeCodeToTimeStep(input);
        } else if (conversion == "StepToCode") {
            result = simulation.TimeStepToTimeCode(input);
        } else if (conversion == "StepToIndex") {
            result = simulation.TimeStepToTimeIndex(input);
        } else {
            // QFAIL leaves the function, so a misspelt conversion name in a row is reported as
            // such instead of comparing the initial 0.0.
            QFAIL("unknown conversion");
        }
        QCOMPARE(result, expected);
    }

    // Any index inside the levels survives the way to a code and back.
    void indexToCodeAndBack()
    {
        CTestSimulation simulation;
        // The gaps between codes are uneven, so index and code are not simply proportional. Index
        // 3.5 becomes 4 + 0.5 * 6 = 7, and 7 must lead back to 3.5.
        fill(simulation, {0.5, 1.25, 4.0, 10.0, 10.5}, {1, 2, 3, 4, 5});
        // 0.125 is exact in binary, so the sum hits every whole level and ends on 5.0 itself; a
        // step such as 0.1 would drift.
        for (double index = 1.0; index <= 5.0; index += 0.125) {
            const double code = simulation.TimeIndexToTimeCode(index);
            QVERIFY2(qFuzzyCompare(simulation.TimeCodeToTimeIndex(code), index), qPrintable(QString::number(index)));
        }
    }

    void timeCodeRange()
    {
        CTestSimulation simulation;
        // Before any level is added, both ends of the range are -1.
        QCOMPARE(simulation.getTimeCodeRange(), qMakePair(-1.0, -1.0));
        // The smallest code is added second and the largest first, so the range must come from the
        // ordered levels, not the order of adding.
        fill(simulation, {3.0, 1.0, 2.0}, {30, 10, 20});
        QCOMPARE(simulation.getTimeCodeRange(), qMakePair(1.0, 3.0));
    }
};

// No application object is created, so tests added here cannot rely on one.
QTEST_APPLESS_MAIN(TestTimeCodes)
#include "tst_timecodes.moc"
