// CChooseDialog asks the user to pick exactly one of a list of options, shown
// as radio buttons under a bold title; the caller reads the chosen index after
// the dialog was accepted.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class QRadioButton;

namespace Ui
{
class CChooseDialog;
}

class CChooseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CChooseDialog(QWidget* parent);
    ~CChooseDialog() override;

    void setTitle(QString title);
    // One radio button per option, in order, under the title; the first is
    // checked and counts as chosen.
    void setOptionList(QStringList options);

    // Position of the chosen option (0 is the first); -1 when there is none.
    qint64 m_nSelectedIndex = -1;
    QVector<QRadioButton*> m_radioButtonList;

private slots:
    void SlotOptionClicked(bool checked);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CChooseDialog* m_pUi;
};
