// Compares a grabbed widget image with a checked-in reference PNG
// (tests/<folder>/references/<name>.png) channel by channel with a tolerance
// and an allowed count of differing pixels. The rendered image is always
// written to <build>/widget-images/<name>.png to be looked at; on a mismatch
// the reference and a difference image (failing pixels red) go beside it.
// ORVEL_UPDATE_REFERENCES=1 makes the rendered image the new reference.
// settledGrab grabs a widget once its layouts are done and its line edits'
// clear buttons have faded, as with the pointer outside its window.
#pragma once

#include "core/imageconverter.h"

#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QHoverEvent>
#include <QList>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

// The widget's picture once the clear buttons of its line edits have faded
// in or out: a button fades in over 160 ms after its edit's text is set (its
// animation belongs to no widget), and a grab in between shows it half drawn.
// Layouts still pending are laid out first: on a loaded machine a resize
// can reach the grab before the layout requests it posted (a widened dock's
// pages, then their rows). Nothing else is waited for (a later grab would
// see other state, such as the window's activation), and nothing longer
// than a second.
// The pointer of a display the tests share rests wherever another test's
// moves and clicks left it, and a window shown beneath it draws the control
// under it hovered: the grab shows the window as the pointer outside leaves it.
template <class WidgetPointer> QImage settledGrab(const WidgetPointer& pointer)
{
    QWidget* const widget = &*pointer;
    // Each layout pass can post requests of the layouts inside it.
    for (int pass = 0; pass < 8; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto fading = [widget] {
        for (const QLineEdit* edit : widget->findChildren<QLineEdit*>()) {
            if (!edit->isClearButtonEnabled())
                continue;
            const double target = edit->text().isEmpty() ? 0.0 : 1.0;
            for (const QWidget* button : edit->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                const QVariant opacity = button->property("opacity");
                if (opacity.isValid() && button->isVisible() && opacity.toDouble() != target)
                    return true;
            }
        }
        return false;
    };
    const QDeadlineTimer deadline(1000);
    while (fading() && !deadline.hasExpired())
        QTest::qWait(20);
    // After the waits, which may deliver the display's pointer events: the
    // window told that the pointer left, and every widget it still counts as
    // under the pointer (one entered by an event that named no widget left,
    // such as a test's own entry) no longer so. Nothing runs the event loop
    // between this and the grab.
    QWidget* const top = widget->window();
    if (QWindow* const handle = top->windowHandle(); handle && handle->isVisible()) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(handle, &leave);
    }
    QList<QWidget*> hovered = top->findChildren<QWidget*>();
    hovered.prepend(top);
    for (QWidget* child : qAsConst(hovered)) {
        if (!child->testAttribute(Qt::WA_UnderMouse))
            continue;
        child->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(child, &leave);
        if (child->testAttribute(Qt::WA_Hover)) {
            QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF());
            QCoreApplication::sendEvent(child, &hoverLeave);
        }
    }
    return widget->grab().toImage();
}

inline QString checkWidgetImage(const QImage& grabbed, const QString& folder, const QString& name, int tolerance,
                                int allowedPixels)
{
    // Converted in bands (core/imageconverter.h): Qt 5.15's own conversion
    // of an image this size waits for its thread pool on a semaphore whose
    // late release step can clear a bit of this stack, the rare "stack
    // smashing detected" ends of the window tests.
    const QImage rendered = CImageConverter::convert(grabbed, QImage::Format_RGB32);
    const QString outDir = QStringLiteral(ORVEL_BINARY_DIR "/widget-images");
    QDir().mkpath(outDir);
    rendered.save(outDir + "/" + name + ".png");
    const QString reference = QStringLiteral(ORVEL_SOURCE_DIR "/tests/") + folder + "/references/" + name + ".png";
    if (qEnvironmentVariableIntValue("ORVEL_UPDATE_REFERENCES") == 1) {
        QDir().mkpath(QStringLiteral(ORVEL_SOURCE_DIR "/tests/") + folder + "/references");
        rendered.save(reference);
        return QString();
    }
    const QImage expected = CImageConverter::convert(QImage(reference), QImage::Format_RGB32);
    if (expected.isNull())
        return QStringLiteral("no reference image %1").arg(reference);
    if (expected.size() != rendered.size())
        return QStringLiteral("size %1x%2, reference %3x%4")
            .arg(rendered.width()).arg(rendered.height()).arg(expected.width()).arg(expected.height());
    QImage difference = expected;
    int differing = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb a = rendered.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const bool off = std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
                             || std::abs(qBlue(a) - qBlue(b)) > tolerance;
            if (off)
                ++differing;
            difference.setPixel(x, y, off ? qRgb(255, 0, 0) : qRgb(qGray(b) / 3, qGray(b) / 3, qGray(b) / 3));
        }
    }
    if (differing <= allowedPixels)
        return QString();
    expected.save(outDir + "/" + name + ".reference.png");
    difference.save(outDir + "/" + name + ".difference.png");
    return QStringLiteral("%1 pixels differ (allowed %2); images in %3").arg(differing).arg(allowedPixels).arg(outDir);
}
