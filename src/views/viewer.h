// IViewer is what every pane of the main window's view layout is: a 3D pane
// or an analysis pane, told apart by getViewerType().
#pragma once

#include <QObject>
#include <QtGlobal>

class IViewer
{
public:
    virtual ~IViewer() = default;
    // 0 for a 3D pane, 1 for an analysis pane.
    virtual qint64 getViewerType() const = 0;
};

// qobject_cast<IViewer*> and a cast by the name "IViewer" find the base.
Q_DECLARE_INTERFACE(IViewer, "IViewer")
