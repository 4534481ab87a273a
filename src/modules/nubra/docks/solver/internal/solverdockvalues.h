// Texts and readers that the solver settings dock's pages share: how a stored
// number is shown, how a typed number is read, and how a combo index maps to
// an option code.
#pragma once

#include "core/textvalidator.h"
#include "modules/nubra/document/nubrasimulation.h"

#include <QComboBox>
#include <QString>
#include <QTableWidgetItem>
#include <QVector>
#include <QWidget>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace solverdockvalues {

// The unset value of doubles and points.
constexpr double kUnset = 999999.0;
// An empty text that is refused instead of read as a value.
constexpr double kEmptyRefused = std::numeric_limits<double>::quiet_NaN();

inline QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

// Empty when the value equals blank, so the edit's placeholder shows.
inline QString blankText(double value, double blank)
{
    return value == blank ? QString() : numberText(value);
}

// A typed number: the empty text gives emptyValue (refused when it is
// kEmptyRefused), any other text must be a finite number, not below 0 when
// rejectNegative.
inline bool readTyped(const QString& text, double emptyValue, bool rejectNegative, double& value)
{
    if (text.isEmpty()) {
        if (std::isnan(emptyValue))
            return false;
        value = emptyValue;
        return true;
    }
    double read = 0.0;
    if (!CTextValidator::readNumber(text, read) || (rejectNegative && read < 0.0))
        return false;
    value = read;
    return true;
}

// The code at a combo index; the list's first code for an index outside it.
inline qint64 codeAt(const QVector<int>& values, int index)
{
    if (index >= 0 && index < values.size())
        return values.at(index);
    return values.isEmpty() ? 0 : values.first();
}

inline void enableWidgets(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

inline void showWidgets(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* widget : widgets)
        widget->setVisible(shown);
}

// Writes one setting of the case's solver pack in an undo bracket; a value
// equal to the stored one leaves no undo step.
template <class T>
void storeParameter(CNubraSimulation* simulation, const QString& key, T value, T def)
{
    simulation->startAction();
    simulation->getSolver().setParameter(key, value, def);
    simulation->endAction(false);
}

// Selects the entry of the stored code; the first entry when the code is not
// offered, or none when noneWhenUnlisted.
inline void selectCode(QComboBox* combo, const QVector<int>& values, qint64 code, bool noneWhenUnlisted = false)
{
    int position = values.indexOf(int(code));
    if (position >= combo->count())
        position = -1;
    if (position < 0 && !noneWhenUnlisted)
        position = combo->count() > 0 ? 0 : -1;
    combo->setCurrentIndex(position);
}

// The spin-box handlers store only edits: the refresh moves the boxes with
// the flag set, and a stored value outside a box's range stays as it is.
inline void storeSpin(CNubraSimulation* simulation, bool refresh, const QString& key, qint64 value, qint64 def)
{
    if (!refresh && simulation && simulation->getSolver().getParameterInt(key, def) != value)
        storeParameter(simulation, key, value, def);
}

// A file table's name cell edited by the user: an emptied name shows the
// stored one again (with the refresh flag set, so nothing is stored), a
// changed one is stored as one undo step, an unchanged one stores nothing.
template <class Name, class SetName>
void storeFileNameCell(CNubraSimulation& simulation, QTableWidgetItem& item, int fileCount, bool& refresh,
                       Name storedName, SetName setName)
{
    const int row = item.row();
    if (row < 0 || row >= fileCount)
        return;
    const QString text = item.text();
    const QString stored = storedName(row);
    if (text.isEmpty()) {
        refresh = true;
        item.setText(stored);
        refresh = false;
        return;
    }
    if (text == stored)
        return;
    simulation.startAction();
    setName(row, text);
    simulation.endAction(false);
}

} // namespace solverdockvalues
