// What the dock tests do to a dock's widgets as a user would: type into a
// field and confirm it, and drop a drag payload on a table through the
// table's own drop handling. Header-only.
#pragma once

#include "dialogs/tablewidget.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidget>

namespace dockinput {

// The text set as typed, then confirmed as Return or leaving the field does.
inline void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

// A plain tree's own drag payload, under the same MIME type as the item panel's.
class CPlainTree : public QTreeWidget
{
public:
    QMimeData* payloadOf(const QList<QTreeWidgetItem*>& items) const { return mimeData(items); }
};

// Drops the payload on the table through the table's own drop handling.
struct CDropAccess : CTableWidget
{
    static void drop(CTableWidget* table, QDropEvent* event) { (table->*(&CDropAccess::dropEvent))(event); }
};

// Drops the payload on the table and frees it.
inline void dropOn(CTableWidget* table, QMimeData* mime)
{
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    CDropAccess::drop(table, &drop);
    delete mime;
}

} // namespace dockinput
