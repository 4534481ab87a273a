// CLegendPainter lays out, paints and edits the colour-bar legends for the
// 3D views: it finds a legend's drawable, its scalar variable, its colormap
// range and the selectable that owns it, works out the automatic subtitle
// and opens the colormap dialog on the legend page. One painter serves the
// whole program; install() hands it to the legends.
#pragma once

#include "colormap/legendpainter.h"

#include <QString>

#include <functional>
#include <memory>

class IDrawable;
struct SLegendCalls;

class CLegendPainter : public ILegendPainter
{
public:
    // Makes the program's painter the legends' hook (once; later calls
    // change nothing). GUI thread only.
    static void install();

    void UpdateSize(CAnnotationColormap& legend) override;
    void renderSelf(CAnnotationColormap& legend, QPainter* painter) override;
    // Leaves out the calls whose pixels later legends paint over in full
    // (a legend under an opaque one of the same place) and draws the texts
    // from their layouts kept from frame to frame.
    void renderLegends(const QVector<CAnnotationColormap*>& legends, QPainter* painter) override;
    bool Modify(CAnnotationColormap& legend, IRedrawable* view) override;

    // The legends' drawing calls as renderLegends makes them on the painter
    // (their layouts updated), kept to be painted later, on another device
    // of the same resolution, in slices.
    static std::shared_ptr<const SLegendCalls> layOut(const QVector<CAnnotationColormap*>& legends,
                                                      QPainter* painter);
    // The same in pieces: begun from the painter's state, the legends from
    // `from` on laid out until `enough` (when given) says so after one
    // (returns the next one's index), then ended once all are.
    static std::shared_ptr<SLegendCalls> beginLayOut(QPainter* painter);
    static int layOutSome(SLegendCalls& calls, const QVector<CAnnotationColormap*>& legends, int from,
                          QPainter* painter, const std::function<bool()>& enough);
    static void endLayOut(SLegendCalls& calls, QPainter* painter);
    // What laying the legends out on the painter now would change in the
    // calls, far cheaper to find than laying out. NONE: nothing, the same
    // legends in the same order, each of them, its drawable and variable as
    // they were read for it, the painter's state, its device's resolution
    // and the preferences as they were; LEGENDS: other legends draw than
    // those laid out (one added, removed or moved among them); INPUTS:
    // anything else may have changed.
    enum Change_e { NONE, LEGENDS, INPUTS };
    static Change_e changeSince(const SLegendCalls& calls, const QVector<CAnnotationColormap*>& legends,
                                QPainter* painter);
    // Layouts begun so far.
    static qint64 layOuts();
    // Whether both draw the same pixels.
    static bool sameCalls(const SLegendCalls& a, const SLegendCalls& b);
    // Paints the calls from `from` on, stopping once `enough` (when given)
    // says so after a call; returns where the next slice starts (the
    // number of calls when all are painted). The painter's state is kept.
    static int paintCalls(const SLegendCalls& calls, QPainter* painter, int from,
                          const std::function<bool()>& enough);
    static int callCount(const SLegendCalls& calls);
    // Gives the painter the state the calls were laid out from (pen, brush,
    // font, hints and direction).
    static void startFrom(const SLegendCalls& calls, QPainter* painter);

    // With each, every drawing call is made as laid out, none left out and
    // each text drawn as text: the picture the legends give one by one.
    static void drawEachCall(bool each);
    // The painter calls (frames, bars, texts and runs of texts) the last
    // renderLegends made.
    static int drawnCalls();

    // The subtitle a legend shows for the drawable when its own is empty:
    // what the owning selectable is, empty without one.
    static QString automaticSubtitle(IDrawable* drawable);
    // The legend's title: its own, else the name of the drawable's scalar
    // variable when the variable manager knows it, else its own (empty).
    static QString titleText(const CAnnotationColormap& legend, IDrawable* drawable);
    // The text of label i of n for the range, as the legend formats it.
    static QString labelText(const CAnnotationColormap& legend, qint64 i, qint64 n, double minimum, double maximum);
};
