// What the BC dock window tests share: the active view's drawer of a main
// window, the pixel at which a face selectable is the view's hover
// candidate (so that a real double-click there takes it), and a view's
// picture with a dock's beside it. Header-only.
#pragma once

#include "app/mainwindow.h"
#include "simulation/selectable.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace faceclick {

inline COpenGLDrawer* activeDrawer(CMainWindow* window)
{
    const qint64 view = window->getActiveViewId();
    for (COglViewer* pane : window->getOglViewerList())
        if (pane->m_nViewId == view)
            return pane->m_pOglDrawer;
    return nullptr;
}

// A pixel of the view whose hover candidate is the selectable, found by
// moving the mouse over a grid of the view; (-1, -1) when none is.
inline QPoint pixelOf(CMainWindow* window, COpenGLDrawer* view, ISelectable* target)
{
    for (int y = view->height() / 8; y < view->height(); y += view->height() / 8)
        for (int x = view->width() / 8; x < view->width(); x += view->width() / 8) {
            const QPoint p(x, y);
            QCursor::setPos(view->mapToGlobal(p));
            QTest::mouseMove(window->windowHandle(), view->mapTo(window, p));
            if (view->m_listHoverSelectables.value(int(view->m_nHoverIndex)) == target)
                return p;
        }
    return QPoint(-1, -1);
}

// The view's picture with the dock's to its right.
inline QImage beside(const QImage& view, const QImage& dock)
{
    QImage both(view.width() + dock.width(), qMax(view.height(), dock.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, view);
    painter.drawImage(view.width(), 0, dock);
    return both;
}

} // namespace faceclick
