// The colormap and legend editor of a view's selection.
#include "dialogs/colormapdialog.h"

#include "core/namelists.h"
#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "simulation/drawable.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "widgets/rangeslider.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>

#include <cfloat>
#include <cmath>

namespace {

// Title given to the global legend when its drawables show different variables, or none at all.
// chooseGlobalLegendTitle() also recognises it as an automatic title, so a legend that carries it
// is named anew at the next binding.
const QString kVariousVariables = QStringLiteral("various variables");
// The table of items without a drawable, and of a dialog bound to none.
const int kDefaultTable = COLORMAP_RGB_LINEAR;
// Shown when nothing is selected or the first item reports a count below 1. A count of 1 passes
// that test and is then raised to 2 by the spin box's own minimum.
const int kDefaultContours = 16;

// Ten significant digits without trailing zeros: 0.1 gives "0.1", 12345678901 gives
// "1.23456789e+10". The text may therefore be rounded, which is why the range applied to the items
// is read from the slider handles and not from the edits.
QString limitText(double value)
{
    return QString::number(value, 'g', 10);
}

// The icon stands for the present state, not for what a click would do.
QIcon visibilityIcon(bool visible)
{
    return QIcon(visible ? QStringLiteral(":/Icons/visible.png") : QStringLiteral(":/Icons/novisible.ico"));
}

// A flat button without text of the "Legend" page.
QPushButton* legendButton(QWidget* parent, const char* name, const QString& icon, const QString& tip)
{
    auto* button = new QPushButton(parent);
    // The object name is functional: connectSlotsByName() pairs it with a slot called
    // on_<name>_clicked. Renaming one without the other leaves the button without effect.
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setIcon(QIcon(icon));
    button->setToolTip(tip);
    button->setFixedSize(28, 28);
    return button;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QSpinBox* namedSpinBox(QWidget* parent, const char* name, int minimum, int maximum, const QString& tip)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    // Later setValue() calls are clamped to this range. A legend with 120 decimals would be shown
    // as 99; as loading runs under m_bUpdating, the clamped number is not written back to the
    // legend.
    spin->setRange(minimum, maximum);
    spin->setToolTip(tip);
    return spin;
}

QComboBox* namedComboBox(QWidget* parent, const char* name, const QStringList& items, const QString& tip)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setToolTip(tip);
    return combo;
}

} // namespace

