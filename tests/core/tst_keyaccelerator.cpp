// Display texts of every built-in key and mouse binding and the rules by which
// a binding matches the held buttons, drag and keys.

#include "core/keyaccelerator.h"

#include <QtTest>

namespace {

// The names the platform gives Control and the Mac's Option key.
#ifdef Q_OS_MACOS
const QString Cmd = QString(QChar(0x2318));
// Only the "! + R" row uses this name. The plain "Alt" texts in the table are written out, so they
// stay "Alt" on every platform.
const char* const kOption = "Option";
#else
// Takes the place of "@" in the table, so "@+ F" is expected as "Ctrl+ F". It is also the whole
// expected text of a binding that holds Control alone.
const QString Cmd = QStringLiteral("Ctrl");
// Here "! + R" becomes "Alt + R". The space before the plus marks an ordinary key joined to the
// next one, while the Alt modifier is written "Alt+ " as in "Alt+ Left Mouse Button".
const char* const kOption = "Alt";
#endif

// Expected display text per operation (rows in Accelerator_e order) and key
// preset (columns 0 "Pointwise" to 4 "Tecplot"); "@" stands for Control's
// name and "!" for the Option key's.
const char* const kExpectedTexts[30][5] = {
    {"Space", "Space", "Space", "Space", "Space"},
    {"+", "+", "+", "+", "Middle Mouse Button + Drag Up"},
    {"-", "-", "-", "-", "Middle Mouse Button + Drag Down"},
    {"Shift+ Right Mouse Button + Drag", "Left Mouse Button + Drag", "Left Mouse Button + Drag",
     "Right Mouse Button + Drag", "Right Mouse Button + Drag"},
    {"@+ Right Mouse Button + Drag", "Middle Mouse Button + Drag", "@+ Left Mouse Button + Drag",
     "Left Mouse Button + Drag", "Left Mouse Button + Drag"},
    {"@+ Shift+ Right Mouse Button", "@+ Shift+ Right Mouse Button", "@+ Left Mouse Button",
     "@+ Left Mouse Button", "O"},
    {"Left Mouse Button + Drag", "Alt+ Left Mouse Button + Drag", "Right Mouse Button + Drag",
     "Alt+ Right Mouse Button + Drag", "Left Mouse Button + Drag"},
    {"Shift+ Left Mouse Button + Drag", "Alt+ Shift+ Left Mouse Button + Drag",
     "Shift+ Right Mouse Button + Drag", "Alt+ Shift+ Right Mouse Button + Drag",
     "Shift+ Left Mouse Button + Drag"},
    {"Shift+ Middle Mouse Button + Drag", "Shift+ Right Mouse Button + Drag",
     "Shift+ Middle Mouse Button + Drag", "Shift+ Middle Mouse Button + Drag",
     "Shift+ Middle Mouse Button + Drag"},
    {"@+ Alt+ Left Mouse Button + Drag", "@+ Alt+ Left Mouse Button + Drag",
     "@+ Alt+ Left Mouse Button + Drag", "@+ Alt+ Left Mouse Button + Drag",
     "@+ Alt+ Left Mouse Button + Drag"},
    {"Left Mouse Button", "Left Mouse Button", "Right Mouse Button", "Left Mouse Button",
     "Left Mouse Button"},
    {"Right Mouse Button", "Right Mouse Button", "Alt+ Right Mouse Button", "Right Mouse Button",
     "Right Mouse Button"},
    {"Middle Mouse Button", "Middle Mouse Button", "Middle Mouse Button", "Middle Mouse Button",
     "@+ F"},
    {"Shift+ F2", "Shift+ F2", "Shift+ F2", "Shift+ F2", "Shift+ F2"},
    {"! + R", "! + R", "! + R", "! + R", "! + R"},
    {"Alt", "Alt", "Alt", "Alt", "Alt"},
    {"@+ Middle Mouse Button + Drag", "@+ Middle Mouse Button + Drag",
     "@+ Middle Mouse Button + Drag", "@+ Left Mouse Button", "@+ Middle Mouse Button + Drag"},
    {"7", "7", "7", "7", "7"},
    {"8", "8", "8", "8", "8"},
    {"9", "9", "9", "9", "9"},
    {"@+ Left", "@+ Left", "@+ Left", "@+ Left", "@+ Left"},
    {"@+ Right", "@+ Right", "@+ Right", "@+ Right", "@+ Right"},
    {"@+ Up", "@+ Up", "@+ Up", "@+ Up", "@+ Up"},
    {"@+ Down", "@+ Down", "@+ Down", "@+ Down", "@+ Down"},
    {"@+ Shift+ Left", "@+ Shift+ Left", "@+ Shift+ Left", "@+ Shift+ Left", "@+ Shift+ Left"},
    {"@+ Shift+ Right", "@+ Shift+ Right", "@+ Shift+ Right", "@+ Shift+ Right", "@+ Shift+ Right"},
    {"@+ Shift+ Up", "@+ Shift+ Up", "@+ Shift+ Up", "@+ Shift+ Up", "@+ Shift+ Up"},
    {"@+ Shift+ Down", "@+ Shift+ Down", "@+ Shift+ Down", "@+ Shift+ Down", "@+ Shift+ Down"},
    {"Alt+ Left Mouse Button", "Alt+ Left Mouse Button", "Alt+ Left Mouse Button",
     "Alt+ Left Mouse Button", "Alt+ Left Mouse Button"},
    {"F", "F", "F", "F", "F"},
};

// Used only in the names of the test rows. The order must follow the columns of kExpectedTexts, or
// a failure would be reported under the wrong preset.
const char* const kPresetNames[5] = {"Pointwise", "Fieldview", "Gridgen", "Fast", "Tecplot"};

// Gives the keys a binding tolerates without requiring them. They depend on the operation alone,
// not on the preset, and they never show in the display text: the X rotation reads just "7"
// although it has three optional keys.
QVector<int> expectedOptionalKeys(int op)
{
    // The lists are compared element by element later, so the order of the three rotation keys
    // matters as well as their presence.
    switch (op) {
    case AcceleratorSelectOnBox:
    case AcceleratorSelectInBox:
    case AcceleratorSelect:
        return {Qt::Key_Control};
    case AcceleratorRotateScreenX:
    case AcceleratorRotateScreenY:
    case AcceleratorRotateScreenZ:
        return {Qt::Key_PageUp, Qt::Key_Control, Qt::Key_PageDown};
    default:
        return {};
    }
}

// Fetches one built-in binding by operation and preset, so that the matching rows test the real
// table and not hand-made copies of it.
SKeyAccelerator binding(Accelerator_e op, int preset)
{
    // The table is flat, with all presets of one operation side by side. Operation 1 with preset 4
    // is entry 1 * 5 + 4 = 9. A preset outside 0 to 4 would land in a neighbouring operation's
    // entries.
    return SKeyAccelerator::defaultTable().at(op * SKeyAccelerator::KeyPresetCount + preset);
}

} // namespace

