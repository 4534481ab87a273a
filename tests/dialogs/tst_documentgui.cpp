// CDocumentGui's messages and its yes-or-no questions as the user sees them:
// the icon, the buttons, the default, the parent, and the answer each button
// gives, on the real message boxes answered from a timer; and what it says
// and answers when no one can see a box.
#include "dialogs/documentgui.h"
#include "support/modalanswer.h"
#include "support/outputcapture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

namespace tst_documentgui {

// Drives CDocumentGui through real QMessageBox windows and compares what they show and return.
// Each data function fills a table and its twin test runs once per row: it builds a gui with
// AUDIENCE_ALWAYS, sets up a CModalAnswer, and only then makes the call, which comes back once the
// box is answered. The callback copies the box's state into locals and clicks a button; the
// comparisons follow after the call. unattended() takes the other path, with a default-constructed
// gui and a capture of the standard error in place of the boxes.
class TestDocumentGui : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void questions_data();
    void questions();
    void unattended();
};

// Enum values travel through the table as int, a type Qt Test columns take without registering a
// metatype; boxes() casts click back to a StandardButton.
void TestDocumentGui::boxes_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("click");
    QTest::addColumn<bool>("answer");
    // Both lists stand in sorted order, because boxes() sorts the texts it collects before
    // comparing. The order in which the box returns its buttons therefore does not matter.
    const QStringList ok{"OK"};
    const QStringList yesNo{"No", "Yes"};
    // NoButton in the default column of the two message rows means that boxes() leaves the default
    // unchecked. Their answer is false because a message returns nothing and result keeps its
    // initial value.
    QTest::newRow("critical message: OK alone")
        << "critical" << int(QMessageBox::Critical) << ok << int(QMessageBox::NoButton) << int(QMessageBox::Ok) << false;
    QTest::newRow("warning message: OK alone")
        << "warning" << int(QMessageBox::Warning) << ok << int(QMessageBox::NoButton) << int(QMessageBox::Ok) << false;
    QTest::newRow("question answered Yes")
        << "ask" << int(QMessageBox::Question) << yesNo << int(QMessageBox::No) << int(QMessageBox::Yes) << true;
    QTest::newRow("question answered No")
        << "ask" << int(QMessageBox::Question) << yesNo << int(QMessageBox::No) << int(QMessageBox::No) << false;
}

void TestDocumentGui::boxes()
{
    QFETCH(QString, call);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, click);
    QFETCH(bool, answer);

    // AUDIENCE_ALWAYS makes the boxes appear even where a default-constructed gui counts as
    // unattended, as in unattended().
    CDocumentGui gui(CDocumentGui::AUDIENCE_ALWAYS);
    QString title, text;
    QStringList shown;
    // No QMessageBox icon or button has the value -1, so a callback that never reads a box cannot
    // leave a matching value behind. parentless starts as false for the same reason.
    int shownIcon = -1;
    int shownDefault = -1;
    bool parentless = false;
    // The reply has to exist before the call below, which does not return until someone has
    // answered the box.
    CModalAnswer reply([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // A window that is not a message box is closed so that the call can return; the title and
        // the other locals then keep their start values and the comparisons fail.
        if (!box) {
            window->close();
            return;
        }
        title = box->windowTitle();
        text = box->text();
        shownIcon = int(box->icon());
        parentless = !box->parentWidget();
        // Button texts may carry the mnemonic marker, so "&Yes" is compared as "Yes". text()
        // returns a copy, and the button itself stays as it is.
        for (QAbstractButton* button : box->buttons())
            shown.append(button->text().remove('&'));
        // defaultButton() is null when the box has none; that is recorded as 0, the value of
        // NoButton.
        shownDefault = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : 0;
        // The click comes last because it ends the box, so everything must be read before it. A
        // row may only name a button its box has, since button() returns null for others.
        box->button(QMessageBox::StandardButton(click))->click();
    });
    bool result = false;
    if (call == "critical")
        gui.showCriticalMessage("Input Error", "Please enter the annotation text");
    else if (call == "warning")
        gui.showWarningMessage("Input Error", "Please enter the annotation text");
    else
        result = gui.ask("Input Error", "Please enter the annotation text");
    // The checks stand here and not in the callback, because a failing QVERIFY or QCOMPARE only
    // returns from the function it stands in.
    QVERIFY(reply.m_answered);
    QCOMPARE(title, QString("Input Error"));
    QCOMPARE(text, QString("Please enter the annotation text"));
    QCOMPARE(shownIcon, icon);
    QVERIFY(parentless);
    shown.sort();
    QCOMPARE(shown, buttons);
    if (defaultButton != QMessageBox::NoButton)
        QCOMPARE(shownDefault, defaultButton);
    QCOMPARE(result, answer);
}

