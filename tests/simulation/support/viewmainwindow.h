// CViewMainWindow is a main window for tests that has 3D views: each view
// keeps a camera, a rotation pivot and the viewer object last loaded, and
// the window logs what reaches the views.
#pragma once

#include "stubmainwindow.h"

#include <QJsonArray>
#include <QMap>
#include <QStringList>

// Answers the camera and viewer requests of the window interface from a map of views that the test
// fills itself. Each request first checks that the view exists and returns false if not, so no
// request adds a view. A successful write adds one line to the log, such as "camera 3", "viewer 3"
// or "camera bytes 3"; reads and refused calls add none.
class CViewMainWindow : public CStubMainWindow
{
public:
    struct SView
    {
        SCamera camera;
        DVector3D pivot{0.0, 0.0, 0.0};
    };

    qint64 getActiveViewId() const override { return m_activeViewId; }
    bool getViewCamera(qint64 viewId, SCamera& camera, DVector3D& pivot) const override
    {
        if (!m_views.contains(viewId))
            return false;
        camera = m_views[viewId].camera;
        pivot = m_views[viewId].pivot;
        return true;
    }
    bool setViewCamera(qint64 viewId, const SCamera& camera, const DVector3D& pivot) override
    {
        // Without this check operator[] would insert a view under the unknown id.
        if (!m_views.contains(viewId))
            return false;
        m_views[viewId] = SView{camera, pivot};
        m_log << QStringLiteral("camera %1").arg(viewId);
        return true;
    }
    bool saveViewToJson(qint64 viewId, QJsonObject& viewer) const override
    {
        if (!m_views.contains(viewId))
            return false;
        // On a const QMap operator[] returns a copy; binding a reference to its member keeps that
        // copy alive to the end of the method.
        const DVector3D& p = m_views[viewId].pivot;
        viewer = QJsonObject{{"camera", m_views[viewId].camera.toJson()},
                             {"rotationPoint", QJsonArray{p.x, p.y, p.z}}};
        return true;
    }
    bool loadViewFromJson(qint64 viewId, const QJsonObject& viewer) override
    {
        if (!m_views.contains(viewId))
            return false;
        const QJsonArray p = viewer.value("rotationPoint").toArray();
        // Missing coordinates read as 0: a "rotationPoint" of [1, 2] gives the pivot (1, 2, 0),
        // and without the key it is the origin.
        m_views[viewId] = SView{SCamera::fromJson(viewer.value("camera").toObject()),
                                DVector3D(p.at(0).toDouble(), p.at(1).toDouble(), p.at(2).toDouble())};
        m_log << QStringLiteral("viewer %1").arg(viewId);
        return true;
    }
    bool loadViewCameraBytes(qint64 viewId, const QByteArray& bytes) override
    {
        if (!m_views.contains(viewId))
            return false;
        // Decoded into a local first, so bytes that fail leave the view's camera as it was. The
        // pivot is kept in either case, as the bytes carry the camera alone.
        SCamera camera;
        if (!camera.fromByteArray(bytes))
            return false;
        m_views[viewId].camera = camera;
        m_log << QStringLiteral("camera bytes %1").arg(viewId);
        return true;
    }

    QMap<qint64, SView> m_views;
    qint64 m_activeViewId = -1;
    // Mutable so that const overrides in a derived window, such as refreshView, can log too.
    mutable QStringList m_log;
};
