// Key and mouse bindings: display texts, the binding test and the built-in
// table of every operation in every key preset.

#include "core/keyaccelerator.h"

#include <QGuiApplication>
#include <QKeySequence>

// Describes a binding as an exact set of mouse buttons, a drag kind and a list of keys, turns it
// into display text and tests it against the current input. Modifiers are listed as key codes such
// as Qt::Key_Control; the text code swaps them for modifier flags, while the test compares them
// with the modifier state instead of the pressed keys. The default table is built from the same
// records, row by row with one record per preset, and adds to each the keys that may be held
// without being required.
SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, int drag)
    : leftButton(left), middleButton(middle), rightButton(right), dragType(drag)
{
}

// The braces matter: QVector<int>{key} is a list holding that key, while QVector<int>(key) would
// be a list of that many zeros.
SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, int drag, int key)
    : SKeyAccelerator(left, middle, right, drag, QVector<int>{key})
{
}

SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, int drag, int key1, int key2)
    : SKeyAccelerator(left, middle, right, drag, QVector<int>{key1, key2})
{
}

SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, int drag, int key1, int key2,
                                 int key3)
    : SKeyAccelerator(left, middle, right, drag, QVector<int>{key1, key2, key3})
{
}

SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, int drag,
                                 const QVector<int>& keys)
    : leftButton(left), middleButton(middle), rightButton(right), dragType(drag), keyList(keys)
{
}

// Builds the text in a fixed order: keys as listed, then left, middle and right button, then the
// drag. Optional keys are not shown.
QString SKeyAccelerator::getName() const
{
    QString text;
    // Turns false at the first modifier and stays so. A modifier's text brings its own plus sign,
    // so what follows is joined with a space: Ctrl and F give "Ctrl+ F", while two ordinary keys
    // give "A + B".
    bool plain = true;
    for (int i = 0; i < keyList.size(); ++i) {
        int code = keyList[i];
        switch (code) {
        case Qt::Key_Shift:
            // As a modifier flag the key is rendered with a trailing plus, "Shift+", which the
            // joining below relies on.
            code = Qt::ShiftModifier;
            plain = false;
            break;
        case Qt::Key_Control:
            code = Qt::ControlModifier;
            plain = false;
            break;
        case Qt::Key_Alt:
            code = Qt::AltModifier;
            plain = false;
            break;
        case Qt::ShiftModifier:
        case Qt::ControlModifier:
        case Qt::AltModifier:
            plain = false;
            break;
        default:
            break;
        }
        QString keyText = QKeySequence(code).toString(QKeySequence::PortableText);
#ifndef Q_OS_MACOS
        // The Mac's Option key is the Alt key of other keyboards (and Alt+R
        // is what resets the view there).
        if (code == Qt::Key_Option)
            keyText = QStringLiteral("Alt");
#endif
        if (i == 0)
            text = keyText;
        else if (plain)
            text = QStringLiteral("%1 + %2").arg(text, keyText);
        else
            text = QStringLiteral("%1 %2").arg(text, keyText);
    }

    const auto addButton = [&](bool pressed, const QString& name) {
        if (!pressed)
            return;
        if (text.isEmpty())
            text = name;
        else if (plain)
            text = QStringLiteral("%1 + %2").arg(text, name);
        else
            text = QStringLiteral("%1 %2").arg(text, name);
    };
    addButton(leftButton, QStringLiteral("Left Mouse Button"));
    addButton(middleButton, QStringLiteral("Middle Mouse Button"));
    addButton(rightButton, QStringLiteral("Right Mouse Button"));

    // The drag is joined with a plus even after a modifier, because a button name normally stands
    // between them: "Shift+ Right Mouse Button + Drag".
    const auto addDrag = [&](const QString& name) {
        text = text.isEmpty() ? QStringLiteral("Drag") : QStringLiteral("%1 + %2").arg(text, name);
    };
    if (dragType == 2)
        addDrag(QStringLiteral("Drag Up"));
    else if (dragType == 3)
        addDrag(QStringLiteral("Drag Down"));
    else if (dragType == 1)
        addDrag(QStringLiteral("Drag"));

#ifdef Q_OS_MACOS
    // The Mac names Control by its symbol; elsewhere the key reads "Ctrl".
    text.replace(QStringLiteral("Ctrl"), QString(QChar(0x2318)));
#endif
    // A binding of modifiers alone ends in their plus sign, so "Alt+" becomes "Alt". The length
    // test keeps the text of the plus key itself, which is just "+".
    if (text.size() > 1 && text.endsWith(QLatin1Char('+')))
        text.chop(1);
    return text;
}

