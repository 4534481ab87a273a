// The "Transparency" row of the docks that colour a surface: a slider of 0
// to 100 percent with a percent box beside it. The box follows the slider;
// a new value applies at once, or on the slider's release while it is
// dragged; nothing applies while the dock fills its form. The dock's slots
// hand their calls on, and the dock applies the percent to its surface.
#pragma once

#include <functional>

class QSlider;
class QSpinBox;

class CTransparencyEditor
{
public:
    // apply gets the transparency in percent (0 is opaque).
    explicit CTransparencyEditor(std::function<void(int)> apply);

    // The slider shows value: the box follows it without signals; unless
    // updating, the value applies, or waits for the release while dragged.
    void changed(QSlider* slider, QSpinBox* box, int value, bool updating);
    // The slider was let go: a value that waited applies, unless updating.
    void released(bool updating);
    // Forgets a value that waits.
    void reset();
    // Shows an opacity (0 to 1) as its transparency on the slider and, without
    // signals, on the box.
    static void show(QSlider* slider, QSpinBox* box, double opacity);

private:
    std::function<void(int)> m_apply;
    int m_nPendingTransparency = 0;
    bool m_bTransparencyPending = false;
};
