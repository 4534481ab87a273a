// COpenGLDrawer: camera, timer, paint cycle and shader passes of a 3D view.
#include "views/opengldrawer.h"

#include "core/preferences.h"
#include "dialogs/messageboxes.h"
#include "dialogs/textannotationeditor.h"
#include "render/drawable.h"
#include "render/linedrawable.h"
#include "render/shadermanager.h"
#include "render/silhouetteshaderprogram.h"
#include "render/surfaceshaderprogram.h"
#include "views/internal/imagetile.h"
#include "views/internal/surfacetarget.h"
#include "views/legendlayer.h"
#include "views/legendpainter.h"
#include "selectables/selectablemanager.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/itempanel.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QOpenGLContext>
#include <QOpenGLTexture>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

QString g_sOpenGLVendor;

namespace
{
constexpr double kUnset = 999999;
constexpr double kLargest = std::numeric_limits<double>::max();
// The depth range of a view whose drawables all lie inside it.
constexpr double kDefaultNear = -2000;
constexpr double kDefaultFar = 2000;
// The share of the view a fitted extent fills along its tighter direction:
// what lies on the extent's edges (an outline, the lines of a wireframe, the
// side of a block seen edge-on) is drawn whole, a little way inside the view.
constexpr double kFitShare = 0.9;
// The longest side of the framebuffers an image is rendered in.
constexpr qint64 kLargestImageTile = 4096;
// The longest side of the tiles of an image rendered with the window's
// events handled between them: a tile's framebuffer is made, drawn and read
// in some tens of milliseconds (one of 4,000 by 2,900 pixels, four samples
// each, took the software rasteriser half a second).
constexpr qint64 kTurningImageTile = 1024;

bool finite(const QMatrix4x4& matrix)
{
    const float* data = matrix.constData();
    for (int k = 0; k < 16; ++k)
        if (!std::isfinite(data[k]))
            return false;
    return true;
}

// The drawable's box, when it has one (a minimum above the maximum is none).
bool drawableBox(IDrawable* drawable, DVector3D& minimum, DVector3D& maximum)
{
    minimum = drawable->getXYZMinimum();
    maximum = drawable->getXYZMaximum();
    return minimum.x <= maximum.x && minimum.y <= maximum.y && minimum.z <= maximum.z
           && std::isfinite(minimum.x) && std::isfinite(minimum.y) && std::isfinite(minimum.z)
           && std::isfinite(maximum.x) && std::isfinite(maximum.y) && std::isfinite(maximum.z);
}
} // namespace

COpenGLDrawer::SDriverHooks& COpenGLDrawer::driverHooks()
{
    static SDriverHooks hooks{
        [] { return ShaderManager()->linkShaders(); },
        [](const QString& text) { CMessageBoxes::critical(nullptr, QStringLiteral("Error!"), text); },
        [](int code) { std::exit(code); },
    };
    return hooks;
}

qint64 COpenGLDrawer::maxStripForVendor(const QString& vendor)
{
    return vendor.startsWith(QLatin1String("Intel ")) ? 24 : 2147483647;
}

COpenGLDrawer::COpenGLDrawer(QWidget* parent)
    : QOpenGLWidget(parent), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_dValueUnderMouse(kLargest)
{
    updateProjection();
    m_pTimer = new QTimer(this);
    m_pMeasureLine = new CLineDrawable(-1, -1, -1);
    m_pMeasureLine->setVisible(false);
    m_pMeasureLine->setWireframeColor(Qt::black);
    m_pMeasureLine->setLineThickness(double(float(Preferences()->m_dLineThickness)));
    setAttribute(Qt::WA_MouseTracking);
    // An alpha channel in the framebuffer, for images on a transparent background.
    QSurfaceFormat surfaceFormat = format();
    surfaceFormat.setAlphaBufferSize(8);
    setFormat(surfaceFormat);
    connect(m_pTimer, &QTimer::timeout, this, &COpenGLDrawer::SlotTimerUpdate);
    m_pTimer->start(100);
    // The first frame fills its background with the painter (see
    // paintFrame); once it is on the screen, the next frame makes the copy.
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = connect(this, &QOpenGLWidget::frameSwapped, this, [this, firstFrame] {
        disconnect(*firstFrame);
        m_bBackgroundCopyAllowed = true;
        update();
    });
    qRegisterMetaType<ISelectable*>("ISelectable*");
    qRegisterMetaType<CameraOperator_e>("CameraOperator_e");
    qRegisterMetaType<SCameraOperator>("SCameraOperator");
    qRegisterMetaType<OglMouseMode_e>("OglMouseMode_e");
    connect(SelectableManager(), &CSelectableManager::SignalSelectableCreated, this,
            &COpenGLDrawer::SlotSelectableCreated);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &COpenGLDrawer::SlotSelectableDeleted);
    // The views lay out and paint the colour-bar legends; the dialogs edit
    // the text annotations.
    CLegendPainter::install();
    CTextAnnotationEditor::install();
}

COpenGLDrawer::~COpenGLDrawer()
{
    m_pTimer->stop();
    m_pTimer->setParent(nullptr);
    m_pTimer->deleteLater();
    delete m_pMeasureLine;
    // The base class deletes the context only after this part of the object
    // is gone: the resources go now, and the context's farewell finds no one.
    if (QOpenGLContext* own = context())
        disconnect(own, &QOpenGLContext::aboutToBeDestroyed, this, &COpenGLDrawer::releaseContextResources);
    releaseContextResources();
}

void COpenGLDrawer::releaseContextResources()
{
    // The painters' device belongs to the context going away.
    m_pSurfaceTarget.reset();
    if (!m_pOutlineFbo && !m_pTexture && !m_pBackgroundFbo && m_outlineBatches.listCount() == 0)
        return;
    makeCurrent();
    m_outlineBatches.clear();
    delete m_pOutlineFbo;
    m_pOutlineFbo = nullptr;
    delete m_pBackgroundFbo;
    m_pBackgroundFbo = nullptr;
    delete m_pTexture;
    m_pTexture = nullptr;
    doneCurrent();
}

// ---- Camera record ------------------------------------------------------------

void COpenGLDrawer::updateProjection()
{
    double left = m_dLeft, right = m_dRight, top = m_dTop, bottom = m_dBottom;
    // A tile placed by the viewport sees the image's whole box.
    if (m_pImageTile && !m_bTileByViewport) {
        // The tile's share of the box, pixel for pixel.
        const double across = (m_dRight - m_dLeft) / double(m_sizeImagePixels.width());
        const double down = (m_dTop - m_dBottom) / double(m_sizeImagePixels.height());
        left = m_dLeft + across * double(m_rectImageTile.x());
        right = m_dLeft + across * double(m_rectImageTile.x() + m_rectImageTile.width());
        top = m_dTop - down * double(m_rectImageTile.y());
        bottom = m_dTop - down * double(m_rectImageTile.y() + m_rectImageTile.height());
    }
    m_matProjection.setToIdentity();
    m_matProjection.ortho(float(left), float(right), float(bottom), float(top), float(m_dNear), float(m_dFar));
}

void COpenGLDrawer::markCameraOnly()
{
    if (m_nRepaintKind != 2)
        m_nRepaintKind = 1;
    update();
}

bool COpenGLDrawer::setBox(double left, double right, double top, double bottom)
{
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)
        || !(right > left) || !(top > bottom) || !std::isfinite(right - left) || !std::isfinite(top - bottom))
        return false;
    m_dLeft = left;
    m_dRight = right;
    m_dTop = top;
    m_dBottom = bottom;
    updateProjection();
    return true;
}

SCamera COpenGLDrawer::getCamera() const
{
    SCamera camera;
    camera.projectionMatrix = m_matProjection;
    camera.viewMatrix = m_matView;
    camera.viewCenter = QPointF((m_dLeft + m_dRight) / 2, (m_dTop + m_dBottom) / 2);
    camera.viewSize = QSizeF(m_dRight - m_dLeft, m_dTop - m_dBottom);
    camera.rect = QRect(0, 0, width(), height());
    return camera;
}

void COpenGLDrawer::setCamera(const SCamera& camera, qint64 fitMode)
{
    const double w0 = camera.viewSize.width(), h0 = camera.viewSize.height();
    if (!(std::isfinite(w0) && std::isfinite(h0) && w0 > 0 && h0 > 0) || !std::isfinite(camera.viewCenter.x())
        || !std::isfinite(camera.viewCenter.y()) || !finite(camera.viewMatrix) || !finite(camera.projectionMatrix))
        return;
    if (width() == 0 || height() == 0) {
        m_sPendingCamera = camera;
        m_nPendingFitMode = fitMode;
        m_bCameraPending = true;
        return;
    }
    const double aspect = double(width()) / double(height());
    const double cameraAspect = camera.rect.height() > 0 ? double(camera.rect.width()) / camera.rect.height() : 0;
    double w, h;
    if (fitMode == kFitWholeBox) {
        // A wider widget shows the box's height, a narrower one its width.
        if (aspect > w0 / h0) {
            h = h0;
            w = aspect * h;
        } else {
            w = w0;
            h = w / aspect;
        }
    } else if (fitMode == 2 || (fitMode != 1 && !(aspect > cameraAspect))) {
        h = h0;
        w = aspect * h;
    } else {
        w = w0;
        h = w / aspect;
    }
    const QPointF c = camera.viewCenter;
    if (!setBox(c.x() - w / 2, c.x() + w / 2, c.y() + h / 2, c.y() - h / 2))
        return;
    m_matView = camera.viewMatrix;
    markCameraOnly();
}

void COpenGLDrawer::Redraw(bool immediate)
{
    ++m_nRedrawRequests;
    m_nRepaintKind = 2;
    if (immediate) {
        ++m_nRedrawsAtOnce;
        const bool outer = m_bPaintAtOnce;
        m_bPaintAtOnce = true;
        repaint();
        m_bPaintAtOnce = outer;
    } else
        update();
}

void COpenGLDrawer::RedrawAfterEvents()
{
    ++m_nRedrawRequests;
    m_nRepaintKind = 2;
    updateAfterEvents();
}

void COpenGLDrawer::updateAfterEvents()
{
    // A timer of its own, not a posted paint: the window handles the input
    // and the timers already waiting before it paints.
    if (!m_pAfterEventsTimer) {
        m_pAfterEventsTimer = new QTimer(this);
        m_pAfterEventsTimer->setSingleShot(true);
        m_pAfterEventsTimer->setInterval(0);
        connect(m_pAfterEventsTimer, &QTimer::timeout, this, [this] { update(); });
    }
    m_pAfterEventsTimer->start();
}