// Rejects on the first mismatch, in the order buttons, drag, required keys, modifiers, surplus
// keys. The modifiers are passed in, so the result depends on the arguments and the record alone.
bool SKeyAccelerator::isActive(bool left, bool middle, bool right, int drag,
                               const QVector<int>& pressedKeys, Qt::KeyboardModifiers modifiers) const
{
    if (leftButton != left || middleButton != middle || rightButton != right)
        return false;
    // Kind 1 accepts a drag in whatever direction: a binding with 1 matches an input of 1, 2 or 3
    // but not 0. A binding with 2 or 3 needs exactly that direction.
    if (dragType != drag && !(dragType == 1 && drag != 0))
        return false;

    for (int key : keyList) {
        // Modifiers are judged by the modifier state below, so a caller need not include them in
        // pressedKeys.
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt)
            continue;
        if (!pressedKeys.contains(key))
            return false;
    }

    static const struct { Qt::KeyboardModifier modifier; int key; } modifierKeys[] = {
        {Qt::AltModifier, Qt::Key_Alt},
        {Qt::ControlModifier, Qt::Key_Control},
        {Qt::ShiftModifier, Qt::Key_Shift},
    };
    // Works both ways: a held modifier must be listed or optional, and a listed one must be held.
    // This keeps bindings apart that share a key: with Ctrl and F down, a binding of F alone fails
    // here, while one of Ctrl and F passes.
    for (const auto& m : modifierKeys) {
        if (modifiers.testFlag(m.modifier)) {
            if (!keyList.contains(m.key) && !optionalKeyList.contains(m.key))
                return false;
        } else if (keyList.contains(m.key)) {
            return false;
        }
    }

    // With differing counts, each pressed key must be listed or optional. For a binding of 7 with
    // Page Up optional, pressing both gives two keys against one and still matches; 7 with F does
    // not. An empty list skips this, as when only modifiers or buttons are down.
    if (!pressedKeys.isEmpty() && pressedKeys.size() != keyList.size()) {
        for (int key : pressedKeys) {
            if (!keyList.contains(key) && !optionalKeyList.contains(key))
                return false;
        }
    }
    return true;
}

// Takes the modifiers from the application at the moment of the call, so use the longer overload
// to test a state recorded earlier.
bool SKeyAccelerator::isActive(bool left, bool middle, bool right, int drag,
                               const QVector<int>& pressedKeys) const
{
    return isActive(left, middle, right, drag, pressedKeys, QGuiApplication::keyboardModifiers());
}

namespace {

// Short forms for the table below: keys only, or buttons (left, middle,
// right), a drag kind and the keys held with them.
SKeyAccelerator keys(const QVector<int>& k)
{
    return SKeyAccelerator(false, false, false, 0, k);
}

SKeyAccelerator mouse(bool left, bool middle, bool right, int drag, const QVector<int>& k = {})
{
    return SKeyAccelerator(left, middle, right, drag, k);
}

// L, M and R are all true, so the argument's position picks the button and the letter only aids
// reading: mouse(M, N, N, Drag) would bind the left button.
constexpr bool L = true;
constexpr bool M = true;
constexpr bool R = true;
constexpr bool N = false; // button not part of the binding
// These values must agree with the drag numbers that getName() and isActive() test.
constexpr int NoDrag = 0;
constexpr int Drag = 1;
constexpr int DragUp = 2;
constexpr int DragDown = 3;

} // namespace

