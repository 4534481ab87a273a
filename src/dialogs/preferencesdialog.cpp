// CPreferencesDialog: the form, the pages, the working copy and Apply.
#include "dialogs/preferencesdialog.h"

#include "core/namelists.h"
#include "core/workerthreads.h"
#include "dialogs/remotecomputerdialog.h"
#include "io/memorymanager.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/widgetmanager.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Edits a working copy of the program's preferences and writes it back to the shared object only
// in apply(), which both Apply and OK run. The constructor builds the fixed pages, connects the
// slots by object name and then fills the controls from the copy, adding a page for each module
// that offers one. From then on a control's slot writes its value into m_preferences at once, as a
// named parameter and, where there is one, into the matching quick field. The refresh functions go
// the other way, from the copy to the controls, and block signals where showing a value could pass
// for an edit. List rows, stack pages and the module lists are tied together by position alone.
const QString kTheme = QStringLiteral("GUI.Theme");
const QString kDefaultColormap = QStringLiteral("Display.DefaultColormap");
const QString kHighlightSelectInAnalyze = QStringLiteral("Display.HighlightSelectInAnalyze");
const QString kHighlightSelectOutline = QStringLiteral("Display.HighlightSelectOutline");
const QString kUseOutlineColor = QStringLiteral("Basic.UseOutlineColor");
const QString kShowAxes = QStringLiteral("Display.ShowAxes");
const QString kShowScaling = QStringLiteral("Display.ShowScaling");
const QString kPointSize = QStringLiteral("Display.PointSize");
const QString kLineThickness = QStringLiteral("Display.LineThickness");
const QString kMouseSensitivity = QStringLiteral("Basic.MouseSensitivity");
const QString kKeyboardSensitivity = QStringLiteral("Basic.KeyboardSensitivity");
const QString kZoomSensitivity = QStringLiteral("Basic.ZoomSensitivity");
const QString kZoomOnMouse = QStringLiteral("Basic.ZoomOnMouse");
const QString kFlipZoomDirection = QStringLiteral("Basic.FlipZoomDirection");
const QString kPhantomDetail = QStringLiteral("Nubra.PhantomDetail");
const QString kFontInc = QStringLiteral("Data.FontInc");
const QString kKeyPreset = QStringLiteral("Basic.KeyPreset");
const QString kMemoryLimit = QStringLiteral("Data.MemoryLimitByte");
const QString kParallelPrep = QStringLiteral("Data.UseParallelSurfacePrep");
const QString kParallelThreads = QStringLiteral("Data.ParallelSurfacePrepThreads");
const QString kCgnsCheckTimeout = QStringLiteral("Data.CgnsCheckTimeout");
// The seconds the check of a CGNS file may take at least and at most.
constexpr int kCgnsCheckTimeoutDefault = 10;
constexpr int kCgnsCheckTimeoutMaximum = 3600;

// The limit is stored in bytes but edited in whole units of this size: 4 in the box is stored as
// 4294967296, which no longer fits a 32-bit int.
constexpr long long BytesPerGiB = 1073741824LL;
// The largest memory limit in gigabytes (a petabyte), far above any machine:
// what is typed is taken.
constexpr int kMemoryLimitMaximum = 1048576;
// The fixed pages before the modules' pages.
constexpr int FixedPageCount = 4;

// Holds the replaceable source of the thread count in a function-local static, which exists from
// the first call on, whatever the order in which other static objects start. An empty function
// means that the machine is asked.
std::function<int()>& idealThreadCountSource()
{
    static std::function<int()> source;
    return source;
}

// Same pattern for the memory figures: x is the total, y the free and z the memory used by grids
// and solutions, in bytes.
std::function<IVector3D()>& memoryInfoSource()
{
    static std::function<IVector3D()> source;
    return source;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(10);
    label->setFont(font);
    return label;
}

// The object name is what connects the button to its slot, so it has to match the middle part of
// the slot's name.
QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFixedWidth(93);
    return b;
}

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression. A widget with an on_<name>_<signal> slot must get its name before connectSlotsByName
// runs.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton* colorButton(const char* name, QWidget* parent)
{
    auto* b = named(new QPushButton(parent), name);
    b->setFixedSize(40, 20);
    return b;
}

// The button is only a swatch: its colour is a style sheet without the alpha part and is not read
// back. The colour itself lives in m_preferences, so whoever changes it there has to call this
// too.
void showColor(QPushButton* b, const QColor& color)
{
    b->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name(QColor::HexRgb)));
}

// The memory limit's box in whole gigabytes, which also takes a fraction
// typed into it: "0.5" is the nearest limit the box holds, 1 GB, where the
// plain box dropped the point and read 5 GB. A fraction above 0 never
// becomes 0, which is no limit at all.
class CGigabyteSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // Called at each keystroke. A text with a decimal point is accepted here, since the plain box
    // would refuse the point as it is typed; a text without one, such as "12 GB" or "Unlimited",
    // is left to the base class.
    QValidator::State validate(QString& input, int& pos) const override
    {
        bool fraction = false;
        fractionValue(input, &fraction);
        return fraction ? QValidator::Acceptable : QSpinBox::validate(input, pos);
    }

    // Must agree with validate: a text accepted there as a fraction has to get its value from the
    // same function, or the base class would be asked to read a text it does not know.
    int valueFromText(const QString& text) const override
    {
        bool fraction = false;
        const int value = fractionValue(text, &fraction);
        return fraction ? value : QSpinBox::valueFromText(text);
    }

    // Replaces a typed fraction by the whole number it stands for, so the field shows what is
    // kept: "2.5" becomes the text for 3.
    void fixup(QString& input) const override
    {
        bool fraction = false;
        const int value = fractionValue(input, &fraction);
        if (fraction)
            input = textFromValue(value);
        else
            QSpinBox::fixup(input);
    }

private:
    // The whole gigabytes of a text with a decimal point ("0.5 GB", "2,5");
    // *fraction false for any other text.
    int fractionValue(QString text, bool* fraction) const
    {
        *fraction = false;
        // The text may come with or without the box's suffix, so it is removed before the digits
        // are looked at.
        if (text.endsWith(suffix()))
            text.chop(suffix().size());
        text = text.trimmed();
        // No point or comma means no fraction; *fraction is still false, and the 0 returned here
        // is not a value.
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(',')))
            return 0;
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        // Signs, letters and inner blanks fall through to the base class: "-0.5" and "1e.5" are
        // not fractions here.
        for (const QChar c : text)
            if (!c.isDigit() && c != QLatin1Char('.'))
                return 0;
        bool ok = false;
        const double typed = text == QLatin1String(".") ? 0.0 : text.toDouble(&ok);
        if (!ok && text != QLatin1String("."))
            return 0;
        *fraction = true;
        // "0.0" reads as 0, the box's "Unlimited".
        if (typed <= 0.0)
            return 0;
        // "0.2" rounds to 0 and is raised to 1, "0.5" rounds to 1, "2,5" rounds away from zero to
        // 3, and anything above the box's maximum becomes the maximum. Clamping as a double comes
        // before the cast, so a huge number cannot overflow the int.
        return int(std::clamp<double>(std::round(typed), 1.0, double(maximum())));
    }
};

