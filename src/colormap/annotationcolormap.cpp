// The colour-bar legend of a drawable and its byte form.
#include "colormap/annotationcolormap.h"

#include "colormap/legendpainter.h"
#include "core/bytestream.h"
#include "core/storedstream.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QThread>

#include <algorithm>

namespace {

// Keeps a legend's stored fields, turns them into bytes and back, and forwards layout, painting
// and editing to one painter that all legends share through this pointer. While the pointer is
// null, drawing does nothing, Modify returns false and a layout request only marks the legend
// stale. Saving puts the base class's bytes ahead of the legend's own fields; loading reads the
// same order into a copy, which replaces the object once every field has passed.
ILegendPainter* g_pLegendPainter = nullptr;

// A QRect is streamed as four 32-bit integers.
constexpr int RECT_BYTES = 16;

} // namespace

CAnnotationColormap::CAnnotationColormap()
    : m_bUpdateSize(true),
      m_nDrawableId(-1),
      m_bTitleVisible(true),
      m_colorTitle(Qt::black),
      m_bSubTitleVisible(true),
      m_colorSubTitle(Qt::black),
      m_bLabelVisible(true),
      m_nLabelCount(2),
      m_colorLabel(Qt::black),
      m_nNumericalFormat(0),
      m_nFloatingPoint(3),
      m_sizeColorbar(40, 200)
{
}

// Written by hand because a defaulted copy would also take over m_bUpdateSize and
// m_sSubTitleShown, which belong to the source's own layout.
CAnnotationColormap::CAnnotationColormap(const CAnnotationColormap& other)
    : CAnnotation(other), m_bUpdateSize(true)
{
    copyStoredFields(other);
}

CAnnotationColormap& CAnnotationColormap::operator=(const CAnnotationColormap& other)
{
    if (this != &other) {
        CAnnotation::operator=(other);
        copyStoredFields(other);
    }
    return *this;
}

CAnnotationColormap::~CAnnotationColormap() = default;

// Copy construction, assignment and the last step of loading all go through this list. A new
// stored field has to be added here as well as to the save and load methods, or a load would read
// it and then drop it.
void CAnnotationColormap::copyStoredFields(const CAnnotationColormap& other)
{
    m_nDrawableId = other.m_nDrawableId;
    m_rectFrame = other.m_rectFrame;
    m_rectBar = other.m_rectBar;
    m_rectTitle = other.m_rectTitle;
    m_rectSubTitle = other.m_rectSubTitle;
    m_listLabelRect = other.m_listLabelRect;
    m_bTitleVisible = other.m_bTitleVisible;
    m_sTitle = other.m_sTitle;
    m_fontTitle = other.m_fontTitle;
    m_colorTitle = other.m_colorTitle;
    m_bSubTitleVisible = other.m_bSubTitleVisible;
    m_sSubTitle = other.m_sSubTitle;
    m_fontSubTitle = other.m_fontSubTitle;
    m_colorSubTitle = other.m_colorSubTitle;
    m_bLabelVisible = other.m_bLabelVisible;
    m_nLabelCount = other.m_nLabelCount;
    m_fontLabel = other.m_fontLabel;
    m_colorLabel = other.m_colorLabel;
    m_nNumericalFormat = other.m_nNumericalFormat;
    m_nFloatingPoint = other.m_nFloatingPoint;
    m_sizeColorbar = other.m_sizeColorbar;
}

void CAnnotationColormap::setLegendPainter(ILegendPainter* painter)
{
    // The pointer is stored without taking ownership and is never deleted here, so the painter has
    // to outlive its registration or be replaced with null first.
    g_pLegendPainter = painter;
}

ILegendPainter* CAnnotationColormap::legendPainter()
{
    return g_pLegendPainter;
}

void CAnnotationColormap::UpdateSize()
{
    if (g_pLegendPainter)
        g_pLegendPainter->UpdateSize(*this);
    else
        m_bUpdateSize = true;
}

void CAnnotationColormap::layOutIfShown()
{
    if (!m_bUpdateSize || !isVisible() || !g_pLegendPainter)
        return;
    const QCoreApplication* application = QCoreApplication::instance();
    // Called on another thread, or before the application object exists, this leaves the legend
    // stale, so a later call on the GUI thread can still lay it out.
    if (application && QThread::currentThread() == application->thread())
        g_pLegendPainter->UpdateSize(*this);
}

void CAnnotationColormap::DrawableId(qint64 id)
{
    m_nDrawableId = id;
    // The layout depends on the drawable, whose variable name stands in for an empty title. Unlike
    // setPosition, this only marks it stale and leaves the work to a later layout.
    m_bUpdateSize = true;
}

void CAnnotationColormap::setPosition(QPoint position)
{
    m_ptPosition = position;
    UpdateSize();
}

void CAnnotationColormap::renderSelf(QPainter* painter)
{
    if (g_pLegendPainter)
        g_pLegendPainter->renderSelf(*this, painter);
}

