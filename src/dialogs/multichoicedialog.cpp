// CMultiChoiceDialog: the form, the choices and their one-way lock.
#include "dialogs/multichoicedialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

// Builds the form once and leaves the choice column empty until setChoiceCount creates the radio
// buttons; the calls that set texts, disable or preselect a choice need those buttons and do
// nothing before. The position in m_choiceList is the index used throughout, from the setters to
// the result. A click locks the other choices, OK reads the checked button into m_nChoiceIndex,
// and the caller fetches it with getChoiceIndex after the dialog closes.
CMultiChoiceDialog::CMultiChoiceDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CMultiChoiceDialog"));
    resize(400, 300);
    setModal(true);
    setWindowTitle(QStringLiteral("Choose Desired Option"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_4"));

    m_pTitle = new QLabel(QStringLiteral("TextLabel"), this);
    m_pTitle->setObjectName(QStringLiteral("m_pTitle"));
    grid->addWidget(m_pTitle, 0, 0);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    auto* frameGrid = new QGridLayout(m_pFrame);
    frameGrid->setObjectName(QStringLiteral("gridLayout_3"));
    frameGrid->setContentsMargins(0, 0, 0, 0);
    m_pChoiceLayout = new QGridLayout;
    m_pChoiceLayout->setObjectName(QStringLiteral("m_pChoiceLayout"));
    frameGrid->addLayout(m_pChoiceLayout, 0, 0);
    grid->addWidget(m_pFrame, 1, 0);
    grid->setRowStretch(1, 1);

    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    auto* buttons = new QGridLayout;
    buttons->setObjectName(QStringLiteral("gridLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    buttons->addWidget(m_pCancelB, 0, 1);
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);
    buttons->addWidget(m_pOKB, 0, 2);
    grid->addLayout(buttons, 3, 0);

    // Runs after the buttons have their object names, since OK and Cancel reach their slots by
    // name; the radio buttons come later and are connected by hand.
    QMetaObject::connectSlotsByName(this);
}

CMultiChoiceDialog::~CMultiChoiceDialog() = default;

void CMultiChoiceDialog::setHeadline(QString text)
{
    m_pTitle->setText(text);
}

void CMultiChoiceDialog::setChoiceCount(qint64 count)
{
    // A second call would append a second set of buttons behind the first and place them in the
    // same layout rows.
    if (count < 1 || !m_choiceList.isEmpty())
        return;
    for (qint64 i = 0; i < count; ++i) {
        // One parent for all: the buttons exclude each other.
        auto* choice = new QRadioButton(QStringLiteral("Choice %1").arg(i + 1), m_pFrame);
        choice->setChecked(i == 0);
        connect(choice, &QRadioButton::clicked, this, &CMultiChoiceDialog::SlotChoiceClicked);
        m_pChoiceLayout->addWidget(choice, int(i), 0);
        m_choiceList.append(choice);
    }
}

void CMultiChoiceDialog::setChoiceText(QStringList texts)
{
    // All or nothing: two texts for three choices leave the three old texts standing.
    if (texts.size() != m_choiceList.size())
        return;
    for (int i = 0; i < texts.size(); ++i)
        m_choiceList.at(i)->setText(texts.at(i));
}

void CMultiChoiceDialog::setChoiceText(qint64 index, QString text)
{
    if (inRange(index))
        m_choiceList.at(int(index))->setText(text);
}

void CMultiChoiceDialog::disableChoice(qint64 index)
{
    if (inRange(index))
        m_choiceList.at(int(index))->setEnabled(false);
}

void CMultiChoiceDialog::setChoiceIndex(qint64 index)
{
    if (!inRange(index))
        return;
    // Enabling comes with the disabling, so a choice locked out by an earlier disableChoice or
    // click is open again when it is the one chosen here.
    for (int i = 0; i < m_choiceList.size(); ++i)
        m_choiceList.at(i)->setEnabled(i == index);
    // OK takes the first checked choice: the one left enabled must be it.
    m_choiceList.at(int(index))->setChecked(true);
}

qint64 CMultiChoiceDialog::getChoiceIndex() const
{
    return m_nChoiceIndex;
}

void CMultiChoiceDialog::SlotChoiceClicked()
{
    // The slot serves all the radio buttons, so the sender tells which one was clicked; setChecked
    // emits no clicked signal, so preselecting a choice does not lock the others through here.
    const int clicked = m_choiceList.indexOf(qobject_cast<QRadioButton*>(sender()));
    if (clicked < 0)
        return;
    for (int i = 0; i < m_choiceList.size(); ++i)
        m_choiceList.at(i)->setEnabled(i == clicked);
}

void CMultiChoiceDialog::on_m_pOKB_clicked()
{
    // Cleared first, so that OK without a checked choice gives -1 and not the result of an earlier
    // run of the same dialog.
    m_nChoiceIndex = -1;
    for (int i = 0; i < m_choiceList.size(); ++i) {
        if (m_choiceList.at(i)->isChecked()) {
            m_nChoiceIndex = i;
            break;
        }
    }
    accept();
}

void CMultiChoiceDialog::on_m_pCancelB_clicked()
{
    m_nChoiceIndex = -1;
    reject();
}