QSpinBox* spinBox(const char* name, int minimum, int maximum, QWidget* parent)
{
    auto* spin = named(new QSpinBox(parent), name);
    spin->setRange(minimum, maximum);
    return spin;
}

// A fraction shown in hundredths, cut to a whole number; a value that is a
// whole number of hundredths shows that number, however the product rounds
// (0.29 * 100 is 28.999...).
int hundredths(double value)
{
    // For 0.29 the sum is a little above 29 and the floor gives 29; for 0.065 it is about 6.5 and
    // the floor gives 6. The slack is a millionth of a step, so it lifts only products that fall
    // short by rounding.
    return int(std::floor(value * 100.0 + 1e-6));
}

// The machine's thread maximum for the threads spin box; a stored count
// above it raises it.
int threadMaximum(int idealCount, long long stored)
{
    // Twice the machine's count, but not below 8: a count of 16 gives 32, while 4 and 2 both give
    // 8.
    const int maximum = idealCount >= 4 ? 2 * idealCount : 8;
    // With a maximum of 16, a stored 40 makes the maximum 40, so the box can show it instead of
    // cutting it to 16. The cap at the int limit keeps the cast from overflowing.
    return stored > maximum ? int(std::min<long long>(stored, std::numeric_limits<int>::max())) : maximum;
}

QString memoryText(long long bytes)
{
    return QStringLiteral("%1 GB").arg(QString::number(double(bytes) / double(BytesPerGiB), 'g', 2));
}

} // namespace

// The source applies to the whole program and is read while a dialog is being constructed, so it
// must be set before that. Whatever the function captures has to live as long as dialogs may still
// be opened; an empty function brings back the machine's own count.
void CPreferencesDialog::setIdealThreadCountSource(std::function<int()> source)
{
    idealThreadCountSource() = std::move(source);
}

// Unlike the thread count, this source is asked again after the memory is cleared, not just at
// construction, so the function has to stay callable while a dialog is open.
void CPreferencesDialog::setMemoryInfoSource(std::function<IVector3D()> source)
{
    memoryInfoSource() = std::move(source);
}

// The order matters: the pages create and name the widgets, the slots are connected next, and the
// data comes last. Values set while the pages are built therefore reach no slot and change no
// preference.
CPreferencesDialog::CPreferencesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CPreferencesDialog"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/preferences.png")));
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);
    resize(833, 610);

    m_pListWidget = named(new QListWidget(this), "m_pListWidget");
    m_pListWidget->setFixedWidth(150);
    QFont listFont = m_pListWidget->font();
    listFont.setPointSize(9);
    m_pListWidget->setFont(listFont);
    // The order here must match that of the four build calls below, because a list row selects the
    // stack page of the same index. A new fixed page also needs FixedPageCount raised.
    const QVector<QPair<const char*, const char*>> entries = {{"Display", ":/Icons/display.png"},
                                                              {"Accelerator", ":/Icons/shortcut.png"},
                                                              {"Memory", ":/Icons/memory.png"},
                                                              {"Remote Servers", ":/Icons/computer.png"}};
    for (const auto& entry : entries)
        m_pListWidget->addItem(new QListWidgetItem(QIcon(QLatin1String(entry.second)), QLatin1String(entry.first)));

    m_pStack = named(new QStackedWidget(this), "m_pStack");
    // Each build function ends by adding its page to the stack, so the order of these calls gives
    // the pages their indices 0 to 3.
    buildDisplayPage();
    buildAcceleratorPage();
    buildMemoryPage();
    buildRemoteServersPage();

    m_pApplyB = button(QStringLiteral("m_pApplyB"), QStringLiteral("Apply"), this);
    m_pCancelB = button(QStringLiteral("m_pCancelB"), QStringLiteral("Cancel"), this);
    m_pOKB = button(QStringLiteral("m_pOKB"), QStringLiteral("OK"), this);

    auto* pages = new QHBoxLayout;
    pages->addWidget(m_pListWidget);
    pages->addWidget(m_pStack, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pApplyB);
    buttons->addWidget(m_pCancelB);
    buttons->addWidget(m_pOKB);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addLayout(buttons);

    // Connects the on_<object name>_<signal> slots to the widgets that exist now. Module pages are
    // added later, in initializeData, so a widget there with the same name is not wired to this
    // dialog.
    QMetaObject::connectSlotsByName(this);
    // Return in a field presses no button.
    m_pOKB->setDefault(false);
    // Buttons in a dialog are auto-default unless told otherwise, and one of them would then be
    // pressed by Return even with OK's default flag off.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // Selecting the first list row in here already goes through the connected slot and brings up
    // the first page.
    initializeData();
}

CPreferencesDialog::~CPreferencesDialog() = default;

// ---- Building the pages -----------------------------------------------------

