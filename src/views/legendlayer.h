// CLegendLayer paints a view's many legends into an image of their own in
// slices the view runs between its frames, and composes the last complete
// image into the view's frames: thousands of legends whose texts show
// through each other take the rasteriser longer than a frame may hold the
// window.
#pragma once

#include <QImage>
#include <QObject>
#include <QVector>

#include <functional>
#include <memory>

struct SLegendCalls;
class CAnnotationColormap;
class QPainter;

class CLegendLayer : public QObject
{
public:
    // 'completed' is called once a new layer is complete (the view repaints);
    // 'legends' gives the legends the layer is to show now, for a layer
    // laid out between frames; 'sliceWanted' asks the view for a turn
    // between frames, in which it calls paintSlice().
    CLegendLayer(std::function<void()> completed, std::function<QVector<CAnnotationColormap*>()> legends,
                 std::function<void()> sliceWanted, QObject* parent = nullptr);

    // Composes the layer of the calls onto the painter when it is complete
    // for them, at the view's size in pixels, its ratio and the painter's
    // device's resolution (the layer keeping the calls from then on, which
    // draw what its own do), and returns true; otherwise starts building it
    // (or goes on) and returns false, the frame showing no legends from it.
    bool compose(const std::shared_ptr<const SLegendCalls>& calls, QPainter& painter, const QSize& pixels, qreal ratio);
    // Starts a new layer whose legends are laid out in its first slice, on
    // its image, from the painter's state: a frame that has none to show
    // lays nothing out.
    void build(QPainter& painter, const QSize& pixels, qreal ratio);
    // Whether a layer is being built for the painter's device at the size.
    bool buildsFor(QPainter& painter, const QSize& pixels, qreal ratio) const;
    // Whether a complete layer is kept.
    bool hasLayer() const { return m_pShown != nullptr; }
    // The calls of the complete layer, when one is kept and none is being
    // built; null otherwise.
    std::shared_ptr<const SLegendCalls> shownCalls() const;
    // Whether the complete layer is that of the calls.
    bool shows(const SLegendCalls& calls, QPainter& painter, const QSize& pixels, qreal ratio) const;
    // Forgets the layer and stops its building.
    void clear();

    // Whether the last layer composed or asked for is complete.
    bool isComplete() const { return !m_pBuilding && m_pShown; }
    // Whether a layer is being laid out or painted.
    bool isBuilding() const { return m_pBuilding != nullptr; }
    // Whether a slice has work: a layer being built, or the last one's
    // calls to free.
    bool wantsSlice() const { return m_pBuilding || m_pRetired; }
    // One slice of the work: the last layer freed, or the layer being built
    // laid out or painted for a slice's time, asking for the next slice
    // while there is more.
    void paintSlice();
    // Layers started, slices painted and frames that composed a complete
    // layer, so far.
    qint64 builds() const { return m_nBuilds; }
    qint64 slices() const { return m_nSlices; }
    qint64 composed() const { return m_nComposed; }

    // The longest a slice paints, in milliseconds (tests shorten it); the
    // default again for 0 or less.
    static void setSliceMs(int ms);

private:
    struct SLayer
    {
        std::shared_ptr<const SLegendCalls> calls;
        QSize pixels;
        qreal ratio = 1;
        int dpiX = 0, dpiY = 0;
        QImage image;
        bool laidOut = true; // else 'calls' holds the painter's state alone
        // While laid out: the calls so far, of the legends up to 'laidOutTo'.
        std::shared_ptr<SLegendCalls> work;
        QVector<CAnnotationColormap*> legends;
        int laidOutTo = 0;
        int next = 0;        // the first call not painted yet
    };
    void start(std::shared_ptr<const SLegendCalls> calls, bool laidOut, QPainter& painter, const QSize& pixels,
               qreal ratio);
    static bool sameLayer(const SLayer& layer, const SLegendCalls& calls, const QSize& pixels, qreal ratio, int dpiX,
                          int dpiY);

    std::function<void()> m_completed;
    std::function<QVector<CAnnotationColormap*>()> m_legends;
    std::function<void()> m_sliceWanted;
    std::unique_ptr<SLayer> m_pShown;
    std::unique_ptr<SLayer> m_pBuilding;
    // The layer a new one replaced: its calls are many small blocks, freed
    // in a slice of their own rather than in the frame that starts the new one.
    std::unique_ptr<SLayer> m_pRetired;
    qint64 m_nBuilds = 0;
    qint64 m_nSlices = 0;
    qint64 m_nComposed = 0;
};
