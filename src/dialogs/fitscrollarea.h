// CFitScrollArea is a scroll area that scrolls up and down only: it asks to
// be as wide as its contents need beside the vertical scroll bar, so that a
// dock or dialog holding it grows to show every row whole instead of cutting
// the rows at its right edge.
#pragma once

#include <QScrollArea>

class CFitScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CFitScrollArea(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    // Follows the contents' layout: rows shown or hidden change the width
    // the area asks for.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int contentsWidth() const;
};