QString COpenGLDrawer::getSystemInfo()
{
    makeCurrent();
    auto text = [this](GLenum name) {
        const GLubyte* s = context() ? context()->functions()->glGetString(name) : nullptr;
        return s ? QString::fromLatin1(reinterpret_cast<const char*>(s)) : QString();
    };
    return QStringLiteral("System Info:\nOpenGL Vendor: %1\nOpenGL Renderer: %2\nOpenGL Version: %3\n"
                          "OpenGL Shader Version: %4\nExtensions: %5")
        .arg(text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION), text(GL_SHADING_LANGUAGE_VERSION),
             text(GL_EXTENSIONS));
}

// ---- Bindings -------------------------------------------------------------------

int COpenGLDrawer::dragDirection() const
{
    if (m_ptPanStep.y() > 0)
        return 3;
    if (m_ptPanStep.y() < 0)
        return 2;
    // A sideways drag is a drag too: bindings whose drag is "any" match it,
    // "Drag Up" and "Drag Down" do not.
    if (m_ptPanStep.x() != 0)
        return 1;
    return 0;
}

bool COpenGLDrawer::isAcceleratorActive(Accelerator_e accelerator) const
{
    const CPreferences* preferences = Preferences();
    const int index = int(accelerator) * SKeyAccelerator::KeyPresetCount + int(preferences->m_nKeyPreset);
    if (index < 0 || index >= preferences->m_keyAcceleratorList.size())
        return false;
    return preferences->m_keyAcceleratorList[index].isActive(m_bLeftButton, m_bMiddleButton, m_bRightButton,
                                                             dragDirection(), m_listPressedKeys);
}

// ---- Sizing -----------------------------------------------------------------------

bool COpenGLDrawer::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Resize && type != QEvent::Show && type != QEvent::WindowChangeInternal)
        return QOpenGLWidget::event(event);
    const bool outer = m_bSettingUp;
    m_bSettingUp = true;
    const bool handled = QOpenGLWidget::event(event);
    m_bSettingUp = outer;
    return handled;
}

void COpenGLDrawer::resizeGL(int w, int h)
{
    if (w == 0 || h == 0)
        return;
    glViewport(0, 0, w, h);
    if (m_bCameraPending) {
        m_nWidth = w;
        m_nHeight = h;
        m_bCameraPending = false;
        setCamera(m_sPendingCamera, m_nPendingFitMode);
        return;
    }
    double fx, fy;
    if (m_nWidth > 0 && m_nHeight > 0) {
        fx = double(w) / double(m_nWidth);
        fy = double(h) / double(m_nHeight);
    } else {
        fx = double(w) / double(qMax(w, h));
        fy = double(h) / double(qMax(w, h));
    }
    const double cx = (m_dLeft + m_dRight) / 2, cy = (m_dTop + m_dBottom) / 2;
    const double bw = (m_dRight - m_dLeft) * fx, bh = (m_dTop - m_dBottom) * fy;
    setBox(cx - bw / 2, cx + bw / 2, cy + bh / 2, cy - bh / 2);
    m_nWidth = w;
    m_nHeight = h;
    update();
}

// ---- Driver check -------------------------------------------------------------------

