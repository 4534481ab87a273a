// CNubraPreferencesWidget is the Nubra page of the preferences dialog: the
// default solver executable, whether the input file is written as two files,
// and the table of remote and local path prefixes that translate grid paths
// between the solver's computer and this one. It is filled from a set of
// preferences and writes back into one only when applied.
#pragma once

#include <QWidget>

class CPreferences;
class QCheckBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

class CNubraPreferencesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CNubraPreferencesWidget(QWidget* parent = nullptr);
    ~CNubraPreferencesWidget() override;

    // Null preferences mean the application's.
    void initializeData(CPreferences* preferences);
    // The executable as typed, the split switch, and the pairs of the rows
    // from the top whose trimmed cells are both filled and differ.
    void applyData(CPreferences* preferences);

public slots:
    void on_m_pAddPrefixB_clicked();
    // Removes every row that holds a selected cell.
    void on_m_pRemovePrefixB_clicked();
    void on_m_pNubraB_clicked();

private:
    QLineEdit* m_pNubraE = nullptr;
    QToolButton* m_pNubraB = nullptr;
    QCheckBox* m_pSeperateInputCB = nullptr;
    QTableWidget* m_pPrefixTable = nullptr;
    QToolButton* m_pRemovePrefixB = nullptr;
    QToolButton* m_pAddPrefixB = nullptr;
};
