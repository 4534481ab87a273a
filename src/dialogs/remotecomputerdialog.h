// CRemoteComputerDialog edits one remote computer entry: display name, host,
// SSH port, user name and the login kind with its password or private key
// file. It checks only that the fields the chosen login kind needs are not
// empty and stores nothing itself: the caller reads the values after OK.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CRemoteComputerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CRemoteComputerDialog(QWidget* parent);
    ~CRemoteComputerDialog() override;

    // Puts the values into the form; the fields below are set by OK only.
    void setData(QString name, QString host, qint64 port, QString user, qint64 authenticationType,
                 QString password, QString keyFile);

    // The values taken from the form by OK.
    QString m_name;
    QString m_host;
    qint64 m_port = 0;
    QString m_user;
    qint64 m_authenticationType = 0;  // 0 password, 1 private key file
    QString m_password;               // kept whatever the connection type
    QString m_keyFile;                // kept whatever the connection type

    QLineEdit* m_pComputerNameE = nullptr;
    QLineEdit* m_pHostE = nullptr;
    QSpinBox* m_pPortE = nullptr;
    QLineEdit* m_pUserE = nullptr;
    QComboBox* m_pConnectionTypeCB = nullptr;
    QLabel* m_pPasswordT = nullptr;
    QLineEdit* m_pPasswordE = nullptr;
    QLabel* m_pKeyFileT = nullptr;
    QLineEdit* m_pKeyFileE = nullptr;
    QPushButton* m_pKeyFileB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pConnectionTypeCB_currentIndexChanged(int index);
    void on_m_pKeyFileB_clicked();

private:
    // Shows the password row for type 0 and the key file row for type 1.
    void applyRowVisibility(int type);
    // Reports invalid input; the dialog stays open.
    void refuse(const QString& message);
};
