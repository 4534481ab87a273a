// CCustomDataWidget: property rows built from descriptors, row-mode widgets,
// text checks and the forwarding of every edit with the row's address.
#include "analysis/customdatawidget.h"

#include "analysis/internal/analysisresources.h"
#include "core/textvalidator.h"
#include "simulation/dataproperty.h"
#include "simulation/widgetmanager.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace {
// Builds a row of input fields in one of two ways and reports edits as signals that carry
// m_ptIndex, the row's address. In row mode the add functions append widgets column by column, and
// the slots send the position of the changed widget in its list. In property mode
// initializeProperty builds a label and an editor from a CDataProperty, and updateProperty later
// writes new values into those same widgets, found at the front of the lists. A chosen colour or
// font is only announced; it shows once updateProperty brings it back.
const QString kValue = QStringLiteral("Value");
const QString kRange = QStringLiteral("Range");
const QString kDefaultIcon = QStringLiteral(":/Icons/preferences.png");

// The "Range" of a slider row; an upper bound below the lower gives (0, 1).
QPointF correctedRange(const CDataProperty& property)
{
    const QPointF range = property.getParameterQPointF(kRange, QPointF(0.0, 1.0));
    return range.y() < range.x() ? QPointF(0.0, 1.0) : range;
}

// Clamps before the cast, because casting a double outside the int range is undefined: 5e9 becomes
// 2147483647. Fractions are cut towards zero, so 2.9 becomes 2.
int toInt(double v)
{
    return int(std::max<double>(std::numeric_limits<int>::min(), std::min<double>(std::numeric_limits<int>::max(), v)));
}
} // namespace

