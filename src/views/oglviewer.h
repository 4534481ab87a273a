// COglViewer is one 3D pane of the main window's view layout: a headline
// bar with the pane's number, split menus, link, expand and close buttons
// above one drawing surface, whose signals it relays with the pane's view
// index; it writes and reads the surface's camera as bytes and as JSON.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "simulation/camera.h"
#include "views/cameraoperator.h"
#include "views/oglmousemode.h"
#include "views/viewer.h"
#include "views/viewsplit.h"

#include <QByteArray>
#include <QJsonObject>
#include <QWidget>

#include <vector>

class COpenGLDrawer;
class QAction;
class QGLWidget;
class QMenu;

namespace Ui
{
class COglViewer;
}

class COglViewer : public QWidget, public IViewer
{
    Q_OBJECT
    Q_INTERFACES(IViewer)

public:
    // The pane does not use shareWidget; callers pass none.
    COglViewer(qint64 viewId, qint64 viewIndex, qint64 nameId, bool active, QGLWidget* shareWidget = nullptr,
               QWidget* parent = nullptr);
    ~COglViewer() override;

    // The camera bytes: the 304-byte camera record as a byte array, then the
    // rotation pivot (three float64), 332 bytes in all.
    QByteArray saveToByteArray() const;
    // False, with camera and pivot unchanged, for bytes that do not hold a
    // whole record and pivot or whose camera no view can take.
    bool loadFromByteArray(QByteArray bytes);
    qint64 getViewerType() const override { return 0; }

    // {"camera": the camera's JSON form, "rotationPoint": [x, y, z]}.
    QJsonObject saveToJson() const;
    // Without "camera" the camera stays, without "rotationPoint" the pivot.
    // False, with both unchanged, when the camera read is not usable.
    bool loadFromJson(const QJsonObject& json);

    SCamera getCamera() const;
    void setCamera(const SCamera& camera, qint64 fitMode);
    void setId(qint64 viewId);
    void setNameId(qint64 nameId);
    // The headline style and frame width; unless styleOnly, also the active
    // marker and the surface's active flag.
    void setActive(bool active, bool styleOnly);
    void setLink(bool link);
    void toggleExpand();
    // Sets up (true) or removes (false) the relays between surface and pane.
    void connectOglDrawer(bool connect);

    // ---- Fields (the main window reads and renumbers them directly) --------
    Ui::COglViewer* ui = nullptr;
    qint64 m_nViewId = -1;
    qint64 m_nViewIndex = -1;
    qint64 m_nNameId = -1;
    bool m_bActive = false;
    bool m_bLinked = true;
    bool m_bExpanded = false;
    COpenGLDrawer* m_pOglDrawer = nullptr;
    QMenu* m_pSplitHMenu = nullptr;
    QMenu* m_pSplitVMenu = nullptr;
    // The analysis-item actions of each split menu, by item type 0..7.
    std::vector<QAction*> m_listPlotterHActions;
    std::vector<QAction*> m_listPlotterVActions;

signals:
    void SignalSplit(qint64 nViewIndex, Qt::Orientation eOrientation, ViewSplit_e eSplit, qint64 nCat = 0);
    void SignalExpand(qint64 nViewIndex, bool bExpand);
    void SignalActivated(qint64 nViewIndex);
    void SignalClose(qint64 nViewIndex);
    void SignalCameraChangeIn(CameraOperator_e eCameraOperator, SCameraOperator sOperator);
    void SignalCameraChangeOut(qint64 nViewIndex, CameraOperator_e eCameraOperator, SCameraOperator sOperator);
    void SignalModeIn(OglMouseMode_e eMode);
    void SignalModeOut(OglMouseMode_e eMode);
    void SignalPopupMenu();
    void SignalPointSelected(DVector3D dXYZ, IVector3D nIJK);

public slots:
    void SlotCameraChangeOut(CameraOperator_e eCameraOperator, SCameraOperator sOperator);
    void SlotActivated();
    void SlotPlotterSplit();
    void SlotUpdateTimeHistoryEnabled();

    // Form handlers, connected by object name.
    void on_m_pLinkViewB_clicked();
    void on_m_pExpandViewB_clicked();
    void on_m_pCloseViewB_clicked();
    void on_actionHEmpty_triggered();
    void on_actionVEmpty_triggered();
    void on_actionHInstance_triggered();
    void on_actionVInstance_triggered();
    void on_actionHCopy_triggered();
    void on_actionVCopy_triggered();

private:
    void initializeData();
    // A split menu with its three split actions and the plotter submenus.
    QMenu* buildSplitMenu(const QList<QAction*>& splitActions, std::vector<QAction*>& plotterActions);
};