// Two enumerations meet in this table: icon and defaultButton hold IDocumentGui values that go
// into the question, while shownDefault and click hold QMessageBox values read from the box or
// clicked on it.
void TestDocumentGui::questions_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("details");
    QTest::addColumn<bool>("parented");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("shownDefault");
    QTest::addColumn<int>("click");
    QTest::addColumn<bool>("answer");
    const QStringList yesNo{"No", "Yes"};
    QTest::newRow("warning over a widget, No the default, answered Yes")
        << int(IDocumentGui::ICON_WARNING) << false << int(IDocumentGui::DEFAULT_NO) << QString() << true << yesNo
        << int(QMessageBox::No) << int(QMessageBox::Yes) << true;
    QTest::newRow("question, Yes the default, answered No")
        << int(IDocumentGui::ICON_QUESTION) << false << int(IDocumentGui::DEFAULT_YES) << QString() << false << yesNo
        << int(QMessageBox::Yes) << int(QMessageBox::No) << false;
    // With Cancel asked for, the box has Cancel in place of No. DEFAULT_NO therefore falls on
    // Cancel, and answering Cancel gives false, just as No does.
    QTest::newRow("warning with Cancel and details, answered Cancel")
        << int(IDocumentGui::ICON_WARNING) << true << int(IDocumentGui::DEFAULT_NO) << QString("Use it anyway?") << true
        << QStringList{"Cancel", "Yes"} << int(QMessageBox::Cancel) << int(QMessageBox::Cancel) << false;
    // The 0 is what questions() records when the box names no default button.
    QTest::newRow("no default named, answered Yes")
        << int(IDocumentGui::ICON_WARNING) << false << int(IDocumentGui::DEFAULT_UNSET) << QString() << false << yesNo
        << 0 << int(QMessageBox::Yes) << true;
}