CCustomDataWidget::CCustomDataWidget(QWidget* parent) : QWidget(parent)
{
    registerAnalysisResources();
    setObjectName(QStringLiteral("CCustomDataWidget"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
    m_pForm = new QGridLayout(this);
    m_pForm->setObjectName(QStringLiteral("gridLayout"));
    m_pForm->setContentsMargins(0, 0, 0, 0);
    // The row lives in a layout nested in cell (0, 0) of the form's grid, so the columns counted
    // by nextColumn belong to m_pLayout alone.
    m_pLayout = new QGridLayout;
    m_pLayout->setObjectName(QStringLiteral("m_pLayout"));
    m_pForm->addLayout(m_pLayout, 0, 0);
}

CCustomDataWidget::~CCustomDataWidget()
{
    // QWidget's destructor still moves the focus off a field (a spin box then
    // reports its value): by then this editor's own part is gone, so no
    // field may reach it any more.
    const QList<QObject*> fields = findChildren<QObject*>();
    // The search covers the whole tree below this widget, including the actions inside tool
    // buttons. Only connections to this editor are cut; those to other receivers stay.
    for (QObject* field : fields)
        field->disconnect(this);
}

// The check of property mode, used by SlotTextChanged. Empty text passes for any validator, so a
// field can be cleared, and a validator without a case here accepts any text.
bool CCustomDataWidget::isPropertyTextValid(const QString& text, qint64 validator)
{
    if (text.isEmpty())
        return true;
    const double lowest = std::numeric_limits<double>::lowest();
    const double largest = std::numeric_limits<double>::max();
    switch (validator) {
    case ValidatorInteger:
    case ValidatorDouble:
        // Integer fields are judged by the double rule here, while checkSender in row mode passes
        // the field's own kind on.
        return CTextValidator::isValid(text, ValidatorDouble, lowest, largest);
    case ValidatorDoubleTriple:
    case ValidatorIntegerTriple:
        return CTextValidator::isValid(text, Validator_e(validator), lowest, largest);
    default:
        return true;
    }
}

// ---- Row mode ----------------------------------------------------------------

qint64 CCustomDataWidget::nextColumn() const
{
    // Widgets, spacers and nested grids each take one column, so their sum is the next free one:
    // after a label and a spacer it is 1 + 1 + 0 = 2. Whatever adds to the layout must also add to
    // one of these counts, or the next element lands in an occupied column.
    return m_itemList.size() + m_nSpacerCount + m_gridLayoutList.size();
}

void CCustomDataWidget::place(QWidget* widget)
{
    // The column is read before the widget joins m_itemList; the other way round a column would be
    // left empty.
    m_pLayout->addWidget(widget, 0, int(nextColumn()));
    m_itemList.append(widget);
}

qint64 CCustomDataWidget::addLabel(QLabel* label)
{
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    place(label);
    m_labelList.append(label);
    // The index within the labels, not the column. The other add functions that return a value
    // count within their own kind in the same way.
    return m_labelList.size() - 1;
}

qint64 CCustomDataWidget::addLineEdit(QLineEdit* lineEdit, QString placeHolder, qint64 checkKind)
{
    lineEdit->setPlaceholderText(placeHolder);
    lineEdit->setClearButtonEnabled(true);
    connect(lineEdit, &QLineEdit::editingFinished, this, &CCustomDataWidget::SlotLineEdit_editingFinished);
    connect(lineEdit, &QLineEdit::textChanged, this, &CCustomDataWidget::SlotLineEdit_textChanged);
    place(lineEdit);
    m_lineEditList.append(lineEdit);
    // Kept in step with m_lineEditList: checkSender and SlotTextChanged look the check kind up by
    // the field's index.
    m_checkKindList.append(checkKind);
    return m_lineEditList.size() - 1;
}

qint64 CCustomDataWidget::addTextLineEdit(QString text, QString placeHolder)
{
    auto* lineEdit = new QLineEdit(text, this);
    // markChecked starts from this palette when it resets a field's colours, so it is taken while
    // the field is still unmarked.
    m_normalPalette = lineEdit->palette();
    return addLineEdit(lineEdit, placeHolder, 999999);
}

qint64 CCustomDataWidget::addSpinBox(QSpinBox* spinBox)
{
    connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &CCustomDataWidget::SlotSpinBox_valueChanged);
    place(spinBox);
    m_spinBoxList.append(spinBox);
    return m_spinBoxList.size() - 1;
}

qint64 CCustomDataWidget::addSpinBox(qint64 min, qint64 max)
{
    auto* spinBox = new QSpinBox(this);
    // Setting the range can already move the value, for example from 0 to a minimum of 5. The
    // signal is connected only afterwards in the other overload, so building the box reports
    // nothing.
    spinBox->setRange(toInt(double(min)), toInt(double(max)));
    return addSpinBox(spinBox);
}

// Row mode connects no signal of a slider, here or in addRangeSlider; whoever passes the slider in
// has to listen to it directly.
qint64 CCustomDataWidget::addSingleSlider(CSingleSlider* slider)
{
    place(slider);
    m_singleSliderList.append(slider);
    return m_singleSliderList.size() - 1;
}

qint64 CCustomDataWidget::addRangeSlider(CRangeSlider* slider)
{
    place(slider);
    m_rangeSliderList.append(slider);
    return m_rangeSliderList.size() - 1;
}

qint64 CCustomDataWidget::addPushButton(QPushButton* button)
{
    button->setFlat(true);
    // The size is fixed whatever the button shows, so a longer text is not given more room.
    button->setFixedSize(28, 28);
    connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotPushButton_clicked);
    place(button);
    m_pushButtonList.append(button);
    return m_pushButtonList.size() - 1;
}

void CCustomDataWidget::addPushButton(QString text, QIcon icon)
{
    // An icon wins over the text, which is then dropped; the text is used only when the icon is
    // null.
    auto* button = icon.isNull() ? new QPushButton(text, this) : new QPushButton(icon, QString(), this);
    addPushButton(button);
}

qint64 CCustomDataWidget::addComboBox(QComboBox* comboBox)
{
    connect(comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CCustomDataWidget::SlotComboBox_currentIndexChanged);
    place(comboBox);
    comboBox->setStyleSheet(QStringLiteral("border: none"));
    m_comboBoxList.append(comboBox);
    return m_comboBoxList.size() - 1;
}

qint64 CCustomDataWidget::addComboBox(QStringList items)
{
    auto* comboBox = new QComboBox(this);
    // Filling an empty box selects its first entry. That happens before addComboBox connects the
    // box, so no index change is reported for it.
    comboBox->addItems(items);
    const QFontMetrics metrics(comboBox->font());
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    // Leaves 35 pixels beyond the widest entry: entries of 40 and 80 pixels give a minimum width
    // of 115.
    comboBox->setMinimumWidth(widest + 35);
    return addComboBox(comboBox);
}

