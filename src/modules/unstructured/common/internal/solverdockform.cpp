// solverdockform: the shared widget builders and texts of the solver docks.
#include "modules/unstructured/common/internal/solverdockform.h"

#include "core/textvalidator.h"

#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QtMath>

namespace solverdockform {

namespace {
// Sets the object name and hands back the same pointer with its concrete type, so the builders can
// create, name and return a widget in one expression.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
} // namespace

// As in the other builders that take a parent, Qt's parent owns the new widget; the returned
// pointer is for access and need not be deleted.
QLabel* makeLabel(QWidget* parent, const char* name) { return named(new QLabel(parent), name); }

CLineEdit* makeReal(QWidget* parent, const char* name, Validator_e kind)
{
    return named(new CLineEdit(parent, kind), name);
}

QLineEdit* makeEdit(QWidget* parent, const char* name, bool clearButton)
{
    QLineEdit* edit = named(new QLineEdit(parent), name);
    edit->setClearButtonEnabled(clearButton);
    return edit;
}

QComboBox* makeCombo(QWidget* parent, const char* name, int entries)
{
    QComboBox* combo = named(new QComboBox(parent), name);
    // The entries get their texts later: the box follows them, so that its
    // width is never that of the empty entries.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The empty entries fix the number of choices and their indexes before any text is known: 3
    // entries give the indexes 0 to 2. A count of 0 leaves the box empty.
    for (int i = 0; i < entries; ++i)
        combo->addItem(QString());
    return combo;
}

QSpinBox* makeSpin(QWidget* parent, const char* name, int minimum, int maximum)
{
    QSpinBox* spin = named(new QSpinBox(parent), name);
    // Qt moves the other bound when the two would cross. For 100 to 500, the minimum first lifts
    // the default maximum of 99 to 100, then the maximum becomes 500. The value, initially 0, is
    // pulled up to 100.
    spin->setMinimum(minimum);
    spin->setMaximum(maximum);
    return spin;
}

// A spacer is a layout item without a parent, so it belongs to nobody until it is added to a
// layout, which then owns it.
QSpacerItem* verticalSpacer(int height) { return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Expanding); }

QSpacerItem* horizontalSpacer(int width) { return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

QPushButton* makeIconButton(QWidget* parent, const char* name, const char* icon)
{
    QPushButton* button = named(new QPushButton(parent), name);
    // Equal minimum and maximum widths fix the button at 28 pixels. The height stays free, since
    // QWIDGETSIZE_MAX means no upper limit.
    button->setMinimumSize(QSize(28, 0));
    button->setMaximumSize(QSize(28, QWIDGETSIZE_MAX));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

QPushButton* makeBrowseButton(QWidget* parent, const char* name)
{
    QPushButton* button = named(new QPushButton(parent), name);
    button->setMinimumSize(QSize(30, 0));
    button->setMaximumSize(QSize(30, QWIDGETSIZE_MAX));
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/Icons/Browse.png")));
    return button;
}

CTableWidget* makeFileList(QWidget* parent, const char* name, bool single)
{
    CTableWidget* table = named(new CTableWidget(parent), name);
    table->setColumnCount(1);
    // The header item is created without text so that a title can later be set on an existing
    // item; horizontalHeaderItem() returns null for a column that has none. The table owns the
    // item.
    table->setHorizontalHeaderItem(0, new QTableWidgetItem());
    if (single)
        table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

CTableWidget* makeParameterTable(QWidget* parent, const char* name)
{
    CTableWidget* table = named(new CTableWidget(parent), name);
    table->setColumnCount(3);
    for (int i = 0; i < 3; ++i)
        table->setHorizontalHeaderItem(i, new QTableWidgetItem());
    // Cells cannot be opened for editing by the user, and a click selects the whole row. The table
    // accepts drops but starts no drag of its own.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setDragDropMode(QAbstractItemView::DropOnly);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Builds the page as a file list with its buttons above a tab widget. The names are used by
// position, and C++ does not check the length of an array parameter, so the caller must pass all
// twelve in this order. The two tabs are built but not yet inserted; addFileTabs() does that.
SFilePage makeFilePage(QWidget* page, const char* const names[12], bool singleSelection)
{
    SFilePage p;
    p.grid = named(new QGridLayout(page), names[0]);
    p.inner = named(new QGridLayout(), names[1]);
    p.files = makeFileList(page, names[2], singleSelection);
    // The list spans the three columns of the row below it. There the spacer takes the spare width
    // and pushes the remove and add buttons to the right.
    p.inner->addWidget(p.files, 0, 0, 1, 3);
    p.spacer = horizontalSpacer();
    p.inner->addItem(p.spacer, 1, 0);
    p.remove = makeIconButton(page, names[3], ":/Icons/201-minus.png");
    p.inner->addWidget(p.remove, 1, 1);
    p.add = makeIconButton(page, names[4], ":/Icons/200-add.png");
    p.inner->addWidget(p.add, 1, 2);
    // The inner grid was created without a parent; this call makes it part of the page's layout
    // and hands over its ownership.
    p.grid->addLayout(p.inner, 0, 0);
    p.tabs = named(new QTabWidget(page), names[5]);
    // Both tab pages start without a parent and get one when addFileTabs() inserts them. Until
    // then nothing but the returned struct refers to them.
    p.dataTab = named(new QWidget(), names[6]);
    p.dataGrid = named(new QGridLayout(p.dataTab), names[7]);
    p.parameterTab = named(new QWidget(), names[8]);
    p.parameterGrid = named(new QGridLayout(p.parameterTab), names[9]);
    p.parameters = makeParameterTable(p.parameterTab, names[10]);
    p.parameterGrid->addWidget(p.parameters, 0, 0, 1, 2);
    p.parameterSpacer = horizontalSpacer(321);
    p.parameterGrid->addItem(p.parameterSpacer, 1, 0);
    p.addParameter = makeIconButton(p.parameterTab, names[11], ":/Icons/preferences.png");
    p.parameterGrid->addWidget(p.addParameter, 1, 1);
    p.grid->addWidget(p.tabs, 1, 0);
    return p;
}

// Completes a page from makeFilePage(). The order sets the tab indexes, 0 for the data and 1 for
// the parameters, and the tab widget becomes the parent of both. The titles are empty at this
// point.
void addFileTabs(SFilePage& p)
{
    p.tabs->addTab(p.dataTab, QString());
    p.tabs->addTab(p.parameterTab, QString());
}

QString numberText(double value) { return QString::number(value, 'g', 6); }

// 999999.0 marks a value that is not set and is shown as an empty field. The comparison is exact,
// so 999998.0 is still formatted as a number.
QString notSetText(double value) { return value == 999999.0 ? QString() : numberText(value); }

QString pointText(const DVector3D& point)
{
    // The x coordinate alone tells whether the point is set; y and z are not examined. The point
    // (1, 0.5, 0) becomes "1, 0.5, 0".
    if (point.x == 999999.0)
        return QString();
    return QStringLiteral("%1, %2, %3").arg(numberText(point.x), numberText(point.y), numberText(point.z));
}

// The result tells whether the text was a number, so check it before using the value.
bool readNumber(const QString& text, double& value)
{
    return CTextValidator::readNumber(text, value);
}

// Success is reported through ok and not through the point, so the caller has to test ok before
// using the result.
DVector3D readPoint(const QString& text, const QString& separator, bool& ok)
{
    return CTextValidator::extractPoint(text, separator, ok, true);
}

} // namespace solverdockform
