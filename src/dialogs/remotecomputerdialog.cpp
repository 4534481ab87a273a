// CRemoteComputerDialog: the form, the row visibility per login kind and the
// emptiness checks of OK.
#include "dialogs/remotecomputerdialog.h"

#include "dialogs/filebrowser.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Builds a line edit owned by the parent. The placeholder is only painted while the field is empty
// and is not part of text(), so the emptiness checks in on_m_pOKB_clicked still see an untouched
// field as empty.
QLineEdit* textField(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(QStringLiteral("Not Set"));
    return edit;
}

} // namespace

CRemoteComputerDialog::CRemoteComputerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CRemoteComputerDialog"));
    setWindowTitle(QStringLiteral("Remote Computer"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/computer.png")));
    resize(400, 281);

    m_pComputerNameE = textField(QStringLiteral("m_pComputerNameE"), this);
    m_pHostE = textField(QStringLiteral("m_pHostE"), this);
    m_pPortE = new QSpinBox(this);
    m_pPortE->setObjectName(QStringLiteral("m_pPortE"));
    // The spin box keeps any entry between 0 and 65535, which is why OK reads the port without a
    // check of its own.
    m_pPortE->setRange(0, 65535);
    m_pPortE->setValue(0);
    m_pUserE = textField(QStringLiteral("m_pUserE"), this);
    m_pConnectionTypeCB = new QComboBox(this);
    m_pConnectionTypeCB->setObjectName(QStringLiteral("m_pConnectionTypeCB"));
    // The item order is the login kind itself: index 0 is the password and index 1 the key file,
    // in applyRowVisibility, setData and the checks of OK. Reordering the items would change the
    // meaning of stored values.
    m_pConnectionTypeCB->addItems({QStringLiteral("Password"), QStringLiteral("Key File")});
    m_pPasswordT = new QLabel(QStringLiteral("Password"), this);
    m_pPasswordT->setObjectName(QStringLiteral("m_pPasswordT"));
    m_pPasswordE = textField(QStringLiteral("m_pPasswordE"), this);
    m_pPasswordE->setEchoMode(QLineEdit::Password);
    m_pKeyFileT = new QLabel(QStringLiteral("Key File"), this);
    m_pKeyFileT->setObjectName(QStringLiteral("m_pKeyFileT"));
    m_pKeyFileE = textField(QStringLiteral("m_pKeyFileE"), this);
    m_pKeyFileB = new QPushButton(this);
    m_pKeyFileB->setObjectName(QStringLiteral("m_pKeyFileB"));
    m_pKeyFileB->setFlat(true);
    m_pKeyFileB->setIcon(QIcon(QStringLiteral(":/Icons/Browse.png")));
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);

    auto* rows = new QGridLayout;
    int row = 0;
    // Captures row by reference, so each call moves the shared counter on. The field spans columns
    // 1 and 2, because column 2 is needed only by the browse button of the key file row.
    auto addRow = [&](const QString& label, QWidget* field) {
        rows->addWidget(new QLabel(label, this), row, 0);
        rows->addWidget(field, row, 1, 1, 2);
        ++row;
    };
    addRow(QStringLiteral("Server Name"), m_pComputerNameE);
    addRow(QStringLiteral("Host IP"), m_pHostE);
    addRow(QStringLiteral("Port"), m_pPortE);
    addRow(QStringLiteral("User Name"), m_pUserE);
    addRow(QStringLiteral("Connection Type"), m_pConnectionTypeCB);
    // The last two rows are added by hand: their labels are members, since applyRowVisibility has
    // to hide them together with their fields.
    rows->addWidget(m_pPasswordT, row, 0);
    rows->addWidget(m_pPasswordE, row, 1, 1, 2);
    ++row;
    rows->addWidget(m_pKeyFileT, row, 0);
    rows->addWidget(m_pKeyFileE, row, 1);
    rows->addWidget(m_pKeyFileB, row, 2);
    rows->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pCancelB);
    buttons->addWidget(m_pOKB);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Cancel is created before OK, so the default focus chain would reach it first; the explicit
    // chain puts OK before it. It runs through both login rows, and Qt skips the widgets of the
    // hidden one.
    setTabOrder(m_pComputerNameE, m_pHostE);
    setTabOrder(m_pHostE, m_pPortE);
    setTabOrder(m_pPortE, m_pUserE);
    setTabOrder(m_pUserE, m_pConnectionTypeCB);
    setTabOrder(m_pConnectionTypeCB, m_pPasswordE);
    setTabOrder(m_pPasswordE, m_pKeyFileE);
    setTabOrder(m_pKeyFileE, m_pKeyFileB);
    setTabOrder(m_pKeyFileB, m_pOKB);
    setTabOrder(m_pOKB, m_pCancelB);

    // Connects the on_<object name>_<signal> slots. It finds children by object name, so it has to
    // come after the widgets are made and named; a name that differs from its slot leaves that
    // slot unconnected.
    QMetaObject::connectSlotsByName(this);
    // The combo box took index 0 when its items were added, before the slots were connected, so
    // the key file row has to be hidden explicitly here.
    applyRowVisibility(0);
}