void CPreferencesDialog::buildDisplayPage()
{
    // This page is index 0 of the stack. It only creates controls; their values, and even the
    // entries of the colormap box, come from refreshDisplayTab, which can therefore be run again
    // after a reset.
    m_pDisplayPage = named(new QWidget(m_pStack), "m_pDisplayPage");
    QWidget* page = m_pDisplayPage;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Display"), page));

    auto* general = new QFormLayout;
    m_pThemeCB = named(new QComboBox(page), "m_pThemeCB");
    // The index is what gets stored, so the order is part of the saved data: Dark is 1, and an
    // entry inserted before it would give users another theme.
    m_pThemeCB->addItems({QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("Combinear"),
                          QStringLiteral("Medize")});
    m_pThemeCB->setMaximumWidth(200);
    general->addRow(QStringLiteral("Theme"), m_pThemeCB);
    m_pDefaultColormapCB = named(new QComboBox(page), "m_pDefaultColormapCB");
    m_pDefaultColormapCB->setMaximumWidth(200);
    general->addRow(QStringLiteral("Default Colormap"), m_pDefaultColormapCB);
    m_pFontIncE = spinBox("m_pFontIncE", -10, 10, page);
    m_pFontIncE->setMaximumWidth(200);
    general->addRow(QStringLiteral("Font Size Increase"), m_pFontIncE);
    layout->addLayout(general);

    auto* openGL = named(new QGroupBox(QStringLiteral("OpenGL"), page), "m_pOpenGLGB");
    // Kept in a variable because the normal font for the children is derived from it at the end.
    QFont bold = openGL->font();
    bold.setBold(true);
    openGL->setFont(bold);
    auto* grid = new QGridLayout(openGL);

    // Left: the colours and what goes with them.
    auto* colors = new QGridLayout;
    // Shared by the background row, the lambda below and the Reset button. Each takes the current
    // row and moves on by one, so the order of the calls is the order on the screen.
    int row = 0;
    auto* backgrounds = new QHBoxLayout;
    m_pBGColorB1 = colorButton("m_pBGColorB1", openGL);
    m_pBGColorB2 = colorButton("m_pBGColorB2", openGL);
    m_pBGColorB3 = colorButton("m_pBGColorB3", openGL);
    backgrounds->addWidget(m_pBGColorB1);
    backgrounds->addWidget(m_pBGColorB2);
    backgrounds->addWidget(m_pBGColorB3);
    backgrounds->addStretch(1);
    colors->addWidget(new QLabel(QStringLiteral("Background Color"), openGL), row, 0);
    colors->addLayout(backgrounds, row++, 1, 1, 2);
    // Captures row by reference and advances it. The widget beside the button is optional; null
    // leaves the third column empty.
    auto colorRow = [&](const QString& label, QPushButton* b, QWidget* beside) {
        colors->addWidget(new QLabel(label, openGL), row, 0);
        colors->addWidget(b, row, 1);
        if (beside)
            colors->addWidget(beside, row, 2);
        ++row;
    };
    m_pHighlightColorB = colorButton("m_pHighlightColorB", openGL);
    m_pSelectColorB = colorButton("m_pSelectColorB", openGL);
    m_pOutlineColorB = colorButton("m_pOutlineColorB", openGL);
    m_pAxesColorB = colorButton("m_pAxesColorB", openGL);
    m_pPreviewColorB = colorButton("m_pPreviewColorB", openGL);
    m_pUseOutlineColorCB = named(new QCheckBox(QStringLiteral("Use Outline Color"), openGL), "m_pUseOutlineColorCB");
    m_pShowAxesCB = named(new QCheckBox(QStringLiteral("Show Axes"), openGL), "m_pShowAxesCB");
    colorRow(QStringLiteral("Highlight Color"), m_pHighlightColorB, nullptr);
    colorRow(QStringLiteral("Select Color"), m_pSelectColorB, nullptr);
    colorRow(QStringLiteral("Outline Color"), m_pOutlineColorB, m_pUseOutlineColorCB);
    colorRow(QStringLiteral("Axes Color"), m_pAxesColorB, m_pShowAxesCB);
    colorRow(QStringLiteral("Preview Color"), m_pPreviewColorB, nullptr);
    m_pResetColorsB = named(new QPushButton(QStringLiteral("Reset"), openGL), "m_pResetColorsB");
    colors->addWidget(m_pResetColorsB, row++, 1);
    colors->setColumnStretch(2, 1);
    grid->addLayout(colors, 0, 0);

    // Right: drawing sizes, view input and detail.
    auto* drawing = new QFormLayout;
    // Stored as the number shown, as is the zoom sensitivity below, whereas mouse and keyboard
    // sensitivity are shown in hundredths.
    m_pPointSizeE = spinBox("m_pPointSizeE", 1, 20, openGL);
    drawing->addRow(QStringLiteral("Point Size"), m_pPointSizeE);
    m_pLineThicknessE = named(new QDoubleSpinBox(openGL), "m_pLineThicknessE");
    m_pLineThicknessE->setRange(0.1, 10.0);
    m_pLineThicknessE->setDecimals(1);
    m_pLineThicknessE->setSingleStep(1.0);
    m_pLineThicknessE->setValue(2.0);
    drawing->addRow(QStringLiteral("Line Thickness"), m_pLineThicknessE);
    // The range 1 to 200 stands for 0.01 to 2.00 in the preferences; hundredths() and the slot
    // convert between the two.
    m_pMouseSensitivityE = spinBox("m_pMouseSensitivityE", 1, 200, openGL);
    drawing->addRow(QStringLiteral("Mouse Sensitivity"), m_pMouseSensitivityE);
    m_pKeyboardSensitivityE = spinBox("m_pKeyboardSensitivityE", 1, 200, openGL);
    drawing->addRow(QStringLiteral("Keyboard Sensitivity"), m_pKeyboardSensitivityE);
    m_pZoomSensitivityE = spinBox("m_pZoomSensitivityE", 1, 200, openGL);
    drawing->addRow(QStringLiteral("Zoom Sensitivity"), m_pZoomSensitivityE);
    m_pZoomOnMouseCB = named(new QCheckBox(QStringLiteral("Zoom On Mouse"), openGL), "m_pZoomOnMouseCB");
    drawing->addRow(m_pZoomOnMouseCB);
    m_pFlipDirectionCB = named(new QCheckBox(QStringLiteral("Flip Direction"), openGL), "m_pFlipDirectionCB");
    m_pFlipDirectionCB->setToolTip(QStringLiteral("Flip mouse-wheel zoom direction"));
    drawing->addRow(m_pFlipDirectionCB);
    m_pPhantomDetailLevelCB = named(new QComboBox(openGL), "m_pPhantomDetailLevelCB");
    // The index is stored, 0 for Low up to 3 for Very High, so new levels belong at the end.
    m_pPhantomDetailLevelCB->addItems(
        {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High"), QStringLiteral("Very High")});
    drawing->addRow(QStringLiteral("Phantom Detail Level"), m_pPhantomDetailLevelCB);
    grid->addLayout(drawing, 0, 1);

    // Below: how highlight and selection show, and the scaling.
    auto* checks = new QVBoxLayout;
    m_pHighlightSelectInAnalyze = named(
        new QCheckBox(QStringLiteral("Show Highlight And Selection As Wireframe"), openGL), "m_pHighlightSelectInAnalyze");
    m_pHighlightSelectOutline = named(
        new QCheckBox(QStringLiteral("Show Highlight And Selection As Outline"), openGL), "m_pHighlightSelectOutline");
    m_pShowScaling = named(new QCheckBox(QStringLiteral("Show Scaling"), openGL), "m_pShowScaling");
    checks->addWidget(m_pHighlightSelectInAnalyze);
    checks->addWidget(m_pHighlightSelectOutline);
    checks->addWidget(m_pShowScaling);
    grid->addLayout(checks, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Only the group's title is bold.
    QFont normal = bold;
    normal.setBold(false);
    // A child without a font of its own takes over the group box's bold one, so each gets the
    // normal font explicitly. This has to come after the last control is created; one added below
    // would turn out bold.
    for (QWidget* child : openGL->findChildren<QWidget*>())
        child->setFont(normal);

    layout->addWidget(openGL);
    layout->addStretch(1);
    m_pStack->addWidget(page);
}

void CPreferencesDialog::buildAcceleratorPage()
{
    // Shows the keys of one preset at a time. The rows are created in initializeData and the key
    // column is rewritten whenever the preset changes.
    m_pAcceleratorPage = named(new QWidget(m_pStack), "m_pAcceleratorPage");
    QWidget* page = m_pAcceleratorPage;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Accelerator"), page));
    auto* form = new QFormLayout;
    m_pAcceleratorKeysE = named(new QComboBox(page), "m_pAcceleratorKeysE");
    // The index is the preset's number and selects an entry within each accelerator's group in
    // m_keyAcceleratorList, so the order has to follow that list.
    m_pAcceleratorKeysE->addItems({QStringLiteral("Pointwise"), QStringLiteral("Fieldview"), QStringLiteral("Gridgen"),
                                   QStringLiteral("Fast"), QStringLiteral("Tecplot")});
    form->addRow(QStringLiteral("Accelerator Keys"), m_pAcceleratorKeysE);
    layout->addLayout(form);
    m_pAcceleratorKeysTable = named(new QTableWidget(page), "m_pAcceleratorKeysTable");
    m_pAcceleratorKeysTable->setColumnCount(2);
    m_pAcceleratorKeysTable->setHorizontalHeaderLabels({QStringLiteral("Accelerator Name"), QStringLiteral("Keys")});
    // The table is for display: presets are chosen as a whole, and no slot here would take over an
    // edited cell.
    m_pAcceleratorKeysTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pAcceleratorKeysTable->horizontalHeader()->setDefaultSectionSize(200);
    m_pAcceleratorKeysTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_pAcceleratorKeysTable, 1);
    m_pStack->addWidget(page);
}

void CPreferencesDialog::buildMemoryPage()
{
    // Holds settings kept in the working copy next to live figures of the machine, which are not
    // preferences and act outside Apply and Cancel.
    m_pMemoryPage = named(new QWidget(m_pStack), "m_pMemoryPage");
    QWidget* page = m_pMemoryPage;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Memory"), page));

    auto* limit = new QFormLayout;
    // The subclass is needed for typed fractions; a plain spin box would lose the point.
    m_pMemoryLimitE = named(new CGigabyteSpinBox(page), "m_pMemoryLimitE");
    m_pMemoryLimitE->setRange(0, kMemoryLimitMaximum);
    m_pMemoryLimitE->setSuffix(QStringLiteral(" GB"));
    // Qt shows this text in place of the minimum, so 0 reads "Unlimited", which is also what a
    // stored 0 means.
    m_pMemoryLimitE->setSpecialValueText(QStringLiteral("Unlimited"));
    m_pMemoryLimitE->setMaximumWidth(200);
    limit->addRow(QStringLiteral("Memory Limit"), m_pMemoryLimitE);
    layout->addLayout(limit);
    m_pMemoryWarn = named(
        new QLabel(QStringLiteral("Warning: Low memory limit may result in reduced speed due to memory swap"), page),
        "m_pMemoryWarn");
    // Hidden until refreshMemoryWarning has both the limit and the memory in use.
    m_pMemoryWarn->setVisible(false);
    layout->addWidget(m_pMemoryWarn);

    auto* check = new QFormLayout;
    // The minimum of 1 keeps a time-out of zero from being entered.
    m_pCgnsCheckTimeoutE = spinBox("m_pCgnsCheckTimeoutE", 1, kCgnsCheckTimeoutMaximum, page);
    m_pCgnsCheckTimeoutE->setSuffix(QStringLiteral(" s"));
    m_pCgnsCheckTimeoutE->setMaximumWidth(200);
    m_pCgnsCheckTimeoutE->setToolTip(
        QStringLiteral("How long the check of a CGNS file may take before the file is treated as damaged; a large "
                       "file gets more time on top."));
    check->addRow(QStringLiteral("CGNS Check Time-Out"), m_pCgnsCheckTimeoutE);
    layout->addLayout(check);

    m_pParallelPrepGB = named(new QGroupBox(QStringLiteral("Parallel Surface Preparation"), page), "m_pParallelPrepGB");
    m_pParallelPrepGB->setToolTip(QStringLiteral(
        "Prepare the display geometry of several surfaces at the same time on multiple CPU cores. Reading the CGNS "
        "files themselves stays sequential, because the CGNS library is not thread safe."));
    // A checkable group box disables its contents while unchecked, so the thread count can be
    // edited only when parallel preparation is on; its value is kept meanwhile.
    m_pParallelPrepGB->setCheckable(true);
    m_pParallelPrepGB->setChecked(false);
    auto* parallel = new QFormLayout(m_pParallelPrepGB);
    // The maximum of 8 is a placeholder; fillMemoryPage replaces it with the one for this machine.
    // The minimum 0 means automatic.
    m_pParallelThreadsE = spinBox("m_pParallelThreadsE", 0, 8, m_pParallelPrepGB);
    m_pParallelThreadsE->setSpecialValueText(QStringLiteral("Automatic"));
    m_pParallelThreadsE->setMaximumWidth(200);
    m_pParallelThreadsE->setToolTip(
        QStringLiteral("Number of CPU cores to use. Automatic picks a sensible value for this machine."));
    parallel->addRow(QStringLiteral("Threads"), m_pParallelThreadsE);
    layout->addWidget(m_pParallelPrepGB);

    auto* info = named(new QGroupBox(QStringLiteral("Memory Info"), page), "m_pMemoryInfoGB");
    auto* figures = new QGridLayout(info);
    // Makes one labelled read-only line and returns its field, so that refreshMemoryInfo can fill
    // it.
    auto figure = [&](const char* name, const QString& label, int row) {
        auto* edit = named(new QLineEdit(info), name);
        edit->setReadOnly(true);
        figures->addWidget(new QLabel(label, info), row, 0);
        figures->addWidget(edit, row, 1);
        return edit;
    };
    m_pTotalMemoryE = figure("m_pTotalMemoryE", QStringLiteral("Total Memory"), 0);
    m_pFreeMemoryE = figure("m_pFreeMemoryE", QStringLiteral("Free Memory"), 1);
    m_pUsedMemoryE = figure("m_pUsedMemoryE", QStringLiteral("Grids & Solutions Memroy"), 2);
    m_pClearMemoryB = named(new QPushButton(info), "m_pClearMemoryB");
    m_pClearMemoryB->setFlat(true);
    m_pClearMemoryB->setIcon(QIcon(QStringLiteral(":/Icons/Delete.png")));
    figures->addWidget(m_pClearMemoryB, 2, 2);
    layout->addWidget(info);
    layout->addStretch(1);
    m_pStack->addWidget(page);
}

void CPreferencesDialog::buildRemoteServersPage()
{
    // A table row carries no server id. The slots for removing and editing find it by taking the
    // row as an index into the id list, so the table must keep the order in which
    // refreshComputerTab filled it and must not be sortable.
    m_pRemoteServersPage = named(new QWidget(m_pStack), "m_pRemoteServersPage");
    QWidget* page = m_pRemoteServersPage;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Remote Servers"), page));
    m_pRemoteComputerTable = named(new QTableWidget(page), "m_pRemoteComputerTable");
    m_pRemoteComputerTable->setColumnCount(5);
    m_pRemoteComputerTable->setHorizontalHeaderLabels({QStringLiteral("Server Name"), QStringLiteral("Host"),
                                                       QStringLiteral("Port"), QStringLiteral("User"),
                                                       QStringLiteral("Connection Type")});
    m_pRemoteComputerTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pRemoteComputerTable->horizontalHeader()->setDefaultSectionSize(120);
    m_pRemoteComputerTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_pRemoteComputerTable, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pRemoveComputerB = named(new QPushButton(page), "m_pRemoveComputerB");
    m_pRemoveComputerB->setIcon(QIcon(QStringLiteral(":/Icons/201-minus.png")));
    m_pRemoveComputerB->setMaximumWidth(28);
    m_pAddComputerB = named(new QPushButton(page), "m_pAddComputerB");
    m_pAddComputerB->setIcon(QIcon(QStringLiteral(":/Icons/200-add.png")));
    m_pAddComputerB->setMaximumWidth(28);
    buttons->addWidget(m_pRemoveComputerB);
    buttons->addWidget(m_pAddComputerB);
    layout->addLayout(buttons);
    m_pStack->addWidget(page);
}

// ---- Filling ------------------------------------------------------------------

void CPreferencesDialog::initializeData()
{
    // A copy by value: edits stay in this dialog until apply() assigns it back, and Cancel just
    // lets it go.
    m_preferences = *Preferences();
    m_pListWidget->setCurrentRow(0);

    const QStringList names = getAcceleratorTypeNameList();
    m_pAcceleratorKeysTable->setRowCount(SKeyAccelerator::AcceleratorCount);
    for (int i = 0; i < SKeyAccelerator::AcceleratorCount; ++i) {
        // One row per accelerator, even when the name list is shorter; the rest get an empty name
        // instead of a read past the list's end.
        m_pAcceleratorKeysTable->setItem(i, 0, new QTableWidgetItem(i < names.size() ? names[i] : QString()));
        // An empty item has to exist in the key column, because refreshKeyPresetTable sets texts
        // only on items it finds.
        m_pAcceleratorKeysTable->setItem(i, 1, new QTableWidgetItem);
    }
    {
        const QSignalBlocker blocker(m_pAcceleratorKeysE);
        m_pAcceleratorKeysE->setCurrentIndex(int(m_preferences.m_nKeyPreset));
    }
    refreshKeyPresetTable();
    refreshDisplayTab();
    fillMemoryPage();
    refreshComputerTab();

    // Asks the module types 0 to 8 in turn and skips those without a page. The skipped ones leave
    // no gap: if only types 2 and 5 have pages, these get list rows 4 and 5.
    for (long long type = 0; type <= 8; ++type) {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (!module || !module->hasPreferencesWidget())
            continue;
        // The module fills its page from the working copy, not from the shared preferences, so
        // unsaved values stay within this dialog.
        QWidget* page = module->getPreferencesWidget(&m_preferences);
        if (!page)
            continue;
        // List item, stack page, type and page are appended together. apply() relies on entry n of
        // both module lists belonging to row FixedPageCount + n.
        m_pListWidget->addItem(
            new QListWidgetItem(QIcon(QStringLiteral(":/Icons/preferences.png")), module->getModuleName()));
        m_pStack->addWidget(page);
        m_moduleTypes.append(type);
        m_modulePages.append(page);
    }
}

void CPreferencesDialog::refreshKeyPresetTable()
{
    const long long preset = m_preferences.m_nKeyPreset;
    for (int i = 0; i < SKeyAccelerator::AcceleratorCount; ++i) {
        // The list is flat, with the presets of one accelerator side by side: if there were 5
        // presets, accelerator 2 under preset 3 would be entry 2 * 5 + 3 = 13.
        const int index = i * SKeyAccelerator::KeyPresetCount + int(preset);
        // A list shorter than the index shows an empty cell rather than reading beyond its end.
        const QString keys =
            index < m_preferences.m_keyAcceleratorList.size() ? m_preferences.m_keyAcceleratorList[index].getName()
                                                               : QString();
        if (QTableWidgetItem* item = m_pAcceleratorKeysTable->item(i, 1))
            item->setText(keys);
    }
}

void CPreferencesDialog::refreshDisplayTab()
{
    // Showing a value is no edit: the controls' signals stay blocked, so a
    // value the controls cannot show exactly (a limit of 1.5 GB, a
    // sensitivity of 0.065) is kept as stored.
    const QVector<QObject*> controls = {
        m_pThemeCB,           m_pDefaultColormapCB,   m_pHighlightSelectInAnalyze, m_pHighlightSelectOutline,
        m_pUseOutlineColorCB, m_pShowAxesCB,          m_pShowScaling,              m_pPointSizeE,
        m_pLineThicknessE,    m_pMouseSensitivityE,   m_pKeyboardSensitivityE,     m_pZoomSensitivityE,
        m_pZoomOnMouseCB,     m_pFlipDirectionCB,     m_pPhantomDetailLevelCB,     m_pFontIncE};
    // Remembers each control's earlier state, so that a control which was already blocked by
    // someone else stays blocked afterwards.
    QVector<bool> blocked;
    for (QObject* control : controls)
        blocked.append(control->blockSignals(true));

    m_pThemeCB->setCurrentIndex(int(m_preferences.getParameterInt(kTheme, 0LL)));
    // Refilled from scratch so that a second run adds no duplicates. Filling an empty combo box
    // selects entry 0, which with signals on would store colormap 0 before the next line reads the
    // real one.
    m_pDefaultColormapCB->clear();
    m_pDefaultColormapCB->addItems(getColormapNameList());
    m_pDefaultColormapCB->setCurrentIndex(int(m_preferences.m_nDefaultColormap));
    // Swatches are painted directly and emit nothing, so the colour buttons need no blocking and
    // are not in the list above.
    showColor(m_pBGColorB1, m_preferences.getBackgroundColor(0));
    showColor(m_pBGColorB2, m_preferences.getBackgroundColor(1));
    showColor(m_pBGColorB3, m_preferences.getBackgroundColor(2));
    showColor(m_pHighlightColorB, m_preferences.m_highlightColor);
    showColor(m_pSelectColorB, m_preferences.m_selectColor);
    showColor(m_pOutlineColorB, m_preferences.m_outlineColor);
    m_pUseOutlineColorCB->setChecked(m_preferences.m_bUseOutlineColor);
    showColor(m_pAxesColorB, m_preferences.m_axesColor);
    showColor(m_pPreviewColorB, m_preferences.m_previewColor);
    m_pHighlightSelectInAnalyze->setChecked(m_preferences.m_bHighlightSelectInAnalyze);
    m_pHighlightSelectOutline->setChecked(m_preferences.m_bHighlightSelectOutline);
    m_pShowAxesCB->setChecked(m_preferences.m_bShowAxes);
    m_pShowScaling->setChecked(m_preferences.m_bShowScaling);
    m_pPointSizeE->setValue(int(m_preferences.m_nPointSize));
    m_pLineThicknessE->setValue(float(m_preferences.m_dLineThickness));
    // The value is cut to whole hundredths for display only: a stored 0.065 shows 6 and stays
    // 0.065 in the working copy.
    m_pMouseSensitivityE->setValue(hundredths(m_preferences.m_dMouseSensitivity));
    m_pKeyboardSensitivityE->setValue(hundredths(m_preferences.m_dKeyboardSensitivity));
    m_pZoomSensitivityE->setValue(int(m_preferences.m_nZoomSensitivity));
    m_pZoomOnMouseCB->setChecked(m_preferences.m_bZoomOnMouse);
    m_pFlipDirectionCB->setChecked(m_preferences.m_bFlipZoomDirection);
    m_pPhantomDetailLevelCB->setCurrentIndex(int(m_preferences.getParameterInt(kPhantomDetail, 0LL)));
    m_pFontIncE->setValue(int(m_preferences.getParameterInt(kFontInc, 0LL)));

    // Must be reached on every path, or the controls would stay silent and edits would be lost; an
    // early return above would need to restore them first.
    for (int i = 0; i < controls.size(); ++i)
        controls[i]->blockSignals(blocked[i]);
}

void CPreferencesDialog::fillMemoryPage()
{
    const long long limit = m_preferences.getParameterInt(kMemoryLimit, 0LL);
    const long long stored = m_preferences.getParameterInt(kParallelThreads, 0LL);
    const std::function<int()>& ideal = idealThreadCountSource();
    // The injected source is used when there is one, otherwise the count of usable worker threads;
    // a stored count above the result widens the range.
    const int maximum = threadMaximum(ideal ? ideal() : CWorkerThreads::usableCount(), stored);

    // The blockers last until the function returns. Without them, showing a limit of 1.5 GB as 1
    // would run the slot and store exactly 1 GB.
    const QSignalBlocker limitBlocker(m_pMemoryLimitE);
    const QSignalBlocker timeoutBlocker(m_pCgnsCheckTimeoutE);
    const QSignalBlocker groupBlocker(m_pParallelPrepGB);
    const QSignalBlocker threadsBlocker(m_pParallelThreadsE);
    // Integer division cuts to whole gigabytes: 1610612736 bytes, or 1.5 GB, show as 1. The clamp
    // is done in long long, before the cast, so an oversized stored number cannot wrap around.
    m_pMemoryLimitE->setValue(int(std::clamp<long long>(limit / BytesPerGiB, 0, m_pMemoryLimitE->maximum())));
    // A missing time-out reads as 10 seconds, and one outside 1 to 3600 is shown at the nearer end
    // of the range; the stored number stays until the user edits it.
    m_pCgnsCheckTimeoutE->setValue(int(std::clamp<long long>(
        m_preferences.getParameterInt(kCgnsCheckTimeout, (long long)kCgnsCheckTimeoutDefault), 1,
        kCgnsCheckTimeoutMaximum)));
    m_pParallelPrepGB->setChecked(m_preferences.getParameterBool(kParallelPrep, false));
    // The maximum has to be set before the value: while it is still 8 from building the page, a
    // stored 12 would be cut to 8.
    m_pParallelThreadsE->setMaximum(maximum);
    m_pParallelThreadsE->setValue(int(std::clamp<long long>(stored, 0, maximum)));
    refreshMemoryInfo();
}

void CPreferencesDialog::refreshMemoryInfo()
{
    // Used at start-up and after clearing the memory; the figures do not follow the machine in
    // between.
    const std::function<IVector3D()>& source = memoryInfoSource();
    const IVector3D info = source ? source() : MemoryManager()->getMemoryInfo();
    m_pTotalMemoryE->setText(memoryText(info.x));
    m_pFreeMemoryE->setText(memoryText(info.y));
    m_pUsedMemoryE->setText(memoryText(info.z));
    // Kept in bytes for the warning, since the text in the field is rounded. It has to be updated
    // before refreshMemoryWarning compares against it.
    m_nUsedMemoryBytes = info.z;
    refreshMemoryWarning();
}

void CPreferencesDialog::refreshMemoryWarning()
{
    // A limit below what the open cases' grids and solutions take costs
    // reading them again; one above them costs nothing.
    const long long limit = m_preferences.getParameterInt(kMemoryLimit, 0LL);
    // Reads the limit from the working copy, so the warning follows the box before Apply. With 5
    // GB in use a limit of 4 GB shows it, 5 GB does not, and 0, which means unlimited, does not
    // either.
    m_pMemoryWarn->setVisible(limit > 0 && limit < m_nUsedMemoryBytes);
}

void CPreferencesDialog::refreshComputerTab()
{
    // The ids come in the order that the remove and edit slots see when they ask for the list
    // again, which is why each change of the servers is followed by a call of this function.
    const QVector<long long> ids = m_preferences.getSubParameterIdList(QStringLiteral("Remote"));
    // Deletes the old items, so no QTableWidgetItem pointer taken earlier may be used after this
    // call.
    m_pRemoteComputerTable->clearContents();
    m_pRemoteComputerTable->setRowCount(ids.size());
    for (int row = 0; row < ids.size(); ++row) {
        const long long id = ids[row];
        // One text per column, in the order of the header labels. Any authentication type other
        // than 0 is shown as a key file.
        const QStringList cells = {m_preferences.getRemoteServerName(id), m_preferences.getRemoteServerHost(id),
                                   QString::number(m_preferences.getRemoteServerPort(id)),
                                   m_preferences.getRemoteServerUser(id),
                                   m_preferences.getRemoteServerAuthenticationType(id) != 0
                                       ? QStringLiteral("Key File")
                                       : QStringLiteral("Password")};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Leaves out the editable flag; a row is changed through its dialog, which
            // itemActivated opens.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            m_pRemoteComputerTable->setItem(row, column, item);
        }
    }
}

// ---- Pages and buttons ----------------------------------------------------

void CPreferencesDialog::on_m_pListWidget_currentRowChanged(int row)
{
    // The list reports -1 when it has no current row; the page on view then stays.
    if (row >= 0 && row < m_pStack->count())
        m_pStack->setCurrentIndex(row);
}

void CPreferencesDialog::on_m_pListWidget_clicked(const QModelIndex& index)
{
    // A click on the row that is already current changes no row and so sends no currentRowChanged;
    // this brings up its page all the same.
    on_m_pListWidget_currentRowChanged(index.row());
}

// Takes over the module pages, commits the copy, saves, and tells the main window, in that order.
// False means that a module page refused its values and nothing was committed; true is also
// returned when some passwords were not stored, so OK closes the dialog in that case.
bool CPreferencesDialog::apply()
{
    for (int n = 0; n < m_moduleTypes.size(); ++n) {
        CModuleInterface* module = ModuleManager()->getModule(m_moduleTypes[n]);
        if (!module)
            continue;
        // A refusal ends the loop before the commit. Modules earlier in the list have by then
        // written to the working copy, which affects nothing outside the dialog and is simply
        // written again next time.
        if (!module->getIsPreferencesWidgetValid(m_modulePages[n])) {
            // Brings the refused page into view through the list's slot; module n sits behind the
            // fixed pages, so module 1 is row 5.
            m_pListWidget->setCurrentRow(FixedPageCount + n);
            return false;
        }
        module->applyPreferencesWidget(&m_preferences, m_modulePages[n]);
    }
    *Preferences() = m_preferences;
    // Saving works on the shared object and therefore has to follow the assignment. It returns the
    // ids of the servers whose password change was not taken.
    const QVector<long long> notStored =
        Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    // The working copy takes back what was committed: password changes the
    // store took are not handed to it again by the next Apply, those it
    // refused are.
    m_preferences = *Preferences();
    // The window is told after the save and may be absent, in which case there is nothing to
    // update.
    if (IMainWindowBridge* window = WidgetManager()->getMainWindow())
        window->SlotUpdatePreferences();
    if (!notStored.isEmpty())
        warnPasswordsNotStored(notStored);
    return true;
}

void CPreferencesDialog::warnPasswordsNotStored(const QVector<long long>& ids)
{
    QStringList computers;
    for (long long id : ids) {
        // A server that was removed has no name left in the preferences, so its id stands in for
        // it.
        const QString name = m_preferences.getRemoteServerName(id);
        computers.append(name.isEmpty() ? QStringLiteral("the removed computer %1").arg(id)
                                        : QStringLiteral("\"%1\"").arg(name));
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Remote Servers"),
                    QStringLiteral("The credential store did not take the password change of %1. The other "
                                   "preferences are saved; the next Apply tries again.")
                        .arg(computers.join(QStringLiteral(", "))),
                    QMessageBox::Ok, this);
    // Server names are typed by the user; as plain text, a name that looks like markup is shown as
    // it was typed and not rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void CPreferencesDialog::on_m_pApplyB_clicked()
{
    // The result is not needed: on a refusal apply() has already switched to the page concerned,
    // and the dialog stays open either way.
    apply();
}

void CPreferencesDialog::on_m_pOKB_clicked()
{
    // A module page with invalid values keeps the dialog open on that page
    // rather than dropping every edit.
    if (apply())
        accept();
}

void CPreferencesDialog::on_m_pCancelB_clicked()
{
    // Drops the edits made since the last Apply; what an earlier Apply committed stays.
    reject();
}

// ---- Colours ------------------------------------------------------------------

void CPreferencesDialog::chooseColor(QPushButton* button, const QColor& current,
                                     const std::function<void(const QColor&)>& write)
{
    // Shared by all the colour buttons: current is where the colour dialog starts, and write puts
    // the choice into the working copy. On cancel neither the copy nor the swatch changes.
    QColorDialog dialog(current);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor color = dialog.currentColor();
    write(color);
    showColor(button, color);
}

void CPreferencesDialog::chooseBackgroundColor(QPushButton* button, long long index)
{
    // The lambda takes index by value and runs before chooseColor returns. The brush is rebuilt
    // after the colour is set, since it would otherwise still show the old one.
    chooseColor(button, m_preferences.getBackgroundColor(index), [this, index](const QColor& color) {
        m_preferences.setBackgroundColor(index, color);
        m_preferences.updateBackgroundBrush();
    });
}

void CPreferencesDialog::on_m_pBGColorB1_clicked()
{
    chooseBackgroundColor(m_pBGColorB1, 0);
}

void CPreferencesDialog::on_m_pBGColorB2_clicked()
{
    chooseBackgroundColor(m_pBGColorB2, 1);
}

void CPreferencesDialog::on_m_pBGColorB3_clicked()
{
    chooseBackgroundColor(m_pBGColorB3, 2);
}

void CPreferencesDialog::on_m_pHighlightColorB_clicked()
{
    // The five handlers from here on differ only in the field they read and the setter they call;
    // reading and writing the same colour is what has to be kept when one is copied.
    chooseColor(m_pHighlightColorB, m_preferences.m_highlightColor,
                [this](const QColor& color) { m_preferences.setHighlightColor(color); });
}

void CPreferencesDialog::on_m_pSelectColorB_clicked()
{
    chooseColor(m_pSelectColorB, m_preferences.m_selectColor,
                [this](const QColor& color) { m_preferences.setSelectColor(color); });
}

void CPreferencesDialog::on_m_pOutlineColorB_clicked()
{
    chooseColor(m_pOutlineColorB, m_preferences.m_outlineColor,
                [this](const QColor& color) { m_preferences.setOutlineColor(color); });
}

void CPreferencesDialog::on_m_pAxesColorB_clicked()
{
    chooseColor(m_pAxesColorB, m_preferences.m_axesColor,
                [this](const QColor& color) { m_preferences.setAxesColor(color); });
}

void CPreferencesDialog::on_m_pPreviewColorB_clicked()
{
    chooseColor(m_pPreviewColorB, m_preferences.m_previewColor,
                [this](const QColor& color) { m_preferences.setPreviewColor(color); });
}

void CPreferencesDialog::on_m_pResetColorsB_clicked()
{
    // Works on the copy, so Cancel still brings the old colours back. The quick fields are renewed
    // after the stored colours are cleared and before the refresh, because the swatches are
    // painted from those fields.
    m_preferences.clearSubParameter(QStringLiteral("Color"));
    m_preferences.initializeQuickData();
    refreshDisplayTab();
}

// ---- Check boxes --------------------------------------------------------------

void CPreferencesDialog::on_m_pUseOutlineColorCB_clicked(bool checked)
{
    // The parameter and the field are written together, here and in the slots like it:
    // refreshDisplayTab reads the field, so updating only the parameter would bring back the old
    // state at the next refresh.
    m_preferences.setParameter(kUseOutlineColor, checked, true);
    m_preferences.m_bUseOutlineColor = checked;
}

void CPreferencesDialog::on_m_pShowAxesCB_clicked(bool checked)
{
    m_preferences.setParameter(kShowAxes, checked, true);
    m_preferences.m_bShowAxes = checked;
}

void CPreferencesDialog::on_m_pShowScaling_clicked(bool checked)
{
    m_preferences.setParameter(kShowScaling, checked, false);
    m_preferences.m_bShowScaling = checked;
}

void CPreferencesDialog::on_m_pZoomOnMouseCB_clicked(bool checked)
{
    m_preferences.setParameter(kZoomOnMouse, checked, true);
    m_preferences.m_bZoomOnMouse = checked;
}

void CPreferencesDialog::on_m_pFlipDirectionCB_clicked(bool checked)
{
    m_preferences.setParameter(kFlipZoomDirection, checked, false);
    m_preferences.m_bFlipZoomDirection = checked;
}

void CPreferencesDialog::on_m_pParallelPrepGB_toggled(bool checked)
{
    // There is no quick field for this one; fillMemoryPage reads the parameter back by the same
    // key and with the same default of false.
    m_preferences.setParameter(kParallelPrep, checked, false);
}

// Wireframe and outline exclude each other; both may be off.
void CPreferencesDialog::on_m_pHighlightSelectInAnalyze_clicked(bool checked)
{
    m_preferences.setParameter(kHighlightSelectInAnalyze, checked, false);
    m_preferences.m_bHighlightSelectInAnalyze = checked;
    // The partner is switched off by hand in all three places, parameter, field and box. Its own
    // slot listens to clicked, which setChecked does not emit, so it would not do this, nor does
    // it call back here.
    if (checked && m_preferences.m_bHighlightSelectOutline) {
        m_preferences.setParameter(kHighlightSelectOutline, false, false);
        m_preferences.m_bHighlightSelectOutline = false;
        m_pHighlightSelectOutline->setChecked(false);
    }
}

void CPreferencesDialog::on_m_pHighlightSelectOutline_clicked(bool checked)
{
    m_preferences.setParameter(kHighlightSelectOutline, checked, false);
    m_preferences.m_bHighlightSelectOutline = checked;
    // Mirror image of the slot above; a change to one has to be made in the other, or both options
    // could be on after clicking in one particular order.
    if (checked && m_preferences.m_bHighlightSelectInAnalyze) {
        m_preferences.setParameter(kHighlightSelectInAnalyze, false, false);
        m_preferences.m_bHighlightSelectInAnalyze = false;
        m_pHighlightSelectInAnalyze->setChecked(false);
    }
}

// ---- Numbers and choices --------------------------------------------------------

void CPreferencesDialog::on_m_pPointSizeE_valueChanged(int value)
{
    // The cast and the LL suffix make both numbers long long, so that the integer form of
    // setParameter is chosen and the value reads back as an integer.
    m_preferences.setParameter(kPointSize, (long long)value, 8LL);
    m_preferences.m_nPointSize = value;
}

void CPreferencesDialog::on_m_pZoomSensitivityE_valueChanged(int value)
{
    m_preferences.setParameter(kZoomSensitivity, (long long)value, 50LL);
    m_preferences.m_nZoomSensitivity = value;
}

void CPreferencesDialog::on_m_pFontIncE_valueChanged(int value)
{
    // Stored as a parameter alone; refreshDisplayTab gets it back with the same default of 0.
    m_preferences.setParameter(kFontInc, (long long)value, 0LL);
}

void CPreferencesDialog::on_m_pParallelThreadsE_valueChanged(int value)
{
    // 0 is the box's "Automatic" and is stored as such, not as the count it leads to on this
    // machine.
    m_preferences.setParameter(kParallelThreads, (long long)value, 0LL);
}

void CPreferencesDialog::on_m_pThemeCB_currentIndexChanged(int index)
{
    m_preferences.setParameter(kTheme, (long long)index, 0LL);
}

void CPreferencesDialog::on_m_pDefaultColormapCB_currentIndexChanged(int index)
{
    // A combo box reports -1 when it has no current entry; that is not a colormap and must not be
    // stored.
    if (index < 0)
        return;
    m_preferences.setParameter(kDefaultColormap, (long long)index, 17LL);
    m_preferences.m_nDefaultColormap = index;
}

void CPreferencesDialog::on_m_pPhantomDetailLevelCB_currentIndexChanged(int index)
{
    m_preferences.setParameter(kPhantomDetail, (long long)index, 0LL);
}

void CPreferencesDialog::on_m_pMouseSensitivityE_valueChanged(int value)
{
    // Turns the hundredths on show back into the stored fraction: 6 becomes 0.06, the default
    // given here.
    m_preferences.setParameter(kMouseSensitivity, value * 0.01, 0.06);
    m_preferences.m_dMouseSensitivity = value * 0.01;
}

void CPreferencesDialog::on_m_pKeyboardSensitivityE_editingFinished()
{
    // This box is read when the editing ends, by Return or by leaving the field, and not at each
    // step; 10 stands for the default of 0.1.
    const double value = m_pKeyboardSensitivityE->value() * 0.01;
    m_preferences.setParameter(kKeyboardSensitivity, value, 0.1);
    m_preferences.m_dKeyboardSensitivity = value;
}

void CPreferencesDialog::on_m_pLineThicknessE_valueChanged(double value)
{
    m_preferences.setParameter(kLineThickness, value, 2.0);
    // The field takes the value as a float while the parameter gets the full double; the box shows
    // one decimal, which hides the difference.
    m_preferences.m_dLineThickness = float(value);
}

void CPreferencesDialog::on_m_pMemoryLimitE_valueChanged(int value)
{
    // Multiplied in long long: 2 GB is 2147483648 bytes, one more than a 32-bit int can hold. 0
    // stays 0, which is unlimited.
    m_preferences.setParameter(kMemoryLimit, (long long)value * BytesPerGiB, 0LL);
    // Comes after the new limit is stored, because the warning reads it from the working copy.
    refreshMemoryWarning();
}

void CPreferencesDialog::on_m_pCgnsCheckTimeoutE_valueChanged(int value)
{
    // Passes the same default that fillMemoryPage uses for reading, so a change of the constant
    // reaches both.
    m_preferences.setParameter(kCgnsCheckTimeout, (long long)value, (long long)kCgnsCheckTimeoutDefault);
}

void CPreferencesDialog::on_m_pClearMemoryB_clicked()
{
    // Acts at once on the program's memory manager and not on the working copy, so Cancel does not
    // undo it. The figures and the warning are then read anew.
    MemoryManager()->FreeAllMemory();
    refreshMemoryInfo();
}

void CPreferencesDialog::on_m_pAcceleratorKeysE_activated(int index)
{
    // The signal comes from a choice by the user, not from setCurrentIndex. The field has to be
    // set before the table is refreshed, since the table takes the preset from it.
    m_preferences.setParameter(kKeyPreset, (long long)index, 0LL);
    m_preferences.m_nKeyPreset = index;
    refreshKeyPresetTable();
}

// ---- Remote computers -----------------------------------------------------------

void CPreferencesDialog::on_m_pAddComputerB_clicked()
{
    // The dialog's fields are read only after it was accepted. The new server enters the working
    // copy, so it is lost again on Cancel.
    CRemoteComputerDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_preferences.addRemoteServer(dialog.m_name, dialog.m_host, dialog.m_port, dialog.m_user,
                                  dialog.m_authenticationType, dialog.m_password, dialog.m_keyFile);
    refreshComputerTab();
}

void CPreferencesDialog::on_m_pRemoveComputerB_clicked()
{
    // Taken before anything is deleted, while its order still matches the table's rows.
    const QVector<long long> ids = m_preferences.getSubParameterIdList(QStringLiteral("Remote"));
    QVector<long long> removed;
    for (QTableWidgetItem* item : m_pRemoteComputerTable->selectedItems()) {
        const int row = item->row();
        // A selected row yields an item per selected cell, up to five for one server, so an id
        // that is already noted is skipped. Rows beyond the list are ignored.
        if (row < 0 || row >= ids.size() || removed.contains(ids[row]))
            continue;
        removed.append(ids[row]);
    }
    if (removed.isEmpty())
        return;
    // Deleting waits until the rows have been translated: removing an entry while still looking up
    // rows would shift the ones behind it. The table is rebuilt last because that deletes the
    // items looked at above.
    for (long long id : removed)
        m_preferences.deleteRemoteServer(id);
    refreshComputerTab();
}

void CPreferencesDialog::on_m_pRemoteComputerTable_itemActivated(QTableWidgetItem* item)
{
    const QVector<long long> ids = m_preferences.getSubParameterIdList(QStringLiteral("Remote"));
    // Guards the use of the row as an index: an item outside a table has no row, and a row past
    // the list has no server.
    if (!item || !item->tableWidget() || item->row() < 0 || item->row() >= ids.size())
        return;
    // The id is copied before the dialog opens, so the item is not needed again once the table has
    // been rebuilt.
    const long long id = ids[item->row()];
    // Kept as the value to compare with after the dialog closes; it decides whether the password
    // was changed at all.
    const QString password = m_preferences.getRemoteServerPassword(id);
    CRemoteComputerDialog dialog(nullptr);
    dialog.setData(m_preferences.getRemoteServerName(id), m_preferences.getRemoteServerHost(id),
                   m_preferences.getRemoteServerPort(id), m_preferences.getRemoteServerUser(id),
                   m_preferences.getRemoteServerAuthenticationType(id), password,
                   m_preferences.getRemoteServerKeyFile(id));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The other fields are written back whether or not they changed, under the same id, so the
    // server keeps its identity when it is renamed.
    m_preferences.setRemoteServerName(id, dialog.m_name);
    m_preferences.setRemoteServerHost(id, dialog.m_host);
    m_preferences.setRemoteServerPort(id, dialog.m_port);
    m_preferences.setRemoteServerUser(id, dialog.m_user);
    m_preferences.setRemoteServerAuthenticationType(id, dialog.m_authenticationType);
    // Only a changed password is recorded: while the credential store cannot
    // be read the form shows none, and handing that back would erase the
    // stored secret once the store is reachable again.
    if (dialog.m_password != password)
        m_preferences.setRemoteServerPassword(id, dialog.m_password);
    m_preferences.setRemoteServerKeyFile(id, dialog.m_keyFile);
    refreshComputerTab();
}
