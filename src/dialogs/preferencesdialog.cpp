// CPreferencesDialog: the form, the working copy and Apply.
#include "dialogs/preferencesdialog.h"

#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/widgetmanager.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kTheme = QStringLiteral("GUI.Theme");
const QString kLineThickness = QStringLiteral("Display.LineThickness");

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(10);
    label->setFont(font);
    return label;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFixedWidth(93);
    return b;
}

} // namespace

CPreferencesDialog::CPreferencesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CPreferencesDialog"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/preferences.png")));
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);
    resize(833, 610);

    m_pListWidget = new QListWidget(this);
    m_pListWidget->setObjectName(QStringLiteral("m_pListWidget"));
    m_pListWidget->setFixedWidth(150);
    QFont listFont = m_pListWidget->font();
    listFont.setPointSize(9);
    m_pListWidget->setFont(listFont);
    m_pListWidget->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/Icons/display.png")),
                                               QStringLiteral("Display")));

    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("m_pStack"));

    m_pDisplayPage = new QWidget(m_pStack);
    m_pDisplayPage->setObjectName(QStringLiteral("m_pDisplayPage"));
    auto* displayLayout = new QVBoxLayout(m_pDisplayPage);
    displayLayout->addWidget(heading(QStringLiteral("Display"), m_pDisplayPage));
    auto* form = new QFormLayout;
    m_pThemeCB = new QComboBox(m_pDisplayPage);
    m_pThemeCB->setObjectName(QStringLiteral("m_pThemeCB"));
    m_pThemeCB->addItems({QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("Combinear"),
                          QStringLiteral("Medize")});
    m_pThemeCB->setMaximumWidth(200);
    form->addRow(QStringLiteral("Theme"), m_pThemeCB);
    m_pLineThicknessE = new QDoubleSpinBox(m_pDisplayPage);
    m_pLineThicknessE->setObjectName(QStringLiteral("m_pLineThicknessE"));
    m_pLineThicknessE->setRange(0.1, 10.0);
    m_pLineThicknessE->setDecimals(1);
    m_pLineThicknessE->setSingleStep(1.0);
    m_pLineThicknessE->setValue(2.0);
    form->addRow(QStringLiteral("Line Thickness"), m_pLineThicknessE);
    displayLayout->addLayout(form);
    displayLayout->addStretch(1);
    m_pStack->addWidget(m_pDisplayPage);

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

    QMetaObject::connectSlotsByName(this);
    // Return in a field presses no button.
    m_pOKB->setDefault(false);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    initializeData();
}

CPreferencesDialog::~CPreferencesDialog() = default;

void CPreferencesDialog::initializeData()
{
    m_preferences = *Preferences();
    m_pListWidget->setCurrentRow(0);
    refreshDisplayTab();

    for (long long type = 0; type <= 8; ++type) {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (!module || !module->hasPreferencesWidget())
            continue;
        QWidget* page = module->getPreferencesWidget(&m_preferences);
        if (!page)
            continue;
        m_pListWidget->addItem(
            new QListWidgetItem(QIcon(QStringLiteral(":/Icons/preferences.png")), module->getModuleName()));
        m_pStack->addWidget(page);
        m_moduleTypes.append(type);
        m_modulePages.append(page);
    }
}

void CPreferencesDialog::refreshDisplayTab()
{
    m_pThemeCB->setCurrentIndex(int(m_preferences.getParameterInt(kTheme, 0)));
    m_pLineThicknessE->setValue(float(m_preferences.m_dLineThickness));
}

void CPreferencesDialog::on_m_pListWidget_currentRowChanged(int row)
{
    if (row >= 0 && row < m_pStack->count())
        m_pStack->setCurrentIndex(row);
}

void CPreferencesDialog::on_m_pListWidget_clicked(const QModelIndex& index)
{
    on_m_pListWidget_currentRowChanged(index.row());
}

void CPreferencesDialog::on_m_pThemeCB_currentIndexChanged(int index)
{
    m_preferences.setParameter(kTheme, (long long)index, 0LL);
}

void CPreferencesDialog::on_m_pLineThicknessE_valueChanged(double value)
{
    m_preferences.setParameter(kLineThickness, value, 2.0);
    m_preferences.m_dLineThickness = float(value);
}

bool CPreferencesDialog::apply()
{
    for (int n = 0; n < m_moduleTypes.size(); ++n) {
        CModuleInterface* module = ModuleManager()->getModule(m_moduleTypes[n]);
        if (!module)
            continue;
        if (!module->getIsPreferencesWidgetValid(m_modulePages[n]))
            return false;
        module->applyPreferencesWidget(&m_preferences, m_modulePages[n]);
    }
    *Preferences() = m_preferences;
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    if (QWidget* window = WidgetManager()->getWidget(WIDGET_MAIN_WINDOW))
        QMetaObject::invokeMethod(window, "SlotUpdatePreferences", Qt::DirectConnection);
    return true;
}

void CPreferencesDialog::on_m_pApplyB_clicked()
{
    apply();
}

void CPreferencesDialog::on_m_pOKB_clicked()
{
    apply();
    accept();
}

void CPreferencesDialog::on_m_pCancelB_clicked()
{
    reject();
}
