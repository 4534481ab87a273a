// Phantom docks under test: a stand-in main window that names the active
// view and keeps the receiver of picked points, Nubra cases with phantoms,
// typing into fields, table rows by name, and the check list and context
// menus answered from a timer once they run. Header-only.
#pragma once

#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/phantom.h"
#include "support/stubmainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace phantomdockcase {

class CPickWindow : public CStubMainWindow
{
public:
    IMouseClickReceiver* m_pReceiver = nullptr;
    qint64 m_nActiveView = -1;
    IMouseClickReceiver* getMouseClickReceiver() const override { return m_pReceiver; }
    qint64 getActiveViewId() const override { return m_nActiveView; }
};

// A phantom of the kind, named, with its selectable in every view.
template <class Phantom>
Phantom* phantomOf(CNubraSimulation* simulation, PhantomType_e kind, const QString& name)
{
    const qint64 created = simulation->createItem(3, kind, false, -1, -1, 0);
    auto* phantom = dynamic_cast<Phantom*>(simulation->getItem(created, 0));
    if (phantom) {
        phantom->setName(name, 0);
        phantom->createSelectable(-1);
    }
    return phantom;
}

// The user leaves the field after typing the text.
inline void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

// The names a table shows, top to bottom.
inline QStringList rows(const QTableWidget* table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
    return names;
}

// Selects the rows showing these names and returns their cells.
inline QList<QTableWidgetItem*> selectRows(QTableWidget* table, const QStringList& names)
{
    table->clearSelection();
    QList<QTableWidgetItem*> selected;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (names.contains(table->item(row, 0)->text())) {
            table->item(row, 0)->setSelected(true);
            selected << table->item(row, 0);
        }
    }
    return selected;
}

inline int undoCount(CNubraSimulation* simulation)
{
    return simulation->getUndoList().size();
}

// Runs `answer` on the modal dialog or popup menu that `open` shows, as soon
// as it is up.
template <class Widget>
void answerNext(const std::function<void(Widget*)>& answer, const std::function<void()>& open)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        QWidget* up = QApplication::activeModalWidget();
        if (!up)
            up = QApplication::activePopupWidget();
        if (auto* widget = qobject_cast<Widget*>(up)) {
            poll->stop();
            poll->deleteLater();
            answer(widget);
        }
    });
    poll->start();
    open();
}

} // namespace phantomdockcase
