// CMultiChoiceDialog asks one question with a headline and a column of
// exclusive choices (radio buttons) and gives back the index of the choice
// taken with OK. Once the user clicks a choice the others are disabled for
// the rest of the dialog's life; Cancel is still open.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;

class CMultiChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMultiChoiceDialog(QWidget* parent);
    ~CMultiChoiceDialog() override;

    void setHeadline(QString text);
    // Creates the choices "Choice 1" ... "Choice <count>", the first checked;
    // nothing for a count below 1. Called once: a dialog that already has
    // its choices keeps them.
    void setChoiceCount(qint64 count);
    // Gives every choice its text when the list has exactly one entry per
    // choice; otherwise nothing changes.
    void setChoiceText(QStringList texts);
    // These ignore an index outside the choices.
    void setChoiceText(qint64 index, QString text);
    void disableChoice(qint64 index);
    // Checks and enables the choice at the index and disables every other.
    void setChoiceIndex(qint64 index);

    // The index of the choice taken with OK; -1 after Cancel or without one.
    qint64 getChoiceIndex() const;

    // The form's widgets.
    QLabel* m_pTitle = nullptr;
    QFrame* m_pFrame = nullptr;
    QGridLayout* m_pChoiceLayout = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;
    QVector<QRadioButton*> m_choiceList;

private slots:
    void SlotChoiceClicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    bool inRange(qint64 index) const { return index >= 0 && index < m_choiceList.size(); }

    qint64 m_nChoiceIndex = -1;
};
