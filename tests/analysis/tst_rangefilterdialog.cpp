// The range-filter dialog: limits checked row by row on OK, parameters added
// through the data-source dialog and removed by selection, the six-digit
// display that leaves untouched bounds exact, and how the dialog looks.

#include "analysis/datasourcedialog.h"
#include "analysis/rangefilterdialog.h"
#include "support/analysisfixtures.h"
#include "support/widgetimage.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using Edits = QMap<QString, QString>; // "row,column" -> typed text

// Every test builds its own filter, stores ranges in it and hands the dialog the filter's id. The
// dialog is then driven through its real buttons and table cells, found by object name, and the
// result is read from its parameter and range lists, which run in parallel.
class TestRangeFilterDialog : public QObject
{
    Q_OBJECT

    QString m_message;

    // Five numeric ids 1..5 with three samples each; id 5 has no usable value.
    CNamedDataFilter* filter()
    {
        // The tests pass on the filter's id and do not delete the pointer; clearAnalysis() in
        // cleanup() tidies up after each run.
        auto* f = new CNamedDataFilter(QStringLiteral("F"));
        f->m_names = {{1, QStringLiteral("Pressure")}, {2, QStringLiteral("Mach")}, {3, QStringLiteral("Density")},
                      {4, QStringLiteral("Energy")}, {5, QStringLiteral("Empty")}};
        // Ids 1 and 4 hold values with more than six significant digits, which the display has to
        // round. Id 5 holds 999999 throughout, which counts as no value, so no range can be
        // derived from its samples.
        f->setSamples(3, {{1, {0.1234567, 0.5, 0.9876543}},
                          {2, {1.0, 2.0, 3.0}},
                          {3, {-4.0, 8.0, 2.0}},
                          {4, {0.000123456789, 0.5, 1.0}},
                          {5, {999999.0, 999999.0, 999999.0}}});
        return f;
    }

    // Records and closes the next message box.
    void answerMessage()
    {
        // Call this before the click that raises the box: the box blocks that click, and the timer
        // runs inside the box's event loop. Clearing first keeps the text of an earlier message
        // from passing as the new one.
        m_message.clear();
        QTimer::singleShot(0, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed check here leaves just the lambda. m_message then stays empty, so the
            // comparison in ok() fails as well.
            QVERIFY(box);
            m_message = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
    }

    static QPushButton* button(QDialog& d, const char* name) { return d.findChild<QPushButton*>(QLatin1String(name)); }
    static QTableWidget* table(QDialog& d) { return d.findChild<QTableWidget*>(QStringLiteral("m_pRangeTable")); }
    // Expects an item in every cell of the column, since the pointer is used unchecked.
    static QStringList column(QDialog& d, int c)
    {
        QStringList texts;
        for (int r = 0; r < table(d)->rowCount(); ++r)
            texts.append(table(d)->item(r, c)->text());
        return texts;
    }

private slots:
    void cleanup() { clearAnalysis(); }

    void ok_data()
    {
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVector<QPointF>>("ranges");
        // The same ranges that ok() stores in the filter for ids 1, 2 and 3, so the two places
        // must be changed together. In each point x is the minimum and y the maximum.
        const QVector<QPointF> stored{{0.0, 1.0}, {1.0, 3.0}, {-4.0, 8.0}};
        QTest::newRow("untouched") << Edits{} << QString() << stored;
        // Column 0 is the name, 1 the minimum and 2 the maximum. Both limits of row 1 become 2,
        // and minimum equal to maximum is accepted.
        QTest::newRow("equal bounds are a range")
            << Edits{{"1,1", "2"}, {"1,2", "2"}} << QString() << QVector<QPointF>{{0, 1}, {2, 2}, {-4, 8}};
        // The rows are taken from the top: 0.25 in row 0 is stored, "abc" in row 1 ends the check,
        // and the -1 typed in row 2 is not taken over, so that row keeps -4.
        QTest::newRow("letters stop at their row, rows above keep their new range")
            << Edits{{"0,1", "0.25"}, {"1,1", "abc"}, {"2,1", "-1"}} << "Invalid Range|Mach: The entered range is not valid"
            << QVector<QPointF>{{0.25, 1}, {1, 3}, {-4, 8}};
        QTest::newRow("an empty limit is no number")
            << Edits{{"2,2", ""}} << "Invalid Range|Density: The entered range is not valid" << stored;
        // The typed minimum 2 is compared with the stored maximum 1 of the same row, and the row
        // keeps 0 to 1.
        QTest::newRow("minimum above maximum")
            << Edits{{"0,1", "2"}} << "Invalid Range|Pressure: The entered range is not valid" << stored;
        QTest::newRow("an exponent is read")
            << Edits{{"2,2", "1e1"}} << QString() << QVector<QPointF>{{0, 1}, {1, 3}, {-4, 10}};
    }

    void ok()
    {
        QFETCH(Edits, edits);
        QFETCH(QString, message);
        QFETCH(QVector<QPointF>, ranges);
        m_message.clear();
        CNamedDataFilter* f = filter();
        // Set before the dialog gets the filter's id, because that call is what fills the table
        // from the filter.
        f->setRangeFilter(QVector<qint64>{1, 2, 3}, QVector<QPointF>{{0.0, 1.0}, {1.0, 3.0}, {-4.0, 8.0}});
        CRangeFilterDialog dialog;
        dialog.setDataFilterId(int(f->getId()));
        for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
            const QStringList at = it.key().split(QLatin1Char(','));
            table(dialog)->item(at.at(0).toInt(), at.at(1).toInt())->setText(it.value());
        }
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        // Armed just for rows that expect a message. Without a box the timer's check would fail,
        // and an unexpected box would leave the click below waiting.
        if (!message.isEmpty())
            answerMessage();
        button(dialog, "m_pOKB")->click();
        QCOMPARE(m_message, message);
        QCOMPARE(accepted.count(), message.isEmpty() ? 1 : 0);
        // A refused OK leaves the parameter list as it was. The ranges may have changed in the
        // rows above the refused one.
        QCOMPARE(dialog.getParameterIdList(), (QVector<qint64>{1, 2, 3}));
        QCOMPARE(dialog.getRangeList(), ranges);
    }

