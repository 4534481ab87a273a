// The application-wide mouse filter that drives a drag of a multi-handle
// slider's handle or range bar from its press to the next button release.
#pragma once

#include <QObject>

class CMultipleHandleSlider;

class CEventFilter : public QObject
{
public:
    explicit CEventFilter(CMultipleHandleSlider* slider);

    // A mouse move anywhere moves the dragged handle; a button release ends
    // the drag and removes the filter. Both are consumed.
    bool eventFilter(QObject* object, QEvent* event) override;

    CMultipleHandleSlider* m_pSlider;
};
