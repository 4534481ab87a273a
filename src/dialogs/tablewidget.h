// CTableWidget is the table of the docks and the analysis table items: a
// QTableWidget that sends its widget id with its mouse and key signals, takes
// its drag payloads from a supplier, hands drops to a handler, copies its
// selection as tab-separated text and colours whole rows.
#pragma once

#include <QList>
#include <QTableWidget>

class IMimeDataHandler;
class IMimeDataSupplier;

class CTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit CTableWidget(QWidget* parent = nullptr);

    // The one selection range to the clipboard: cells joined by tabs, rows by
    // line breaks; an empty or unselected cell is a space, a line break inside
    // a cell becomes a space. Nothing without exactly one range. With
    // setCopiesHeader the range's column titles come first, as a row.
    void copySelected();
    void setCopiesHeader(bool copies) { m_bCopiesHeader = copies; }
    // The background of every cell of the row; rows outside the table are ignored.
    void setRowColor(qint64 row, const QColor& color);

    IMimeDataSupplier* m_pSupplier = nullptr;
    IMimeDataHandler* m_pHandler = nullptr;
    qint64 m_nId = -1;

signals:
    void SignalMousePress(Qt::MouseButton eButton, qint64 nId);
    void SignalMouseRelease(Qt::MouseButton eButton, qint64 nId);
    // Declared for symmetry with the tree; a table never emits it.
    void SignalItemsMoved(QList<QTableWidgetItem*> pDragItems, qint64 nId);
    void SignalDeleteItem(QList<QTableWidgetItem*> pSelectedItems, qint64 nId);
    void SignalItemHover(QTableWidgetItem* pItem, qint64 nId);
    void SignalEnterPressed();
    void SignalClicked();
    void SignalDoubleClicked();

protected:
    QMimeData* mimeData(const QList<QTableWidgetItem*> items) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_bCopiesHeader = false;
};