// Builds both pages, then connects the slots, then fills in defaults. m_bUpdating is on
// throughout, so the signals raised by filling the widgets change nothing. The dialog is of use
// only after setViewSimulationId() has bound it to a view's selection.
CColormapDialog::CColormapDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CColormapDialog"));
    setWindowTitle(QStringLiteral("Colormap"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/colormap.ico")));
    resize(362, 570);
    m_bUpdating = true;

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_4"));
    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    // The two pages are made without a parent; addTab() hands them to the tab widget, which
    // deletes them with itself.
    m_pColormapTab = new QWidget;
    m_pColormapTab->setObjectName(QStringLiteral("m_pColormapTab"));
    m_pLegendTab = new QWidget;
    m_pLegendTab->setObjectName(QStringLiteral("m_pLegendTab"));
    m_pTabWidget->addTab(m_pColormapTab, QStringLiteral("Colormap"));
    m_pTabWidget->addTab(m_pLegendTab, QStringLiteral("Legend"));
    grid->addWidget(m_pTabWidget, 0, 0, 1, 3);
    grid->addItem(new QSpacerItem(28, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setFocusPolicy(Qt::StrongFocus);
    m_pOKB->setDefault(true);
    grid->addWidget(m_pCancelB, 1, 1);
    grid->addWidget(m_pOKB, 1, 2);
    // Both pages have to exist before connectSlotsByName(), because it searches the children
    // present at that moment. A widget added later would need its own connect().
    buildColormapPage();
    buildLegendPage();
    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);

    // Clearing and filling the combo moves its current index, and the handler ignores that while
    // m_bUpdating is set. The row number is cast to ColormapName_e elsewhere, so the order of the
    // name list has to match the enum values.
    m_pColormapCB->clear();
    m_pColormapCB->addItems(getColormapNameList());
    m_pColormapCB->setCurrentIndex(0);
    m_pContourAmountE->setValue(kDefaultContours);
    // Connected by hand since the slot names don't follow the on_<name>_<signal> pattern. These
    // two slots do not test m_bUpdating: whenever the slider emits, the range goes to the bound
    // items.
    connect(m_pSlider, &CRangeSlider::MinValueChanged, this, &CColormapDialog::SlotMinValueChanged);
    connect(m_pSlider, &CRangeSlider::MaxValueChanged, this, &CColormapDialog::SlotMaxValueChanged);
    m_pSlider->setIsFlip(true);
    m_pTabWidget->setCurrentIndex(0);
    // There is no legend to edit yet; setViewSimulationId() enables the page once it has found
    // one.
    m_pLegendTab->setEnabled(false);
    m_bUpdating = false;
}

// Creates the editors in a grid to the left of the slider and the colormap picture. No signal is
// connected here; the constructor does that after both pages are complete.
void CColormapDialog::buildColormapPage()
{
    QWidget* page = m_pColormapTab;
    auto* outer = new QGridLayout(page);
    outer->setObjectName(QStringLiteral("gridLayout_3"));
    auto* row = new QGridLayout();
    row->setObjectName(QStringLiteral("gridLayout_2"));
    auto* editors = new QGridLayout();
    editors->setObjectName(QStringLiteral("gridLayout"));

    m_pColormapCB = namedComboBox(page, "m_pColormapCB", {}, QString());
    m_pRangeCB = namedComboBox(page, "m_pRangeCB", {}, QString());
    // Row 0 is a caption rather than a choice. on_m_pRangeCB_activated() tests rows 1 and 2 by
    // number, so a reordering here has to be repeated there.
    m_pRangeCB->addItem(QIcon(QStringLiteral(":/Icons/preferences.png")), QStringLiteral("Set Range ..."));
    m_pRangeCB->addItem(QStringLiteral("Global"));
    m_pRangeCB->addItem(QStringLiteral("Selected Item(s)"));
    m_pMaxT = namedLabel(page, "m_pMaxT", QStringLiteral("Max"));
    m_pMaxE = new CLineEdit(page, Validator_Double);
    m_pMaxE->setObjectName(QStringLiteral("m_pMaxE"));
    m_pMaxE->setFocusPolicy(Qt::StrongFocus);
    m_pMinT = namedLabel(page, "m_pMinT", QStringLiteral("Min"));
    m_pMinE = new CLineEdit(page, Validator_Double);
    m_pMinE->setObjectName(QStringLiteral("m_pMinE"));
    m_pMinE->setFocusPolicy(Qt::StrongFocus);
    m_pContourAmountT = namedLabel(page, "m_pContourAmountT", QStringLiteral("Contours"));
    m_pContourAmountE = namedSpinBox(page, "m_pContourAmountE", 2, 512, QString());
    editors->addWidget(m_pColormapCB, 0, 0, 1, 3);
    editors->addWidget(m_pRangeCB, 2, 0, 1, 3);
    editors->addWidget(m_pMaxT, 3, 0, 1, 2);
    editors->addWidget(m_pMaxE, 3, 2);
    // The expanding spacer keeps the Max editor at the top and the Min editor at the bottom, along
    // the ends of the vertical slider.
    editors->addItem(new QSpacerItem(17, 91, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 2);
    editors->addWidget(m_pMinT, 5, 0, 1, 2);
    editors->addWidget(m_pMinE, 5, 2);
    editors->addWidget(m_pContourAmountT, 6, 0, 1, 2);
    editors->addWidget(m_pContourAmountE, 6, 2);

    m_pSlider = new CRangeSlider(page);
    m_pSlider->setObjectName(QStringLiteral("m_pSlider"));
    m_pSlider->setOrientation(Qt::Vertical);
    m_pColormapPic = new QLabel(page);
    m_pColormapPic->setObjectName(QStringLiteral("m_pColormapPic"));
    m_pColormapPic->setMinimumSize(35, 0);
    m_pColormapPic->setMaximumSize(35, QWIDGETSIZE_MAX);
    // The pixmap from showColormapPicture() is stretched to the label, which is 35 pixels wide and
    // as high as the row, so its own size need not match.
    m_pColormapPic->setScaledContents(true);
    row->addLayout(editors, 0, 0);
    row->addWidget(m_pSlider, 0, 1);
    row->addWidget(m_pColormapPic, 0, 2);
    outer->addLayout(row, 0, 0);
    setTabOrder(m_pColormapCB, m_pMaxE);
    setTabOrder(m_pMaxE, m_pMinE);
    setTabOrder(m_pMinE, m_pSlider);
}

// Creates the legend editors inside a checkable group box, then lays them out from a table. Values
// are filled in later by initializeLegendData().
void CColormapDialog::buildLegendPage()
{
    QWidget* page = m_pLegendTab;
    auto* outer = new QGridLayout(page);
    outer->setObjectName(QStringLiteral("gridLayout_6"));
    m_pShowLegendCB = new QGroupBox(QStringLiteral("Show Legend"), page);
    m_pShowLegendCB->setObjectName(QStringLiteral("m_pShowLegendCB"));
    m_pShowLegendCB->setFlat(true);
    // A checkable group box disables its children while it is unchecked, so a hidden legend can't
    // be edited until it is shown again.
    m_pShowLegendCB->setCheckable(true);
    outer->addWidget(m_pShowLegendCB, 0, 0);
    QWidget* box = m_pShowLegendCB;
    auto* form = new QGridLayout(box);
    form->setObjectName(QStringLiteral("gridLayout_5"));

    const QString color = QStringLiteral(":/Icons/color.png");
    const QString font = QStringLiteral(":/Icons/font.png");
    const QString visible = QStringLiteral(":/Icons/visible.png");
    m_pTitleE = new QLineEdit(box);
    m_pTitleE->setObjectName(QStringLiteral("m_pTitleE"));
    m_pTitleE->setToolTip(QStringLiteral("Headline text"));
    m_pTitleE->setPlaceholderText(QStringLiteral("Variable Name"));
    m_pTitleColorB = legendButton(box, "m_pTitleColorB", color, QStringLiteral("Set headline color"));
    m_pTitleFontB = legendButton(box, "m_pTitleFontB", font, QStringLiteral("Set headline font"));
    m_pTitleVisibleB = legendButton(box, "m_pTitleVisibleB", visible, QStringLiteral("Show / hide headline"));
    m_pSubTitleE = new QLineEdit(box);
    m_pSubTitleE->setObjectName(QStringLiteral("m_pSubTitleE"));
    m_pSubTitleE->setPlaceholderText(QStringLiteral("Object Name"));
    m_pSubTitleColorB = legendButton(box, "m_pSubTitleColorB", color, QStringLiteral("Set headline color"));
    m_pSubTitleFontB = legendButton(box, "m_pSubTitleFontB", font, QStringLiteral("Set headline font"));
    m_pSubTitleVisibleB = legendButton(box, "m_pSubTitleVisibleB", visible, QStringLiteral("Show / hide headline"));
    // The two headline visibility buttons may grow; the others stay 28 x 28.
    for (QPushButton* button : {m_pTitleVisibleB, m_pSubTitleVisibleB}) {
        button->setMinimumSize(28, 28);
        button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        policy.setHorizontalStretch(28);
        policy.setVerticalStretch(28);
        button->setSizePolicy(policy);
    }
    m_pLabelE = namedSpinBox(box, "m_pLabelE", 1, 100, QStringLiteral("Number of labels"));
    m_pLabelColorB = legendButton(box, "m_pLabelColorB", color, QStringLiteral("Set label color"));
    m_pLabelFontB = legendButton(box, "m_pLabelFontB", font, QStringLiteral("Set label font"));
    m_pLabelVisibleB = legendButton(box, "m_pLabelVisibleB", visible, QStringLiteral("Show / hide label"));
    m_pNumericalFormatCB = namedComboBox(box, "m_pNumericalFormatCB",
                                         {QStringLiteral("Floating Point"), QStringLiteral("Exponential")},
                                         QStringLiteral("Choose labels' numerical format"));
    m_pFloatingPointE = namedSpinBox(box, "m_pFloatingPointE", 0, 99, QStringLiteral("Choose floating points amount"));
    m_pColorbarWidthE = namedSpinBox(box, "m_pColorbarWidthE", 1, 5000, QStringLiteral("Set colorbar width"));
    m_pColorbarHeightE = namedSpinBox(box, "m_pColorbarHeightE", 1, 5000, QStringLiteral("Set colorbar height"));
    m_pBackgroundCB = namedComboBox(box, "m_pBackgroundCB",
                                    {QStringLiteral("None"), QStringLiteral("Solid"), QStringLiteral("Outline")},
                                    QStringLiteral("Set annotation background"));
    m_pBackgroundColorB = legendButton(box, "m_pBackgroundColorB", color, QString());

    // One entry per form row, in display order: label in column 0, editor in 1, then the colour,
    // font and visibility buttons in 2 to 4. A null pointer leaves its cell empty. The pointers
    // are copied here, so the widgets must have been created above.
    const struct
    {
        const char* name;
        const char* text;
        QWidget* editor;
        QWidget* colorButton;
        QWidget* fontButton;
        QWidget* visibleButton;
    } rows[] = {
        {"m_pTitleT", "Title", m_pTitleE, m_pTitleColorB, m_pTitleFontB, m_pTitleVisibleB},
        {"m_pSubTitleT", "Object", m_pSubTitleE, m_pSubTitleColorB, m_pSubTitleFontB, m_pSubTitleVisibleB},
        {"m_pLabelT", "Labels", m_pLabelE, m_pLabelColorB, m_pLabelFontB, m_pLabelVisibleB},
        {"m_pNumericalFormatT", "Numerical\nFormat", m_pNumericalFormatCB, nullptr, nullptr, nullptr},
        {"m_pFloatingPointT", "Floating\nPoint", m_pFloatingPointE, nullptr, nullptr, nullptr},
        {"m_pColorbarWidthT", "Colorbar\nWidth", m_pColorbarWidthE, nullptr, nullptr, nullptr},
        {"m_pColorbarHeightT", "Colorbar\nHeight", m_pColorbarHeightE, nullptr, nullptr, nullptr},
        {"m_pBackgroundT", "Background", m_pBackgroundCB, m_pBackgroundColorB, nullptr, nullptr},
    };
    int r = 0;
    for (const auto& row : rows) {
        form->addWidget(namedLabel(box, row.name, QString::fromLatin1(row.text)), r, 0);
        form->addWidget(row.editor, r, 1);
        if (row.colorButton)
            form->addWidget(row.colorButton, r, 2);
        if (row.fontButton)
            form->addWidget(row.fontButton, r, 3);
        if (row.visibleButton)
            form->addWidget(row.visibleButton, r, 4);
        ++r;
    }
    // After the eight rows r is 8, so the spacer takes the row below them and pushes the form to
    // the top.
    form->addItem(new QSpacerItem(20, 155, QSizePolicy::Minimum, QSizePolicy::Expanding), r, 1);
}

// The widgets go with their Qt parents, and items and legends are held as ids or copies, so there
// is nothing to release. Backups are not restored here; that is up to reject().
CColormapDialog::~CColormapDialog() = default;

// Looks the item up anew on each call, because the dialog stays open while the simulation may go
// away. Gives nullptr without a registry or simulation.
ISelectable* CColormapDialog::getBoundSelectable(qint64 selectableId) const
{
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry || !SimulationManager()->getSimulation(m_nSimulationId))
        return nullptr;
    return registry->getSelectable(m_nViewId, m_nSimulationId, selectableId);
}

// Goes by the ids noted at binding and not by the selection flag, so it still finds the items
// after setViewSimulationId() has deselected them. Without a simulation the list is empty and the
// callers' loops do nothing.
QVector<ISelectable*> CColormapDialog::boundSelectables() const
{
    ISelectableRegistry* registry = SelectableRegistry();
    if (!registry || !SimulationManager()->getSimulation(m_nSimulationId))
        return {};
    return registry->findSelectables(m_nViewId, m_nSimulationId, m_selectableIdList);
}

// Resolves a position in m_legendOwnerList to the live legend. Gives nullptr for a position
// outside the list and for an owner or legend that can't be found, so callers have to test the
// result.
CAnnotationColormap* CColormapDialog::getLegend(int index) const
{
    if (index < 0 || index >= m_legendOwnerList.size())
        return nullptr;
    const qint64 owner = m_legendOwnerList[index];
    // An owner of -1 stands for the view's global legend, other values are the id of a selectable.
    if (owner == -1) {
        ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        return simulation ? simulation->getViewGlobalLegend(m_nViewId, false) : nullptr;
    }
    ISelectable* selectable = getBoundSelectable(owner);
    return selectable && selectable->getIsSupportAnnotationColormap() ? selectable->getAnnotationColormap() : nullptr;
}

// The first legend that still exists supplies the values shown on the page and the start values of
// the colour and font dialogs. If the legend at position 0 is gone, the one at position 1 takes
// its place.
CAnnotationColormap* CColormapDialog::getFirstLegend() const
{
    for (int i = 0; i < m_legendOwnerList.size(); ++i) {
        if (CAnnotationColormap* legend = getLegend(i))
            return legend;
    }
    return nullptr;
}

void CColormapDialog::refresh()
{
    // A view id of -1 means that no view has been bound.
    if (m_nViewId != -1)
        WidgetManager()->refreshView(m_nViewId, false, true);
}

// Binds the dialog to the current selection of a view: notes the ids, takes the backups that
// reject() needs, and loads the widgets from the first item and first legend. It has to run before
// the user edits. With an unknown simulation or no registry it returns early and leaves an earlier
// binding as it was.
void CColormapDialog::setViewSimulationId(qint64 viewId, qint64 simulationId, bool deselect)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    ISelectableRegistry* registry = SelectableRegistry();
    if (!simulation || !registry)
        return;
    // From here on every look-up goes to the new binding.
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    const QVector<ISelectable*> all = registry->getSelectableList(viewId, simulationId, -1, false);
    QVector<ISelectable*> selected;
    for (ISelectable* selectable : all) {
        if (selectable && selectable->getIsSelected())
            selected.append(selectable);
    }
    // The ids are collected before the loop below may clear the selection flags; afterwards they
    // are the dialog's record of what was selected.
    m_selectableIdList = registry->convertSelectableToId(selected);
    const QVector<ISelectable*> visible = registry->getVisibleSelectableList(viewId, simulationId, -2);
    // The dialog works on the whole view when at least as many items are selected as are visible.
    // With 3 visible, 3 selected means the global legend and 2 selected means the legends of those
    // two. A view with nothing visible is not treated as global.
    const bool global = !visible.isEmpty() && selected.size() >= visible.size();

    // This range places the handles, while m_selectedRange is kept for the "Selected Item(s)"
    // entry of the range combo.
    const QPointF current = registry->getSelectableRange(selected, false);
    m_selectedRange = registry->getSelectableRange(selected, true);
    // A range whose upper end lies below its lower end is empty, and 0 to 100 is used instead.
    if (global)
        m_globalRange = current.y() >= current.x() ? current : QPointF(0, 100);
    else
        m_globalRange = registry->getSelectableVariableRange(viewId, simulationId, selected);
    // The backup comes before any edit, as reject() relies on restoreColormap(). Items deselected
    // here are selected again by both OK and Cancel.
    for (ISelectable* selectable : selected) {
        selectable->backupColormap();
        if (deselect)
            selectable->setIsSelected(false);
    }

    // The two lists run in parallel: the backup at position i belongs to the owner at position i.
    // They are cleared and appended to together, and reject() depends on that.
    m_legendOwnerList.clear();
    m_legendBackupList.clear();
    if (global) {
        if (CAnnotationColormap* legend = simulation->getViewGlobalLegend(viewId, true)) {
            chooseGlobalLegendTitle(legend, viewId, simulationId);
            legend->m_bSubTitleVisible = false;
            legend->UpdateSize();
            m_legendOwnerList.append(-1);
            // The copy is taken after the title was chosen and the subtitle hidden, so Cancel
            // returns to this prepared state.
            m_legendBackupList.append(*legend);
        }
    } else {
        for (ISelectable* selectable : selected) {
            CAnnotationColormap* legend =
                selectable->getIsSupportAnnotationColormap() ? selectable->getAnnotationColormap() : nullptr;
            // Items without a legend add no entry, so the list can be shorter than the selection.
            if (legend) {
                m_legendOwnerList.append(selectable->getId());
                m_legendBackupList.append(*legend);
            }
        }
    }
    m_pLegendTab->setEnabled(!m_legendOwnerList.isEmpty());

    // The setters below raise change signals. Without the flag, the values of the first item and
    // first legend would be written to the others just by opening the dialog.
    m_bUpdating = true;
    initializeLegendData();
    const int table = selected.isEmpty() ? kDefaultTable : int(selected.first()->getColormapName());
    m_pColormapCB->setCurrentIndex(table);
    // Set by hand, because the combo's handler returns early while m_bUpdating is on; the picture
    // is drawn from this member.
    m_colormap.m_eName = ColormapName_e(table);
    showColormapPicture();
    const qint64 contours = selected.isEmpty() ? 0 : selected.first()->getContourCount();
    m_pContourAmountE->setValue(contours < 1 ? kDefaultContours : int(contours));
    m_bUpdating = false;

    // An inverted range such as (5, 3), or one whose upper end is -DBL_MAX, holds no values and is
    // replaced by 0 to 100 before the slider gets it.
    if (m_globalRange.x() > m_globalRange.y() || m_globalRange.y() == -DBL_MAX)
        m_globalRange = QPointF(0, 100);
    m_pSlider->setRange(m_globalRange);
    // The handles take the overlap of the current and the full range. Current 10 to 80 in a full
    // range of 0 to 50 gives 10 and 50. Current 60 to 80 gives a low of 60 above a high of 50, so
    // there is no overlap and 0 and 100 are used.
    double low = qMax(current.x(), m_globalRange.x());
    double high = qMin(m_globalRange.y(), current.y());
    if (low > high) {
        low = 0;
        high = 100;
    }
    m_pSlider->setHandleValue(0, low);
    m_pSlider->setHandleValue(1, high);
    m_pMinE->setText(limitText(low));
    m_pMaxE->setText(limitText(high));
    if (deselect)
        WidgetManager()->refreshView(viewId, false, true);
}

// Links the global legend to a drawable and gives it a fitting title. The registry is used without
// a test, so the caller must have made sure that it exists, as setViewSimulationId() does.
void CColormapDialog::chooseGlobalLegendTitle(CAnnotationColormap* legend, qint64 viewId, qint64 simulationId) const
{
    // One pass finds the first drawable, the first one with a scalar variable, and the variable
    // shared by the drawables that have one. -1 means not found.
    qint64 first = -1, withVariable = -1, common = -1;
    bool mixed = false;
    for (ISelectable* selectable : SelectableRegistry()->getSelectableList(viewId, simulationId, -1, false)) {
        for (IDrawable* drawable : selectable ? selectable->getDrawableList(false) : QVector<IDrawable*>()) {
            if (!drawable)
                continue;
            if (first == -1)
                first = drawable->getId();
            const qint64 variable = drawable->getScalarVariable();
            if (variable == -1)
                continue;
            if (withVariable == -1)
                withVariable = drawable->getId();
            // The mixed flag makes a conflict final. With variables 4, 7, 4 the first sets common
            // to 4 and the second resets it to -1; without the flag the third would set it to 4
            // again.
            if (common == -1 && !mixed)
                common = variable;
            else if (variable != common) {
                mixed = true;
                common = -1;
            }
        }
    }
    // A drawable that shows a variable is preferred; one without is the fallback, and with no
    // drawables the legend keeps its link.
    if (withVariable != -1)
        legend->DrawableId(withVariable);
    else if (first != -1)
        legend->DrawableId(first);

    // A title the user typed stays; one that names a variable follows what
    // is shown.
    const QString title = legend->m_sTitle;
    bool namesVariable = title.isEmpty() || title == kVariousVariables;
    if (!namesVariable) {
        // The comparison is by name, so a typed title that equals a variable's name counts as
        // automatic too.
        for (qint64 id : VariableManager()->getVariableIdList(simulationId, false)) {
            const IVariable* variable = id == -1 ? nullptr : VariableManager()->getVariable(id);
            if (variable && variable->getName() == title) {
                namesVariable = true;
                break;
            }
        }
    }
    if (!namesVariable)
        return;
    // common is -1 both for several variables and for none, and either case gets the general
    // title.
    const IVariable* shown = common == -1 ? nullptr : VariableManager()->getVariable(common);
    legend->m_sTitle = shown ? shown->getName() : kVariousVariables;
    legend->UpdateSize();
}

// Draws from m_colormap, so m_eName has to be set before the call.
void CColormapDialog::showColormapPicture()
{
    m_pColormapPic->setPixmap(m_colormap.getPixmap(10));
}

void CColormapDialog::setColormap(const CColormap& colormap)
{
    const int table = int(colormap.m_eName);
    if (table >= 0 && table < m_pColormapCB->count()) {
        // The combo shows the table; the handler then applies it once.
        const bool updating = m_bUpdating;
        m_bUpdating = true;
        m_pColormapCB->setCurrentIndex(table);
        m_bUpdating = updating;
    }
    // Called directly because the combo's signal was muted above, and because the combo emits
    // nothing if the table was already current. For a table outside the list the handler returns
    // without applying anything.
    on_m_pColormapCB_currentIndexChanged(table);
    m_colormap.m_eName = colormap.m_eName;
    // A local range counts if the colormap is bound to it and its lower limit is not DBL_MAX;
    // otherwise the plain range is shown.
    const bool local = colormap.m_bBindToLocalRange && colormap.m_localRange.x() != DBL_MAX;
    const QPointF range = local ? colormap.m_localRange : colormap.m_range;
    m_pMinE->setText(limitText(range.x()));
    m_pMaxE->setText(limitText(range.y()));
}

void CColormapDialog::openInLegend()
{
    m_pTabWidget->setCurrentWidget(m_pLegendTab);
}

// The colormap edits reach the items through here: one table and one range for the whole
// selection, followed by a single refresh after the loop.
void CColormapDialog::updateSelectableColormap(QPointF range)
{
    m_colormap.setRange(range);
    for (ISelectable* selectable : boundSelectables()) {
        selectable->setColormap(m_colormap, false);
        // The binding to an item's local range is switched off so that the common range set above
        // takes effect.
        selectable->setBindColormapToLocalRange(false, false);
    }
    refresh();
}

void CColormapDialog::updateSelectableColormap()
{
    updateSelectableColormap(QPointF(m_pSlider->getHandleValue(0), m_pSlider->getHandleValue(1)));
}

// Shows the first legend on the page. Without a legend the widgets keep what they had, and the
// page is disabled by the binding.
void CColormapDialog::initializeLegendData()
{
    const CAnnotationColormap* legend = getFirstLegend();
    if (!legend)
        return;
    // The former value is put back at the end instead of false, because setViewSimulationId()
    // calls this with the flag already set and still has widgets to fill.
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_pTitleE->setText(legend->m_sTitle);
    m_pTitleVisibleB->setIcon(visibilityIcon(legend->m_bTitleVisible));
    m_pSubTitleE->setText(legend->m_sSubTitle);
    m_pSubTitleVisibleB->setIcon(visibilityIcon(legend->m_bSubTitleVisible));
    m_pLabelE->setValue(int(legend->m_nLabelCount));
    m_pLabelVisibleB->setIcon(visibilityIcon(legend->m_bLabelVisible));
    m_pNumericalFormatCB->setCurrentIndex(legend->m_nNumericalFormat != 0 ? 1 : 0);
    m_pFloatingPointE->setValue(int(legend->m_nFloatingPoint));
    m_pColorbarWidthE->setValue(legend->m_sizeColorbar.width());
    m_pColorbarHeightE->setValue(legend->m_sizeColorbar.height());
    // A legend with both flags is shown as "Solid", since the background is tested first.
    m_pBackgroundCB->setCurrentIndex(legend->m_bBackground ? 1 : legend->m_bOutline ? 2 : 0);
    // setChecked() does not raise clicked(), so the handler of this box does not run here.
    m_pShowLegendCB->setChecked(legend->m_bVisible);
    m_bUpdating = updating;
}

// Changes the legends that can still be found and refreshes once. It does not test m_bUpdating,
// which suits clicks; signals that also come from setters go through editLegends().
void CColormapDialog::applyToLegends(const std::function<void(CAnnotationColormap*)>& change)
{
    for (int i = 0; i < m_legendOwnerList.size(); ++i) {
        if (CAnnotationColormap* legend = getLegend(i))
            change(legend);
    }
    refresh();
}

void CColormapDialog::editLegends(const std::function<void(CAnnotationColormap*)>& change)
{
    if (!m_bUpdating)
        applyToLegends(change);
}

void CColormapDialog::reselect()
{
    for (ISelectable* selectable : boundSelectables())
        selectable->setIsSelected(true);
}

// ---- Colormap page -----------------------------------------------------------------

void CColormapDialog::SlotMinValueChanged(double value)
{
    // Setting the text does not raise editingFinished(), so limitEdited() isn't triggered in turn.
    m_pMinE->setText(limitText(value));
    updateSelectableColormap();
}

void CColormapDialog::SlotMaxValueChanged(double value)
{
    m_pMaxE->setText(limitText(value));
    updateSelectableColormap();
}

void CColormapDialog::on_m_pColormapCB_currentIndexChanged(int index)
{
    // The index test also covers the -1 that comes from clearing the combo, and keeps the cast
    // below within the listed tables.
    if (m_bUpdating || index < 0 || index >= getColormapNameList().size())
        return;
    m_colormap.m_eName = ColormapName_e(index);
    showColormapPicture();
    updateSelectableColormap();
}

void CColormapDialog::on_m_pRangeCB_activated(int index)
{
    // activated() comes from the user's choice and not from setCurrentIndex(), so returning to the
    // caption below does not call this again.
    if (index != 1 && index != 2)
        return;
    const QPointF range = index == 1 ? m_globalRange : m_selectedRange;
    // Items that show no values give an empty range: nothing to apply.
    if (range.y() < range.x()) {
        m_pRangeCB->setCurrentIndex(0);
        return;
    }
    m_pMinE->setText(limitText(range.x()));
    m_pMaxE->setText(limitText(range.y()));
    // The handles are moved before updateSelectableColormap(), which reads the range from them.
    m_pSlider->setHandleValue(0, range.x());
    m_pSlider->setHandleValue(1, range.y());
    updateSelectableColormap();
    m_pRangeCB->setCurrentIndex(0);
}

// Takes over a typed limit. Empty text means the end of the full range, and unusable text keeps
// the handle's value. With handles at 10 and 50 on a slider from 0 to 100, a maximum of 5 becomes
// 10, while 150 widens the slider to 0 to 150.
void CColormapDialog::limitEdited(bool upper)
{
    CLineEdit* editor = upper ? m_pMaxE : m_pMinE;
    const int handle = upper ? 1 : 0;
    const QString text = editor->text();
    double value = 0;
    if (text.isEmpty()) {
        value = upper ? m_globalRange.y() : m_globalRange.x();
    } else {
        bool ok = false;
        value = text.toDouble(&ok);
        // "inf" and "nan" convert but are no limit.
        if (!ok || !std::isfinite(value))
            value = m_pSlider->getHandleValue(handle);
    }
    if (upper) {
        // The limits may meet but not cross, so the range applied is not inverted by an edit.
        value = qMax(value, m_pSlider->getHandleValue(0));
        if (value > m_pSlider->m_dMax)
            m_pSlider->setRange(QPointF(m_pSlider->m_dMin, value));
    } else {
        value = qMin(value, m_pSlider->getHandleValue(1));
        if (value < m_pSlider->m_dMin)
            m_pSlider->setRange(QPointF(value, m_pSlider->m_dMax));
    }
    m_pSlider->setHandleValue(handle, value);
    // Written back because the applied value may differ from what was typed.
    editor->setText(limitText(value));
    updateSelectableColormap();
}

void CColormapDialog::on_m_pMaxE_editingFinished()
{
    // editingFinished() comes with Enter or loss of focus, so half-typed numbers are not applied.
    limitEdited(true);
}

void CColormapDialog::on_m_pMinE_editingFinished()
{
    limitEdited(false);
}

void CColormapDialog::on_m_pContourAmountE_valueChanged(int count)
{
    // Typing is applied step by step: entering 32 first gives 3, then 32. The flag keeps the count
    // loaded at binding from being written to the whole selection.
    if (m_bUpdating)
        return;
    for (ISelectable* selectable : boundSelectables())
        selectable->setContourCount(count, false);
    refresh();
}

// ---- Legend page -------------------------------------------------------------------

bool CColormapDialog::chooseColor(const std::function<QColor(const CAnnotationColormap&)>& seed, QColor& chosen)
{
    const CAnnotationColormap* legend = getFirstLegend();
    if (!legend)
        return false;
    // The start colour is read before the dialog opens, and the legend pointer is not used
    // afterwards. Events are still handled while the dialog is open, so applyToLegends() looks the
    // legends up again. An invalid colour means the user cancelled.
    chosen = QColorDialog::getColor(seed(*legend), nullptr, QString(), QColorDialog::DontUseNativeDialog);
    return chosen.isValid();
}

bool CColormapDialog::chooseFont(const std::function<QFont(const CAnnotationColormap&)>& seed, QFont& chosen)
{
    const CAnnotationColormap* legend = getFirstLegend();
    if (!legend)
        return false;
    bool ok = false;
    // On cancel getFont() returns the start font, so ok is what tells a choice from a cancel.
    chosen = QFontDialog::getFont(&ok, seed(*legend), nullptr, QString(), QFontDialog::DontUseNativeDialog);
    return ok;
}

void CColormapDialog::toggleVisibility(QPushButton* button, bool CAnnotationColormap::*flag)
{
    const CAnnotationColormap* legend = getFirstLegend();
    if (!legend)
        return;
    // The new state is the opposite of the first legend's and goes to the others too. If the first
    // is shown and the second hidden, one click hides both and a further click shows both.
    const bool shown = !(legend->*flag);
    applyToLegends([flag, shown](CAnnotationColormap* l) {
        l->*flag = shown;
        l->UpdateSize();
    });
    button->setIcon(visibilityIcon(shown));
}

void CColormapDialog::on_m_pTitleE_textChanged(const QString& text)
{
    // textChanged() is also raised when initializeLegendData() fills the edit, hence
    // editLegends(). A title left empty counts as automatic when the global legend is bound again.
    editLegends([text](CAnnotationColormap* l) {
        l->m_sTitle = text;
        l->UpdateSize();
    });
}

void CColormapDialog::on_m_pTitleColorB_clicked()
{
    QColor color;
    // Colours don't alter the legend's extent, so UpdateSize() is not called, unlike for text,
    // fonts and visibility.
    if (chooseColor([](const CAnnotationColormap& l) { return l.m_colorTitle; }, color))
        applyToLegends([color](CAnnotationColormap* l) { l->m_colorTitle = color; });
}

void CColormapDialog::on_m_pTitleFontB_clicked()
{
    QFont font;
    if (chooseFont([](const CAnnotationColormap& l) { return l.m_fontTitle; }, font))
        applyToLegends([font](CAnnotationColormap* l) {
            l->m_fontTitle = font;
            l->UpdateSize();
        });
}

void CColormapDialog::on_m_pTitleVisibleB_clicked()
{
    toggleVisibility(m_pTitleVisibleB, &CAnnotationColormap::m_bTitleVisible);
}

void CColormapDialog::on_m_pSubTitleE_textChanged(const QString& text)
{
    editLegends([text](CAnnotationColormap* l) {
        l->m_sSubTitle = text;
        l->UpdateSize();
    });
}

void CColormapDialog::on_m_pSubTitleColorB_clicked()
{
    QColor color;
    if (chooseColor([](const CAnnotationColormap& l) { return l.m_colorSubTitle; }, color))
        applyToLegends([color](CAnnotationColormap* l) { l->m_colorSubTitle = color; });
}

void CColormapDialog::on_m_pSubTitleFontB_clicked()
{
    QFont font;
    if (chooseFont([](const CAnnotationColormap& l) { return l.m_fontSubTitle; }, font))
        applyToLegends([font](CAnnotationColormap* l) {
            l->m_fontSubTitle = font;
            l->UpdateSize();
        });
}

void CColormapDialog::on_m_pSubTitleVisibleB_clicked()
{
    toggleVisibility(m_pSubTitleVisibleB, &CAnnotationColormap::m_bSubTitleVisible);
}

void CColormapDialog::on_m_pLabelE_valueChanged(int count)
{
    editLegends([count](CAnnotationColormap* l) {
        l->m_nLabelCount = count;
        l->UpdateSize();
    });
}

void CColormapDialog::on_m_pLabelColorB_clicked()
{
    QColor color;
    if (chooseColor([](const CAnnotationColormap& l) { return l.m_colorLabel; }, color))
        applyToLegends([color](CAnnotationColormap* l) { l->m_colorLabel = color; });
}

void CColormapDialog::on_m_pLabelFontB_clicked()
{
    QFont font;
    if (chooseFont([](const CAnnotationColormap& l) { return l.m_fontLabel; }, font))
        applyToLegends([font](CAnnotationColormap* l) {
            l->m_fontLabel = font;
            l->UpdateSize();
        });
}

void CColormapDialog::on_m_pLabelVisibleB_clicked()
{
    toggleVisibility(m_pLabelVisibleB, &CAnnotationColormap::m_bLabelVisible);
}

void CColormapDialog::on_m_pNumericalFormatCB_currentIndexChanged(int index)
{
    editLegends([index](CAnnotationColormap* l) {
        // The combo's row is stored as it is: 0 for floating point, 1 for exponential.
        // initializeLegendData() reads it back the same way.
        l->m_nNumericalFormat = index;
        l->UpdateSize();
    });
}

void CColormapDialog::on_m_pFloatingPointE_valueChanged(int digits)
{
    editLegends([digits](CAnnotationColormap* l) {
        l->m_nFloatingPoint = digits;
        l->UpdateSize();
    });
}

void CColormapDialog::on_m_pColorbarWidthE_valueChanged(int width)
{
    editLegends([width](CAnnotationColormap* l) {
        // Width and height are set separately, so legends of different heights keep them when the
        // width is edited.
        l->m_sizeColorbar.setWidth(width);
        l->UpdateSize();
    });
}

void CColormapDialog::on_m_pColorbarHeightE_valueChanged(int height)
{
    editLegends([height](CAnnotationColormap* l) {
        l->m_sizeColorbar.setHeight(height);
        l->UpdateSize();
    });
}

void CColormapDialog::on_m_pBackgroundCB_currentIndexChanged(int index)
{
    editLegends([index](CAnnotationColormap* l) {
        // Row 0 clears both flags, row 1 sets the background and row 2 the outline, so an edit
        // here leaves at most one of them on.
        l->m_bBackground = index == 1;
        l->m_bOutline = index == 2;
    });
}

void CColormapDialog::on_m_pBackgroundColorB_clicked()
{
    QColor color;
    if (!chooseColor([](const CAnnotationColormap& l) { return l.m_brushBackground.color(); }, color))
        return;
    // The whole brush of the first legend, in the chosen colour.
    const CAnnotationColormap* first = getFirstLegend();
    if (!first)
        return;
    // Copying the brush keeps its style and replaces the colour. The other legends thus take over
    // the first one's style as well.
    QBrush brush = first->m_brushBackground;
    brush.setColor(color);
    applyToLegends([brush](CAnnotationColormap* l) { l->m_brushBackground = brush; });
}

void CColormapDialog::on_m_pShowLegendCB_clicked(bool checked)
{
    // clicked() comes from the user, so m_bUpdating needs no test here.
    applyToLegends([checked](CAnnotationColormap* l) { l->m_bVisible = checked; });
}

// ---- Closing ------------------------------------------------------------------------

void CColormapDialog::on_m_pOKB_clicked()
{
    // The edits are already in the items and legends, so OK has nothing to apply; it brings back
    // the selection and closes.
    reselect();
    refresh();
    accept();
}

void CColormapDialog::on_m_pCancelB_clicked()
{
    reject();
}

// Undoes the edits from the backups taken at binding. Escape and the window's close button also
// end here through QDialog, which is why the work is done in this override and not in the Cancel
// slot.
void CColormapDialog::reject()
{
    for (ISelectable* selectable : boundSelectables()) {
        selectable->restoreColormap();
        selectable->setIsSelected(true);
    }
    for (int i = 0; i < m_legendOwnerList.size() && i < m_legendBackupList.size(); ++i) {
        // A legend that has gone since the binding is skipped. The backup is assigned into the
        // existing object, so its owner keeps the same legend.
        if (CAnnotationColormap* legend = getLegend(i)) {
            *legend = m_legendBackupList[i];
            legend->UpdateSize();
        }
    }
    refresh();
    // The base class is named explicitly, as a plain reject() would call this method again.
    QDialog::reject();
}