qint64 CCustomDataWidget::addToolButton(QToolButton* toolButton)
{
    place(toolButton);
    const QList<QAction*> actions = toolButton->actions();
    // The button starts with the face of its first action; SlotToolButtonAction_triggered replaces
    // it when another is chosen.
    if (!actions.isEmpty()) {
        toolButton->setText(actions.first()->text());
        toolButton->setIcon(actions.first()->icon());
    }
    m_toolButtonList.append(toolButton);
    return m_toolButtonList.size() - 1;
}

qint64 CCustomDataWidget::addToolButton(QStringList texts)
{
    auto* toolButton = new QToolButton(this);
    toolButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(toolButton);
    for (const QString& text : texts) {
        auto* action = new QAction(text, toolButton);
        connect(action, &QAction::triggered, this, &CCustomDataWidget::SlotToolButtonAction_triggered);
        // Each action goes to the button and to its menu. The menu offers it to the user, while
        // the button's own action list is what the slot searches to find the button and the
        // position.
        toolButton->addAction(action);
        menu->addAction(action);
    }
    toolButton->setMenu(menu);
    return addToolButton(toolButton);
}

void CCustomDataWidget::addSeperator(qint64 width, QSizePolicy::Policy policy)
{
    // The spacer sits in row 1, below the widgets of row 0, and still claims a column of its own
    // width there. It is counted separately because it never enters m_itemList.
    m_pLayout->addItem(new QSpacerItem(int(width), 1, policy, policy), 1, int(nextColumn()));
    ++m_nSpacerCount;
}

qint64 CCustomDataWidget::addGridLayout()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    m_pLayout->addLayout(grid, 0, int(nextColumn()));
    m_gridLayoutList.append(grid);
    return m_gridLayoutList.size() - 1;
}

void CCustomDataWidget::initializeTextButton(QString text, QString placeHolder, bool readOnly, QIcon icon,
                                             QString toolTip)
{
    const qint64 edit = addTextLineEdit(text, placeHolder);
    m_lineEditList.at(int(edit))->setReadOnly(readOnly);
    addPushButton(QString(), icon);
    // The overload called above returns no index, so the new button is taken from the end of the
    // list.
    m_pushButtonList.last()->setToolTip(toolTip);
}

// ---- Property mode -----------------------------------------------------------

void CCustomDataWidget::keepTextWhole(QPushButton* button)
{
    // Adds 16 pixels to the text's width, so 90 pixels of text give a minimum of 106. It measures
    // the text the button has now and must be called again after each change of text.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
}

// The read-only flag must be set before this call, since it decides on the cursor and tool tip.
// Property fields listen to editingFinished, which setText does not emit, so showing a value is
// not reported as an edit.
void CCustomDataWidget::showPropertyText(QLineEdit* lineEdit, const QString& text)
{
    lineEdit->setText(text);
    if (!lineEdit->isReadOnly())
        return;
    // A value that is only shown starts at its beginning, and the tool tip
    // holds all of it when the field is too narrow.
    lineEdit->setCursorPosition(0);
    lineEdit->setToolTip(text);
}

QLineEdit* CCustomDataWidget::addPropertyLineEdit(QGridLayout* grid, const CDataProperty& property)
{
    auto* lineEdit = new QLineEdit(this);
    m_normalPalette = lineEdit->palette();
    lineEdit->setReadOnly(property.getParameterBool(QStringLiteral("IsReadOnly"), true));
    showPropertyText(lineEdit, property.getParameterString(kValue, QString()));
    lineEdit->setPlaceholderText(property.getParameterString(QStringLiteral("PlaceHolder"), QString()));
    grid->addWidget(lineEdit, 0, 0);
    m_lineEditList.append(lineEdit);
    // Appended together with the field, so that both lists share one index.
    m_checkKindList.append(property.getParameterInt(QStringLiteral("Validator"), 0));
    connect(lineEdit, &QLineEdit::editingFinished, this, &CCustomDataWidget::SlotTextChanged);
    return lineEdit;
}

QPushButton* CCustomDataWidget::addIconButton(QGridLayout* grid, const QString& iconPath)
{
    auto* button = new QPushButton(this);
    button->setFlat(true);
    button->setFixedSize(20, 20);
    button->setIcon(QIcon(iconPath));
    button->setIconSize(QSize(20, 20));
    // Column 1 of the grid is reserved for the button; the callers fill column 0 with a field or a
    // spacer.
    grid->addWidget(button, 0, 1);
    m_pushButtonList.append(button);
    connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotButtonClicked);
    return button;
}