void COpenGLDrawer::driverFailure(const QString& boxText, const QString& line)
{
    m_bDriverFailed = true;
    driverHooks().report(boxText);
    std::fputs(qPrintable(line), stdout);
    std::fputs(qPrintable(getSystemInfo()), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    driverHooks().exit(1);
}

void COpenGLDrawer::initializeGL()
{
    initializeOpenGLFunctions();
    // The widget gets a new context when it moves to another top-level window
    // without shared contexts; the texture and the outline framebuffer of the
    // old one go while it can still be made current.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &COpenGLDrawer::releaseContextResources,
            Qt::DirectConnection);
    glClearColor(0, 0, 0, 0);
    m_pTexture = new QOpenGLTexture(QOpenGLTexture::Target1D);
    m_pTexture->setMinificationFilter(QOpenGLTexture::Nearest);
    m_pTexture->setMagnificationFilter(QOpenGLTexture::Linear);
    m_pTexture->setWrapMode(QOpenGLTexture::ClampToEdge);
    makeCurrent();
    const GLubyte* version = glGetString(GL_VERSION);
    const GLubyte* glsl = glGetString(GL_SHADING_LANGUAGE_VERSION);
    const QString versionText = version ? QString::fromLatin1(reinterpret_cast<const char*>(version)) : QString();
    const QString glslText = glsl ? QString::fromLatin1(reinterpret_cast<const char*>(glsl)) : QString();
    if (versionText.isEmpty()) {
        driverFailure(QStringLiteral("Invalid OpenGL Version"),
                      QStringLiteral("Invalid OpenGL Version %1\n").arg(versionText));
        return;
    }
    if (glslText.isEmpty()) {
        driverFailure(QStringLiteral("Invalid OpenGL Shader Version"),
                      QStringLiteral("Invalid GLSL Version: %1\n").arg(glslText));
        return;
    }
    if (!driverHooks().linkShaders()) {
        driverFailure(QStringLiteral("Failed to link shaders"), QStringLiteral("Failed to link shaders\n"));
        return;
    }
    ShaderManager()->initGlobalData();
    const CPreferences* preferences = Preferences();
    glEnable(GL_DEPTH_TEST);
    if (auto* legacy = context()) {
        // Fixed-function state of the compatibility profile.
        using ShadeModel = void (*)(GLenum);
        using Scalar = void (*)(GLfloat);
        using Flag = void (*)(GLboolean);
        if (auto shade = reinterpret_cast<ShadeModel>(legacy->getProcAddress("glShadeModel")))
            shade(0x1D00 /* GL_FLAT */);
        glEnable(0x0B10 /* GL_POINT_SMOOTH */);
        if (auto pointSize = reinterpret_cast<Scalar>(legacy->getProcAddress("glPointSize")))
            pointSize(float(preferences->m_nPointSize));
        if (auto edge = reinterpret_cast<Flag>(legacy->getProcAddress("glEdgeFlag")))
            edge(GL_FALSE);
    }
    glLineWidth(float(preferences->m_dLineThickness));
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(0x0DE0 /* GL_TEXTURE_1D */, name);
    glTexParameteri(0x0DE0, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(0x0DE0, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(0x0DE0, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    const GLubyte* vendor = glGetString(GL_VENDOR);
    g_sOpenGLVendor = vendor ? QString::fromLatin1(reinterpret_cast<const char*>(vendor)) : QString();
    if (maxStripForVendor(g_sOpenGLVendor) != 2147483647)
        g_nMaxStrip = maxStripForVendor(g_sOpenGLVendor);
    if (!m_pTexture->isCreated())
        m_pTexture->create();
}

// ---- Timer ------------------------------------------------------------------------------

void COpenGLDrawer::SlotTimerUpdate()
{
    if (m_bMouseInside && !rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_bMouseInside = false;
        for (ISelectable* selectable : SelectableManager()->getAllViewSelectableList(m_nViewId))
            selectable->setIsHighlighted(false);
        WidgetManager()->refreshView(m_nViewId, false, false);
    }
    const qint64 now = m_clock();
    if (m_nLastWheelTime > 0 && now - m_nLastWheelTime >= 200 && now - m_nLastWheelTime <= 349)
        update();
    if (!m_bLeftButton && !m_bMiddleButton && !m_bRightButton && m_listPressedKeys.isEmpty()) {
        if (m_pTimer->interval() != 100)
            m_pTimer->setInterval(100);
        return;
    }
    if (m_pTimer->interval() != 10)
        m_pTimer->setInterval(10);
    if (m_eMouseMode == OGL_MOUSE_ZOOM_BOX)
        return;

    if (isAcceleratorActive(AcceleratorPanning)) {
        translateCamera(m_ptPanStep);
        emit SignalCameraChange(CAMERA_TRANSLATE, m_sCameraOperator);
        return;
    }
    const bool left = isAcceleratorActive(AcceleratorPanningLeft), right = isAcceleratorActive(AcceleratorPanningRight);
    const bool up = isAcceleratorActive(AcceleratorPanningUp), down = isAcceleratorActive(AcceleratorPanningDown);
    if (left || right || up || down) {
        const double W = m_dRight - m_dLeft, H = m_dTop - m_dBottom;
        const double k = Preferences()->m_dKeyboardSensitivity * 0.2 * 0.1;
        const double sx = left ? k * W : right ? -k * W : 0;
        const double sy = up ? k * H : down ? -k * H : 0;
        if (setBox(m_dLeft - sx, m_dRight - sx, m_dTop + sy, m_dBottom + sy))
            markCameraOnly();
        // Linked views read the shift as fractions of their box, as a mouse pan sends it.
        const double scale = Preferences()->m_dMouseSensitivity * 0.1;
        SCameraOperator sent;
        sent.deltaX = W * scale != 0 ? sx / (W * scale) : 0;
        sent.deltaY = H * scale != 0 ? sy / (H * scale) : 0;
        emit SignalCameraChange(CAMERA_TRANSLATE, sent);
        return;
    }
    if (isAcceleratorActive(AcceleratorRotate)) {
        rotateCamera(m_vRotationPivot, m_vRotationAxis, m_dRotationAngle);
        emit SignalCameraChange(CAMERA_ROTATE, m_sCameraOperator);
        return;
    }
    const bool rLeft = isAcceleratorActive(AcceleratorRotateLeft), rRight = isAcceleratorActive(AcceleratorRotateRight);
    const bool rUp = isAcceleratorActive(AcceleratorRotateUp), rDown = isAcceleratorActive(AcceleratorRotateDown);
    if (rLeft || rRight || rUp || rDown) {
        const double ax = rLeft ? 0.2 : rRight ? -0.2 : 0;
        const double ay = rUp ? 0.2 : rDown ? -0.2 : 0;
        const DVector3D axis(ay * m_matView(0, 0) + ax * m_matView(1, 0), ay * m_matView(0, 1) + ax * m_matView(1, 1),
                             ay * m_matView(0, 2) + ax * m_matView(1, 2));
        const double angle = (ax * ax + ay * ay) * Preferences()->m_dKeyboardSensitivity * 100;
        rotateCamera(m_vRotationPivot, axis, angle);
        SCameraOperator sent;
        sent.deltaX = ax;
        sent.deltaY = ay;
        sent.angle = angle;
        sent.center = m_vRotationPivot;
        emit SignalCameraChange(CAMERA_ROTATE, sent);
    }
    if (isAcceleratorActive(AcceleratorRotateAroundScreen)) {
        rotateScreen(AXIS_Z, m_dScreenRotationAngle);
        emit SignalCameraChange(CAMERA_ROTATE_SCREEN, m_sCameraOperator);
        return;
    }
    zoomByBindings();
}

void COpenGLDrawer::zoomByBindings()
{
    for (const auto& zoom : {std::make_pair(AcceleratorZoomIn, 1), std::make_pair(AcceleratorZoomOut, -1)}) {
        if (!isAcceleratorActive(zoom.first))
            continue;
        zoomInOut(zoom.second, QPointF(kUnset, kUnset));
        m_sCameraOperator.zoomSteps = zoom.second;
        m_sCameraOperator.zoomPoint = QPointF(kUnset, kUnset);
        emit SignalCameraChange(CAMERA_ZOOM, m_sCameraOperator);
    }
}

// ---- Camera operations ---------------------------------------------------------------------

void COpenGLDrawer::translateCamera(const QPointF& shift)
{
    if (setBox(m_dLeft - shift.x(), m_dRight - shift.x(), m_dTop + shift.y(), m_dBottom + shift.y()))
        markCameraOnly();
}

void COpenGLDrawer::rotateCamera(const DVector3D& centre, const DVector3D& axis, const double& angle)
{
    const QVector3D c(float(centre.x), float(centre.y), float(centre.z));
    m_matView.translate(c);
    m_matView.rotate(float(angle), QVector3D(float(axis.x), float(axis.y), float(axis.z)));
    m_matView.translate(-c);
    markCameraOnly();
}

void COpenGLDrawer::rotateAxisCamera(const double& angle, const DVector3D& centre, Axis_e axis)
{
    const int r = qBound(0, int(axis), 2);
    rotateCamera(centre, DVector3D(m_matView(r, 0), m_matView(r, 1), m_matView(r, 2)), angle);
}

void COpenGLDrawer::zoomInOut(qint64 steps, QPointF point)
{
    const double g = double(steps) * double(Preferences()->m_nZoomSensitivity) * 0.001;
    const double W = m_dRight - m_dLeft, H = m_dTop - m_dBottom;
    const double fx = point.x() == kUnset ? 0.5 : (point.x() - m_dLeft) / W;
    const double fy = point.y() == kUnset ? 0.5 : (point.y() - m_dBottom) / H;
    if (setBox(m_dLeft + 2 * fx * g * W, m_dRight - 2 * (1 - fx) * g * W, m_dTop - 2 * (1 - fy) * g * H,
               m_dBottom + 2 * fy * g * H))
        markCameraOnly();
}

void COpenGLDrawer::zoomToFit(DVector3D minimum, DVector3D maximum)
{
    if (minimum.x == kLargest && minimum.y == kLargest && minimum.z == kLargest)
        return;
    const double W = m_dRight - m_dLeft, H = m_dTop - m_dBottom;
    const double cx = (minimum.x + maximum.x) / 2, cy = (minimum.y + maximum.y) / 2;
    const double rx = (maximum.x - minimum.x) / W, ry = (maximum.y - minimum.y) / H;
    if (!(rx >= 0) || !(ry >= 0))
        return;
    // An extent seen edge-on (a plate along the viewing direction) is fitted
    // by its other side; a single point is centred at the present scale.
    const double k = rx > 0 || ry > 0 ? qMax(rx, ry) / kFitShare : 1.0;
    if (setBox(cx - W / 2 * k, cx + W / 2 * k, cy + H / 2 * k, cy - H / 2 * k))
        markCameraOnly();
    fitDepthRange();
}

bool COpenGLDrawer::measureSelectables(const QVector<ISelectable*>& selectables, qint64 simulationId,
                                       const QMatrix4x4& view, double* minimum, double* maximum)
{
    const QVector<QMatrix4x4> transforms =
        SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulationId);
    QVector<IDrawable*> shown;
    for (ISelectable* selectable : selectables)
        for (IDrawable* drawable : selectable->getDrawableList(false))
            if (drawable->getVisible())
                shown.append(drawable);
    // The limits come from the prepared arrays: what has not been drawn since
    // it was made or changed is prepared now, as the next paint would,
    // unless it tells the box of what it will draw from its data (the wall
    // of a grid of millions of cells, whose surface the paint builds anyway).
    QVector<IDrawable*> dirty;
    QSet<IDrawable*> unprepared;
    for (IDrawable* drawable : qAsConst(shown)) {
        if (!drawable->isDataRefresh() && !drawable->isPrepareArrays())
            continue;
        bool told = !transforms.isEmpty();
        for (int t = 0; told && t < transforms.size(); ++t)
            told = drawable->getUnpreparedDrawLimits(minimum, maximum, view * transforms.at(t));
        if (told)
            unprepared.insert(drawable);
        else
            dirty.append(drawable);
    }
    QSet<IDrawable*> failed;
    if (!dirty.isEmpty() && !m_preparation.isPreparing()) {
        if (isValid())
            makeCurrent();
        failed = prepareDrawableArrays(dirty);
    }
    bool found = false;
    for (IDrawable* drawable : qAsConst(shown)) {
        if (failed.contains(drawable))
            continue;
        if (unprepared.contains(drawable)) {
            found = true;
            continue;
        }
        DVector3D low, high;
        const bool boxed = drawableBox(drawable, low, high);
        for (const QMatrix4x4& transform : transforms) {
            const QMatrix4x4 matrix = view * transform;
            drawable->getDrawLimits(minimum, maximum, matrix);
            // The whole box of what is drawn, whatever the display shows of it.
            for (int c = 0; boxed && c < 8; ++c) {
                const QVector3D p = matrix.map(QVector3D(float(c & 1 ? high.x : low.x), float(c & 2 ? high.y : low.y),
                                                         float(c & 4 ? high.z : low.z)));
                for (int a = 0; a < 3; ++a) {
                    minimum[a] = qMin(minimum[a], double(p[a]));
                    maximum[a] = qMax(maximum[a], double(p[a]));
                }
            }
            found = true;
        }
    }
    return found;
}

bool COpenGLDrawer::measureGrids(qint64 simulationId, const QMatrix4x4& view, double* minimum, double* maximum)
{
    IGrid* grid = GridManager()->getTransformGrid(
        simulationId, -1, SimulationManager()->getSimulationTimeCode(m_nViewId, simulationId, false));
    if (!grid)
        return false;
    // A grid not read yet reads its file on the first question for its points.
    grid->getNodeCount();
    const RangePair x = grid->Range(AXIS_X, true);
    const RangePair y = grid->Range(AXIS_Y, true);
    const RangePair z = grid->Range(AXIS_Z, true);
    grid->Dispose();
    if (!(x.first <= x.second && y.first <= y.second && z.first <= z.second))
        return false;
    for (const QMatrix4x4& transform : SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulationId))
        for (int c = 0; c < 8; ++c) {
            const QVector3D p = (view * transform)
                                    .map(QVector3D(float(c & 1 ? x.second : x.first), float(c & 2 ? y.second : y.first),
                                                   float(c & 4 ? z.second : z.first)));
            for (int a = 0; a < 3; ++a) {
                minimum[a] = qMin(minimum[a], double(p[a]));
                maximum[a] = qMax(maximum[a], double(p[a]));
            }
        }
    return true;
}

void COpenGLDrawer::fitSelectables(const QVector<QPair<qint64, QVector<ISelectable*>>>& groups, bool gridsOfBlank)
{
    double minimum[3] = {kLargest, kLargest, kLargest}, maximum[3] = {-kLargest, -kLargest, -kLargest};
    double lowest[3] = {kLargest, kLargest, kLargest}, highest[3] = {-kLargest, -kLargest, -kLargest};
    bool found = false;
    for (const auto& group : groups) {
        measureSelectables(group.second, group.first, m_matView, minimum, maximum);
        found = measureSelectables(group.second, group.first, QMatrix4x4(), lowest, highest) || found;
    }
    // The grids' boxes stand in only when nothing at all is drawn: a case
    // whose grid is hidden beside one that draws would frame what no one
    // sees and leave the drawn case a dot.
    for (int g = 0; !found && gridsOfBlank && g < groups.size(); ++g) {
        if (measureGrids(groups.at(g).first, m_matView, minimum, maximum))
            measureGrids(groups.at(g).first, QMatrix4x4(), lowest, highest);
    }
    found = found || (lowest[0] <= highest[0] && lowest[1] <= highest[1] && lowest[2] <= highest[2]);
    zoomToFit(DVector3D(minimum[0], minimum[1], minimum[2]), DVector3D(maximum[0], maximum[1], maximum[2]));
    if (!found || !(lowest[0] <= highest[0] && lowest[1] <= highest[1] && lowest[2] <= highest[2]))
        return;
    // A rotation turns about the pivot: one outside what was fitted would
    // swing the model out of the view, so it moves to the fitted box's centre.
    const DVector3D& p = m_vRotationPivot;
    const double slack = 1e-6 * std::max({highest[0] - lowest[0], highest[1] - lowest[1], highest[2] - lowest[2]});
    if (p.x < lowest[0] - slack || p.x > highest[0] + slack || p.y < lowest[1] - slack || p.y > highest[1] + slack
        || p.z < lowest[2] - slack || p.z > highest[2] + slack)
        setRotationPivot(DVector3D((lowest[0] + highest[0]) / 2, (lowest[1] + highest[1]) / 2,
                                   (lowest[2] + highest[2]) / 2));
}

void COpenGLDrawer::zoomToDrawables()
{
    QVector<QPair<qint64, QVector<ISelectable*>>> groups;
    for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId))
        groups.append({simulation, SelectableManager()->getSelectableList(m_nViewId, simulation, -1, false)});
    fitSelectables(groups, true);
}

