// The validated line edits: the verdict, colour, signal and value of texts of
// every kind, the palette restored after red text, the signal on texts set
// from code, and bounds set on an edit that already shows a number.
#include "dialogs/clearbutton.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// QtTest carries table cells in QVariant, which takes only types known to the meta type system.
// Without this line addColumn and QFETCH for the kind would not compile.
Q_DECLARE_METATYPE(Validator_e)

namespace {

QColor textColour(const QWidget& widget, QPalette::ColorGroup group)
{
    return widget.palette().color(group, QPalette::Text);
}

bool showsRed(const QWidget& widget)
{
    // A palette keeps a separate text colour for the active, inactive and disabled state. Checking
    // one group alone would miss an edit that loses its red when the window goes to the
    // background.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (textColour(widget, group) != QColor(Qt::red))
            return false;
    return true;
}

// Whether the clear buttons of the window's edits show as they will stay: a
// button fades in with the edit's first text and out with its last.
bool clearButtonsAtRest(const QWidget& window)
{
    // An edit that has no button yet passes, since the inner loop finds nothing to check. That is
    // the state of an empty edit still waiting for its first text.
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        // The comparison with 0 or 1 is exact, so a button caught in mid-fade, at 0.98 for
        // instance, counts as not at rest.
        const qreal shown = edit->text().isEmpty() ? 0.0 : 1.0;
        for (const QToolButton* button : edit->findChildren<QToolButton*>()) {
            // The class of Qt's clear button is private, so its opacity is read by property name.
            // A button without that property counts as not at rest, which makes the wait run out
            // instead of passing unnoticed.
            const QVariant opacity = button->property("opacity");
            if (!opacity.isValid() || opacity.toReal() != shown)
                return false;
        }
    }
    return true;
}

bool showsApplicationColours(const QWidget& widget)
{
    // Passing the widget asks for the palette the application holds for that widget's class, which
    // may differ from the general one.
    const QPalette application = QApplication::palette(&widget);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (textColour(widget, group) != application.color(group, QPalette::Text))
            return false;
    return true;
}

} // namespace

class TestLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void vectorEditIsThreeReals();
    void validTextRestoresTheApplicationPalette();
    void textSetByCodeIsAnnounced();
    void boundsJudgeTheShownText();
    void clearButtonComesWithText_data();
    void clearButtonComesWithText();
};

// Rows give kind, text, verdict and the number read back. The value column also tells apart two
// sorts of valid text: those that yield a number and those that have no single number to yield.
void TestLineEdit::texts_data()
{
    QTest::addColumn<Validator_e>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    // Expected from getDoubleValue() when the edit holds no usable number, because the text is
    // empty or refused.
    const double unset = 999999.0;
    // Empty text is valid for these kinds, but its value is the unset one and not 0. The 7 lies
    // beyond the last kind and stands for an unknown one.
    for (int kind : {0, 1, 2, 3, 4, 7})
        QTest::newRow(qPrintable(QStringLiteral("empty text, kind %1").arg(kind)))
            << Validator_e(kind) << QString() << true << unset;
    QTest::newRow("real in exponent form") << Validator_Double << "1e3" << true << 1000.0;
    QTest::newRow("real with blanks around") << Validator_Double << " -2.5 " << true << -2.5;
    QTest::newRow("real of letters") << Validator_Double << "abc" << false << unset;
    QTest::newRow("inf fails the bounds") << Validator_Double << "inf" << false << unset;
    QTest::newRow("nan fails the bounds") << Validator_Double << "nan" << false << unset;
    // The counterpart to the row for inf: with no bounds set, the largest finite double still has
    // to pass.
    QTest::newRow("largest finite real") << Validator_Double << "1.7976931348623157e308" << true
                                         << 1.7976931348623157e308;
    QTest::newRow("integer") << Validator_Integer << "-42" << true << -42.0;
    QTest::newRow("integer with a fraction") << Validator_Integer << "2.5" << false << unset;
    // 3000000000 is above 2147483647, the largest signed 32-bit integer, though it is a whole
    // number.
    QTest::newRow("integer beyond 32 bits") << Validator_Integer << "3000000000" << false << unset;
    // A valid triple reports 0, not the unset value, which is kept for empty and refused text.
    QTest::newRow("three reals by one blank") << Validator_DVector << "1 2.5 -3" << true << 0.0;
    QTest::newRow("three reals by several blanks") << Validator_DVector << "1   2  3" << true << 0.0;
    QTest::newRow("three reals by commas") << Validator_DVector << "1,2,3" << true << 0.0;
    QTest::newRow("three reals by comma and blank") << Validator_DVector << "1, 2, 3" << true << 0.0;
    // Empty pieces between separators do not count. "1,,2,,3" therefore has three numbers and
    // passes, while "1,,2" below has only two and fails.
    QTest::newRow("three reals by double commas") << Validator_DVector << "1,,2,,3" << true << 0.0;
    QTest::newRow("two reals") << Validator_DVector << "1 2" << false << unset;
    QTest::newRow("four reals") << Validator_DVector << "1 2 3 4" << false << unset;
    QTest::newRow("three reals by semicolons") << Validator_DVector << "1;2;3" << false << unset;
    QTest::newRow("two reals by two commas") << Validator_DVector << "1,,2" << false << unset;
    QTest::newRow("three integers") << Validator_IVector << "1 -2 3" << true << 0.0;
    QTest::newRow("integer triple with a fraction") << Validator_IVector << "1 2.5 3" << false << unset;
    QTest::newRow("no check takes letters") << Validator_None << "abc" << true << 0.0;
    QTest::newRow("unknown kind takes letters") << Validator_e(7) << "abc" << true << 0.0;
}

