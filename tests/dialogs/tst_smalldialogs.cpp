// The small dialogs of the general set: the multi-choice dialog (the choice
// taken, Cancel and closing, the one-way lock of a click, text lists and
// indices that do not fit), the message dialog, the custom dialog's pages
// and the revolve dialog's point-count check and file question, each also
// against its reference picture.
#include "dialogs/customdialog.h"
#include "dialogs/filebrowser.h"
#include "dialogs/messagedialog.h"
#include "dialogs/multichoicedialog.h"
#include "dialogs/revolvedialog.h"
#include "support/modalanswer.h"
#include "support/widgetimage.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace tst_smalldialogs {

namespace {

// What a test does to the open multi-choice dialog before its last button.
using ChoiceSetup = std::function<void(CMultiChoiceDialog&)>;

// Walks the list in its own order, so position i of the result is the choice with index i, the
// same index setChoiceText and setChoiceIndex take.
QStringList choiceTexts(const CMultiChoiceDialog& dialog)
{
    QStringList texts;
    for (QRadioButton* choice : dialog.m_choiceList)
        texts << choice->text();
    return texts;
}

// isEnabled gives the effective state: a button would also read false if one of its parents were
// disabled.
QVector<bool> enabledChoices(const CMultiChoiceDialog& dialog)
{
    QVector<bool> enabled;
    for (QRadioButton* choice : dialog.m_choiceList)
        enabled << choice->isEnabled();
    return enabled;
}

// Returns an empty string when the picture matches and a reason when it does not. The widget stays
// shown afterwards; custom() relies on that for its visibility checks, and message() has to hide
// its dialog again before exec().
QString imageFailure(QWidget& widget, const QString& name)
{
    widget.show();
    // QVERIFY expands to a return without a value, which a function returning QString cannot hold.
    // The failure therefore travels as text, and the calling test turns it into a verdict with
    // QVERIFY2.
    if (!QTest::qWaitForWindowExposed(&widget))
        return QStringLiteral("%1 was not exposed").arg(name);
    // Handles the layout and paint events still queued by show() before the widget is grabbed.
    QApplication::processEvents();
    return checkWidgetImage(settledGrab(&widget), QStringLiteral("dialogs"), name, 24, 120);
}

} // namespace

} // namespace tst_smalldialogs

// The macro has to stand at global scope, so the namespace is closed above and reopened below. It
// must also come before the first use of ChoiceSetup as a column type, since addColumn and QFETCH
// need the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(tst_smalldialogs::ChoiceSetup)

namespace tst_smalldialogs {

// Qt Test runs the private slots; a slot ending in _data fills the table for the slot of the same
// name without that ending. The tests share only m_dir, which lends a path for the revolve file
// name.
class TestSmallDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Each row streams its values in the order of the columns below, and the types must match
    // exactly, hence the qint64(3) instead of a bare 3. An empty button name means that the window
    // is closed instead of a button clicked. The result column is what exec() returns: 1 for
    // accepted, 0 for rejected.
    void multiChoice_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<ChoiceSetup>("setup");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QVector<bool>>("enabled");

