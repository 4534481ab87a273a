// A paint device that draws nothing and records what a QPainter asked of it:
// texts with their baseline start and font, lines, ellipses and rectangles,
// each with the pen and brush of the moment. Tests of overlays read exact
// positions, texts and pen widths from it instead of from pixels.
#pragma once

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>

struct SPaintRecord
{
    enum Kind_e
    {
        Text,
        Line,
        Ellipse,
        Rect,
    };
    Kind_e kind = Text;
    QString text;   // Text
    QPointF at;     // Text: baseline start
    QLineF line;    // Line
    QRectF rect;    // Ellipse, Rect
    QPen pen;
    QBrush brush;
    QFont font;
};

class CRecordingPaintDevice : public QPaintDevice
{
public:
    explicit CRecordingPaintDevice(QSize size);
    ~CRecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    QVector<SPaintRecord> m_records;

    // The records of one kind, in order.
    QVector<SPaintRecord> of(SPaintRecord::Kind_e kind) const;
    // The texts drawn, in order.
    QStringList texts() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<QPaintEngine> m_engine;
};
