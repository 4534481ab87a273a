// IMimeDataHandler is what a dock implements to take the drops on its trees
// and tables; the widget id tells which of its widgets the drop landed on.
#pragma once

#include <QObject>
#include <QtGlobal>

class QMimeData;

class IMimeDataHandler
{
public:
    virtual ~IMimeDataHandler() = default;

    virtual void handleMimeData(qint64 nId, const QMimeData* pMimeData) = 0;
};

// A dock that names it in Q_INTERFACES answers a cast by the name.
Q_DECLARE_INTERFACE(IMimeDataHandler, "Orvel.IMimeDataHandler")