        const QStringList numbered{"Choice 1", "Choice 2", "Choice 3"};
        const QVector<bool> all{true, true, true};
        const ChoiceSetup none = [](CMultiChoiceDialog&) {};
        QTest::newRow("OK untouched: the first") << qint64(3) << none << "m_pOKB" << 1 << qint64(0) << numbered << all;
        QTest::newRow("Cancel") << qint64(3) << none << "m_pCancelB" << 0 << qint64(-1) << numbered << all;
        QTest::newRow("closing the window") << qint64(3) << none << "" << 0 << qint64(-1) << numbered << all;
        // With index 1 clicked, the expected state is false, true, false: the clicked choice stays
        // enabled and its neighbours are disabled.
        QTest::newRow("click on the second locks the others")
            << qint64(3) << ChoiceSetup([](CMultiChoiceDialog& d) { d.m_choiceList.at(1)->click(); }) << "m_pOKB"
            << 1 << qint64(1) << numbered << QVector<bool>{false, true, false};
        // The lock is in place when Cancel comes, yet the index reported is -1 and not 2: a
        // rejected dialog hands out no choice.
        QTest::newRow("a click, then Cancel")
            << qint64(3) << ChoiceSetup([](CMultiChoiceDialog& d) { d.m_choiceList.at(2)->click(); })
            << "m_pCancelB" << 0 << qint64(-1) << numbered << QVector<bool>{false, false, true};
        QTest::newRow("texts of the right length")
            << qint64(3) << ChoiceSetup([](CMultiChoiceDialog& d) { d.setChoiceText(QStringList{"Keep", "Add", "Drop"}); })
            << "m_pOKB" << 1 << qint64(0) << QStringList{"Keep", "Add", "Drop"} << all;
        // Three choices are given two texts and then four. Neither list may be applied in part;
        // otherwise the first choice would already read "Keep".
        QTest::newRow("texts too short and too long change nothing")
            << qint64(3) << ChoiceSetup([](CMultiChoiceDialog& d) {
                   d.setChoiceText(QStringList{"Keep", "Add"});
                   d.setChoiceText(QStringList{"Keep", "Add", "Drop", "More"});
               })
            << "m_pOKB" << 1 << qint64(0) << numbered << all;
        // With three choices the valid indices are 0 to 2, so -1 and 3 are the nearest values
        // outside on either side. Text, enabled state and chosen index must all survive the three
        // calls.
        QTest::newRow("index -1 and the count change nothing")
            << qint64(3) << ChoiceSetup([](CMultiChoiceDialog& d) {
                   for (qint64 index : {qint64(-1), qint64(3)}) {
                       d.setChoiceText(index, "Wrong");
                       d.disableChoice(index);
                       d.setChoiceIndex(index);
                   }
               })
            << "m_pOKB" << 1 << qint64(0) << numbered << all;
        // Disabling index 1 leaves the preselected index 0 alone, so OK still gives 0.
        QTest::newRow("one text and one choice disabled")
            << qint64(3) << ChoiceSetup([](CMultiChoiceDialog& d) {
                   d.setChoiceText(2, "Drop species");
                   d.disableChoice(1);
               })
            << "m_pOKB" << 1 << qint64(0) << QStringList{"Choice 1", "Choice 2", "Drop species"}
            << QVector<bool>{true, false, true};
        // Calling setChoiceIndex(2) ends in the same state as a click on the third button: that
        // one is taken and the other two are disabled.
        QTest::newRow("setChoiceIndex leaves and takes only that choice")
            << qint64(3) << ChoiceSetup([](CMultiChoiceDialog& d) { d.setChoiceIndex(2); }) << "m_pOKB" << 1
            << qint64(2) << numbered << QVector<bool>{false, false, true};
        // Here exec() returns 1 although there is nothing to choose, so an accepted result alone
        // does not promise a valid index. A caller has to check for -1 as well.
        QTest::newRow("no choices: OK gives -1") << qint64(0) << none << "m_pOKB" << 1 << qint64(-1) << QStringList()
                                                 << QVector<bool>();
    }

    // Builds the dialog, then lets the row's setup act on it while exec() is running, and compares
    // the state twice: texts and enabled flags just before the last button, result and index after
    // exec() has returned.
    void multiChoice()
    {
        QFETCH(qint64, count);
        QFETCH(ChoiceSetup, setup);
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(qint64, chosen);
        QFETCH(QStringList, texts);
        QFETCH(QVector<bool>, enabled);

        CMultiChoiceDialog dialog(nullptr);
        // Before any choices exist the index is already -1, the same value a cancelled dialog
        // gives.
        QCOMPARE(dialog.getChoiceIndex(), qint64(-1));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose Desired Option"));
        QVERIFY(dialog.isModal());
        dialog.setHeadline("What shall become of the species?");
        dialog.setChoiceCount(count);
        // A second count keeps the choices made.
        if (count > 0)
            dialog.setChoiceCount(5);
        // For a row with 3 choices the call with 5 must leave 3. The row with 0 skips that second
        // call and expects an empty list.
        QCOMPARE(dialog.m_choiceList.size(), int(count));
        // Must exist before exec(), which blocks until the dialog ends; the lambda is run from
        // inside that wait. It captures by reference, which is fine because the locals outlive the
        // exec() call.
        CModalAnswer answer([&](QWidget* window) {
            QCOMPARE(window, &dialog);
            setup(dialog);
            QCOMPARE(choiceTexts(dialog), texts);
            QCOMPARE(enabledChoices(dialog), enabled);
            if (button.isEmpty())
                dialog.close();
            else
                dialog.findChild<QPushButton*>(button)->click();
        });
        QCOMPARE(dialog.exec(), result);
        // Without this check a lambda that was never called would go unnoticed, together with the
        // comparisons inside it.
        QVERIFY(answer.m_answered);
        QCOMPARE(dialog.getChoiceIndex(), chosen);
        QCOMPARE(dialog.m_pTitle->text(), QStringLiteral("What shall become of the species?"));
    }

    void multiChoicePicture()
    {
        CMultiChoiceDialog dialog(nullptr);
        dialog.setHeadline("The reactions file names species the case does not have.");
        dialog.setChoiceCount(3);
        dialog.setChoiceText(QStringList{"Add the new species", "Replace the species", "Keep the species"});
        const QString failure = imageFailure(dialog, "multichoicedialog");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void message()
    {
        CMessageDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.m_pMessageT->text(), QString());
        dialog.changeText("Done.");
        QCOMPARE(dialog.m_pMessageT->text(), QStringLiteral("Done."));
        const QString failure = imageFailure(dialog, "messagedialog");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The picture check left the dialog shown without modality; hiding it lets exec() start
        // from a closed dialog.
        dialog.hide();
        CModalAnswer answer([&](QWidget*) { dialog.m_pCloseB->click(); });
        // Close counts as accepting: exec() gives 1, not 0.
        QCOMPARE(dialog.exec(), 1);
        QVERIFY(answer.m_answered);
    }

    void custom()
    {
        CCustomDialog dialog(nullptr);
        auto* first = new QLabel("The first page");
        auto* second = new QLabel("The second page");
        // The labels are created without a parent. The stack takes them over as its children, so
        // they are deleted together with the dialog and need no delete here.
        dialog.setWidget(first);
        dialog.setWidget(second);
        QCOMPARE(dialog.m_pStackWidget->count(), 2);
        // Adding a second page does not switch to it; the first one stays current.
        QCOMPARE(dialog.m_pStackWidget->currentWidget(), first);
        QCOMPARE(first->parentWidget(), dialog.m_pStackWidget);
        QCOMPARE(second->parentWidget(), dialog.m_pStackWidget);
        const QString failure = imageFailure(dialog, "customdialog");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // isVisible is true only when the parents are shown too, so these two checks have to
        // follow imageFailure, which shows the dialog.
        QVERIFY(first->isVisible());
        QVERIFY(!second->isVisible());
    }

    // A count that is not a multiple of 4 warns and leaves the dialog open,
    // the file dialog not asked.
    void revolveWarns()
    {
        int asked = 0;
        // The answerer is set on the class, not on one dialog, and refers to the local counter. It
        // is therefore removed again before this function ends.
        CFileBrowser::setAnswerer([&](const QString&, const QString&) {
            ++asked;
            return QString();
        });
        CRevolveDialog dialog(nullptr);
        QCOMPARE(dialog.m_nRevolveAxis, 0);
        QCOMPARE(dialog.m_nRevolvePoints, qint64(4));
        QCOMPARE(dialog.m_pRevolvePointE->minimum(), 4);
        QCOMPARE(dialog.m_pRevolvePointE->maximum(), 2400);
        dialog.show();
        dialog.m_pRevolveAxisCB->setCurrentIndex(1);
        // The spin box accepts 6, which lies between 4 and 2400, but 6 modulo 4 is 2, so the value
        // gets as far as the check behind OK.
        dialog.m_pRevolvePointE->setValue(6);
        // Created before the click because the warning opens and has to be answered while click()
        // is still running.
        CMessageBoxRecorder box;
        dialog.m_pOKB->click();
        QVERIFY(box.m_answered);
        QCOMPARE(box.m_title, QStringLiteral("Revolve Points"));
        QCOMPARE(box.m_text, QStringLiteral("Revolve points value must be devided by 4"));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.result() != QDialog::Accepted);
        // The dialog has copied the entered points and axis into its fields even though it refused
        // them. Only the file name is still empty, so these fields say nothing about acceptance;
        // result() does.
        QCOMPARE(dialog.m_nRevolvePoints, qint64(6));
        QCOMPARE(dialog.m_nRevolveAxis, 1);
        QCOMPARE(dialog.m_sFileName, QString());
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(asked, 0);
        dialog.m_pCancelB->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // 4 and 2400 are the ends of the spin box range and both multiples of 4, so they must pass the
    // check. The three rows also cover the axis indices 0, 1 and 2.
    void revolveAccepts_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("axis");
        QTest::newRow("4, the smallest") << 4 << 0;
        QTest::newRow("8 about Z") << 8 << 2;
        QTest::newRow("2400, the largest") << 2400 << 1;
    }

    // Presses OK twice: first with an empty answer from the file question, then with a path, and
    // checks that only the second press accepts the dialog.
    void revolveAccepts()
    {
        QFETCH(int, points);
        QFETCH(int, axis);
        const QString path = m_dir.filePath(QStringLiteral("revolved-%1.x").arg(points));
        QStringList captions;
        QString answer;
        // The lambda reads answer anew at each call. It is empty for the first OK, which stands
        // for a cancelled file dialog, and holds the path for the second.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString&) {
            captions << caption;
            return answer;
        });
        CRevolveDialog dialog(nullptr);
        dialog.show();
        dialog.m_pRevolveAxisCB->setCurrentIndex(axis);
        dialog.m_pRevolvePointE->setValue(points);
        // A cancelled file dialog keeps the dialog open; the next OK asks again.
        dialog.m_pOKB->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.m_sFileName, QString());
        QCOMPARE(dialog.m_nRevolvePoints, qint64(points));
        answer = path;
        dialog.m_pOKB->click();
        CFileBrowser::setAnswerer(nullptr);
        // Two captions mean one file question for each press of OK, none skipped and none
        // repeated.
        QCOMPARE(captions, (QStringList{"Select grid file", "Select grid file"}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.m_nRevolveAxis, axis);
        QCOMPARE(dialog.m_nRevolvePoints, qint64(points));
        QCOMPARE(dialog.m_sFileName, path);
    }

    void revolvePicture()
    {
        CRevolveDialog dialog(nullptr);
        const QString failure = imageFailure(dialog, "revolvedialog");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_smalldialogs

using tst_smalldialogs::TestSmallDialogs;

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSmallDialogs)
#include "tst_smalldialogs.moc"