// Lays out the name in column 0 and a nested grid with the editor in column 1 when the widget is
// still empty. Signals are connected after the starting values are set, so building a row reports
// no change. It is meant to run once per widget, since updateProperty reaches the first editor in
// each list and a second call would append another.
void CCustomDataWidget::initializeProperty(const CDataProperty& property)
{
    const qint64 kind = property.getParameterInt(QStringLiteral("Property"), 12);
    auto* label = new QLabel(property.getText(), this);
    addLabel(label);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The name is never cut: its column keeps at least the text's width.
    label->setMinimumWidth(label->sizeHint().width());
    QGridLayout* grid = m_gridLayoutList.at(int(addGridLayout()));

    switch (kind) {
    case PROPERTY_TEXT:
        addPropertyLineEdit(grid, property);
        break;
    case PROPERTY_COLOR: {
        // Kept as the starting colour of the dialog in SlotChooseColor. The field shows it as
        // name() writes it, so black reads #000000 and an alpha part is not shown.
        m_color = property.getParameterColor(kValue, QColor(Qt::black));
        auto* lineEdit = new QLineEdit(m_color.name(), this);
        lineEdit->setReadOnly(true);
        lineEdit->setPlaceholderText(QStringLiteral("Choose Color"));
        m_normalPalette = lineEdit->palette();
        grid->addWidget(lineEdit, 0, 0);
        m_lineEditList.append(lineEdit);
        m_checkKindList.append(0);
        connect(lineEdit, &QLineEdit::editingFinished, this, &CCustomDataWidget::SlotTextChanged);
        auto* button = new QPushButton(this);
        button->setFixedSize(20, 20);
        // The button has no text or icon; its background is the colour sample.
        button->setStyleSheet(QStringLiteral("background-color: %1; border: 0").arg(m_color.name()));
        grid->addWidget(button, 0, 1);
        m_pushButtonList.append(button);
        connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotChooseColor);
        break;
    }
    case PROPERTY_FONT: {
        m_font = property.getParameterFont(kValue, QFont());
        // Family and point size make the text, so a font Sans at 10 points reads Sans,10.
        auto* button = new QPushButton(QStringLiteral("%1,%2").arg(m_font.family()).arg(m_font.pointSize()), this);
        keepTextWhole(button);
        grid->addWidget(button, 0, 0);
        m_pushButtonList.append(button);
        connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotChooseFont);
        break;
    }
    case PROPERTY_COMBOBOX: {
        // The box keeps the width of its entries (its own minimum).
        auto* comboBox = new QComboBox(this);
        comboBox->addItems(property.getParameterStringList(QStringLiteral("PossibleValues"), QStringList()));
        comboBox->setStyleSheet(QStringLiteral("border: 1px solid"));
        // The entries must be there first, because an index beyond the current entries cannot be
        // selected.
        comboBox->setCurrentIndex(int(property.getParameterInt(kValue, 0)));
        grid->addWidget(comboBox, 0, 0);
        m_comboBoxList.append(comboBox);
        connect(comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &CCustomDataWidget::SlotComboBoxChanged);
        break;
    }
    case PROPERTY_TEXT_BUTTON:
        addPropertyLineEdit(grid, property);
        addIconButton(grid, property.getParameterString(QStringLiteral("Icon"), kDefaultIcon));
        break;
    case PROPERTY_BUTTON:
        // The expanding spacer fills column 0, which pushes the button in column 1 to the right
        // edge.
        grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
        addIconButton(grid, property.getParameterString(kValue, kDefaultIcon));
        break;
    case PROPERTY_CHECKBOX: {
        auto* checkBox = new QCheckBox(this);
        checkBox->setMinimumWidth(1);
        checkBox->setChecked(property.getParameterBool(kValue, true));
        grid->addWidget(checkBox, 0, 0);
        m_checkBoxList.append(checkBox);
        // Unlike toggled, clicked is not emitted by setChecked, so updateProperty can set the
        // state without reporting an edit.
        connect(checkBox, &QCheckBox::clicked, this, &CCustomDataWidget::SlotCheckboxChecked);
        break;
    }
    case PROPERTY_SPINBOX: {
        const QPoint range = property.getParameterQPoint(kRange, QPoint(0, 1));
        const qint64 value = property.getParameterInt(kValue, 999999);
        auto* spinBox = new QSpinBox(this);
        spinBox->setMinimumWidth(1);
        // The range comes before the value, because a spin box clips to the range it has. With the
        // default 0 to 99, a value of 300 set first would stay at 99 even after the range grew to
        // 500.
        spinBox->setRange(range.x(), range.y());
        // A descriptor without a value gives 999999, which the box clips to its upper bound: with
        // the default range of 0 to 1 it shows 1.
        spinBox->setValue(toInt(double(value)));
        // Qt shows this text in place of the number while the box stands at its minimum.
        spinBox->setSpecialValueText(property.getParameterString(QStringLiteral("SpecialValueText"), QString()));
        grid->addWidget(spinBox, 0, 0);
        m_spinBoxList.append(spinBox);
        connect(spinBox, &QSpinBox::editingFinished, this, &CCustomDataWidget::SlotSpinBoxEditingFinished);
        // Both signals end in SignalSpinBoxChanged, so a typed value can arrive once while it
        // changes and again when editing ends. Receivers must cope with the same value twice.
        connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &CCustomDataWidget::SlotSpinBoxChanged);
        // The slider starts with the box's range and value, but the two are not connected to each
        // other. Moving one reports its change, and the other follows when updateProperty writes
        // the new value to both.
        if (property.getParameterBool(QStringLiteral("IncludeSlider"), true)) {
            auto* slider = new CSingleSlider(this);
            slider->setOrientation(Qt::Horizontal);
            slider->m_bInteger = true;
            slider->setRange(QPointF(range));
            slider->setHandleValue(0, double(value));
            slider->setIsFlip(false);
            grid->addWidget(slider, 0, 1);
            m_singleSliderList.append(slider);
            grid->setColumnStretch(0, 1);
            connect(slider, &CSingleSlider::Changed, this, &CCustomDataWidget::SlotSliderChanged);
        }
        break;
    }
    case PROPERTY_SINGLE_RANGE: {
        auto* slider = new CSingleSlider(this);
        slider->setOrientation(Qt::Horizontal);
        slider->m_bInteger = property.getParameterBool(QStringLiteral("IsInt"), true);
        slider->setRange(correctedRange(property));
        slider->setHandleValue(0, property.getParameterDouble(kValue, 999999.0));
        slider->setIsFlip(false);
        grid->addWidget(slider, 0, 0);
        m_singleSliderList.append(slider);
        connect(slider, &CSingleSlider::Changed, this, &CCustomDataWidget::SlotSliderChanged);
        break;
    }
    case PROPERTY_DOUBLE_RANGE: {
        const QPointF value = property.getParameterQPointF(kValue, QPointF(999999.0, 999999.0));
        const QPointF range = correctedRange(property);
        if (property.getParameterBool(QStringLiteral("IncludeSpinbox"), true)) {
            auto* lower = new QSpinBox(this);
            // Each box is bounded by the other's value, so the lower end cannot pass the upper.
            // Range (0, 100) with value (20, 60) gives a lower box of 0 to 60 and an upper box of
            // 20 to 100. The slots leave these bounds alone; updateProperty sets them again.
            lower->setRange(toInt(range.x()), toInt(value.y()));
            lower->setValue(toInt(value.x()));
            auto* upper = new QSpinBox(this);
            upper->setRange(toInt(value.x()), toInt(range.y()));
            upper->setValue(toInt(value.y()));
            grid->addWidget(lower, 0, 0);
            grid->addWidget(upper, 0, 1);
            // The order matters: updateProperty takes entry 0 as the lower box and entry 1 as the
            // upper.
            m_spinBoxList << lower << upper;
            connect(lower, qOverload<int>(&QSpinBox::valueChanged), this, &CCustomDataWidget::SlotMinIntChanged);
            connect(upper, qOverload<int>(&QSpinBox::valueChanged), this, &CCustomDataWidget::SlotMaxIntChanged);
        } else {
            auto* slider = new CRangeSlider(this);
            slider->setOrientation(Qt::Horizontal);
            slider->m_bInteger = property.getParameterBool(QStringLiteral("IsInt"), true);
            slider->setRange(range);
            slider->setHandleValue(0, value.x());
            slider->setHandleValue(1, value.y());
            slider->setIsFlip(false);
            grid->addWidget(slider, 0, 0);
            m_rangeSliderList.append(slider);
            connect(slider, &CRangeSlider::MinValueChanged, this, &CCustomDataWidget::SlotMinDoubleChanged);
            connect(slider, &CRangeSlider::MaxValueChanged, this, &CCustomDataWidget::SlotMaxDoubleChanged);
        }
        break;
    }
    // A kind without a case, such as PROPERTY_TEXT_NO_EDITOR, keeps its label and an empty grid.
    default:
        break;
    }
    for (int column = 0; column < 2; ++column) {
        // The same stretch for name and editor makes them share extra width equally.
        m_pLayout->setColumnStretch(column, 1);
        m_pLayout->setColumnMinimumWidth(column, 1);
    }
}