CRemoteComputerDialog::~CRemoteComputerDialog() = default;

// Fills the widgets and leaves the result fields alone, so a cancelled dialog does not hand these
// values back through them.
void CRemoteComputerDialog::setData(QString name, QString host, qint64 port, QString user,
                                    qint64 authenticationType, QString password, QString keyFile)
{
    m_pComputerNameE->setText(name);
    m_pHostE->setText(host);
    // A port beyond the spin box's range (older preferences) shows its limit.
    m_pPortE->setValue(int(qBound<qint64>(m_pPortE->minimum(), port, m_pPortE->maximum())));
    m_pUserE->setText(user);
    // Any type other than 0 selects the key file: 1 gives index 1, and so would 7. The index is
    // therefore always one the combo box has.
    m_pConnectionTypeCB->setCurrentIndex(authenticationType != 0 ? 1 : 0);
    m_pPasswordE->setText(password);
    m_pKeyFileE->setText(keyFile);
    // setCurrentIndex signals only when the index changes, so the rows are set here without
    // relying on the slot having run.
    applyRowVisibility(m_pConnectionTypeCB->currentIndex());
}

void CRemoteComputerDialog::applyRowVisibility(int type)
{
    m_pPasswordT->setVisible(type == 0);
    m_pPasswordE->setVisible(type == 0);
    m_pKeyFileT->setVisible(type == 1);
    m_pKeyFileE->setVisible(type == 1);
    m_pKeyFileB->setVisible(type == 1);
}

// Returns nothing once the message box is closed, which lets the OK handler leave with "return
// refuse(...)" before it reaches accept().
void CRemoteComputerDialog::refuse(const QString& message)
{
    QMessageBox::critical(this, QStringLiteral("Invalid Data"), message, QMessageBox::Ok);
}

// Copies and checks field by field, stopping at the first empty one that is needed. After a
// refusal the fields up to that point already hold the new text and the later ones their former
// values, so the results are a consistent set only once the dialog was accepted.
void CRemoteComputerDialog::on_m_pOKB_clicked()
{
    m_name = m_pComputerNameE->text();
    if (m_name.isEmpty())
        return refuse(QStringLiteral("Please enter valid computer name"));
    m_host = m_pHostE->text();
    if (m_host.isEmpty())
        return refuse(QStringLiteral("Please enter valid host"));
    m_port = m_pPortE->value();
    m_user = m_pUserE->text();
    if (m_user.isEmpty())
        return refuse(QStringLiteral("Please enter valid user name"));
    m_authenticationType = m_pConnectionTypeCB->currentIndex();
    m_password = m_pPasswordE->text();
    // The password counts only for type 0. With Key File chosen, an empty password passes here and
    // the key file is checked below instead.
    if (m_password.isEmpty() && m_authenticationType == 0)
        return refuse(QStringLiteral("Please enter valid password"));
    m_keyFile = m_pKeyFileE->text();
    if (m_keyFile.isEmpty() && m_authenticationType == 1)
        return refuse(QStringLiteral("Please select valid key file"));
    accept();
}

void CRemoteComputerDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CRemoteComputerDialog::on_m_pConnectionTypeCB_currentIndexChanged(int index)
{
    applyRowVisibility(index);
}

// Offers the current entry to the file browser and puts the chosen path into the form; m_keyFile
// follows when OK is pressed. An empty result keeps the path already entered.
void CRemoteComputerDialog::on_m_pKeyFileB_clicked()
{
    const QString path =
        CFileBrowser::getOpenFileName(this, QStringLiteral("Browse Key File"), m_pKeyFileE->text(), QString());
    if (!path.isEmpty())
        m_pKeyFileE->setText(path);
}
