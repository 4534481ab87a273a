// One key and mouse binding of a 3D-view operation: the mouse buttons, the drag
// direction and the keys that start it, with its display text and the test of
// the binding against the current input.
#pragma once

#include <QString>
#include <QVector>
#include <Qt>

// The 3D-view operations that carry a binding; the values index the
// accelerator name list and the preferences' binding table.
enum Accelerator_e
{
    AcceleratorToggleHover = 0,
    AcceleratorZoomIn = 1,
    AcceleratorZoomOut = 2,
    AcceleratorPanning = 3,
    AcceleratorRotate = 4,
    AcceleratorChangeAxis = 5,
    AcceleratorSelectOnBox = 6,
    AcceleratorSelectInBox = 7,
    AcceleratorZoomBox1 = 8,
    AcceleratorZoomBox2 = 9,
    AcceleratorSelect = 10,
    AcceleratorPopupMenu = 11,
    AcceleratorZoomToFit = 12,
    AcceleratorZoomToSelection = 13,
    AcceleratorResetView = 14,
    AcceleratorPointInformation = 15,
    AcceleratorRotateAroundScreen = 16,
    AcceleratorRotateScreenX = 17,
    AcceleratorRotateScreenY = 18,
    AcceleratorRotateScreenZ = 19,
    AcceleratorPanningLeft = 20,
    AcceleratorPanningRight = 21,
    AcceleratorPanningUp = 22,
    AcceleratorPanningDown = 23,
    AcceleratorRotateLeft = 24,
    AcceleratorRotateRight = 25,
    AcceleratorRotateUp = 26,
    AcceleratorRotateDown = 27,
    AcceleratorMeasureDistance = 28,
    AcceleratorFocusRotation = 29
};

struct SKeyAccelerator
{
    static constexpr int AcceleratorCount = 30;
    static constexpr int KeyPresetCount = 5;

    bool leftButton = false;
    bool middleButton = false;
    bool rightButton = false;
    int dragType = 0;               // 0 none, 1 any direction, 2 up, 3 down
    QVector<int> keyList;           // keys that must be held, in display order
    QVector<int> optionalKeyList;   // keys that may be held as well

    SKeyAccelerator() = default;
    SKeyAccelerator(bool left, bool middle, bool right, int drag);
    SKeyAccelerator(bool left, bool middle, bool right, int drag, int key);
    SKeyAccelerator(bool left, bool middle, bool right, int drag, int key1, int key2);
    SKeyAccelerator(bool left, bool middle, bool right, int drag, int key1, int key2, int key3);
    SKeyAccelerator(bool left, bool middle, bool right, int drag, const QVector<int>& keys);

    QString getName() const;

    // Whether the binding matches the pressed buttons, the current drag kind
    // (0 none, 1 sideways only, 2 up, 3 down), the held ordinary keys and the
    // held modifiers. A binding whose drag is any direction (1) matches every
    // drag; one of "Drag Up" (2) or "Drag Down" (3) only a drag with that
    // vertical component.
    bool isActive(bool left, bool middle, bool right, int drag, const QVector<int>& pressedKeys,
                  Qt::KeyboardModifiers modifiers) const;
    // The same with the modifiers the application currently sees held.
    bool isActive(bool left, bool middle, bool right, int drag, const QVector<int>& pressedKeys) const;

    // The built-in bindings, index = Accelerator_e value * KeyPresetCount + key preset.
    static QVector<SKeyAccelerator> defaultTable();
};
