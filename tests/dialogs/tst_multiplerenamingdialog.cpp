// The renaming dialog driven as a user would: names edited in the table, an
// emptied cell getting its name back, and OK refused with a message box while
// two names are equal.
#include "dialogs/multiplerenamingdialog.h"
#include "support/modalanswer.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace
{
// Types a new text into a cell the way the table's editor hands it over.
void editCell(QTableWidget* table, int row, const QString& text)
{
    // Changing the item's text makes the table send its change signals, just as a finished edit
    // does, so no editor has to be opened. The row must exist, since item() returns null for one
    // that does not.
    table->item(row, 0)->setText(text);
}
}  // namespace

class TestMultipleRenamingDialog : public QObject
{
    Q_OBJECT

private slots:
    void accepting_data()
    {
        // A row of -1 means that no cell is edited.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("empty list") << QStringList() << -1 << QString() << false << QStringList();
        QTest::newRow("distinct names") << QStringList{"a", "b"} << -1 << QString() << false << QStringList{"a", "b"};
        QTest::newRow("names differing in case") << QStringList{"rho", "RHO"} << -1 << QString() << false
                                                 << QStringList{"rho", "RHO"};
        // The equal names are first and last, so a check of neighbouring rows alone would miss
        // them.
        QTest::newRow("equal names far apart") << QStringList{"p", "q", "r", "p"} << -1 << QString() << true
                                               << QStringList{"p", "q", "r", "p"};
        // The names are distinct when set and become equal only through the edit. The edit itself
        // is kept, and the refusal comes with OK.
        QTest::newRow("edit makes two names equal") << QStringList{"p", "q", "r"} << 2 << "q" << true
                                                    << QStringList{"p", "q", "q"};
        QTest::newRow("emptied cell keeps its name") << QStringList{"p", "q"} << 0 << "" << false
                                                     << QStringList{"p", "q"};
    }

    void accepting()
    {
        QFETCH(QStringList, names);
        QFETCH(int, row);
        QFETCH(QString, edit);
        QFETCH(bool, refused);
        QFETCH(QStringList, result);

        CMultipleRenamingDialog dialog(nullptr);
        dialog.setWindowTitle("Function Variables");
        dialog.setHeadline("Name the variables of the function file");
        dialog.setNameList(names);
        // The widgets are found by object name. If a name changes, the pointer is null and the
        // check below stops the test before it is used.
        auto* table = dialog.findChild<QTableWidget*>("m_pTable");
        auto* ok = dialog.findChild<QPushButton*>("m_pOKB");
        QVERIFY(table && ok);
        QCOMPARE(table->rowCount(), names.size());
        if (row >= 0)
            editCell(table, row, edit);
        // The list follows the edit at once, before OK is clicked. The emptied cell has its old
        // name back by then, in the list as well as in the table.
        QCOMPARE(dialog.m_NameList, result);
        for (int r = 0; r < result.size(); ++r)
            QCOMPARE(table->item(r, 0)->text(), result[r]);

        // The dialog has to be on screen, or the later check that it stayed open would say
        // nothing.
        dialog.show();
        // Must exist before the click: a message box opened by OK blocks inside click() until it
        // is answered.
        CMessageBoxRecorder answer;
        ok->click();
        if (refused) {
            QCOMPARE(answer.m_title, QString("Unique Names"));
            QCOMPARE(answer.m_text, QString("Please set unique name"));
            QVERIFY(ok->isEnabled());
            QVERIFY(dialog.isVisible());   // the dialog stays open
        } else {
            QVERIFY(!answer.m_answered);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
    }

    void duplicatesThenFixed()
    {
        CMultipleRenamingDialog dialog(nullptr);
        dialog.setWindowTitle("Function Variables");
        dialog.setNameList({"Density", "Pressure", "Density"});
        auto* table = dialog.findChild<QTableWidget*>("m_pTable");
        auto* ok = dialog.findChild<QPushButton*>("m_pOKB");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Leaves a picture of the dialog in the build folder to be looked at. No check depends on
        // it.
        dialog.grab().save(QStringLiteral(ORVEL_BINARY_DIR "/multiple_renaming_dialog.png"));

        CModalAnswer answer([](QWidget* window) { window->close(); });
        ok->click();   // the box opens from here and is answered by the timer
        QVERIFY(answer.m_answered);
        QVERIFY(dialog.isVisible());
        // Accepting would have set the result to 1, so 0 shows that the refused OK did not finish
        // the dialog.
        QCOMPARE(dialog.result(), 0);

        // Renaming one of the two equal entries is enough. The same OK button now accepts, which
        // shows that the refusal left the dialog usable.
        editCell(table, 2, "Temperature");
        ok->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_NameList, (QStringList{"Density", "Pressure", "Temperature"}));
    }
};

// Creates the QApplication the dialogs need and runs the slots. The moc file follows because the
// test class is declared in this source file.
QTEST_MAIN(TestMultipleRenamingDialog)
#include "tst_multiplerenamingdialog.moc"
