// IDrawable is an object that the 3D views draw: a point set, a surface, a
// line strip and the like. The drawable classes implement it above this
// folder; the drawable registry reaches them only through these operations.
#pragma once

#include <QtGlobal>

// The GLSL program a drawable is drawn with.
enum Shader_e : qint32
{
    SHADER_VECTOR = 1,     // vector glyphs
    SHADER_SURFACE = 2,    // surfaces, lines, points and shapes
    SHADER_SILHOUETTE = 3, // screen-space outline of selected and highlighted objects
};

class IDrawable
{
public:
    virtual ~IDrawable() = default;

    // Unique over the process, fixed when the drawable is made.
    virtual qint64 getDrawableId() const = 0;
    virtual void setViewId(qint64 viewId) = 0;
    virtual qint64 getSimulationId() const = 0;
    // The variables the drawable shows, -1 for none.
    virtual qint64 getScalarVariableId() const = 0;
    virtual qint64 getVectorVariableId() const = 0;
    // Makes the next draw rebuild every display list of the drawable.
    virtual void invalidateDisplayLists() = 0;

    // What a change or removal of a variable asks of the drawables that show
    // it. Drawable kinds that show variables override these; the defaults
    // suit drawables that show none.
    virtual void setScalarVariableId(qint64 /*variableId*/) {}
    virtual void setVectorVariableId(qint64 /*variableId*/) {}
    virtual qint64 getThresholdVariableId() const { return -1; }
    virtual void setThresholdVariableId(qint64 /*variableId*/) {}
    // Marks the variable-dependent arrays (colours, vectors, thresholds)
    // stale so that the next preparation recomputes them; draws nothing.
    virtual void refreshVariableData() { invalidateDisplayLists(); }
};