// Writes new values into the widgets built by initializeProperty instead of building them anew.
// The kind should be the one the row was built with, as it selects which widgets are touched.
void CCustomDataWidget::updateProperty(const CDataProperty& property)
{
    const qint64 kind = property.getParameterInt(QStringLiteral("Property"), 12);
    // value(0) gives null for an empty list, so a row that never had such a widget is skipped by
    // the checks below.
    QLineEdit* lineEdit = m_lineEditList.value(0);
    QPushButton* button = m_pushButtonList.value(0);
    QSpinBox* spinBox = m_spinBoxList.value(0);
    CSingleSlider* single = m_singleSliderList.value(0);
    switch (kind) {
    case PROPERTY_TEXT:
    case PROPERTY_TEXT_NO_EDITOR:
    case PROPERTY_TEXT_BUTTON:
        if (lineEdit)
            showPropertyText(lineEdit, property.getParameterString(kValue, QString()));
        break;
    case PROPERTY_COLOR:
        m_color = property.getParameterColor(kValue, QColor(Qt::black));
        if (lineEdit)
            lineEdit->setText(m_color.name());
        if (button)
            button->setStyleSheet(QStringLiteral("background-color: %1").arg(m_color.name()));
        break;
    case PROPERTY_FONT:
        m_font = property.getParameterFont(kValue, QFont());
        if (button) {
            button->setText(QStringLiteral("%1,%2").arg(m_font.family()).arg(m_font.pointSize()));
            // Must follow setText, because it measures the button's current text.
            keepTextWhole(button);
        }
        break;
    case PROPERTY_COMBOBOX:
        if (QComboBox* comboBox = m_comboBoxList.value(0)) {
            const QStringList items =
                property.getParameterStringList(QStringLiteral("PossibleValues"), QStringList());
            // With an unchanged number of entries the texts are replaced in place, which keeps the
            // selection; a different number means filling the box again.
            if (items.size() == comboBox->count()) {
                for (int i = 0; i < items.size(); ++i)
                    comboBox->setItemText(i, items.at(i));
            } else {
                m_bBlocking = true;
                comboBox->clear();
                comboBox->addItems(items);
                m_bBlocking = false;
            }
            comboBox->setCurrentIndex(int(property.getParameterInt(kValue, 0)));
        }
        break;
    case PROPERTY_CHECKBOX:
        if (QCheckBox* checkBox = m_checkBoxList.value(0))
            checkBox->setChecked(property.getParameterBool(kValue, true));
        break;
    case PROPERTY_SPINBOX: {
        const QPoint range = property.getParameterQPoint(kRange, QPoint(0, 1));
        const qint64 value = property.getParameterInt(kValue, 999999);
        if (spinBox) {
            spinBox->setRange(range.x(), range.y());
            // The box emits valueChanged only when its number really changes, so writing back the
            // value it already shows ends here.
            spinBox->setValue(toInt(double(value)));
            spinBox->setSpecialValueText(property.getParameterString(QStringLiteral("SpecialValueText"), QString()));
        }
        if (single && property.getParameterBool(QStringLiteral("IncludeSlider"), true)) {
            single->setRange(QPointF(range));
            single->setHandleValue(0, double(value));
        }
        break;
    }
    case PROPERTY_SINGLE_RANGE:
        if (single) {
            single->setRange(property.getParameterQPointF(kRange, QPointF(0.0, 1.0)));
            single->setHandleValue(0, property.getParameterDouble(kValue, 999999.0));
        }
        break;
    case PROPERTY_DOUBLE_RANGE: {
        const QPointF value = property.getParameterQPointF(kValue, QPointF(999999.0, 999999.0));
        const QPointF range = property.getParameterQPointF(kRange, QPointF(0.0, 1.0));
        if (property.getParameterBool(QStringLiteral("IncludeSpinbox"), true)) {
            if (spinBox) {
                // Both boxes get their crossed bounds anew from the current pair: after a change
                // from (20, 60) to (30, 60) the upper box can no longer go below 30.
                spinBox->setRange(toInt(range.x()), toInt(value.y()));
                spinBox->setValue(toInt(value.x()));
            }
            if (QSpinBox* upper = m_spinBoxList.value(1)) {
                upper->setRange(toInt(value.x()), toInt(range.y()));
                upper->setValue(toInt(value.y()));
            }
        } else if (CRangeSlider* slider = m_rangeSliderList.value(0)) {
            slider->setRange(range);
            slider->setHandleValue(0, value.x());
            slider->setHandleValue(1, value.y());
        }
        break;
    }
    default:
        break;
    }
}