    void emptyTableAccepts()
    {
        CNamedDataFilter* f = filter();
        CRangeFilterDialog dialog;
        dialog.setDataFilterId(int(f->getId()));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        button(dialog, "m_pOKB")->click();
        QCOMPARE(accepted.count(), 1);
        QVERIFY(dialog.getParameterIdList().isEmpty() && dialog.getRangeList().isEmpty());
        // No such filter: rejected at once.
        CRangeFilterDialog none;
        // The spy has to be in place before the id is set, because the rejection happens inside
        // that call.
        QSignalSpy rejected(&none, &QDialog::rejected);
        none.setDataFilterId(987654);
        QCOMPARE(rejected.count(), 1);
    }

    void addNeverRemovesAndStartsAtTheVisibleRange()
    {
        CNamedDataFilter* f = filter();
        // Sample 0 is hidden, so samples 1 and 2 set the starting ranges: Pressure begins at 0.5
        // instead of 0.1234567, and Density at 2 instead of -4.
        f->setRangeFilter(QVector<qint64>{2}, QVector<QPointF>{{1.5, 3.0}}); // hides the sample with Mach 1
        CRangeFilterDialog dialog;
        dialog.setDataFilterId(int(f->getId()));
        table(dialog)->item(0, 1)->setText(QStringLiteral("7")); // typed, not stored
        QString title;
        QVector<qint64> offered;
        QTimer::singleShot(0, this, [&] {
            auto* chooser = qobject_cast<CDataSourceDialog*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            title = chooser->windowTitle();
            offered = chooser->getSelectedDataIdList(0);
            // The user unticks Mach and ticks Pressure, Density and Empty.
            chooser->setSelectedDataIdList({1, 3, 5}, 0);
            button(*chooser, "m_pOKB")->click();
        });
        button(dialog, "m_pAddB")->click();
        QCOMPARE(title, QStringLiteral("Add Range-Filter Parameter(s)"));
        // The chooser opens with the present parameters ticked.
        QCOMPARE(offered, QVector<qint64>{2});
        // Mach stays in front although it was unticked, and the new ids are appended behind it.
        QCOMPARE(dialog.getParameterIdList(), (QVector<qint64>{2, 1, 3, 5}));
        // Empty has no usable value to start from and gets 0 to 1.
        QCOMPARE(dialog.getRangeList(),
                 (QVector<QPointF>{{1.5, 3.0}, {0.5, 0.9876543}, {2.0, 8.0}, {0.0, 1.0}}));
        QCOMPARE(column(dialog, 0), (QStringList{"Mach", "Pressure", "Density", "Empty"}));
        // The 7 typed before is gone: adding fills the table again from the stored ranges.
        QCOMPARE(column(dialog, 1), (QStringList{"1.5", "0.5", "2", "0"}));

        // A cancelled choice adds nothing.
        QTimer::singleShot(0, this, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
        button(dialog, "m_pAddB")->click();
        QCOMPARE(dialog.getParameterIdList().size(), 4);
    }

    void removeTakesTheSelectedRows()
    {
        CNamedDataFilter* f = filter();
        // Row r holds the range r to r + 1, so the maximum column tells which rows are left.
        f->setRangeFilter(QVector<qint64>{1, 2, 3, 4, 5}, QVector<QPointF>{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
        CRangeFilterDialog dialog;
        dialog.setDataFilterId(int(f->getId()));
        button(dialog, "m_pRemoveB")->click(); // nothing selected
        QCOMPARE(dialog.getParameterIdList().size(), 5);
        table(dialog)->item(0, 2)->setText(QStringLiteral("9")); // typed, not stored
        table(dialog)->item(1, 1)->setSelected(true);
        // Row 3 is selected through two of its cells and must still be removed once; removing it
        // per cell would take row 4 as well.
        table(dialog)->item(3, 2)->setSelected(true);
        table(dialog)->item(3, 0)->setSelected(true);
        button(dialog, "m_pRemoveB")->click();
        QCOMPARE(dialog.getParameterIdList(), (QVector<qint64>{1, 3, 5}));
        QCOMPARE(dialog.getRangeList(), (QVector<QPointF>{{0, 1}, {2, 3}, {4, 5}}));
        // Row 0 shows 1 again, not the typed 9, since the table is refilled from the stored
        // ranges.
        QCOMPARE(column(dialog, 2), (QStringList{"1", "3", "5"}));
    }

    // Six digits are shown; an untouched cell keeps its exact bound, so a
    // range set to the extreme visible values hides no sample. A typed value
    // is stored as typed, even when it ends as the text shown.
    void sixDigitsKeepUntouchedBoundsExact()
    {
        CNamedDataFilter* f = filter();
        // The limits are the extreme samples themselves, where rounding would hurt: a minimum of
        // 0.123457 lies above the sample 0.1234567, and a maximum of 0.987654 lies below
        // 0.9876543. Either would hide a sample.
        f->setRangeFilter(QVector<qint64>{1, 4}, QVector<QPointF>{{0.1234567, 0.9876543}, {0.000123456789, 1.0}});
        QCOMPARE(f->getVisibleSampleList().size(), 3);
        CRangeFilterDialog dialog;
        dialog.setDataFilterId(int(f->getId()));
        QCOMPARE(column(dialog, 1), (QStringList{"0.123457", "0.000123457"}));
        QCOMPARE(column(dialog, 2), (QStringList{"0.987654", "1"}));
        button(dialog, "m_pOKB")->click();
        QCOMPARE(dialog.getRangeList(),
                 (QVector<QPointF>{{0.1234567, 0.9876543}, {0.000123456789, 1.0}}));
        // Writes the dialog's result back to the filter; all three samples staying visible proves
        // that the bounds came through unrounded.
        f->setRangeFilter(dialog.getParameterIdList(), dialog.getRangeList());
        QCOMPARE(f->getVisibleSampleList().size(), 3);

        CRangeFilterDialog edited;
        edited.setDataFilterId(int(f->getId()));
        table(edited)->item(1, 1)->setText(QStringLiteral("0.0002"));
        // The first edit moves the text away, so this one is a real change that ends at the text
        // shown at the start. The cell now counts as typed and gives 0.000123457, not the stored
        // 0.000123456789.
        table(edited)->item(1, 1)->setText(QStringLiteral("0.000123457"));
        button(edited, "m_pOKB")->click();
        QCOMPARE(edited.getRangeList().at(1).x(), 0.000123457);
        // The edit in row 1 leaves the exact bounds of row 0 alone.
        QCOMPARE(edited.getRangeList().at(0), QPointF(0.1234567, 0.9876543));
    }

    void looksRight()
    {
        CNamedDataFilter* f = filter();
        f->setRangeFilter(QVector<qint64>{1, 2, 4}, QVector<QPointF>{{0.1234567, 0.9876543}, {1.0, 3.0}, {0.000123456789, 1.0}});
        CRangeFilterDialog dialog;
        dialog.setDataFilterId(int(f->getId()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Checked before the picture, so a wrong size is reported as a size and not as an image
        // difference.
        QCOMPARE(dialog.size(), QSize(546, 388));
        const QString failure = checkWidgetImage(settledGrab(&dialog), "analysis", "rangefilterdialog", 24, 60);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_MAIN(TestRangeFilterDialog)
#include "tst_rangefilterdialog.moc"