void COpenGLDrawer::zoomToShownPart(const SCamera& before)
{
    double minimum[3] = {kLargest, kLargest, kLargest}, maximum[3] = {-kLargest, -kLargest, -kLargest};
    bool found = false;
    for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId))
        found = measureSelectables(SelectableManager()->getSelectableList(m_nViewId, simulation, -1, false),
                                   simulation, m_matView, minimum, maximum)
                || found;
    const double halfWidth = before.viewSize.width() / 2, halfHeight = before.viewSize.height() / 2;
    minimum[0] = qMax(minimum[0], before.viewCenter.x() - halfWidth);
    maximum[0] = qMin(maximum[0], before.viewCenter.x() + halfWidth);
    minimum[1] = qMax(minimum[1], before.viewCenter.y() - halfHeight);
    maximum[1] = qMin(maximum[1], before.viewCenter.y() + halfHeight);
    if (!found || !(minimum[0] < maximum[0] && minimum[1] < maximum[1])) {
        setCamera(before, kFitWholeBox);
        return;
    }
    zoomToFit(DVector3D(minimum[0], minimum[1], minimum[2]), DVector3D(maximum[0], maximum[1], maximum[2]));
}

void COpenGLDrawer::zoomToDrawablesOf(const QVector<ISelectable*>& selectables)
{
    if (selectables.isEmpty())
        return;
    fitSelectables({{selectables.first()->getSimulationId(), selectables}});
}

void COpenGLDrawer::fitDepthRange()
{
    double lowest = kLargest, highest = -kLargest;
    for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId)) {
        const QVector<QMatrix4x4> transforms =
            SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulation);
        for (IDrawable* drawable : DrawableManager()->getDrawableItems(m_nViewId, simulation)) {
            DVector3D low, high;
            if (!drawable->getVisible() || !drawableBox(drawable, low, high))
                continue;
            for (const QMatrix4x4& transform : transforms) {
                const QMatrix4x4 modelView = m_matView * transform;
                for (int c = 0; c < 8; ++c) {
                    const double z = double(modelView.map(QVector3D(float(c & 1 ? high.x : low.x),
                                                                    float(c & 2 ? high.y : low.y),
                                                                    float(c & 4 ? high.z : low.z)))
                                                .z());
                    lowest = qMin(lowest, z);
                    highest = qMax(highest, z);
                }
            }
        }
    }
    double nearPlane = kDefaultNear, farPlane = kDefaultFar;
    if (lowest <= highest && std::isfinite(lowest) && std::isfinite(highest)) {
        // The eye looks down -z: the planes at -near and -far hold the
        // shown boxes, with room to spare for a rounding error.
        const double pad = 0.01 * (highest - lowest) + 1e-3 * std::max({1.0, std::abs(lowest), std::abs(highest)});
        nearPlane = qMin(nearPlane, -highest - pad);
        farPlane = qMax(farPlane, -lowest + pad);
    }
    if (nearPlane == m_dNear && farPlane == m_dFar)
        return;
    m_dNear = nearPlane;
    m_dFar = farPlane;
    updateProjection();
}

void COpenGLDrawer::zoomToSelection()
{
    const qint64 simulation = SimulationManager()->getActiveSimulationId(m_nViewId);
    if (simulation < 0 || !SimulationManager()->getSimulation(simulation))
        return;
    zoomToDrawablesOf(SelectableManager()->getSelectedSelectableList(m_nViewId, simulation, -1));
}

void COpenGLDrawer::zoomToSimulationMask(qint64 simulationId, qint64 mask)
{
    if (!SimulationManager()->getSimulation(simulationId))
        return;
    const QVector<ISelectable*> list = SelectableManager()->getSelectableList(m_nViewId, simulationId, mask, false);
    if (!list.isEmpty())
        zoomToDrawablesOf(list);
}

void COpenGLDrawer::zoomRubberBand(const QRect& band)
{
    emit SignalMode(m_eMouseMode);
    const double w = band.right() - band.left() + 1, h = band.bottom() - band.top() + 1;
    if (std::abs(w) < 4 || std::abs(h) < 4 || m_nWidth <= 0 || m_nHeight <= 0)
        return;
    const double W = m_dRight - m_dLeft, H = m_dTop - m_dBottom;
    const double vw = double(m_nWidth), vh = double(m_nHeight);
    const double x1 = m_dLeft + W * band.left() / vw, y1 = m_dTop - H * band.top() / vh;
    const double x2 = m_dLeft + W * (band.left() + w) / vw, y2 = m_dTop - H * (band.top() + h) / vh;
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const double bw = std::abs(x2 - x1), bh = std::abs(y2 - y1), aspect = vw / vh;
    double nw, nh;
    if (bw / bh > aspect) {
        nw = bw;
        nh = bw / aspect;
    } else {
        nh = bh;
        nw = bh * aspect;
    }
    if (setBox(cx - nw / 2, cx + nw / 2, cy + nh / 2, cy - nh / 2))
        update();
}

void COpenGLDrawer::positionCamera(const QMatrix4x4& view)
{
    m_matView = view;
    markCameraOnly();
}

void COpenGLDrawer::rotateScreen(Axis_e axis, double angle)
{
    const int r = qBound(0, int(axis), 2);
    const QVector3D row(m_matView(r, 0), m_matView(r, 1), m_matView(r, 2));
    const QVector3D pivot(float(m_vRotationPivot.x), float(m_vRotationPivot.y), float(m_vRotationPivot.z));
    m_matView.translate(pivot);
    m_matView.rotate(float(angle), row);
    m_matView.translate(-pivot);
    markCameraOnly();
}

void COpenGLDrawer::setRotationPivot(const DVector3D& pivot)
{
    m_vRotationPivot = pivot;
    m_sCameraOperator.center = pivot;
    m_nPivotShownTime = m_clock();
    update();
}



void COpenGLDrawer::pinPivotUnderCursor()
{
    updatePointUnderMouse();
    if (m_bPointUnderMouse)
        setRotationPivot(m_vPointUnderMouse);
}

void COpenGLDrawer::focusOnRotation()
{
    updatePointUnderMouse();
    if (m_bPointUnderMouse) {
        setRotationPivot(m_vPointUnderMouse);
        return;
    }
    double minimum[3] = {kLargest, kLargest, kLargest}, maximum[3] = {-kLargest, -kLargest, -kLargest};
    bool found = false;
    const qint64 active = SimulationManager()->getActiveSimulationId(m_nViewId);
    if (active >= 0 && SimulationManager()->getSimulation(active)) {
        const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(m_nViewId, active, -1);
        if (!selected.isEmpty())
            found = measureSelectables(selected, active, QMatrix4x4(), minimum, maximum);
    }
    if (!found)
        for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId))
            found = measureSelectables(SelectableManager()->getSelectableList(m_nViewId, simulation, -1, false),
                                       simulation, QMatrix4x4(), minimum, maximum)
                    || found;
    if (found)
        setRotationPivot(DVector3D((minimum[0] + maximum[0]) / 2, (minimum[1] + maximum[1]) / 2,
                                   (minimum[2] + maximum[2]) / 2));
}

void COpenGLDrawer::SlotCameraChange(CameraOperator_e operation, const SCameraOperator& op)
{
    switch (operation) {
    case CAMERA_POSITION:
        positionCamera(op.matrix);
        break;
    case CAMERA_TRANSLATE: {
        const double s = Preferences()->m_dMouseSensitivity * 0.1;
        const double sx = (m_dRight - m_dLeft) * op.deltaX * s, sy = (m_dTop - m_dBottom) * op.deltaY * s;
        if (setBox(m_dLeft - sx, m_dRight - sx, m_dTop + sy, m_dBottom + sy))
            markCameraOnly();
        break;
    }
    case CAMERA_ROTATE: {
        const float dx = float(op.deltaX), dy = float(op.deltaY);
        const DVector3D axis(dx * m_matView(1, 0) + dy * m_matView(0, 0), dx * m_matView(1, 1) + dy * m_matView(0, 1),
                             dx * m_matView(1, 2) + dy * m_matView(0, 2));
        rotateCamera(op.center, axis, op.angle);
        break;
    }
    case CAMERA_ROTATE_AXIS:
        rotateAxisCamera(op.angle, op.center, Axis_e(qBound(0, op.axisIndex, 2)));
        break;
    case CAMERA_ZOOM:
        zoomInOut(qint64(std::trunc(op.zoomSteps)), op.zoomPoint);
        break;
    case CAMERA_ZOOM_FIT:
        zoomToDrawables();
        break;
    case CAMERA_ZOOM_SELECTION:
        zoomToSelection();
        break;
    case CAMERA_ZOOM_BOX:
        zoomRubberBand(op.rubberBand);
        break;
    case CAMERA_ROTATE_SCREEN:
        rotateScreen(op.screenAxis, op.screenAngle);
        break;
    }
}

void COpenGLDrawer::SlotMode(OglMouseMode_e mode)
{
    m_eMouseMode = mode;
    updateCursor();
}

void COpenGLDrawer::SlotSelectableDeleted(ISelectable* selectable)
{
    m_bSimulationListDirty = true;
    const int index = m_listHoverSelectables.indexOf(selectable);
    if (index >= 0) {
        m_listHoverSelectables.remove(index);
        if (index == m_nHoverIndex)
            --m_nHoverIndex;
    }
    update();
}

void COpenGLDrawer::SlotSelectableCreated(ISelectable*)
{
    m_bSimulationListDirty = true;
    update();
}

// ---- Paint ------------------------------------------------------------------------------------

bool COpenGLDrawer::isMoving() const
{
    return isAcceleratorActive(AcceleratorPanning) || isAcceleratorActive(AcceleratorRotate)
           || isAcceleratorActive(AcceleratorRotateAroundScreen)
           || (m_nLastWheelTime > 0 && m_clock() - m_nLastWheelTime < 200);
}

QVector<IDrawable*> COpenGLDrawer::viewDrawables() const
{
    QVector<IDrawable*> drawables;
    for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId))
        drawables += DrawableManager()->getDrawableItems(m_nViewId, simulation);
    return drawables;
}

