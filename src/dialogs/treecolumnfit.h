// CTreeColumnFit keeps the columns of a tree view as wide as their texts,
// within the view: every column but the last is as wide as its widest
// visible entry (or its title), and the last one fills the rest of the view.
// Texts wider than the view are elided (their items carry them whole as
// tool tips): the first column (the names) gives way first, down to half the
// view, then the last; a hidden view keeps the texts' widths. Rows whose
// first column spans the row (headings) count for the width of all columns
// together. It refits after the tree's rows, texts or expansion change and
// when the view is resized.
#pragma once

#include <QObject>
#include <QTimer>
#include <QVector>

class QTreeView;

class CTreeColumnFit : public QObject
{
    Q_OBJECT

public:
    // Owned by the tree.
    explicit CTreeColumnFit(QTreeView* tree);

    // Fits the columns now (the fit otherwise follows a change on the next
    // turn of the event loop).
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SWidths
    {
        QVector<int> columns;
        // The widest row spanning the columns.
        int spanned = 0;
    };
    static SWidths measure(const QTreeView* tree);
    void connectModel();

    QTreeView* m_pTree;
    // The viewport watched for resizes, kept apart from the tree: while the
    // tree is destroyed its viewport still sends events, and the tree may no
    // longer be asked for anything then.
    QObject* m_pViewport;
    QTimer m_timer;
};