// Runs one row: brings the edit into a known state, sets the text once and checks verdict, value,
// colours, signal and text together.
void TestLineEdit::texts()
{
    QFETCH(Validator_e, kind);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    QWidget form;
    auto* edit = new CLineEdit(&form, kind);
    QCOMPARE(edit->parent(), &form);
    // Start from a text of another verdict, so that the change is seen.
    edit->setText(valid ? QStringLiteral("x y z w") : QStringLiteral("1"));
    // These kinds take any text, so no start text has another verdict. The 7 at least differs from
    // both the empty text and "abc" of their rows, and a line edit reports a change only when the
    // text really differs.
    if (kind == Validator_None || kind > Validator_IVector)
        edit->setText(QStringLiteral("7"));
    // The spy comes after the start texts, so it counts only the signal of the text under test.
    QSignalSpy spy(edit, &CLineEdit::SignalTextChanged);
    edit->setText(text);

    QCOMPARE(edit->isValid(), valid);
    // QCOMPARE allows doubles a tiny relative difference. An expected 0 gets no such slack and
    // matches only zero.
    QCOMPARE(edit->getDoubleValue(), value);
    QCOMPARE(showsRed(*edit), !valid);
    // showsRed() turns false as soon as one group is not red, so a palette restored only in part
    // would satisfy the line above. This one needs the three groups to match.
    QCOMPARE(showsApplicationColours(*edit), valid);
    QCOMPARE(spy.count(), valid ? 1 : 0);
    if (valid)
        QCOMPARE(spy.first().at(0).toString(), text);
    QCOMPARE(edit->text(), text);   // invalid text stays as typed
}

void TestLineEdit::vectorEditIsThreeReals()
{
    QWidget form;
    auto* edit = new CDVectorLineEdit(&form);
    // The meta object gives the derived name only if the class has its own Q_OBJECT. Without it
    // the name would be that of the base class.
    QCOMPARE(edit->metaObject()->className(), "CDVectorLineEdit");
    QCOMPARE(edit->metaObject()->superClass()->className(), "CLineEdit");
    QTest::keyClicks(edit, "1 2");
    QVERIFY(!edit->isValid());
    QVERIFY(showsRed(*edit));
    // The blank and the 3 are appended to "1 2", so the verdict turns while the user types on,
    // with no new text set.
    QTest::keyClicks(edit, " 3");
    QVERIFY(edit->isValid());
    QVERIFY(showsApplicationColours(*edit));
}

void TestLineEdit::validTextRestoresTheApplicationPalette()
{
    CLineEdit edit(nullptr, Validator_Double);
    QPalette blue = edit.palette();
    // Setting a role without naming a group changes it in the active, inactive and disabled groups
    // alike.
    blue.setColor(QPalette::Text, Qt::blue);
    edit.setPalette(blue);
    QTest::keyClicks(&edit, "1x");
    QVERIFY(showsRed(edit));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("1"));
    QVERIFY(showsApplicationColours(edit));
    // The colour that comes back is the application's, not the blue the edit had before it turned
    // red. A palette set on the edit from outside does not survive a refused text.
    QVERIFY(textColour(edit, QPalette::Active) != QColor(Qt::blue));
}

