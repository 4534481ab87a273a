// The rows of the "Animate Section" that the docks with a sweep animation
// share: Animate with Speed, the Sweep mode and the keep-on-close box, set
// into the section's grid from a row on, with the object names the docks
// connect their handlers by.
#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QSpinBox;
class QWidget;

struct SSweepAnimateRows
{
    QLabel* animateTitle = nullptr;
    QComboBox* animate = nullptr;
    QLabel* speedTitle = nullptr;
    QSpinBox* speed = nullptr;
    QLabel* sweepTitle = nullptr;
    QComboBox* sweep = nullptr;
    QCheckBox* keep = nullptr;
};

// The rows as children of the parent at grid rows row to row + 2; the
// Sweep mode's tooltip is the dock's own.
SSweepAnimateRows buildSweepAnimateRows(QWidget* parent, QGridLayout* grid, int row, const QString& sweepTip);
