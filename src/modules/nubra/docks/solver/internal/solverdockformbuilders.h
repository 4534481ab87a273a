// The builders the solver settings form's pages share: labels, entries,
// combo and spin boxes, buttons, tables and layouts made with their object
// names (by which the dock's slots connect), their fonts and size policies,
// and the focus chain the pages collect; texts in the context
// "CSolverDataDock".
#pragma once

#include "dialogs/dvectorlineedit.h"
#include "dialogs/fitscrollarea.h"
#include "dialogs/fittoolbox.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/internal/nubraresources.h"
#include "widgets/switchbutton.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QToolBox>
#include <initializer_list>
#include <vector>

namespace solverdockform {

// The controls of the form in keyboard-focus order, collected while the
// pages are built.
using FocusChain = std::vector<QWidget*>;

// Supplies the pages with widgets that are already named, and leaves placing them to the caller.
// Builders that take a FocusChain also append their widget, so the order of the calls becomes the
// focus order. Combos and tables start with empty entries, which setItems and setHeaders fill by
// position later, so the counts given at creation must cover the texts passed then. Widgets built
// with a parent belong to it, while pages, parentless grids and spacers have no owner until the
// caller places them.
inline QString tr(const char* text)
{
    return QCoreApplication::translate("CSolverDataDock", text, nullptr);
}

// Only the normal, off-state picture is registered; QIcon derives the other looks, such as the
// disabled one, from it. A path that cannot be loaded raises no error, and the icon simply shows
// nothing.
inline QIcon icon(const char* path)
{
    QIcon result;
    result.addFile(QString::fromLatin1(path), QSize(), QIcon::Normal, QIcon::Off);
    return result;
}

// Only weight and slant are set on the fresh font, so family and size still come from the parent
// or the application. Calling it with italic false also fixes the slant to upright.
inline void setBold(QWidget* widget, bool italic = false)
{
    QFont font;
    font.setBold(true);
    font.setItalic(italic);
    font.setWeight(75);
    widget->setFont(font);
}

// Horizontal policy Ignored, vertical Fixed: the control never widens the dock.
inline void ignoredFixed(QWidget* widget)
{
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // setSizePolicy replaces the whole policy, so the widget's own height-for-width flag is copied
    // over; otherwise it would be lost.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// Constructing the grid with a parent installs it as that widget's layout. Use it once per widget,
// since Qt refuses a second layout with a warning.
inline QGridLayout* grid(QWidget* parent, const char* name)
{
    auto* layout = new QGridLayout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

// For nesting: the grid arranges nothing until it is added to another layout or set on a widget,
// which then owns it.
inline QGridLayout* grid(const char* name)
{
    auto* layout = new QGridLayout();
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

// The container that the page is inserted into becomes its parent. Until then the page has no
// owner, and showing it would open a window of its own.
inline QWidget* page(const char* name)
{
    auto* widget = new QWidget();
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QLabel* newLabel(QWidget* parent, const char* name, bool bold = false)
{
    auto* result = new QLabel(parent);
    result->setObjectName(QString::fromLatin1(name));
    if (bold)
        setBold(result);
    return result;
}

// A real-number entry (or, with kind, another kind of number).
inline CLineEdit* real(QWidget* parent, const char* name, FocusChain& focus, bool clearButton = true,
                Validator_e kind = Validator_Double)
{
    auto* result = new CLineEdit(parent, kind);
    result->setObjectName(QString::fromLatin1(name));
    result->setClearButtonEnabled(clearButton);
    focus.push_back(result);
    return result;
}

inline CDVectorLineEdit* vectorEntry(QWidget* parent, const char* name, FocusChain& focus, bool clearButton)
{
    auto* result = new CDVectorLineEdit(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setClearButtonEnabled(clearButton);
    focus.push_back(result);
    return result;
}

// No validator is installed, so whatever the user types gets through and the reader of the field
// must check it.
inline QLineEdit* text(QWidget* parent, const char* name, FocusChain& focus, bool clearButton)
{
    auto* result = new QLineEdit(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setClearButtonEnabled(clearButton);
    focus.push_back(result);
    return result;
}

// A combo box with items empty texts; retranslateUi gives them their texts.
inline QComboBox* combo(QWidget* parent, const char* name, FocusChain& focus, int items, bool ignored = false)
{
    auto* result = new QComboBox(parent);
    // The first insert moves the current index from -1 to 0. No handler is connected to the new
    // box yet, so none takes this for a choice; with items 0 the index stays -1.
    for (int i = 0; i < items; ++i)
        result->addItem(QString());
    result->setObjectName(QString::fromLatin1(name));
    if (ignored)
        ignoredFixed(result);
    focus.push_back(result);
    return result;
}

// A spin box; min > max leaves the toolkit's range.
inline QSpinBox* spin(QWidget* parent, const char* name, FocusChain& focus, int min, int max, bool ignored = false)
{
    auto* result = new QSpinBox(parent);
    result->setObjectName(QString::fromLatin1(name));
    if (ignored)
        ignoredFixed(result);
    // For example, min 1 with max 0 skips this block and keeps QSpinBox's own 0 to 99.
    if (min <= max) {
        // A minimum above the current maximum raises the maximum with it, so this order works for
        // any ordered pair: for 200 to 500 the first call gives 200 to 200 and the second opens it
        // to 500.
        result->setMinimum(min);
        result->setMaximum(max);
    }
    focus.push_back(result);
    return result;
}

// Range and decimals stay at Qt's defaults, 0.00 to 99.99. A page that needs more must widen them
// before it sets a value, or the value is clamped.
inline QDoubleSpinBox* doubleSpin(QWidget* parent, const char* name, FocusChain& focus, bool ignored)
{
    auto* result = new QDoubleSpinBox(parent);
    result->setObjectName(QString::fromLatin1(name));
    if (ignored)
        ignoredFixed(result);
    focus.push_back(result);
    return result;
}

inline QCheckBox* check(QWidget* parent, const char* name, FocusChain& focus, bool bold = false)
{
    auto* result = new QCheckBox(parent);
    result->setObjectName(QString::fromLatin1(name));
    if (bold)
        setBold(result);
    focus.push_back(result);
    return result;
}

// Radio buttons under one parent exclude each other by default, so if several are built there with
// checked true, only the last one stays checked.
inline QRadioButton* radio(QWidget* parent, const char* name, FocusChain& focus, bool checked)
{
    auto* result = new QRadioButton(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setChecked(checked);
    focus.push_back(result);
    return result;
}

// Takes no focus chain, so a caller that wants the button in the focus order has to append it
// itself.
inline QPushButton* button(QWidget* parent, const char* name)
{
    auto* result = new QPushButton(parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

// An icon button without text; width 0 leaves its width free.
inline QPushButton* iconButton(QWidget* parent, const char* name, const char* path, bool flat, int width)
{
    auto* result = button(parent, name);
    // Equal limits pin the width: with width 24 the layout can neither shrink nor widen the
    // button, while its height stays free.
    if (width > 0) {
        result->setMinimumSize(QSize(width, 0));
        result->setMaximumSize(QSize(width, 16777215));
    }
    result->setIcon(icon(path));
    result->setFlat(flat);
    return result;
}

inline QFrame* separator(QWidget* parent, const char* name)
{
    auto* result = new QFrame(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setFrameShape(QFrame::HLine);
    result->setFrameShadow(QFrame::Sunken);
    return result;
}

// The "Advanced Options" header of a page: caption, spacer, "Off" and switch.
inline void advancedHeader(QWidget* parent, QGridLayout* layout, QLabel*& caption, const char* captionName,
                    QLabel*& off, const char* offName, CSwitchButton*& toggle, const char* toggleName,
                    FocusChain& focus)
{
    // The pointer references hand the new widgets back to the caller's form. The header occupies
    // row 0, columns 0 to 3, so the page's own controls belong in row 1 and below.
    caption = newLabel(parent, captionName);
    layout->addWidget(caption, 0, 0, 1, 1);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1, 1, 1);
    off = newLabel(parent, offName);
    off->setMinimumSize(QSize(25, 0));
    layout->addWidget(off, 0, 2, 1, 1);
    toggle = new CSwitchButton(parent);
    toggle->setObjectName(QString::fromLatin1(toggleName));
    toggle->setMinimumSize(QSize(60, 28));
    toggle->setMaximumSize(QSize(60, 28));
    // Without this a button keeps no on state, and its clicked signal would always report false.
    toggle->setCheckable(true);
    layout->addWidget(toggle, 0, 3, 1, 1);
    focus.push_back(toggle);
}

inline CTableWidget* table(QWidget* parent, const char* name, FocusChain& focus, int columns)
{
    auto* result = new CTableWidget(parent);
    // Only ever widens the table: columns that it already has beyond the requested count are kept.
    if (result->columnCount() < columns)
        result->setColumnCount(columns);
    // A column has no header item until one is set, and setHeaders uses the items without a null
    // check, so each requested column gets one here. The table owns them.
    for (int i = 0; i < columns; ++i)
        result->setHorizontalHeaderItem(i, new QTableWidgetItem());
    result->setObjectName(QString::fromLatin1(name));
    result->horizontalHeader()->setStretchLastSection(true);
    focus.push_back(result);
    return result;
}

// Placed in a row below the last control, the spacer takes up the spare height and keeps the
// controls together at the top.
inline void addVerticalSpacer(QGridLayout* layout, int row, int column, int columnSpan = 1)
{
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row, column, 1, columnSpan);
}

inline QSpacerItem* horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Renames the entries in place, so the current index survives a language change. Texts beyond the
// combo's count are dropped silently: with two entries and three texts, the third has no effect.
inline void setItems(QComboBox* box, std::initializer_list<const char*> texts)
{
    int i = 0;
    for (const char* item : texts)
        box->setItemText(i++, tr(item));
}

// Each text needs an existing header item, since horizontalHeaderItem returns null for a column
// without one. Tables made by table() have them for the column count passed there.
inline void setHeaders(QTableWidget* table, std::initializer_list<const char*> texts)
{
    int i = 0;
    for (const char* header : texts)
        table->horizontalHeaderItem(i++)->setText(tr(header));
}

} // namespace solverdockform
