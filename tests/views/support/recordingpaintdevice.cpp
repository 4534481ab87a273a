// A paint device that records the painter's requests.
#include "recordingpaintdevice.h"

#include <QPainter>
#include <QStringList>
#include <QTextItem>

namespace
{

// Turns what a QPainter asks for into SPaintRecord entries on the device that owns this engine.
// The painter reports state changes through updateState(), which keeps the current pen, brush and
// font; each drawing override then has base() stamp a record with that state, adds its own
// geometry or text and appends it to the device's m_records. Pixmaps and polygons leave no record.
// Records pile up in drawing order, and nothing here empties the list between painters.
class CRecordingPaintEngine : public QPaintEngine
{
public:
    explicit CRecordingPaintEngine(CRecordingPaintDevice* device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // The dirty flags tell which parts of the state changed, so a part without its flag keeps the
    // value from an earlier call. A change of transform is not looked at: records hold coordinates
    // just as the engine receives them.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyFont)
            m_font = state.font();
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        SPaintRecord record = base(SPaintRecord::Text);
        record.text = item.text();
        record.at = p;
        // Replaces the font that base() filled in, so a text record carries the font of the text
        // item itself.
        record.font = item.font();
        m_device->m_records.append(record);
    }

    void drawLines(const QLineF* lines, int count) override
    {
        // One record for each line, so a single call with three lines gives three records that
        // share pen and brush.
        for (int i = 0; i < count; ++i) {
            SPaintRecord record = base(SPaintRecord::Line);
            record.line = lines[i];
            m_device->m_records.append(record);
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        SPaintRecord record = base(SPaintRecord::Ellipse);
        record.rect = rect;
        m_device->m_records.append(record);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            SPaintRecord record = base(SPaintRecord::Rect);
            record.rect = rects[i];
            m_device->m_records.append(record);
        }
    }

private:
    SPaintRecord base(SPaintRecord::Kind_e kind) const
    {
        SPaintRecord record;
        record.kind = kind;
        record.pen = m_pen;
        record.brush = m_brush;
        record.font = m_font;
        return record;
    }

    CRecordingPaintDevice* m_device;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
};

} // namespace

// The engine gets this pointer while the device is still being built, which works because its
// constructor only stores it.
CRecordingPaintDevice::CRecordingPaintDevice(QSize size)
    : m_size(size), m_engine(std::make_unique<CRecordingPaintEngine>(this))
{
}

CRecordingPaintDevice::~CRecordingPaintDevice() = default;

QPaintEngine* CRecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

QVector<SPaintRecord> CRecordingPaintDevice::of(SPaintRecord::Kind_e kind) const
{
    QVector<SPaintRecord> found;
    for (const SPaintRecord& record : m_records)
        if (record.kind == kind)
            found.append(record);
    return found;
}

QStringList CRecordingPaintDevice::texts() const
{
    QStringList found;
    for (const SPaintRecord& record : of(SPaintRecord::Text))
        found.append(record.text);
    return found;
}

int CRecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // 25.4 mm to the inch at 96 dots, kept in integers: 100 pixels give 25400 / 960 = 26.
        // Multiplying first matters, since 254 / 960 alone would be 0.
        return m_size.width() * 254 / 960;
    case PdmHeightMM:
        return m_size.height() * 254 / 960;
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt reads this metric as the ratio times a fixed scale, so returning the scale itself
        // means a ratio of 1, in agreement with the case above.
        return int(devicePixelRatioFScale());
    }
    return 0;
}
