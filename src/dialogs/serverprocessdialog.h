// CServerProcessDialog asks how many solver processes to start on each
// configured remote computer for a parallel remote run: one row per computer
// of the preferences, a count of 0 ("Not Used") leaving it out. After OK the
// caller reads the chosen computers and their counts from the result fields.
#pragma once

#include <QDialog>
#include <QVector>

class QPushButton;
class QSpinBox;
class QTableWidget;

class CServerProcessDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CServerProcessDialog(QWidget* parent);
    ~CServerProcessDialog() override;

    // One row per remote computer of Preferences(), in their stored order.
    void initializeData();
    // Presets the counts of the listed computers; a count missing from the
    // second list is 0, a computer no longer configured is skipped.
    void setServerProcessCountList(QVector<qint64> serverIds, QVector<qint64> processCounts);

    // Set by OK: the computers with a count above 0, in table order, and
    // their counts.
    QVector<qint64> m_serverIdList;
    QVector<qint64> m_processCountList;

    QTableWidget* m_pServerTable = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    QSpinBox* countBox(int row) const;

    // The computer id of each row.
    QVector<qint64> m_rowIdList;
};