// ---- Text checks -------------------------------------------------------------

bool CCustomDataWidget::markChecked(QLineEdit* lineEdit, bool passed)
{
    // Starting from the normal palette each time makes a valid text lose the red of an earlier
    // failure. The verdict is handed back so that callers can mark and test in one step.
    QPalette palette = m_normalPalette;
    if (!passed) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, Qt::red);
    }
    lineEdit->setPalette(palette);
    return passed;
}

// Relies on sender(), so it works only when called from a slot that a field's signal has invoked.
// It gives the field's index through the parameter, colours the field, and returns false for an
// unknown sender or a failed check.
bool CCustomDataWidget::checkSender(qint64& index)
{
    auto* lineEdit = qobject_cast<QLineEdit*>(sender());
    index = m_lineEditList.indexOf(lineEdit);
    if (!lineEdit || index < 0)
        return false;
    const qint64 kind = index < m_checkKindList.size() ? m_checkKindList[int(index)] : 0;
    const QString text = lineEdit->text();
    // Here true means that nothing is left to check: the kind lies outside the validators from
    // ValidatorInteger to ValidatorIntegerTriple, or the field is empty.
    const bool checked = kind < ValidatorInteger || kind > ValidatorIntegerTriple || text.isEmpty();
    const bool ok = checked || CTextValidator::isValid(text, Validator_e(kind), std::numeric_limits<double>::lowest(),
                                                       std::numeric_limits<double>::max());
    return markChecked(lineEdit, ok);
}

