// CFitToolBox is a tool box whose pages are never cut at its right edge: the
// tool box scrolls each page up and down only, and is as wide as its widest
// page needs (all pages alike, so that opening another page does not change
// the width of the dock that holds it).
#pragma once

#include <QToolBox>

class CFitToolBox : public QToolBox
{
    Q_OBJECT

public:
    explicit CFitToolBox(QWidget* parent = nullptr);

protected:
    void itemInserted(int index) override;
    void itemRemoved(int index) override;
    // A page whose rows change asks for its width again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitPages();
};
