// CPreferencesDialog is the modal dialog in which the user edits the
// application preferences. Every edit goes to a private working copy; only
// Apply and OK hand it to Preferences(), save it and let the main window
// refresh itself. Modules that offer settings of their own add a page each.
// So far the dialog carries the Display page's theme and line thickness and
// the modules' pages.
#pragma once

#include "core/preferences.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QModelIndex;
class QPushButton;
class QStackedWidget;

class CPreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPreferencesDialog(QWidget* parent);
    ~CPreferencesDialog() override;

    // Fills every page from Preferences() and shows the Display page.
    void initializeData();
    // Sets the Display page's controls from the working copy.
    void refreshDisplayTab();

    // The working copy as edited so far.
    const CPreferences& getWorkingPreferences() const { return m_preferences; }

private slots:
    void on_m_pListWidget_currentRowChanged(int row);
    void on_m_pListWidget_clicked(const QModelIndex& index);
    void on_m_pApplyB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pThemeCB_currentIndexChanged(int index);
    void on_m_pLineThicknessE_valueChanged(double value);

private:
    // Commits the working copy; false, with nothing committed, when a module
    // page holds invalid values.
    bool apply();

    CPreferences m_preferences;
    QVector<long long> m_moduleTypes;
    QVector<QWidget*> m_modulePages;

    QListWidget* m_pListWidget = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QWidget* m_pDisplayPage = nullptr;
    QComboBox* m_pThemeCB = nullptr;
    QDoubleSpinBox* m_pLineThicknessE = nullptr;
    QPushButton* m_pApplyB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;
};