void COpenGLDrawer::demote(bool moving)
{
    if (m_nDemotionMode == 1 && moving && !m_bDemoted) {
        m_hashDemotedDisplayType.clear();
        for (IDrawable* drawable : viewDrawables()) {
            if (!drawable->getVisible() || !drawable->canUseAlternativeDisplayType())
                continue;
            const DisplayType_e type = drawable->getDisplayType();
            if (type == DISPLAY_CONTOURS || type == DISPLAY_NODES || type == DISPLAY_VECTORS)
                continue;
            m_hashDemotedDisplayType.insert(drawable, type);
            if (type == DISPLAY_SHADED || type == DISPLAY_SHADED_WIREFRAME)
                drawable->setDisplayTypeNoRefresh(DISPLAY_WIREFRAME);
        }
        m_bDemoted = true;
    } else if (m_bDemoted && (m_nDemotionMode != 1 || !moving)) {
        for (IDrawable* drawable : viewDrawables()) {
            const auto saved = m_hashDemotedDisplayType.constFind(drawable);
            if (saved != m_hashDemotedDisplayType.constEnd())
                drawable->setDisplayTypeNoRefresh(saved.value());
        }
        m_hashDemotedDisplayType.clear();
        m_bDemoted = false;
    }
}

void COpenGLDrawer::paintGL() { paintEvent(nullptr); }

void COpenGLDrawer::paintEvent(QPaintEvent* event)
{
    if (event) {
        // QOpenGLWidget paints a new framebuffer at once, when it is resized
        // or first shown. The window's repaint that follows paints the
        // widget again before it composes anything, so that frame would be
        // drawn for nothing: a paint is asked for instead.
        if (m_bSettingUp) {
            update();
            return;
        }
        // The widget paints through its framebuffer, which calls paintGL.
        const bool outer = m_bEventPaint;
        m_bEventPaint = true;
        QOpenGLWidget::paintEvent(event);
        m_bEventPaint = outer;
        return;
    }
    if (m_bDriverFailed)
        return;
    ++m_nPaintCount;
    paintFrame();
}

void COpenGLDrawer::makeTargetCurrent()
{
    makeCurrent();
    if (!m_pImageTile)
        return;
    m_pImageTile->bind();
    // The scene of a tile placed by the viewport is drawn as into the whole
    // image, the tile's framebuffer holding its part: the same primitives
    // clipped at the same places, pixel for pixel those of one framebuffer.
    if (m_bTileByViewport)
        glViewport(-m_rectImageTile.x(), m_rectImageTile.y() + m_rectImageTile.height() - m_sizeImagePixels.height(),
                   m_sizeImagePixels.width(), m_sizeImagePixels.height());
}

QImage COpenGLDrawer::grabShownFrame()
{
    const bool outer = m_bEventPaint;
    m_bEventPaint = true;
    const QImage frame = grabFramebuffer();
    m_bEventPaint = outer;
    return frame;
}

QPaintDevice* COpenGLDrawer::paintTarget()
{
    if (m_pImageTile)
        return m_pImageTile;
    if (!m_pSurfaceTarget || m_pSurfaceTarget->context() != context())
        m_pSurfaceTarget = std::make_unique<CSurfaceTarget>(this);
    m_pSurfaceTarget->follow();
    return m_pSurfaceTarget.get();
}

void COpenGLDrawer::placePainter(QPainter& painter) const
{
    // A painter on the framebuffer or on a tile starts from the widget's
    // pen, background and font, as one on the widget does.
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setFont(font());
    if (m_pImageTile)
        painter.translate(-QPointF(m_rectImageTile.topLeft()) / m_pImageTile->devicePixelRatioF());
}

QSize COpenGLDrawer::drawingSize() const
{
    return m_pImageTile ? QSize(int(m_nWidth), int(m_nHeight)) : size();
}

void COpenGLDrawer::paintFrame()
{
    std::lock_guard<std::mutex> lock(m_mutexPaint);
    const QScopedValueRollback<bool> painting(m_bPainting, true);
    if (paintsFirstFrameAsPicture()) {
        paintFirstFrameAsPicture();
        return;
    }
    // The first frame of a view fills its background with the painter: the
    // copy's first blit into the multisampled framebuffer would have the
    // software rasteriser compile a shader for it (some 30 ms, in each
    // view's own context), which the first window would wait for. The
    // pixels are the same.
    if (m_bImageMode || m_pImageTile || !m_bBackgroundCopyAllowed || !copyBackground()) {
        QPainter painter(paintTarget());
        placePainter(painter);
        painter.setPen(Qt::NoPen);
        // An image's background replaces what the framebuffer held, so that
        // a transparent one stays transparent.
        if (m_bImageMode)
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(0, 0), drawingSize()),
                         m_bImageMode ? m_brushImageBackground : Preferences()->m_backgroundBrush);
    }
    const bool moving = isMoving();
    demote(moving);
    const bool budgeted = m_bEventPaint && !m_bPaintAtOnce && !m_bImageMode && !m_pImageTile;
    m_bListBudget = budgeted;
    m_bListsLeft = false;
    m_bLegendsLeft = false;
    m_nListBuildNs = 0;
    m_nListBudgetNs = frameListBudgetNs();
    m_setListsNotBuilt.clear();
    QElapsedTimer frame;
    frame.start();
    drawScene(moving);
    m_bListBudget = false;
    const bool listsLeft = m_bListsLeft;
    glDisable(GL_DEPTH_TEST);
    if (m_bSimulationListDirty) {
        m_bHasSimulation = false;
        for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId))
            m_bHasSimulation = m_bHasSimulation || simulation >= 0;
        m_bSimulationListDirty = false;
    }
    drawOverlays(moving);
    if (budgeted)
        m_nFrameCostNs = qMax<qint64>(0, frame.nsecsElapsed() - m_nListBuildNs);
    // What is left is built between frames, not by frames asked at once: each
    // would draw the whole scene again for a budget's worth of lists.
    if (listsLeft)
        m_bListTurnsWanted = true;
    if (m_bListTurnsWanted || (m_pLegendLayer && m_pLegendLayer->wantsSlice()))
        askBetweenFrames();
}

void COpenGLDrawer::askBetweenFrames()
{
    if (!m_pBetweenFramesTimer) {
        m_pBetweenFramesTimer = new QTimer(this);
        m_pBetweenFramesTimer->setSingleShot(true);
        m_pBetweenFramesTimer->setInterval(0);
        connect(m_pBetweenFramesTimer, &QTimer::timeout, this, &COpenGLDrawer::runBetweenFrames);
    }
    // A timer, not a posted event, started again when it runs already: the
    // timers due by now run before the next piece, and so do the posted
    // paints.
    m_pBetweenFramesTimer->start();
}

void COpenGLDrawer::runBetweenFrames()
{
    const bool legends = m_pLegendLayer && m_pLegendLayer->wantsSlice();
    if (!legends && !m_bListTurnsWanted)
        return;
    // A frame the window has waiting is drawn first, the work going on in
    // the next turn (the window's timers and input run between the two); it
    // does not wait twice in a row, so that frames asked for all the time
    // leave it turns.
    if (!m_bWaitedForFrame && !m_bPainting) {
        const qint64 paints = m_nPaintCount;
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
        if (m_nPaintCount != paints) {
            m_bWaitedForFrame = true;
            askBetweenFrames();
            return;
        }
    }
    m_bWaitedForFrame = false;
    // Both take turns about, neither waiting for the other to end.
    if (legends && (!m_bListTurnsWanted || m_bLegendSliceNext)) {
        m_bLegendSliceNext = false;
        m_pLegendLayer->paintSlice();
    } else {
        m_bLegendSliceNext = legends;
        buildListsBetweenFrames();
    }
    if (m_bListTurnsWanted || (m_pLegendLayer && m_pLegendLayer->wantsSlice()))
        askBetweenFrames();
}

qint64 COpenGLDrawer::frameListBudgetNs() const
{
    constexpr qint64 kLeastFrameBuildNs = 10000000;
    const qint64 budget = m_nListBuildBudgetMs * 1000000;
    return qBound(qMin(budget, kLeastFrameBuildNs), budget - m_nFrameCostNs, budget);
}

void COpenGLDrawer::buildListsBetweenFrames()
{
    // A turn is short: a paint asked for meanwhile (a legend layer's) may
    // be drawn right after it, before the window answers.
    constexpr qint64 kListTurnMs = 20;
    // Not amid a paint, nor while the view is held (a step of its case
    // runs), hidden or rendering an image: the next paint goes on.
    if (m_bPainting || m_bDriverFailed || !context() || !updatesEnabled() || !isVisible() || m_bImageMode
        || m_pImageTile || m_preparation.isPreparing()) {
        m_bListTurnsWanted = false;
        Redraw(false);
        return;
    }
    ++m_nListBuildTurns;
    makeCurrent();
    // Compiling a list leaves the programs' cached vertex value at the
    // list's last one, which the context did not take: it is sent again.
    QVector<QPair<CSurfaceShaderProgram*, float>> values;
    for (Shader_e kind : {SHADER_SURFACE, SHADER_VECTOR})
        if (auto* program = dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(kind)))
            values.append({program, program->getValueAttribute()});
    // The paint's flag stays as the paint left it.
    const bool listsLeft = m_bListsLeft;
    m_bListBudget = true;
    m_nListBuildNs = 0;
    m_nListBudgetNs = qMin<qint64>(m_nListBuildBudgetMs, kListTurnMs) * 1000000;
    m_bListsLeft = false;
    QVector<IDrawable*> dirty;
    for (IDrawable* drawable : viewDrawables())
        if (drawable->isDataRefresh() || (drawable->getVisible() && drawable->isPrepareArrays()))
            dirty.append(drawable);
    const QSet<IDrawable*> unprepared = prepareWithinBudget(dirty);
    bool left = m_bListsLeft;
    const bool overlays = !Preferences()->m_bHighlightSelectOutline;
    // Each turn builds one drawable's lists at least.
    int built = 0;
    for (IDrawable* drawable : viewDrawables()) {
        if (left)
            break;
        if (!drawable->getVisible() || unprepared.contains(drawable) || drawable->isPrepareArrays()
            || !drawable->hasListsToBuild() || m_setListsNotBuilt.contains(drawable))
            continue;
        if (built > 0 && m_nListBuildNs > m_nListBudgetNs) {
            left = true;
            break;
        }
        QElapsedTimer clock;
        clock.start();
        drawable->buildLists(overlays && (drawable->getIsSelected(true) || drawable->getIsHighlighted(true)));
        m_nListBuildNs += clock.nsecsElapsed();
        ++built;
        // One that still has lists to build waits for the paints.
        if (drawable->hasListsToBuild())
            m_setListsNotBuilt.insert(drawable);
    }
    // Then the joined outlines, once every list is built: the surface
    // passes run dry (drawing nothing), gathering the runs a frame draws
    // and joining those whose lists the frames would join one by one.
    if (!left && m_bJoinOutlineRuns) {
        m_setUnprepared = unprepared;
        m_bJoinOutlines = true;
        m_bDryPass = true;
        m_outlineBatches.beginFrame({true, m_nListBudgetNs, &m_nListBuildNs, &left, true});
        renderShader(SHADER_SURFACE, false, false);
        renderShader(SHADER_VECTOR, false, false);
        m_bDryPass = false;
    }
    m_bListBudget = false;
    m_bListsLeft = listsLeft;
    for (const auto& value : qAsConst(values))
        value.first->setValueAttribute(value.second);
    // The frame after the last turn waits for the timers already due (the
    // window answers between the turn and the frame).
    m_bListTurnsWanted = left;
    if (!left)
        RedrawAfterEvents();
}

