// CTaskProgressDialog is the busy window of a background task: an
// application-modal progress dialog whose button aborts the task. Start-up
// installs it as the tasks' busy window (CTaskProgressDialog::install).
#pragma once

#include "io/taskprogress.h"

#include <QObject>
#include <QPointer>

class QProgressDialog;

class CTaskProgressDialog : public QObject, public ITaskProgress
{
    Q_OBJECT

public:
    explicit CTaskProgressDialog(const std::function<void()>& abort);
    ~CTaskProgressDialog() override;

    // Makes this dialog the busy window of every task.
    static void install();

    void setCancelButtonText(const QString& text) override;
    void setLabelText(const QString& text) override;
    void setRange(int minimum, int maximum) override;
    int maximum() const override;
    void setMaximum(int maximum) override;
    int value() const override;
    void setValue(int value) override;
    void exec() override;
    void show() override;
    void finish() override;

private:
    QPointer<QProgressDialog> m_pDialog;
    std::function<void()> m_abort;
    // show() set the arrow cursor over the command's wait cursor.
    bool m_bCursorSet = false;
};
