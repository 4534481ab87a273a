// What the tests that show a case in the main window's views and look at
// the pictures share: a document GUI that answers silently but makes the
// views' global legends as the program does, the settled picture of a view
// and a pixel count of two pictures' differences.
#pragma once

#include "core/imageconverter.h"
#include "dialogs/documentgui.h"
#include "simulation/support/recordingdocumentgui.h"
#include "views/opengldrawer.h"

#include <QImage>
#include <QtTest>

#include <cstdlib>

class CLegendDocumentGui : public CRecordingDocumentGui
{
public:
    CAnnotationColormap* createViewLegend() override { return m_legends.createViewLegend(); }
    void deleteViewLegend(CAnnotationColormap* legend) override { m_legends.deleteViewLegend(legend); }

private:
    CDocumentGui m_legends;
};

// Pixels that differ by more than 2 in a channel; every pixel for two sizes.
inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = CImageConverter::convert(a, QImage::Format_RGB32);
    const QImage y = CImageConverter::convert(b, QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2
                || std::abs(qBlue(p) - qBlue(q)) > 2)
                ++count;
        }
    return count;
}

// The view's picture once the drawables prepared on the pool are drawn: two
// grabs a tenth of a second apart agree.
inline QImage settledImage(COpenGLDrawer* view)
{
    QImage last;
    for (int n = 0; n < 50; ++n) {
        QTest::qWait(100);
        const QImage now = view->grabFramebuffer();
        if (now == last)
            break;
        last = now;
    }
    return last;
}
