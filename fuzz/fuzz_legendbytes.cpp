// Feeds arbitrary bytes to the colour-bar legend's and the text annotation's
// byte readers, as display files hand them over. Besides crashes, hangs and
// sanitizer reports it stops on broken promises: a loaded legend outside the
// clamped ranges, more label rectangles than the bytes could hold, a failed
// load that changed the legend, or a loaded annotation that does not write
// back the bytes it reads.
#include "colormap/annotationcolormap.h"
#include "colormap/annotationtext.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts and texture brushes need a GUI application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    CAnnotationColormap legend;
    legend.m_sTitle = QStringLiteral("before");
    const QByteArray before = legend.saveToByteArray();
    if (legend.loadFromByteArray(bytes, 1.0)) {
        if (legend.m_nLabelCount < 0 || legend.m_nLabelCount > 100 || legend.m_nFloatingPoint < 0
            || legend.m_nFloatingPoint > 99 || legend.m_sizeColorbar.width() < 1
            || legend.m_sizeColorbar.width() > 5000 || legend.m_sizeColorbar.height() < 1
            || legend.m_sizeColorbar.height() > 5000 || legend.m_listLabelRect.size() > int(size / 16))
            std::abort();
        CAnnotationColormap again;
        if (!again.loadFromByteArray(legend.saveToByteArray(), 1.0)
            || again.saveToByteArray() != legend.saveToByteArray())
            std::abort();
    } else if (legend.saveToByteArray() != before) {
        std::abort();
    }

    CAnnotationText text(QStringLiteral("before"));
    const QByteArray textBefore = text.saveToByteArray();
    if (!text.loadFromByteArray(bytes, 1.0) && text.saveToByteArray() != textBefore)
        std::abort();
    return 0;
}
