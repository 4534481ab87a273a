// CCustomDataWidget: a row of labels, line edits and push buttons whose edits
// are reported with the row's address.
#include "analysis/customdatawidget.h"

#include "core/textvalidator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

CCustomDataWidget::CCustomDataWidget(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    m_pLayout = new QGridLayout;
    m_pLayout->setObjectName(QStringLiteral("m_pLayout"));
    outer->addLayout(m_pLayout, 0, 0);
}

void CCustomDataWidget::place(QWidget* widget)
{
    m_pLayout->addWidget(widget, 0, m_itemList.size());
    m_itemList.append(widget);
}

qint64 CCustomDataWidget::addLabel(QLabel* label)
{
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    place(label);
    m_labelList.append(label);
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
    m_checkKindList.append(checkKind);
    return m_lineEditList.size() - 1;
}

qint64 CCustomDataWidget::addTextLineEdit(QString text, QString placeHolder)
{
    auto* lineEdit = new QLineEdit(text, this);
    m_normalPalette = lineEdit->palette();
    return addLineEdit(lineEdit, placeHolder, 999999);
}

qint64 CCustomDataWidget::addPushButton(QPushButton* button)
{
    button->setFlat(true);
    button->setFixedSize(28, 28);
    connect(button, &QPushButton::clicked, this, &CCustomDataWidget::SlotPushButton_clicked);
    place(button);
    m_pushButtonList.append(button);
    return m_pushButtonList.size() - 1;
}

void CCustomDataWidget::addPushButton(QString text, QIcon icon)
{
    auto* button = icon.isNull() ? new QPushButton(text, this) : new QPushButton(icon, text, this);
    addPushButton(button);
}

bool CCustomDataWidget::checkSender(qint64& index)
{
    auto* lineEdit = qobject_cast<QLineEdit*>(sender());
    index = m_lineEditList.indexOf(lineEdit);
    if (!lineEdit || index < 0)
        return false;
    const qint64 kind = index < m_checkKindList.size() ? m_checkKindList[int(index)] : 0;
    const QString text = lineEdit->text();
    const bool checked = kind < ValidatorInteger || kind > ValidatorIntegerTriple || text.isEmpty();
    const bool ok = checked || CTextValidator::isValid(text, Validator_e(kind), std::numeric_limits<double>::lowest(),
                                                       std::numeric_limits<double>::max());
    QPalette palette = m_normalPalette;
    if (!ok)
        palette.setColor(QPalette::Text, Qt::red);
    lineEdit->setPalette(palette);
    return ok;
}

void CCustomDataWidget::SlotLineEdit_editingFinished()
{
    qint64 index = -1;
    if (checkSender(index))
        emit SignalLineEdit_editingFinished(m_address, index);
}

void CCustomDataWidget::SlotLineEdit_textChanged(const QString& text)
{
    qint64 index = -1;
    if (checkSender(index))
        emit SignalLineEdit_textChanged(m_address, index, text);
}

void CCustomDataWidget::SlotPushButton_clicked()
{
    const qint64 index = m_pushButtonList.indexOf(qobject_cast<QPushButton*>(sender()));
    if (index >= 0)
        emit SignalPushButton_clicked(m_address, index);
}
