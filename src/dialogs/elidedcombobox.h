// CElidedComboBox is a combo box whose current entry, when it is longer than
// the box, is drawn elided and carried whole as the box's tool tip, instead
// of being cut off in the middle of a word.
#pragma once

#include <QComboBox>

class CElidedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CElidedComboBox(QWidget* parent = nullptr);

    // Whether the current entry is longer than its room in the box.
    bool isCurrentTextElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The room of the entry's text, its icon left out.
    int textRoom() const;
    // The tool tip: the whole entry while it is elided, none otherwise.
    void followText();
};