void TestLineEdit::textSetByCodeIsAnnounced()
{
    CLineEdit edit(nullptr, Validator_Integer);
    QStringList heard;
    connect(&edit, &CLineEdit::SignalTextChanged, [&heard](const QString& text) { heard << text; });
    edit.setText(QStringLiteral("12"));
    edit.setText(QStringLiteral("1.5"));
    edit.setText(QStringLiteral("-3"));
    edit.clear();
    // "1.5" is missing because refused text is not announced. The empty string is there because
    // clearing gives a valid text.
    QCOMPARE(heard, QStringList({"12", "-3", ""}));
}

void TestLineEdit::boundsJudgeTheShownText()
{
    CLineEdit edit(nullptr, Validator_Double);
    edit.setText(QStringLiteral("3"));
    QSignalSpy heard(&edit, &CLineEdit::SignalTextChanged);
    // The text 3 lies outside 0 to 2, so the new bounds alone turn the verdict, the colour and the
    // value. The wider bounds below bring 3.0 back without the text being set again.
    edit.setBounds(0.0, 2.0);
    QVERIFY(!edit.isValid());
    QVERIFY(showsRed(edit));
    QCOMPARE(edit.getDoubleValue(), 999999.0);
    edit.setBounds(0.0, 5.0);
    QVERIFY(edit.isValid());
    QVERIFY(showsApplicationColours(edit));
    QCOMPARE(edit.getDoubleValue(), 3.0);
    // Changing the bounds is no edit of the text.
    QCOMPARE(heard.count(), 0);
}

void TestLineEdit::clearButtonComesWithText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("typed");
    // Typing is paired only with an empty start. The other rows replace the whole text from code.
    QTest::newRow("empty, then typed") << QString() << true;
    QTest::newRow("empty, then set by code") << QString() << false;
    QTest::newRow("holding text from the start") << QStringLiteral("wing") << false;
}

// An edit given its button at its first text looks at every step as one that
// had it from the start: the placeholder alone, the button beside the text,
// and gone again with the text.
void TestLineEdit::clearButtonComesWithText()
{
    QFETCH(QString, start);
    QFETCH(bool, typed);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QLineEdit* edits[2];
    // The reference to the pointer lets the loop fill the array. Both edits get the same text,
    // placeholder and layout, so a difference in the pictures can only come from how the button
    // was enabled.
    for (QLineEdit*& edit : edits) {
        edit = new QLineEdit(start, &window);
        edit->setPlaceholderText(QStringLiteral("Filter"));
        // Neither draws a blinking cursor into the pictures.
        edit->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(edit);
    }
    QLineEdit* const atOnce = edits[0];
    QLineEdit* const withText = edits[1];
    atOnce->setClearButtonEnabled(true);
    CClearButton::enableWithText(withText);
    // An edit that already holds text gets its button at once. An empty one has none until text
    // arrives.
    QCOMPARE(withText->isClearButtonEnabled(), !start.isEmpty());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A wait that runs out after 5 seconds yields false without comparing pictures.
    const auto sameLook = [&] {
        // The button fades in and out over 160 ms: the edits are compared
        // once the fades are over.
        return QTest::qWaitFor([&] { return clearButtonsAtRest(window); }, 5000)
               && atOnce->grab().toImage() == withText->grab().toImage();
    };
    QVERIFY(sameLook());
    for (QLineEdit* edit : edits) {
        if (typed)
            QTest::keyClicks(edit, QStringLiteral("tip"));
        else
            edit->setText(start + QStringLiteral("tip"));
    }
    QVERIFY(withText->isClearButtonEnabled());
    QVERIFY(sameLook());
    for (QLineEdit* edit : edits)
        edit->clear();
    QVERIFY(sameLook());
    // Text coming back after a clear is a case of its own: the button has been enabled before and
    // only has to fade in again.
    withText->setText(QStringLiteral("tip"));
    atOnce->setText(QStringLiteral("tip"));
    QVERIFY(sameLook());
}

// Widgets need a QApplication, which this macro creates when QtWidgets is in use. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
