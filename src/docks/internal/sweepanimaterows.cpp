// The shared rows of the sweep docks' "Animate Section".
#include "docks/internal/sweepanimaterows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

// Creates the widgets, sets their names, defaults and grid cells, and returns the pointers in a
// plain struct that owns nothing, as the Qt parent deletes the widgets. No signal is connected
// here, so the caller wires up the handlers afterwards.
SSweepAnimateRows buildSweepAnimateRows(QWidget* parent, QGridLayout* grid, int row, const QString& sweepTip)
{
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    SSweepAnimateRows rows;
    rows.animateTitle = named(new QLabel(QStringLiteral("Animate"), parent), "m_pAnimateT");
    rows.animate = named(new QComboBox(parent), "m_pAnimateCB");
    // The order is fixed: CSweepTransport reads index 0 as Off, 1 as Forward and 2 as Backward.
    rows.animate->addItems({QStringLiteral("Off"), QStringLiteral("Forward"), QStringLiteral("Backward")});
    rows.speedTitle = named(new QLabel(QStringLiteral("Speed"), parent), "m_pAnimSpeedT");
    rows.speed = named(new QSpinBox(parent), "m_pAnimSpeedSB");
    rows.speed->setRange(1, 25);
    rows.speed->setValue(8);
    grid->addWidget(rows.animateTitle, row, 0);
    grid->addWidget(rows.animate, row, 1);
    grid->addWidget(rows.speedTitle, row, 2);
    grid->addWidget(rows.speed, row, 3);
    rows.sweepTitle = named(new QLabel(QStringLiteral("Sweep"), parent), "m_pAnimSweepModeT");
    rows.sweep = named(new QComboBox(parent), "m_pAnimSweepModeCB");
    rows.sweep->addItems({QStringLiteral("Loop"), QStringLiteral("Ping-Pong")});
    rows.sweep->setToolTip(sweepTip);
    grid->addWidget(rows.sweepTitle, row + 1, 0);
    // Spans columns 1 to 3, so the combo ends flush with the speed box above it.
    grid->addWidget(rows.sweep, row + 1, 1, 1, 3);
    rows.keep = named(new QCheckBox(QStringLiteral("Keep animation when closing dock"), parent), "m_pKeepAnimOnCloseCB");
    rows.keep->setToolTip(
        QStringLiteral("When checked, closing this dock keeps the section animation running in the view."));
    // Spans all four columns; with row 2 the box sits in grid row 4, and row 5 is the next free
    // one.
    grid->addWidget(rows.keep, row + 2, 0, 1, 4);
    return rows;
}
