// The hand-editable overrides at the head of a display-state file: a flat
// object of dotted keys built from the display JSON and the view's mirror
// objects, and applied back onto them before the display is loaded.
#pragma once

#include <QJsonObject>
#include <QStringList>

// A new flat object from the display JSON and the mirror and periodic
// objects; the inputs are only read.
QJsonObject buildUserCustomSettings(const QJsonObject& display, const QJsonObject& mirror,
                                    const QJsonObject& periodic);

// Applies every key in key order onto the display JSON and the mirror objects
// (either may be null); a bad key adds one error text and changes nothing for
// that key. Returns the error texts, empty when every key was applied.
QStringList applyUserCustomSettings(const QJsonObject& overrides, QJsonObject& display, QJsonObject* mirror,
                                    QJsonObject* periodic);
