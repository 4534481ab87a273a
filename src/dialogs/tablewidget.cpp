// CTableWidget adds widget ids, supplier drags, handler drops, copying and
// row colours to QTableWidget.
#include "dialogs/tablewidget.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/mimedatahandler.h"
#include "dialogs/mimedatasupplier.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// Lets Qt handle mouse and key input first and then reports it through signals, most of them
// carrying m_nId so that one receiver can serve several widgets. Copying is the exception and is
// handled here alone. Drag payloads and drops go through m_pSupplier and m_pHandler when these are
// set; without them a drag falls back to Qt and a drop is refused.
CTableWidget::CTableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    // Without tracking, move events come only while a button is held, and plain hovering would not
    // emit SignalItemHover.
    setAttribute(Qt::WA_MouseTracking);
}

void CTableWidget::copySelected()
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.size() != 1)
        return;
    const QTableWidgetSelectionRange& range = ranges.first();
    QStringList lines;
    // A line break left inside a cell would start a new row in the pasted text.
    const auto oneLine = [](QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    if (m_bCopiesHeader) {
        QStringList titles;
        for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
            const QTableWidgetItem* title = horizontalHeaderItem(column);
            // A column without a header item gets its number counted from 1, as Qt displays it.
            titles.append(oneLine(title ? title->text() : QString::number(column + 1)));
        }
        lines.append(titles.join(QLatin1Char('\t')));
    }
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
        QStringList cells;
        for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            cells.append(oneLine(cell && cell->isSelected() ? cell->text() : QStringLiteral(" ")));
        }
        lines.append(cells.join(QLatin1Char('\t')));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')), QClipboard::Clipboard);
}

void CTableWidget::setRowColor(qint64 row, const QColor& color)
{
    // Checked as 64-bit, so the casts to int below cannot wrap.
    if (row < 0 || row >= rowCount())
        return;
    for (int column = 0; column < columnCount(); ++column) {
        QTableWidgetItem* cell = item(int(row), column);
        // A cell without an item has nowhere to keep a colour, so it gets an empty one, which the
        // table then owns.
        if (!cell) {
            cell = new QTableWidgetItem;
            FontScaling().updateFont(cell, false);
            setItem(int(row), column, cell);
        }
        cell->setData(Qt::BackgroundRole, color);
    }
}

QMimeData* CTableWidget::mimeData(const QList<QTableWidgetItem*> items) const
{
    if (m_pSupplier)
        return m_pSupplier->supplyTableMimeData(m_nId, items);
    return QTableWidget::mimeData(items);
}

void CTableWidget::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so receivers already see the selection this press made.
    // SignalClicked goes out on the press, for any button.
    QTableWidget::mousePressEvent(event);
    emit SignalMousePress(event->button(), m_nId);
    emit SignalClicked();
}

void CTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    emit SignalMouseRelease(event->button(), m_nId);
}

void CTableWidget::mouseMoveEvent(QMouseEvent* event)
{
    QTableWidget::mouseMoveEvent(event);
    // The item is null over empty space or a cell without an item, so receivers must expect that.
    emit SignalItemHover(itemAt(event->localPos().toPoint()), m_nId);
}

void CTableWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit SignalDoubleClicked();
}

void CTableWidget::keyPressEvent(QKeyEvent* event)
{
    // Returns without the base class, whose own copy would replace the clipboard text with the
    // current cell's.
    if (event->matches(QKeySequence::Copy)) {
        copySelected();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void CTableWidget::keyReleaseEvent(QKeyEvent* event)
{
    QTableWidget::keyReleaseEvent(event);
    // During editing, Delete and Return belong to the cell editor and must not delete items or
    // confirm.
    if (state() == QAbstractItemView::EditingState)
        return;
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        const QList<QTableWidgetItem*> selected = selectedItems();
        if (!selected.isEmpty())
            emit SignalDeleteItem(selected, m_nId);
    } else if (event->key() == Qt::Key_Return) {
        emit SignalEnterPressed();
    }
}

void CTableWidget::dropEvent(QDropEvent* event)
{
    if (m_pHandler) {
        m_pHandler->handleMimeData(m_nId, event->mimeData());
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}
