// CNubraPreferencesWidget: the form of the Nubra preferences page, its
// filling and applying, and its row and browse buttons.
#include "modules/nubra/module/nubrapreferenceswidget.h"

#include "dialogs/filebrowser.h"
#include "modules/nubra/module/nubramodule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// Builds the preferences form in code and carries values between its fields and CNubraModule's
// static getters and setters. initializeData fills the form and applyData writes it back; between
// the two, the buttons change only the form. Prefix pairs travel as one flat list, remote then
// local, and both directions rely on that order. Object names matter here, since the button slots
// are connected through them.
QToolButton* iconButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

// A table cell has no item until one is set, so a missing item reads as empty text instead of
// being dereferenced.
QString cellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

CNubraPreferencesWidget::CNubraPreferencesWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CNubraPreferencesWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(733, 440);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    auto* label = new QLabel(QStringLiteral("Default Nubra Executable"), this);
    label->setObjectName(QStringLiteral("m_pNubraT"));
    m_pNubraE = new QLineEdit(this);
    m_pNubraE->setObjectName(QStringLiteral("m_pNubraE"));
    m_pNubraE->setPlaceholderText(QStringLiteral("Not Set"));
    // The name has to match the middle of on_m_pNubraB_clicked, or the button does nothing when
    // pressed. The same holds for the add and remove buttons.
    m_pNubraB = iconButton(this, "m_pNubraB", ":/Icons/Browse.png");
    m_pNubraB->setAutoRaise(true);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pNubraE, 0, 1);
    grid->addWidget(m_pNubraB, 0, 2);

    auto* group = new QGroupBox(QStringLiteral("Input Files"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    // Makes the group's title bold. Child widgets inherit the font, so the check box has to be set
    // back below.
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    auto* groupLayout = new QHBoxLayout(group);
    m_pSeperateInputCB =
        new QCheckBox(QStringLiteral("Write seperate input file for geometry section and solver section"), group);
    m_pSeperateInputCB->setObjectName(QStringLiteral("m_pSeperateInputCB"));
    // Taken from the check box, which is already a child of the group, so only the weight differs
    // from what it inherited.
    QFont normal = m_pSeperateInputCB->font();
    normal.setBold(false);
    m_pSeperateInputCB->setFont(normal);
    groupLayout->addWidget(m_pSeperateInputCB);
    grid->addWidget(group, 1, 0, 1, 3);

    auto* heading = new QLabel(QStringLiteral("Automatic Prefix Translation"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    grid->addWidget(heading, 2, 0, 1, 3);

    m_pPrefixTable = new QTableWidget(0, 2, this);
    m_pPrefixTable->setObjectName(QStringLiteral("m_pPrefixTable"));
    m_pPrefixTable->setHorizontalHeaderLabels({QStringLiteral("Remote Prefix"), QStringLiteral("Local Prefix")});
    m_pPrefixTable->horizontalHeader()->setDefaultSectionSize(300);
    grid->addWidget(m_pPrefixTable, 3, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    // The expanding spacer takes up the free width and pushes both buttons to the right edge.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pRemovePrefixB = iconButton(this, "m_pRemovePrefixB", ":/Icons/201-minus.png");
    m_pAddPrefixB = iconButton(this, "m_pAddPrefixB", ":/Icons/200-add.png");
    for (QToolButton* button : {m_pRemovePrefixB, m_pAddPrefixB}) {
        button->setFixedSize(28, 28);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 4, 0, 1, 3);

    // Has to come last: it searches the existing children by object name for the
    // on_<name>_<signal> slots, so a button created or named after this call would stay
    // unconnected.
    QMetaObject::connectSlotsByName(this);
}

CNubraPreferencesWidget::~CNubraPreferencesWidget() = default;

void CNubraPreferencesWidget::initializeData(CPreferences* preferences)
{
    m_pNubraE->setText(CNubraModule::getDefaultNubraExectuable(preferences));
    m_pSeperateInputCB->setChecked(CNubraModule::getIsSplitInputFile(preferences));
    const QStringList pairs = CNubraModule::getPrefixTranslationList(preferences);
    // Integer division drops a last prefix without a partner: five strings give two rows, and the
    // fifth is ignored.
    const int rows = pairs.size() / 2;
    // Sets the exact count, so rows left from an earlier filling do not remain. The table owns the
    // items given to it and deletes those they replace.
    m_pPrefixTable->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        m_pPrefixTable->setItem(row, 0, new QTableWidgetItem(pairs.at(2 * row)));
        m_pPrefixTable->setItem(row, 1, new QTableWidgetItem(pairs.at(2 * row + 1)));
    }
}

void CNubraPreferencesWidget::applyData(CPreferences* preferences)
{
    CNubraModule::setDefaultNubraExecutable(m_pNubraE->text(), preferences);
    CNubraModule::setIsSplitInputFile(m_pSeperateInputCB->isChecked(), preferences);
    // The list is rebuilt from the whole table and replaces the stored one, so an emptied table
    // clears the translations.
    QStringList pairs;
    for (int row = 0; row < m_pPrefixTable->rowCount(); ++row) {
        const QString remote = cellText(m_pPrefixTable, row, 0).trimmed();
        const QString local = cellText(m_pPrefixTable, row, 1).trimmed();
        // Compared after trimming: "/data " and "/data" count as equal and are left out, as is a
        // half-filled row. The pair "/data" and "/mnt/data" is kept, in its trimmed form.
        if (!remote.isEmpty() && !local.isEmpty() && remote != local)
            pairs << remote << local;
    }
    CNubraModule::setPrefixTranslationList(pairs, preferences);
}

void CNubraPreferencesWidget::on_m_pAddPrefixB_clicked()
{
    // The count before insertion is the index of the new last row: with three rows, the new one is
    // row 3. Left blank, it is skipped by applyData.
    const int row = m_pPrefixTable->rowCount();
    m_pPrefixTable->insertRow(row);
    m_pPrefixTable->setItem(row, 0, new QTableWidgetItem);
    m_pPrefixTable->setItem(row, 1, new QTableWidgetItem);
}

void CNubraPreferencesWidget::on_m_pRemovePrefixB_clicked()
{
    QVector<int> rows;
    // The selection lists cells, so a row with both cells selected turns up twice; it is noted
    // once, or a second row would be removed in its place.
    for (const QModelIndex& index : m_pPrefixTable->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows << index.row();
    // From the bottom up, because each removal shifts the rows below it. For rows 1 and 3,
    // removing 1 first would turn the old row 3 into row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows))
        m_pPrefixTable->removeRow(row);
}

void CNubraPreferencesWidget::on_m_pNubraB_clicked()
{
    const QString path = CFileBrowser::getOpenFileName(this, QStringLiteral("Select solver path"), QString(),
                                                       QStringLiteral("All Files (*)"));
    // A cancelled chooser gives an empty path and leaves the typed executable alone.
    if (!path.isEmpty())
        m_pNubraE->setText(path);
}