void CAnnotationColormap::renderLegends(const QVector<CAnnotationColormap*>& legends, QPainter* painter)
{
    if (g_pLegendPainter && !legends.isEmpty())
        g_pLegendPainter->renderLegends(legends, painter);
}

QRect CAnnotationColormap::getRect() const
{
    return m_rectFrame;
}

bool CAnnotationColormap::Modify(IRedrawable* view)
{
    return g_pLegendPainter ? g_pLegendPainter->Modify(*this, view) : false;
}

QByteArray CAnnotationColormap::saveToByteArray() const
{
    return saveToByteArray(m_nDrawableId);
}

QByteArray CAnnotationColormap::saveToByteArray(qint64 drawableId) const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    prepareStream(stream);
    // The field order is the format: loadFromByteArray has to read exactly this sequence. The base
    // call is qualified because an unqualified one would come back to this class and recurse
    // without end.
    stream << CAnnotation::saveToByteArray() << drawableId << m_rectFrame << m_rectBar << m_rectTitle
           << m_rectSubTitle;
    stream << qint32(m_listLabelRect.size());
    for (const QRect& rect : m_listLabelRect)
        stream << rect;
    stream << m_bTitleVisible << m_sTitle << m_fontTitle << m_colorTitle << m_bSubTitleVisible << m_sSubTitle
           << m_fontSubTitle << m_colorSubTitle << m_bLabelVisible << m_nLabelCount << m_fontLabel << m_colorLabel
           << qint64(m_nNumericalFormat) << m_nFloatingPoint << m_sizeColorbar;
    return bytes;
}

bool CAnnotationColormap::loadFromByteArray(QByteArray bytes, double version)
{
    CStoredStream stream(bytes);
    prepareStream(stream);
    // Starting from a copy lets any early return discard a half-read legend while this object
    // stays untouched.
    CAnnotationColormap loaded(*this);
    const auto ok = [&stream] { return stream.status() == QDataStream::Ok; };

    QByteArray base;
    readByteArray(stream, base);
    if (!ok() || !loaded.CAnnotation::loadFromByteArray(base, version))
        return false;
    stream >> loaded.m_nDrawableId;
    if (!ok())
        return false;
    for (QRect* rect : {&loaded.m_rectFrame, &loaded.m_rectBar, &loaded.m_rectTitle, &loaded.m_rectSubTitle}) {
        stream >> *rect;
        if (!ok())
            return false;
    }

    qint32 rectCount = 0;
    stream >> rectCount;
    // Checked before the resize so that a corrupt count cannot trigger a huge allocation. With 40
    // bytes left, 40 / 16 gives 2, so a count of 3 is refused.
    if (!ok() || rectCount < 0 || rectCount > stream.device()->bytesAvailable() / RECT_BYTES)
        return false;
    loaded.m_listLabelRect.resize(rectCount);
    for (QRect& rect : loaded.m_listLabelRect) {
        stream >> rect;
        if (!ok())
            return false;
    }

    stream >> loaded.m_bTitleVisible;
    if (!ok())
        return false;
    readString(stream, loaded.m_sTitle);
    if (!ok())
        return false;
    if (!readFont(stream, loaded.m_fontTitle))
        return false;
    stream >> loaded.m_colorTitle;
    if (!ok())
        return false;
    stream >> loaded.m_bSubTitleVisible;
    if (!ok())
        return false;
    readString(stream, loaded.m_sSubTitle);
    if (!ok())
        return false;
    if (!readFont(stream, loaded.m_fontSubTitle))
        return false;
    stream >> loaded.m_colorSubTitle;
    if (!ok())
        return false;
    stream >> loaded.m_bLabelVisible;
    if (!ok())
        return false;
    qint64 labelCount = 0;
    stream >> labelCount;
    if (!ok())
        return false;
    if (!readFont(stream, loaded.m_fontLabel))
        return false;
    stream >> loaded.m_colorLabel;
    if (!ok())
        return false;
    // Read at the full 64 bits it was written with. Narrowing at once would turn 4294967296 into 0
    // and switch an exponential legend to fixed point; the check below yields 1 instead.
    qint64 format = 0;
    stream >> format;
    if (!ok())
        return false;
    qint64 digits = 0;
    stream >> digits;
    if (!ok())
        return false;
    QSize bar;
    stream >> bar;
    if (!ok())
        return false;

    // Out-of-range numbers are pulled into range rather than failing the load: a label count of
    // 250 becomes 100, and a bar of 0 by 200 becomes 1 by 200.
    loaded.m_nLabelCount = std::clamp<qint64>(labelCount, 0, 100);
    // Any value but 0 means exponential; one that does not fit stays so.
    loaded.m_nNumericalFormat = format == 0 ? 0 : (format == int(format) ? int(format) : 1);
    loaded.m_nFloatingPoint = std::clamp<qint64>(digits, 0, 99);
    loaded.m_sizeColorbar = QSize(std::clamp(bar.width(), 1, 5000), std::clamp(bar.height(), 1, 5000));
    *this = loaded;
    return true;
}
