// CSelectableRegistrySignals carries the notifications of the selectable
// registry that code below the selectables follows: a selectable about to be
// deleted, a selectable changed. The selectable manager is one (its QObject
// base) and hands itself out through ISelectableRegistry::getSignals, so
// that the data filters connect to these signals by member pointer.
// Header-only.
#pragma once

#include <QObject>

class ISelectable;

class CSelectableRegistrySignals : public QObject
{
    Q_OBJECT

signals:
    void SignalSelectableDeleted(ISelectable* pSelectable);
    void SignalUpdateSelectable(ISelectable* pSelectable);
};
