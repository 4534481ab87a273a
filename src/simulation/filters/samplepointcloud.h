// CSamplePointCloud is the point cloud in which a data filter (the
// coordinate-line and plane-intersection filters) shows its visible samples
// in its view: a selectable of the registry, known by its id, made on the
// first update while the filter's "IsVisible" property is on, in its
// "Color", given the samples' positions on each update and shown or hidden
// with "IsVisible".
#pragma once

#include "core/dvector3d.h"

#include <QVector>

#include <functional>

class CDataFilter;
class ISelectable;

class CSamplePointCloud
{
public:
    // For the filter's simulation and view; the cloud names the filter's
    // item when forItem is set, no item otherwise. points gives the
    // positions of the visible samples.
    CSamplePointCloud(const CDataFilter& filter, bool forItem, std::function<QVector<DVector3D>()> points);

    // The cloud's selectable id, -1 before it is made.
    qint64 id() const { return m_nId; }
    // The registered cloud, or null.
    ISelectable* find() const;
    // Makes the cloud, visible, unless there is one.
    void create();
    // While "IsVisible" is on: makes the cloud, or gives it the positions.
    void update();
    // Shows or hides the cloud as "IsVisible" says; made first when shown.
    void showHide();
    // Gives the cloud the "Color" property's colour.
    void applyColor();
    // Removes the cloud from the registry and deletes it.
    void remove();
    // Redraws the view the cloud is in.
    static void refreshView(const ISelectable* display);

private:
    const CDataFilter& m_filter;
    bool m_bForItem;
    std::function<QVector<DVector3D>()> m_points;
    qint64 m_nId = -1;
};
