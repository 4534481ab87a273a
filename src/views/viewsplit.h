// The kind of split a pane asks for; it is sent with a Qt::Orientation
// (Qt::Horizontal side by side, Qt::Vertical one above the other) and, for a
// plotter, the analysis item type.
#pragma once

#include <QMetaType>
#include <QtGlobal>

enum ViewSplit_e : qint32
{
    VIEW_SPLIT_COPY = 0,     // a new view with copies of the simulations
    VIEW_SPLIT_INSTANCE = 1, // another pane on the same view
    VIEW_SPLIT_EMPTY = 2,    // a new empty view
    VIEW_SPLIT_PLOTTER = 3,  // an analysis pane of an item type
};

Q_DECLARE_METATYPE(ViewSplit_e)