// Runs two boxes per row: the question with its details and buttons, then a plain message with the
// same icon and parent.
void TestDocumentGui::questions()
{
    QFETCH(int, icon);
    QFETCH(bool, cancel);
    QFETCH(int, defaultButton);
    QFETCH(QString, details);
    QFETCH(bool, parented);
    QFETCH(QStringList, buttons);
    QFETCH(int, shownDefault);
    QFETCH(int, click);
    QFETCH(bool, answer);

    CDocumentGui gui(CDocumentGui::AUDIENCE_ALWAYS);
    // The widget is never shown. It only serves as a parent whose address can be compared, and it
    // outlives both boxes.
    QWidget dock;
    IDocumentGui::SQuestion question{IDocumentGui::Icon_e(icon), "Reset Fractions",
                                     "Would you like to reset the components' fraction?", details, cancel,
                                     IDocumentGui::DefaultButton_e(defaultButton), parented ? &dock : nullptr};
    QStringList shown;
    int seenIcon = -1, seenDefault = -1;
    QString seenDetails;
    QWidget* seenParent = nullptr;
    CModalAnswer reply([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            window->close();
            return;
        }
        seenIcon = int(box->icon());
        seenDetails = box->informativeText();
        seenParent = box->parentWidget();
        for (QAbstractButton* button : box->buttons())
            shown.append(button->text().remove('&'));
        seenDefault = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : 0;
        box->button(QMessageBox::StandardButton(click))->click();
    });
    const bool result = gui.askQuestion(question);
    QVERIFY(reply.m_answered);
    // Indexed by IDocumentGui::Icon_e, so the entries must follow the order of that enumeration: a
    // row with ICON_WARNING has to find QMessageBox::Warning at its index.
    const int icons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Question};
    QCOMPARE(seenIcon, icons[icon]);
    QCOMPARE(seenDetails, details);
    QCOMPARE(seenParent, parented ? &dock : nullptr);
    shown.sort();
    QCOMPARE(shown, buttons);
    QCOMPARE(seenDefault, shownDefault);
    QCOMPARE(result, answer);

    // A message over the widget: OK alone, the default.
    shown.clear();
    CModalAnswer told([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        QVERIFY(box);
        seenIcon = int(box->icon());
        seenParent = box->parentWidget();
        seenDefault = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : 0;
        box->button(QMessageBox::Ok)->click();
    });
    gui.showMessage(IDocumentGui::Icon_e(icon), "Recording", "Recording was cancelled.", parented ? &dock : nullptr);
    QVERIFY(told.m_answered);
    QCOMPARE(seenIcon, icons[icon]);
    QCOMPARE(seenParent, parented ? &dock : nullptr);
    QCOMPARE(seenDefault, int(QMessageBox::Ok));
}

// On the offscreen platform no one sees a box: the lines go to the standard
// error, and a question takes the answer Enter would give.
void TestDocumentGui::unattended()
{
    CDocumentGui gui;
    QVERIFY(!gui.isAttended());
    // Descriptor 2 is the standard error. The capture has to start before the first question,
    // because the text compared at the end covers all four calls.
    COutputCapture err(2);
    QVERIFY(err.isCapturing());
    // The braces leave out the parent, the last member of the question, in this and the next two
    // calls.
    const bool yes = gui.askQuestion({IDocumentGui::ICON_QUESTION, "Record Scope", "Record this surface only?",
                                      QString(), false, IDocumentGui::DEFAULT_YES});
    // Cancel stands in for No here too, so the default answer is reported as "Cancel" and returned
    // as false.
    const bool cancelled = gui.askQuestion({IDocumentGui::ICON_WARNING, "Invalid (I,J,K)", "Outside the zone.",
                                            "Use the nearest cell?", true, IDocumentGui::DEFAULT_NO});
    // Without a named default the question still needs an answer: it is No, both in the printed
    // line and in the returned value.
    const bool unset = gui.askQuestion({IDocumentGui::ICON_WARNING, "Delete Items", "Delete them?", QString(), false,
                                        IDocumentGui::DEFAULT_UNSET});
    gui.showMessage(IDocumentGui::ICON_WARNING, "Recording", "Recording was cancelled.", nullptr);
    QVERIFY(yes);
    QVERIFY(!cancelled);
    QVERIFY(!unset);
    // Each entry is the title, a colon and the text; details follow on a line of their own, and a
    // question ends with the answer taken. The message has no answer line.
    QCOMPARE(err.text(), QByteArray("Record Scope: Record this surface only?\nNo one can answer: Yes\n"
                                    "Invalid (I,J,K): Outside the zone.\nUse the nearest cell?\n"
                                    "No one can answer: Cancel\n"
                                    "Delete Items: Delete them?\nNo one can answer: No\n"
                                    "Recording: Recording was cancelled.\n"));
}

} // namespace tst_documentgui

using tst_documentgui::TestDocumentGui;

// The macro defines main(), which must stand outside the namespace; the using declaration above
// makes the class name known here.
QTEST_MAIN(TestDocumentGui)

#include "tst_documentgui.moc"
