// CMessageDialog shows one line of text with a Close button.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class CMessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMessageDialog(QWidget* parent);
    ~CMessageDialog() override;

    void changeText(QString text);

    // The form's widgets.
    QPushButton* m_pCloseB = nullptr;
    QLabel* m_pMessageT = nullptr;

private slots:
    void on_m_pCloseB_clicked();
};
