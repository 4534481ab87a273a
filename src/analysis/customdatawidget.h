// CCustomDataWidget is one row of editors (labels, line edits, push buttons)
// laid out left to right; every edit is reported as a signal carrying the
// address its host gave the row.
#pragma once

#include <QIcon>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class CCustomDataWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CCustomDataWidget(QWidget* parent = nullptr);

    void setAddress(QPoint address) { m_address = address; }
    QPoint getAddress() const { return m_address; }

    // Row mode: each widget goes in the next column; the index in its kind's list is returned.
    qint64 addLabel(QLabel* label);
    // checkKind is a Validator_e; 999999 (or any other kind) accepts every text.
    qint64 addLineEdit(QLineEdit* lineEdit, QString placeHolder, qint64 checkKind);
    // A new line edit showing the text, without check.
    qint64 addTextLineEdit(QString text, QString placeHolder);
    qint64 addPushButton(QPushButton* button);
    void addPushButton(QString text, QIcon icon);

    const QVector<QLabel*>& getLabelList() const { return m_labelList; }
    const QVector<QLineEdit*>& getLineEditList() const { return m_lineEditList; }
    const QVector<QPushButton*>& getPushButtonList() const { return m_pushButtonList; }

signals:
    void SignalLineEdit_editingFinished(QPoint address, qint64 index);
    void SignalLineEdit_textChanged(QPoint address, qint64 index, QString text);
    void SignalPushButton_clicked(QPoint address, qint64 index);

private slots:
    void SlotLineEdit_editingFinished();
    void SlotLineEdit_textChanged(const QString& text);
    void SlotPushButton_clicked();

private:
    void place(QWidget* widget);
    // The sender's index among the line edits and whether its text passes its check.
    bool checkSender(qint64& index);

    QGridLayout* m_pLayout = nullptr;
    QPoint m_address = QPoint(-1, -1);
    QVector<QWidget*> m_itemList;
    QVector<QLabel*> m_labelList;
    QPalette m_normalPalette;
    QVector<QLineEdit*> m_lineEditList;
    QVector<qint64> m_checkKindList;
    QVector<QPushButton*> m_pushButtonList;
};
