// CSweepSimulationDialog turns one Nubra case into a parameter sweep: the
// user picks a free-stream parameter, a minimum, a maximum and a number of
// values; Create then asks for a base folder and writes one case folder per
// value ("case1", "case2", ...) holding a copy of the case saved with that
// value and the prepared run of that copy. The open case is left as it was.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class CLineEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// What a sweep row does to "Flow.UseISA".
enum Check_e : qint32
{
    CHECK_FALSE = 0,    // set to false
    CHECK_TRUE = 1,     // set to true
    CHECK_UNCHANGED = 2 // left as it is
};

class CSweepSimulationDialog : public QDialog
{
    Q_OBJECT

public:
    CSweepSimulationDialog(long long simulationId, QWidget* parent);

    // One row per entry of the five parallel lists: the combo box text, the
    // solver-settings key swept, its default (a value equal to it is not
    // stored), what happens to "Flow.UseISA" and the "Flow.Entry" given
    // (-1 leaves it). Selects the first row.
    void setParameterList(QStringList names, QStringList keys, QVector<double> defaults, QVector<Check_e> checks,
                          QVector<long long> entryIds);

    QLabel* m_pParameterT = nullptr;
    QComboBox* m_pParameterCB = nullptr;
    QLabel* m_pMinimumT = nullptr;
    CLineEdit* m_pMinimumE = nullptr;
    QLabel* m_pMaximumT = nullptr;
    CLineEdit* m_pMaximumE = nullptr;
    QLabel* m_pValuesT = nullptr;
    QSpinBox* m_pValuesE = nullptr;
    QPushButton* m_pCancelB_2 = nullptr;
    QPushButton* m_pCreateB_2 = nullptr;

private slots:
    void on_m_pCreateB_2_clicked();
    void on_m_pCancelB_2_clicked();

private:
    long long m_nSimulationId = -1;
    QStringList m_keys;
    QVector<double> m_defaults;
    QVector<Check_e> m_checks;
    QVector<long long> m_entryIds;
};
