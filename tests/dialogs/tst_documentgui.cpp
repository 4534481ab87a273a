// CDocumentGui's messages and its yes-or-no question as the user sees them:
// the icon, the buttons, the default, no parent, and the answer each button
// gives, on the real message boxes answered from a timer.
#include "dialogs/documentgui.h"
#include "support/modalanswer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

namespace tst_documentgui {

class TestDocumentGui : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
};

void TestDocumentGui::boxes_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("click");
    QTest::addColumn<bool>("answer");
    const QStringList ok{"OK"};
    const QStringList yesNo{"No", "Yes"};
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

    CDocumentGui gui(CDocumentGui::AUDIENCE_ALWAYS);
    QString title, text;
    QStringList shown;
    int shownIcon = -1;
    int shownDefault = -1;
    bool parentless = false;
    CModalAnswer reply([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            window->close();
            return;
        }
        title = box->windowTitle();
        text = box->text();
        shownIcon = int(box->icon());
        parentless = !box->parentWidget();
        for (QAbstractButton* button : box->buttons())
            shown.append(button->text().remove('&'));
        shownDefault = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : 0;
        box->button(QMessageBox::StandardButton(click))->click();
    });
    bool result = false;
    if (call == "critical")
        gui.showCriticalMessage("Input Error", "Please enter the annotation text");
    else if (call == "warning")
        gui.showWarningMessage("Input Error", "Please enter the annotation text");
    else
        result = gui.ask("Input Error", "Please enter the annotation text");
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

} // namespace tst_documentgui

using tst_documentgui::TestDocumentGui;

QTEST_MAIN(TestDocumentGui)

#include "tst_documentgui.moc"