// Test columns carry their values in QVariant, which needs the type declared to the meta-type
// system. The declaration has to stand at global scope and before the first column of this type.
Q_DECLARE_METATYPE(SKeyAccelerator)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestKeyAccelerator : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this function with defaultBindings by the "_data" suffix and runs that test
    // once for each row made here, 30 * 5 = 150 in all.
    void defaultBindings_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<int>>("optional");
        for (int op = 0; op < 30; ++op) {
            for (int preset = 0; preset < 5; ++preset) {
                const QString row = QStringLiteral("operation %1, %2").arg(op).arg(kPresetNames[preset]);
                // The index is computed with a literal 5 and not with the class's own constant, so
                // a changed preset count shows up as a failure. "@" is replaced before "!";
                // neither name contains the other mark, so the second replacement cannot touch the
                // result of the first.
                QTest::newRow(qPrintable(row))
                    << op * 5 + preset
                    << QString::fromUtf8(kExpectedTexts[op][preset]).replace(QLatin1Char('@'), Cmd)
                           .replace(QLatin1Char('!'), QLatin1String(kOption))
                    << expectedOptionalKeys(op);
            }
        }
    }

    // Checks one table entry per row, both its text and its optional keys, since the text alone
    // would not reveal a lost optional key.
    void defaultBindings()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QVector<int>, optional);
        const QVector<SKeyAccelerator> table = SKeyAccelerator::defaultTable();
        // The size comes first because a failed QCOMPARE leaves the function, so a table that is
        // too short is reported here and not indexed past its end.
        QCOMPARE(table.size(), 150);
        QCOMPARE(table[index].getName(), text);
        QCOMPARE(table[index].optionalKeyList, optional);
    }

    // Covers combinations that the built-in table lacks, using records constructed directly from
    // three button flags, a drag code and the keys.
    void displayText_data()
    {
        QTest::addColumn<SKeyAccelerator>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << SKeyAccelerator() << QString();
        // A modifier with nothing after it drops its plus sign: the text is "Ctrl", not "Ctrl+ ".
        QTest::newRow("control alone")
            << SKeyAccelerator(false, false, false, 0, Qt::Key_Control) << Cmd;
        QTest::newRow("left and right button")
            << SKeyAccelerator(true, false, true, 0)
            << QStringLiteral("Left Mouse Button + Right Mouse Button");
        // Without a button the direction is left out: code 2 gives plain "Drag", whereas with the
        // middle button the table expects "Middle Mouse Button + Drag Up".
        QTest::newRow("drag up alone") << SKeyAccelerator(false, false, false, 2) << QStringLiteral("Drag");
        QTest::newRow("drag down alone") << SKeyAccelerator(false, false, false, 3) << QStringLiteral("Drag");
        // Shift may be given as Qt::ShiftModifier or as Qt::Key_Shift. These are different
        // numbers, yet both have to come out as "Shift+ ".
        QTest::newRow("modifier given as modifier value")
            << SKeyAccelerator(false, false, false, 0, int(Qt::ShiftModifier), Qt::Key_A)
            << QStringLiteral("Shift+ A");
        // Keys keep the order in which they were given; modifiers are not moved to the front. With
        // a modifier among them the parts are separated by a space alone, so B and the button have
        // no " + " between them.
        QTest::newRow("plain keys before a modifier")
            << SKeyAccelerator(false, false, true, 1, Qt::Key_A, Qt::Key_Shift, Qt::Key_B)
            << QStringLiteral("A Shift+ B Right Mouse Button + Drag");
        // With ordinary keys only, every part is joined by " + ", including the last key and the
        // button. This is also the constructor that takes a list instead of single keys.
        QTest::newRow("three keys and middle button")
            << SKeyAccelerator(false, true, false, 0, QVector<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C})
            << QStringLiteral("A + B + C + Middle Mouse Button");
    }

    void displayText()
    {
        QFETCH(SKeyAccelerator, record);
        QFETCH(QString, text);
        QCOMPARE(record.getName(), text);
    }

    // The columns from "left" to "modifiers" follow the argument order of isActive. In the drag
    // column 0 means no movement, 2 up and 3 down.
    void matching_data()
    {
        QTest::addColumn<SKeyAccelerator>("record");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("middle");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("drag");
        QTest::addColumn<QVector<int>>("pressed");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("active");

        // Typed as the flags class because the column holds Qt::KeyboardModifiers. The bare
        // enumerator has another type and would not fit the column, which is also why single
        // modifiers are wrapped below.
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const SKeyAccelerator rotateX = binding(AcceleratorRotateScreenX, 0);
        QTest::newRow("7 with optional PageUp") << rotateX << false << false << false << 0
                                                << QVector<int>{Qt::Key_7, Qt::Key_PageUp} << none << true;
        // Control reaches isActive through the modifier flags and PageUp through the pressed keys,
        // so the optional list has to be honoured for both inputs.
        QTest::newRow("7 with optional Control held") << rotateX << false << false << false << 0
                                                      << QVector<int>{Qt::Key_7}
                                                      << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        // Shift is neither part of the binding nor in its optional list, so holding it blocks the
        // match.
        QTest::newRow("7 with Shift held") << rotateX << false << false << false << 0
                                           << QVector<int>{Qt::Key_7}
                                           << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("7 with another key") << rotateX << false << false << false << 0
                                            << QVector<int>{Qt::Key_7, Qt::Key_A} << none << false;
        QTest::newRow("8 instead of 7") << rotateX << false << false << false << 0
                                        << QVector<int>{Qt::Key_8} << none << false;

        const SKeyAccelerator pan = binding(AcceleratorPanning, 0); // Shift + right button + drag
        const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
        // The binding's text is plain "Drag", so either direction satisfies it, but drag code 0
        // below does not.
        QTest::newRow("pan dragging up") << pan << false << false << true << 2 << QVector<int>() << shift << true;
        QTest::newRow("pan dragging down") << pan << false << false << true << 3 << QVector<int>() << shift << true;
        QTest::newRow("pan without movement") << pan << false << false << true << 0 << QVector<int>() << shift << false;
        QTest::newRow("pan without Shift") << pan << false << false << true << 2 << QVector<int>() << none << false;
        // Modifiers must match exactly apart from the optional ones: having the required Shift is
        // not enough when Control is held too.
        QTest::newRow("pan with Shift and Control")
            << pan << false << false << true << 2 << QVector<int>()
            << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << false;
        QTest::newRow("pan with left button too") << pan << true << false << true << 2 << QVector<int>() << shift << false;

        const SKeyAccelerator zoomIn = binding(AcceleratorZoomIn, 4); // middle button + drag up
        QTest::newRow("drag up binding, dragging up") << zoomIn << false << true << false << 2 << QVector<int>() << none << true;
        QTest::newRow("drag up binding, dragging down") << zoomIn << false << true << false << 3 << QVector<int>() << none << false;

        // The optional Control lets the same click also work with Control held. Alt and ordinary
        // keys get no such allowance.
        const SKeyAccelerator select = binding(AcceleratorSelect, 0); // left button, Control optional
        QTest::newRow("select with optional Control")
            << select << true << false << false << 0 << QVector<int>()
            << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("select with Alt") << select << true << false << false << 0 << QVector<int>()
                                         << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("select with a key held") << select << true << false << false << 0
                                                << QVector<int>{Qt::Key_A} << none << false;

        const SKeyAccelerator reset = binding(AcceleratorResetView, 0); // Option + R
        // Option is passed among the pressed keys and not as a modifier flag, so the binding needs
        // both entries of that list.
        QTest::newRow("Option and R") << reset << false << false << false << 0
                                      << QVector<int>{Qt::Key_Option, Qt::Key_R} << none << true;
        QTest::newRow("R without Option") << reset << false << false << false << 0
                                          << QVector<int>{Qt::Key_R} << none << false;
        QTest::newRow("Option is not Alt") << reset << false << false << false << 0
                                           << QVector<int>{Qt::Key_R} << Qt::KeyboardModifiers(Qt::AltModifier) << false;

        const SKeyAccelerator hover = binding(AcceleratorToggleHover, 0); // Space
        // Meta arrives in the pressed list, where it is an extra key that the binding neither
        // needs nor allows, so Space no longer matches.
        QTest::newRow("Meta counts as an ordinary key")
            << hover << false << false << false << 0 << QVector<int>{Qt::Key_Space, Qt::Key_Meta} << none << false;

        // Control is required here, not optional as for the selection bindings, so F alone must
        // fail.
        const SKeyAccelerator fit = binding(AcceleratorZoomToFit, 4); // Control + F
        QTest::newRow("Control+F") << fit << false << false << false << 0 << QVector<int>{Qt::Key_F}
                                   << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("F without Control") << fit << false << false << false << 0
                                           << QVector<int>{Qt::Key_F} << none << false;
    }

    // Passes one row's input to isActive and compares the answer. The check needs no window or
    // real events, as the whole input state is given as arguments.
    void matching()
    {
        QFETCH(SKeyAccelerator, record);
        QFETCH(bool, left);
        QFETCH(bool, middle);
        QFETCH(bool, right);
        QFETCH(int, drag);
        QFETCH(QVector<int>, pressed);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, active);
        QCOMPARE(record.isActive(left, middle, right, drag, pressed, modifiers), active);
    }
};

QTEST_MAIN(TestKeyAccelerator)
#include "tst_keyaccelerator.moc"