void CCustomDataWidget::SlotLineEdit_editingFinished()
{
    qint64 index = -1;
    // A text that fails turns red and is not reported, so receivers see only accepted texts.
    if (checkSender(index))
        emit SignalLineEdit_editingFinished(m_ptIndex, index);
}

// Runs on every keystroke and also when code sets the text, so the red mark appears and goes while
// the user is still typing.
void CCustomDataWidget::SlotLineEdit_textChanged(const QString& text)
{
    qint64 index = -1;
    if (checkSender(index))
        emit SignalLineEdit_textChanged(m_ptIndex, index, text);
}

void CCustomDataWidget::SlotTextChanged()
{
    // A property row has at most one text field, so the first one is taken without asking for the
    // sender.
    QLineEdit* lineEdit = m_lineEditList.value(0);
    if (!lineEdit)
        return;
    const QString text = lineEdit->text();
    if (markChecked(lineEdit, isPropertyTextValid(text, m_checkKindList.value(0, 0))))
        emit SignalTextChanged(m_ptIndex, text);
}

// ---- Row-mode forwarding -----------------------------------------------------

void CCustomDataWidget::SlotSpinBox_valueChanged(int value)
{
    // While m_bBlocking is set, this slot and the button, combo box and tool button slots below
    // stay silent, so code can change a row without reporting it.
    if (m_bBlocking)
        return;
    emit SignalSpinBox_valueChanged(m_ptIndex, m_spinBoxList.indexOf(qobject_cast<QSpinBox*>(sender())), value);
}