bool COpenGLDrawer::paintsFirstFrameAsPicture() const
{
    if (m_bBackgroundCopyAllowed || m_bImageMode || m_pImageTile || devicePixelRatioF() != 1.0
        || Preferences()->m_bShowScaling || isMoving() || isRubberBandShown())
        return false;
    for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId))
        if (simulation >= 0)
            return false;
    if (!viewDrawables().isEmpty())
        return false;
    // A slanted axis would be shaded by the samples of the view's pixels,
    // which the picture's painter has not.
    if (Preferences()->m_bShowAxes) {
        const QSize size = drawingSize();
        for (const QPoint& end : axisTriadOffsets(std::min(size.width(), size.height()) / 15))
            if (end.x() != 0 && end.y() != 0)
                return false;
    }
    return true;
}

void COpenGLDrawer::paintFirstFrameAsPicture()
{
    // The view shows no case (paintsFirstFrameAsPicture), so no pivot marker.
    m_bHasSimulation = false;
    m_bSimulationListDirty = false;
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&picture);
        placePainter(painter);
        painter.setPen(Qt::NoPen);
        painter.fillRect(QRect(QPoint(0, 0), drawingSize()), Preferences()->m_backgroundBrush);
        placePainter(painter);
        drawOverlays(painter, false);
    }
    makeTargetCurrent();
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    QPainter painter(paintTarget());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), picture);
}

bool COpenGLDrawer::copyBackground()
{
    const QBrush& brush = Preferences()->m_backgroundBrush;
    // Painted over, a translucent brush would show what was drawn before.
    if (m_bBackgroundCopyFailed || !brush.isOpaque() || !QOpenGLFramebufferObject::hasOpenGLFramebufferBlit())
        return false;
    makeTargetCurrent();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (pixels.isEmpty())
        return false;
    const GLuint target = defaultFramebufferObject();
    if (!m_pBackgroundFbo || m_pBackgroundFbo->size() != pixels || m_dBackgroundFboRatio != ratio
        || m_backgroundFboBrush != brush) {
        delete m_pBackgroundFbo;
        m_pBackgroundFbo = new QOpenGLFramebufferObject(pixels, QOpenGLFramebufferObject::NoAttachment);
        if (!m_pBackgroundFbo->isValid() || !m_pBackgroundFbo->bind()) {
            delete m_pBackgroundFbo;
            m_pBackgroundFbo = nullptr;
            m_bBackgroundCopyFailed = true;
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            return false;
        }
        // Painted as the widget's own fill paints it, at its size and ratio.
        QOpenGLPaintDevice device(pixels);
        device.setDevicePixelRatio(ratio);
        {
            QPainter painter(&device);
            placePainter(painter);
            painter.setPen(Qt::NoPen);
            painter.fillRect(QRect(QPoint(0, 0), drawingSize()), brush);
        }
        m_backgroundFboBrush = brush;
        m_dBackgroundFboRatio = ratio;
        makeTargetCurrent();
    }
    // Errors left by earlier calls are not this copy's.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_pBackgroundFbo->handle());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Into a multisampled framebuffer the copy gives each sample of a pixel
    // the pixel's colour.
    context()->extraFunctions()->glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(),
                                                   pixels.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const bool copied = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (!copied) {
        m_bBackgroundCopyFailed = true;
        delete m_pBackgroundFbo;
        m_pBackgroundFbo = nullptr;
    }
    return copied;
}

QSet<IDrawable*> COpenGLDrawer::prepareDrawableArrays(const QVector<IDrawable*>& drawables)
{
    const QVector<bool> empty = nothingToDraw(drawables);
    const QSet<IDrawable*> failed = m_preparation.prepareDrawableArrays(drawables);
    notePreparedChanges(drawables, empty);
    return failed;
}

QSet<IDrawable*> COpenGLDrawer::prepareDrawableArraysSerially(const QVector<IDrawable*>& drawables)
{
    const QVector<bool> empty = nothingToDraw(drawables);
    const QSet<IDrawable*> failed = m_preparation.prepareDrawableArraysSerially(drawables);
    notePreparedChanges(drawables, empty);
    return failed;
}

QVector<bool> COpenGLDrawer::nothingToDraw(const QVector<IDrawable*>& drawables)
{
    QVector<bool> empty;
    empty.reserve(drawables.size());
    for (IDrawable* drawable : drawables)
        empty.append(drawable->getHasNothingToDraw());
    return empty;
}

void COpenGLDrawer::notePreparedChanges(const QVector<IDrawable*>& drawables, const QVector<bool>& empty) const
{
    // What a preparation finds decides what the item panels count as drawn
    // (a boundary without faces, a cut of no block draws nothing): they
    // count again when it changed that for a drawable.
    bool changed = false;
    for (int n = 0; n < drawables.size() && !changed; ++n)
        changed = drawables[n]->getHasNothingToDraw() != empty[n];
    if (!changed)
        return;
    for (qint64 simulationId : SimulationManager()->getSimulationsIdList(m_nViewId))
        if (IItemPanel* panel = SimulationManager()->getItemPanel(m_nViewId, simulationId))
            panel->noteDisplayChanged();
}

void COpenGLDrawer::drawScene(bool moving)
{
    makeTargetCurrent();
    // Depth and stencil share one buffer: cleared together, a software
    // rasteriser fills it at once instead of keeping each sample's stencil
    // bits (0.6 ms of a multisampled sweep frame on llvmpipe). Nothing keeps
    // stencil from one frame to the next, and the painter's overlays take it
    // clean.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // An image keeps its alpha premultiplied, for a transparent background.
    if (m_pImageTile)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    m_nRepaintKind = 0;
    m_setUnprepared.clear();
    // Also a paint for a camera change prepares what wants it: the drawables
    // belong to the view, not to this pane, and may have been made or changed
    // since this pane's last full paint (another pane of the same view, a
    // document that replaced its selectables). Drawn unprepared, a drawable
    // would build its display lists from empty arrays and count as prepared.
    // After a camera change alone nothing asks, and the checks are cheap.
    QVector<IDrawable*> dirty;
    for (IDrawable* drawable : viewDrawables())
        if (drawable->isDataRefresh() || (drawable->getVisible() && drawable->isPrepareArrays()))
            dirty.append(drawable);
    m_setUnprepared = prepareWithinBudget(dirty);
    // The prepared boxes, seen from where the camera is now, decide the depth range.
    fitDepthRange();
    if (moving && m_nDemotionMode == 2) {
        renderBoundingBoxes();
        return;
    }
    // An image's tiles draw in a context of their own.
    m_bJoinOutlines = m_bJoinOutlineRuns && !m_pImageTile;
    if (m_bJoinOutlines)
        m_outlineBatches.beginFrame({m_bListBudget, m_nListBudgetNs, &m_nListBuildNs, &m_bListsLeft});
    renderShader(SHADER_SURFACE, true, false);
    renderShader(SHADER_VECTOR, false, false);
    renderSilhouetteOutline();
}

