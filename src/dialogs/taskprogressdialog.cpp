// CTaskProgressDialog is the busy window of a background task.
#include "dialogs/taskprogressdialog.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QProgressDialog>

CTaskProgressDialog::CTaskProgressDialog(const std::function<void()>& abort)
    : m_pDialog(new QProgressDialog), m_abort(abort)
{
    m_pDialog->setWindowIcon(QIcon(":Icons/sandglass.ico"));
    m_pDialog->setWindowModality(Qt::ApplicationModal);
    connect(m_pDialog, &QProgressDialog::canceled, this, [this] {
        if (m_abort)
            m_abort();
    });
}

CTaskProgressDialog::~CTaskProgressDialog()
{
    delete m_pDialog.data();
}

void CTaskProgressDialog::install()
{
    ITaskProgress::installFactory(
        [](const std::function<void()>& abort) -> ITaskProgress* { return new CTaskProgressDialog(abort); });
}

void CTaskProgressDialog::setCancelButtonText(const QString& text)
{
    if (m_pDialog)
        m_pDialog->setCancelButtonText(text);
}

void CTaskProgressDialog::setLabelText(const QString& text)
{
    if (m_pDialog)
        m_pDialog->setLabelText(text);
}

void CTaskProgressDialog::setRange(int minimum, int maximum)
{
    if (m_pDialog)
        m_pDialog->setRange(minimum, maximum);
}

int CTaskProgressDialog::maximum() const
{
    return m_pDialog ? m_pDialog->maximum() : 0;
}

void CTaskProgressDialog::setMaximum(int maximum)
{
    if (m_pDialog)
        m_pDialog->setMaximum(maximum);
}

int CTaskProgressDialog::value() const
{
    return m_pDialog ? m_pDialog->value() : 0;
}

void CTaskProgressDialog::setValue(int value)
{
    if (m_pDialog)
        m_pDialog->setValue(value);
}

void CTaskProgressDialog::exec()
{
    if (!m_pDialog)
        return;
    // Its button stays a button to click under a command's wait cursor.
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    m_pDialog->exec();
    QApplication::restoreOverrideCursor();
}

void CTaskProgressDialog::show()
{
    if (!m_pDialog || m_bCursorSet)
        return;
    // Closed by finish alone: a span's steps may reach their end before
    // its last task has.
    m_pDialog->setAutoReset(false);
    m_pDialog->setAutoClose(false);
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    m_bCursorSet = true;
    m_pDialog->show();
}

void CTaskProgressDialog::finish()
{
    m_abort = nullptr;
    if (m_bCursorSet) {
        QApplication::restoreOverrideCursor();
        m_bCursorSet = false;
    }
    if (m_pDialog) {
        m_pDialog->cancel();
        m_pDialog->close();
        m_pDialog->hide();
        // Later, as this window: either may be inside the dialog's own
        // setValue or exec right now.
        m_pDialog->deleteLater();
    }
    deleteLater();
}