void CCustomDataWidget::SlotPushButton_clicked()
{
    if (m_bBlocking)
        return;
    emit SignalPushButton_clicked(m_ptIndex, m_pushButtonList.indexOf(qobject_cast<QPushButton*>(sender())));
}

void CCustomDataWidget::SlotComboBox_currentIndexChanged(int index)
{
    if (m_bBlocking)
        return;
    emit SignalComboBox_currentIndexChanged(m_ptIndex, m_comboBoxList.indexOf(qobject_cast<QComboBox*>(sender())),
                                            index);
}

void CCustomDataWidget::SlotToolButtonAction_triggered()
{
    if (m_bBlocking)
        return;
    auto* action = qobject_cast<QAction*>(sender());
    for (int i = 0; i < m_toolButtonList.size(); ++i) {
        QToolButton* button = m_toolButtonList.at(i);
        // Finds the button that owns the action and the action's position in it. The second action
        // of the first button gives i = 0 and at = 1; buttons without the action give -1 and are
        // passed over.
        const int at = button->actions().indexOf(action);
        if (at < 0)
            continue;
        // The button takes on the chosen action's face before the signal goes out, so a receiver
        // already finds it up to date.
        button->setText(action->text());
        button->setIcon(action->icon());
        emit SignalToolButton_actionTriggered(m_ptIndex, i, at);
        return;
    }
}

// ---- Property-mode forwarding ------------------------------------------------

void CCustomDataWidget::SlotChooseFont()
{
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, m_font, WidgetManager()->getWidget(WIDGET_MAIN_WINDOW));
    // m_font is left as it was even on acceptance, so the dialog opens with the old font again
    // until updateProperty stores the new one.
    if (accepted)
        emit SignalFontChanged(m_ptIndex, font);
}

void CCustomDataWidget::SlotChooseColor()
{
    // Starts at the colour last given by the property; cancelling reports nothing.
    QColorDialog dialog(m_color, WidgetManager()->getWidget(WIDGET_MAIN_WINDOW));
    if (dialog.exec() == QDialog::Accepted)
        emit SignalColorChanged(m_ptIndex, dialog.selectedColor());
}

void CCustomDataWidget::SlotComboBoxChanged(int index)
{
    emit SignalComboBoxChanged(m_ptIndex, index);
}

void CCustomDataWidget::SlotSpinBoxChanged(int value)
{
    emit SignalSpinBoxChanged(m_ptIndex, value);
}

// Reports the box's value when editing ends, whether or not it differs from the last one reported.
void CCustomDataWidget::SlotSpinBoxEditingFinished()
{
    if (auto* spinBox = qobject_cast<QSpinBox*>(sender()))
        emit SignalSpinBoxChanged(m_ptIndex, spinBox->value());
}

void CCustomDataWidget::SlotSliderChanged(double value)
{
    emit SignalSliderChanged(m_ptIndex, value);
}

void CCustomDataWidget::SlotMinIntChanged(int value)
{
    // Only x carries news. Moving the lower box to 30 sends (30, 999999), where y is a fixed
    // number and not the upper box's value; SlotMaxIntChanged and the two slider slots follow the
    // same pattern.
    emit SignalMinMaxChanged(m_ptIndex, QPointF(value, 999999.0));
}

void CCustomDataWidget::SlotMaxIntChanged(int value)
{
    emit SignalMinMaxChanged(m_ptIndex, QPointF(999999.0, value));
}

void CCustomDataWidget::SlotMinDoubleChanged(double value)
{
    emit SignalMinMaxChanged(m_ptIndex, QPointF(value, 999999.0));
}

void CCustomDataWidget::SlotMaxDoubleChanged(double value)
{
    emit SignalMinMaxChanged(m_ptIndex, QPointF(999999.0, value));
}

void CCustomDataWidget::SlotCheckboxChecked()
{
    QCheckBox* checkBox = m_checkBoxList.value(0);
    // Sends the state after the click; without a check box it would send false.
    emit SignalCheckboxChanged(m_ptIndex, checkBox && checkBox->isChecked());
}

void CCustomDataWidget::SlotButtonClicked()
{
    // Carries the row's address alone; in a row with a text field the text has its own signal.
    emit SignalButtonPressed(m_ptIndex);
}