void COpenGLDrawer::renderShader(Shader_e kind, bool drawMeasureLine, bool)
{
    makeTargetCurrent();
    auto* program = dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(kind));
    if (!program || !program->bind())
        return;
    const CPreferences* preferences = Preferences();
    const bool outlineMode = preferences->m_bHighlightSelectOutline;
    program->setProjectionMatrix(m_matProjection);
    program->setOutlineSelectMode(outlineMode ? 1.0f : 0.0f);
    // The pass draws unmasked and starts out of preview (drawables that
    // preview turn it on for their own draw).
    program->setMaskMode(0.0f);
    program->setPreview(0.0f);

    const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(m_nViewId);
    QVector<QVector<QMatrix4x4>> modelViews;
    QVector<QVector<QMatrix3x3>> normals;
    QVector<bool> highlighting;
    for (qint64 simulation : simulations) {
        QVector<QMatrix4x4> views;
        QVector<QMatrix3x3> normal;
        for (const QMatrix4x4& transform : SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulation)) {
            views.append(m_matView * transform);
            normal.append(views.last().normalMatrix());
        }
        modelViews.append(views);
        normals.append(normal);
        const ISimulation* s = SimulationManager()->getSimulation(simulation);
        highlighting.append(s && s->allowHighlight());
    }
    glActiveTexture(GL_TEXTURE0);
    if (m_pTexture)
        m_pTexture->bind();
    glEnable(GL_DEPTH_TEST);

    // What the passes ask of each drawable of the shader, asked once: the
    // answers go through the drawable's selectables and simulation, and a
    // frame of many blocks spent a fair part of its time asking them three
    // times over.
    struct SPassDrawable
    {
        IDrawable* drawable;
        int typeIndex; // in the display type order, -1 for none
        bool opaque;
        bool alternative; // its display type is its alternative one
        bool selected;
        bool highlighted;
    };
    QVector<QVector<SPassDrawable>> candidates(simulations.size());
    for (int s = 0; s < simulations.size(); ++s) {
        const QVector<IDrawable*>& items = DrawableManager()->getDrawableItems(m_nViewId, simulations[s]);
        candidates[s].reserve(items.size());
        for (IDrawable* drawable : items) {
            if (drawable->getShader() != kind || !drawable->getVisible() || m_setUnprepared.contains(drawable))
                continue;
            const DisplayType_e displayType = drawable->getDisplayType();
            candidates[s].append({drawable, int(m_listDisplayTypeOrder.indexOf(int(displayType))),
                                  drawable->getAlphaValue() == 1.0,
                                  displayType == drawable->getAlternativeDisplayType(),
                                  drawable->getIsSelected(true), drawable->getIsHighlighted(true)});
        }
    }

    const int passes = outlineMode ? 1 : 3;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1)
            glDisable(GL_DEPTH_TEST);
        const bool overlay = pass != 0;
        const bool showAll = overlay || outlineMode;
        const QVector<int> types = pass == 0 ? m_listDisplayTypeOrder : QVector<int>{-1};
        // Each simulation's drawables of the pass are sorted out once, into
        // a group per opacity and display type in the order they are drawn,
        // each keeping the drawables' own order.
        const int groups = (pass == 0 ? 2 : 1) * types.size();
        QVector<QVector<QVector<IDrawable*>>> grouped(simulations.size(), QVector<QVector<IDrawable*>>(groups));
        for (int s = 0; s < simulations.size(); ++s) {
            for (const SPassDrawable& candidate : qAsConst(candidates[s])) {
                const bool opaque = overlay || candidate.opaque;
                const int typeIndex = pass == 0 ? candidate.typeIndex : 0;
                if (typeIndex < 0)
                    continue;
                const bool selected = candidate.selected, highlighted = candidate.highlighted;
                if (!candidate.alternative || showAll) {
                    if ((pass == 1 && !(selected && !highlighted)) || (pass == 2 && !highlighted))
                        continue;
                } else if (selected || highlighted) {
                    continue;
                }
                grouped[s][(opaque ? 0 : types.size()) + typeIndex].append(candidate.drawable);
            }
        }
        for (int transparent = 0; transparent < (pass == 0 ? 2 : 1); ++transparent) {
            for (int typeIndex = 0; typeIndex < types.size(); ++typeIndex) {
                for (int s = 0; s < simulations.size(); ++s) {
                    glLineWidth(float(preferences->m_dImageScale * (overlay && highlighting[s] ? 2.0 : 1.0)));
                    const QVector<IDrawable*>& collected = grouped[s][transparent * types.size() + typeIndex];
                    if (collected.isEmpty())
                        continue;
                    for (int t = 0; t < modelViews[s].size(); ++t) {
                        const QMatrix4x4& modelView = modelViews[s][t];
                        program->setViewMatrix(modelView);
                        program->setNormalMatrix(normals[s][t], true);
                        for (IDrawable* drawable : collected) {
                            // An outline or wireframe drawn with its neighbours'
                            // state goes into their run, seen or not: its segments
                            // are clipped, and the run stays the same as the view turns.
                            if ((m_bJoinOutlines && m_outlineBatches.take(drawable, overlay)) || m_bDryPass)
                                continue;
                            DVector3D low, high;
                            if (drawableBox(drawable, low, high)) {
                                double minX = kLargest, minY = kLargest, maxX = -kLargest, maxY = -kLargest;
                                for (int c = 0; c < 8; ++c) {
                                    const QVector3D p = modelView.map(QVector3D(float(c & 1 ? high.x : low.x),
                                                                                float(c & 2 ? high.y : low.y),
                                                                                float(c & 4 ? high.z : low.z)));
                                    minX = qMin(minX, double(p.x()));
                                    maxX = qMax(maxX, double(p.x()));
                                    minY = qMin(minY, double(p.y()));
                                    maxY = qMax(maxY, double(p.y()));
                                }
                                // One whose lists are not built yet is drawn all
                                // the same (clipped away): drawing builds them, so
                                // that it is not prepared afresh every frame it
                                // stays out of sight.
                                if ((maxX < m_dLeft || minX > m_dRight || maxY < m_dBottom || minY > m_dTop)
                                    && !drawable->isPrepareArrays())
                                    continue;
                            }
                            drawWithinBudget(drawable, overlay);
                        }
                        m_outlineBatches.flush();
                    }
                }
            }
        }
    }
    if (drawMeasureLine && !m_bDryPass && m_pMeasureLine && m_pMeasureLine->getVisible()) {
        glDisable(GL_DEPTH_TEST);
        glEnable(0x0852 /* GL_LINE_STIPPLE */);
        using Stipple = void (*)(GLint, GLushort);
        if (auto stipple = reinterpret_cast<Stipple>(context()->getProcAddress("glLineStipple")))
            stipple(5, 0xAAAA);
        if (m_pMeasureLine->isPrepareArrays())
            m_pMeasureLine->prepareArrays();
        program->setViewMatrix(m_matView);
        program->setNormalMatrix(m_matView.normalMatrix(), true);
        m_pMeasureLine->Draw(false);
        glDisable(0x0852);
    }
    program->release();
}

QSet<IDrawable*> COpenGLDrawer::prepareWithinBudget(const QVector<IDrawable*>& dirty)
{
    if (!m_bListBudget)
        return prepareDrawableArrays(dirty);
    // In runs of some hundreds, as long as the frame's budget lasts (the
    // first run always); what is left is left out of this frame, as the
    // drawables whose lists wait, and prepared by the next.
    // A drawable whose work runs aside waits out of the frame; it has the
    // view drawn again when that work is done.
    constexpr int kRun = 256;
    QSet<IDrawable*> unprepared;
    QElapsedTimer clock;
    clock.start();
    QVector<IDrawable*> ready;
    ready.reserve(dirty.size());
    for (IDrawable* drawable : dirty) {
        if (drawable->prepareArraysAside())
            ready.append(drawable);
        else
            unprepared.insert(drawable);
    }
    for (int first = 0; first < ready.size(); first += kRun) {
        if (first > 0 && m_nListBuildNs + clock.nsecsElapsed() > m_nListBudgetNs) {
            for (int i = first; i < ready.size(); ++i)
                unprepared.insert(ready.at(i));
            m_bListsLeft = true;
            break;
        }
        unprepared.unite(prepareDrawableArrays(ready.mid(first, kRun)));
    }
    m_nListBuildNs += clock.nsecsElapsed();
    return unprepared;
}

void COpenGLDrawer::drawWithinBudget(IDrawable* drawable, bool overlay)
{
    if (!m_bListBudget || !drawable->hasListsToBuild()) {
        drawable->Draw(overlay);
        return;
    }
    // Every frame builds at least one drawable's lists.
    if (m_nListBuildNs > m_nListBudgetNs) {
        m_bListsLeft = true;
        return;
    }
    QElapsedTimer clock;
    clock.start();
    drawable->Draw(overlay);
    m_nListBuildNs += clock.nsecsElapsed();
}

void COpenGLDrawer::renderBoundingBoxes()
{
    makeTargetCurrent();
    auto* program = dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(SHADER_SURFACE));
    if (!program || !program->bind())
        return;
    program->setProjectionMatrix(m_matProjection);
    program->setEnableLight(0.0f);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const QVector<float> normals(24 * 4, 1.0f), values(24 * 3, 0.0f);
    for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId)) {
        for (const QMatrix4x4& transform : SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulation)) {
            const QMatrix4x4 modelView = m_matView * transform;
            program->setViewMatrix(modelView);
            program->setNormalMatrix(modelView.normalMatrix(), true);
            for (IDrawable* drawable : DrawableManager()->getDrawableItems(m_nViewId, simulation)) {
                DVector3D a, b;
                if (!drawable->getVisible() || !drawableBox(drawable, a, b))
                    continue;
                QVector<float> lines;
                lines.reserve(72);
                auto corner = [&](int c) {
                    lines << float(c & 1 ? b.x : a.x) << float(c & 2 ? b.y : a.y) << float(c & 4 ? b.z : a.z);
                };
                for (int c = 0; c < 8; ++c)
                    for (int bit : {1, 2, 4})
                        if (!(c & bit)) {
                            corner(c);
                            corner(c | bit);
                        }
                program->setConstColor(drawable->getWireframeColor());
                glEnableVertexAttribArray(0);
                glEnableVertexAttribArray(1);
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, lines.constData());
                glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, normals.constData());
                glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, values.constData());
                glDrawArrays(GL_LINES, 0, 24);
                glDisableVertexAttribArray(0);
                glDisableVertexAttribArray(1);
                glDisableVertexAttribArray(2);
            }
        }
    }
    program->setEnableLight(1.0f);
    program->release();
}

void COpenGLDrawer::renderSilhouetteOutline()
{
    const CPreferences* preferences = Preferences();
    if (!preferences->m_bHighlightSelectOutline)
        return;
    makeTargetCurrent();
    auto* surface = dynamic_cast<CSurfaceShaderProgram*>(ShaderManager()->getShader(SHADER_SURFACE));
    auto* silhouette = dynamic_cast<CSilhouetteShaderProgram*>(ShaderManager()->getShader(SHADER_SILHOUETTE));
    if (!surface || !silhouette)
        return;
    // The mask is drawn through the scene's viewport into a framebuffer of
    // the target's size (a tile's, whose viewport may span the whole image).
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const QSize target = m_pImageTile ? m_pImageTile->size() : QSize(viewport[2], viewport[3]);
    const int w = target.width(), h = target.height();
    if (w < 1 || h < 1 || viewport[2] < 1 || viewport[3] < 1)
        return;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (!m_pOutlineFbo || m_pOutlineFbo->size() != QSize(w, h)) {
        delete m_pOutlineFbo;
        m_pOutlineFbo = new QOpenGLFramebufferObject(w, h, QOpenGLFramebufferObject::NoAttachment);
    }
    auto restore = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, bound ? GLuint(bound) : defaultFramebufferObject());
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    };
    if (!m_pOutlineFbo->bind())
        return restore();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    if (!surface->bind()) {
        m_pOutlineFbo->release();
        return restore();
    }
    surface->setProjectionMatrix(m_matProjection);
    surface->setOutlineSelectMode(0.0f);
    surface->setMaskMode(1.0f);
    glActiveTexture(GL_TEXTURE0);
    if (m_pTexture)
        m_pTexture->bind();
    bool collectedAny = false;
    for (int sweep = 0; sweep < 2; ++sweep) {
        surface->setColorUniform(UNIFORM_MASK_COLOR, sweep == 0 ? QColor(255, 0, 0, 255) : QColor(0, 255, 0, 255));
        for (qint64 simulation : SimulationManager()->getSimulationsIdList(m_nViewId)) {
            QVector<IDrawable*> collected;
            for (IDrawable* drawable : DrawableManager()->getDrawableItems(m_nViewId, simulation)) {
                if (drawable->getShader() != SHADER_SURFACE || !drawable->getVisible() || m_setUnprepared.contains(drawable))
                    continue;
                const bool selected = drawable->getIsSelected(true), highlighted = drawable->getIsHighlighted(true);
                if (sweep == 0 ? (selected && !highlighted) : highlighted)
                    collected.append(drawable);
            }
            if (collected.isEmpty())
                continue;
            collectedAny = true;
            for (const QMatrix4x4& transform : SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulation)) {
                const QMatrix4x4 modelView = m_matView * transform;
                surface->setViewMatrix(modelView);
                surface->setNormalMatrix(modelView.normalMatrix(), true);
                for (IDrawable* drawable : collected)
                    drawWithinBudget(drawable, false);
            }
        }
    }
    surface->setMaskMode(0.0f);
    surface->release();
    m_pOutlineFbo->release();
    restore();
    if (!collectedAny)
        return;
    // The outline's texels meet the target's pixels one to one.
    glViewport(0, 0, w, h);
    const auto viewportBack = qScopeGuard([&] { glViewport(viewport[0], viewport[1], viewport[2], viewport[3]); });
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!silhouette->bind())
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_pOutlineFbo->texture());
    silhouette->setMaskTexture(0);
    silhouette->setTexelSize(1.0f / float(w), 1.0f / float(h));
    silhouette->setThickness(float(3.0 * preferences->m_dImageScale));
    silhouette->setHighlightColor(preferences->m_highlightColor);
    silhouette->setSelectColor(preferences->m_selectColor);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    static const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const float texCoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindTexture(GL_TEXTURE_2D, 0);
    silhouette->release();
}