// Returns the records flattened by operation, then preset. With five presets a row, the record for
// row r and preset p, both from zero, is at r * 5 + p: Rotate is row 4, so its second preset is at
// 21.
QVector<SKeyAccelerator> SKeyAccelerator::defaultTable()
{
    using R5 = QVector<SKeyAccelerator>;
    const auto same = [](const SKeyAccelerator& a) { return R5{a, a, a, a, a}; };
    const int Shift = Qt::Key_Shift;
    const int Ctrl = Qt::Key_Control;
    const int Alt = Qt::Key_Alt;

    // The optional keys belong to the whole row, so the five presets of an operation share them.
    struct Row { R5 presets; QVector<int> optional; };
    // The operation names are only comments, so a record is known by its position: moving a row
    // gives its bindings to another operation. A row missing at the end would have an empty preset
    // list and add no records, leaving the table short.
    const Row rows[AcceleratorCount] = {
        /* Toggle Hover */ {same(keys({Qt::Key_Space})), {}},
        /* Zoom In */ {{keys({Qt::Key_Plus}), keys({Qt::Key_Plus}), keys({Qt::Key_Plus}),
                        keys({Qt::Key_Plus}), mouse(N, M, N, DragUp)}, {}},
        /* Zoom Out */ {{keys({Qt::Key_Minus}), keys({Qt::Key_Minus}), keys({Qt::Key_Minus}),
                         keys({Qt::Key_Minus}), mouse(N, M, N, DragDown)}, {}},
        /* Panning */ {{mouse(N, N, R, Drag, {Shift}), mouse(L, N, N, Drag), mouse(L, N, N, Drag),
                        mouse(N, N, R, Drag), mouse(N, N, R, Drag)}, {}},
        /* Rotate */ {{mouse(N, N, R, Drag, {Ctrl}), mouse(N, M, N, Drag), mouse(L, N, N, Drag, {Ctrl}),
                       mouse(L, N, N, Drag), mouse(L, N, N, Drag)}, {}},
        /* Change Axis */ {{mouse(N, N, R, NoDrag, {Ctrl, Shift}), mouse(N, N, R, NoDrag, {Ctrl, Shift}),
                            mouse(L, N, N, NoDrag, {Ctrl}), mouse(L, N, N, NoDrag, {Ctrl}),
                            keys({Qt::Key_O})}, {}},
        /* Select On Box */ {{mouse(L, N, N, Drag), mouse(L, N, N, Drag, {Alt}), mouse(N, N, R, Drag),
                              mouse(N, N, R, Drag, {Alt}), mouse(L, N, N, Drag)}, {Ctrl}},
        /* Select In Box */ {{mouse(L, N, N, Drag, {Shift}), mouse(L, N, N, Drag, {Alt, Shift}),
                              mouse(N, N, R, Drag, {Shift}), mouse(N, N, R, Drag, {Alt, Shift}),
                              mouse(L, N, N, Drag, {Shift})}, {Ctrl}},
        /* Zoom Box (1) */ {{mouse(N, M, N, Drag, {Shift}), mouse(N, N, R, Drag, {Shift}),
                             mouse(N, M, N, Drag, {Shift}), mouse(N, M, N, Drag, {Shift}),
                             mouse(N, M, N, Drag, {Shift})}, {}},
        /* Zoom Box (2) */ {same(mouse(L, N, N, Drag, {Ctrl, Alt})), {}},
        /* Select */ {{mouse(L, N, N, NoDrag), mouse(L, N, N, NoDrag), mouse(N, N, R, NoDrag),
                       mouse(L, N, N, NoDrag), mouse(L, N, N, NoDrag)}, {Ctrl}},
        /* Popup Menu */ {{mouse(N, N, R, NoDrag), mouse(N, N, R, NoDrag), mouse(N, N, R, NoDrag, {Alt}),
                           mouse(N, N, R, NoDrag), mouse(N, N, R, NoDrag)}, {}},
        /* Zoom To Fit */ {{mouse(N, M, N, NoDrag), mouse(N, M, N, NoDrag), mouse(N, M, N, NoDrag),
                            mouse(N, M, N, NoDrag), keys({Ctrl, Qt::Key_F})}, {}},
        /* Zoom To Selection */ {same(keys({Shift, Qt::Key_F2})), {}},
        /* Reset View */ {same(keys({Qt::Key_Option, Qt::Key_R})), {}},
        /* Point Information */ {same(keys({Alt})), {}},
        /* Rotate Around Screen */ {{mouse(N, M, N, Drag, {Ctrl}), mouse(N, M, N, Drag, {Ctrl}),
                                     mouse(N, M, N, Drag, {Ctrl}), mouse(L, N, N, NoDrag, {Ctrl}),
                                     mouse(N, M, N, Drag, {Ctrl})}, {}},
        /* Rotate Screen X */ {same(keys({Qt::Key_7})), {Qt::Key_PageUp, Ctrl, Qt::Key_PageDown}},
        /* Rotate Screen Y */ {same(keys({Qt::Key_8})), {Qt::Key_PageUp, Ctrl, Qt::Key_PageDown}},
        /* Rotate Screen Z */ {same(keys({Qt::Key_9})), {Qt::Key_PageUp, Ctrl, Qt::Key_PageDown}},
        /* Panning Left */ {same(keys({Ctrl, Qt::Key_Left})), {}},
        /* Panning Right */ {same(keys({Ctrl, Qt::Key_Right})), {}},
        /* Panning Up */ {same(keys({Ctrl, Qt::Key_Up})), {}},
        /* Panning Down */ {same(keys({Ctrl, Qt::Key_Down})), {}},
        /* Rotate Left */ {same(keys({Ctrl, Shift, Qt::Key_Left})), {}},
        /* Rotate Right */ {same(keys({Ctrl, Shift, Qt::Key_Right})), {}},
        /* Rotate Up */ {same(keys({Ctrl, Shift, Qt::Key_Up})), {}},
        /* Rotate Down */ {same(keys({Ctrl, Shift, Qt::Key_Down})), {}},
        /* Measure Distance */ {same(mouse(L, N, N, NoDrag, {Alt})), {}},
        /* Focus Rotation */ {same(keys({Qt::Key_F})), {}},
    };

    QVector<SKeyAccelerator> table;
    table.reserve(AcceleratorCount * KeyPresetCount);
    for (const Row& row : rows) {
        // Taken by value because the rows are const and each record still needs its row's optional
        // keys. In Select On Box this lets Ctrl be held during the drag without being required.
        for (SKeyAccelerator record : row.presets) {
            record.optionalKeyList = row.optional;
            table.append(record);
        }
    }
    return table;
}