// ---- Off-screen image ---------------------------------------------------------------------------

QImage COpenGLDrawer::createImage(double scale, qint64 background, bool axes, bool annotations, bool scaling,
                                  QSize imageSize, const std::function<void()>& betweenTiles)
{
    // A view never shown has no GL context to render with; nor is an image
    // begun while another renders (from the events handled between its tiles).
    if (!isValid() || m_bDriverFailed || m_bImageRendering)
        return QImage();

    // Rounded to the nearest integer, halves up.
    auto rounded = [](double v) { return std::floor(v + 0.5); };
    const int ratio = devicePixelRatio();
    const int w = width(), h = height();
    const bool sized = imageSize.width() > 0 && imageSize.height() > 0;
    const double sw = sized ? double(imageSize.width()) : rounded(w * scale);
    const double sh = sized ? double(imageSize.height()) : rounded(h * scale);
    const double pw = rounded(sw * ratio), ph = rounded(sh * ratio);
    // An image holds less than 2^31 bytes.
    if (!(pw >= 1 && ph >= 1 && pw * ph * 4 < 2147483648.0))
        return QImage();
    QImage image(int(pw), int(ph), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    const QSize pixels = image.size();

    makeCurrent();
    CPreferences* preferences = Preferences();
    m_brushImageBackground = preferences->m_backgroundBrush;
    if (background == 1)
        m_brushImageBackground = QBrush(preferences->getBackgroundColor(3));
    else if (background == 2)
        m_brushImageBackground = QBrush(QColor(0, 0, 0, 0));
    m_bImageAxes = axes;
    m_bImageAnnotations = annotations;
    m_bImageScaling = scaling;

    // The framebuffers: as many samples as the view's own, no side longer
    // than the context renders (nor, to bound their memory, than a fixed
    // limit, smaller when the window turns between tiles); a larger image
    // comes in tiles, each rendered with a margin that holds the outlines of
    // the selection reaching in from a neighbour. An image within the
    // largest viewport has its tiles placed by the viewport, each drawing
    // the whole image's scene; a larger one splits the camera's box between
    // them, each tile's margin also holding the widest line or point the
    // context draws (GL leaves out a point whose centre lies outside).
    GLint samples = 0, largestBuffer = 0, largestViewport[2] = {0, 0};
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largestBuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
    qint64 side = qMin<qint64>(kLargestImageTile, qMin(largestBuffer, qMin(largestViewport[0], largestViewport[1])));
    if (betweenTiles)
        side = qMin(side, kTurningImageTile);
    if (m_nImageTileLimit > 0)
        side = qMin(side, m_nImageTileLimit);
    if (side < 16)
        return QImage();
    const bool byViewport = pixels.width() <= largestViewport[0] && pixels.height() <= largestViewport[1];
    int margin = 0, columns = 1, rows = 1;
    if (pixels.width() > side || pixels.height() > side) {
        double reach = 0;
        if (!byViewport) {
            GLfloat widest = 1;
            for (GLenum range :
                 {GLenum(0x0B12) /* GL_POINT_SIZE_RANGE */, GLenum(0x846D) /* GL_ALIASED_POINT_SIZE_RANGE */,
                  GLenum(0x0B22) /* GL_LINE_WIDTH_RANGE */, GLenum(0x846E) /* GL_ALIASED_LINE_WIDTH_RANGE */}) {
                GLfloat bounds[2] = {1, 1};
                glGetFloatv(range, bounds);
                widest = std::max(widest, bounds[1]);
            }
            reach = double(widest) / 2;
        }
        if (preferences->m_bHighlightSelectOutline)
            reach = std::max(reach, 3.0 * scale);
        margin = reach > 0 ? int(qMin(double(side / 8), std::ceil(reach) + 2)) : 0;
        const int inner = int(side) - 2 * margin;
        columns = (pixels.width() + inner - 1) / inner;
        rows = (pixels.height() + inner - 1) / inner;
    }
    const QSize piece((pixels.width() + columns - 1) / columns, (pixels.height() + rows - 1) / rows);
    CImageTile tile(piece + QSize(2 * margin, 2 * margin), samples, ratio);
    // Text takes the size it has on the widget's screen.
    tile.setDotsPerMeterX(logicalDpiX() / 0.0254);
    tile.setDotsPerMeterY(logicalDpiY() / 0.0254);
    if (!tile.isValid()) {
        makeCurrent();
        return QImage();
    }

    // The camera's box fitted to the image's shape as a resized view would
    // fit it; the screen's camera and sizes are put back afterwards, and
    // while the window's events are handled between tiles.
    double box[6] = {m_dLeft, m_dRight, m_dTop, m_dBottom, m_dNear, m_dFar};
    QMatrix4x4 projection = m_matProjection;
    qint64 savedWidth = m_nWidth, savedHeight = m_nHeight;
    int savedRepaintKind = m_nRepaintKind;
    const int W = int(sw), H = int(sh);
    double imageBox[4] = {box[0], box[1], box[2], box[3]};
    {
        const double aspect = double(W) / double(H), viewAspect = double(w) / double(h);
        double bw = box[1] - box[0], bh = box[2] - box[3];
        if (!(aspect > viewAspect))
            bw = aspect * bh;
        else
            bh = bw / aspect;
        const double cx = (box[0] + box[1]) / 2, cy = (box[2] + box[3]) / 2;
        if (std::isfinite(bw) && std::isfinite(bh) && bw > 0 && bh > 0) {
            imageBox[0] = cx - bw / 2;
            imageBox[1] = cx + bw / 2;
            imageBox[2] = cy + bh / 2;
            imageBox[3] = cy - bh / 2;
        }
    }

    // Fixed-function point size of the compatibility profile.
    using Scalar = void (*)(GLfloat);
    const auto pointSize = context() ? reinterpret_cast<Scalar>(context()->getProcAddress("glPointSize")) : nullptr;
    GLfloat savedLineWidth = 1, savedPointSize = 1;

    // The screen's values kept, the image's taken (again after each turn of
    // the window, which may have changed the screen's).
    const auto enter = [&] {
        makeCurrent();
        glGetFloatv(GL_LINE_WIDTH, &savedLineWidth);
        glGetFloatv(0x0B11 /* GL_POINT_SIZE */, &savedPointSize);
        box[0] = m_dLeft;
        box[1] = m_dRight;
        box[2] = m_dTop;
        box[3] = m_dBottom;
        box[4] = m_dNear;
        box[5] = m_dFar;
        projection = m_matProjection;
        savedWidth = m_nWidth;
        savedHeight = m_nHeight;
        savedRepaintKind = m_nRepaintKind;
        m_dLeft = imageBox[0];
        m_dRight = imageBox[1];
        m_dTop = imageBox[2];
        m_dBottom = imageBox[3];
        m_nWidth = W;
        m_nHeight = H;
        preferences->m_dImageScale = scale;
        glLineWidth(float(0.1 * scale));
        if (pointSize)
            pointSize(float(double(preferences->m_nPointSize) * scale));
        m_bImageMode = true;
        m_pImageTile = &tile;
        m_bTileByViewport = byViewport;
        m_sizeImagePixels = pixels;
    };
    // Back to the screen's values.
    const auto leave = [&] {
        m_pImageTile = nullptr;
        m_bTileByViewport = false;
        makeCurrent();
        glLineWidth(savedLineWidth);
        if (pointSize)
            pointSize(savedPointSize);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, int(rounded(w * ratio)), int(rounded(h * ratio)));
        m_bImageMode = false;
        preferences->m_dImageScale = 1.0;
        m_dLeft = box[0];
        m_dRight = box[1];
        m_dTop = box[2];
        m_dBottom = box[3];
        m_dNear = box[4];
        m_dFar = box[5];
        m_matProjection = projection;
        m_nWidth = savedWidth;
        m_nHeight = savedHeight;
        m_nRepaintKind = savedRepaintKind;
    };

    m_bImageRendering = true;
    const QPointer<COpenGLDrawer> self(this);
    bool first = true;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QPoint at(column * piece.width(), row * piece.height());
            if (at.x() >= pixels.width() || at.y() >= pixels.height())
                continue;
            if (!first && betweenTiles) {
                leave();
                betweenTiles();
                // The view may have gone with the events.
                if (!self)
                    return QImage();
            }
            if (first || betweenTiles)
                enter();
            first = false;
            m_rectImageTile = QRect(at - QPoint(margin, margin), tile.size());
            updateProjection();
            tile.bind();
            paintFrame();
            makeTargetCurrent();
            const QSize part(qMin(piece.width(), pixels.width() - at.x()), qMin(piece.height(), pixels.height() - at.y()));
            // The window shows the view's framebuffer without its alpha: on
            // an opaque background the image is opaque, with the colours the
            // screen shows.
            tile.readInto(image, QRect(QPoint(margin, margin), part), at, background != 2);
        }
    }
    leave();
    m_bImageRendering = false;

    image.setDevicePixelRatio(1.0);
    return image;
}
