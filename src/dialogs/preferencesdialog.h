// CPreferencesDialog is the modal dialog in which the user edits the
// application preferences: display colours and drawing options, mouse,
// keyboard and zoom behaviour, theme and font size, the key preset, the memory
// limit, the time a CGNS file's check may take and parallel surface
// preparation, the remote computers, and one page for every module that
// offers settings of its own. Every edit goes to a
// private working copy; only Apply and OK hand it to Preferences(), save it
// and let the main window refresh itself.
#pragma once

#include "core/ivector3d.h"
#include "core/preferences.h"

#include <QDialog>
#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

class CPreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPreferencesDialog(QWidget* parent);
    ~CPreferencesDialog() override;

    // Fills every page from Preferences() and shows the Display page. Filling
    // writes nothing back: an untouched dialog applied keeps every value.
    void initializeData();
    // Fills the "Keys" column for the working copy's key preset.
    void refreshKeyPresetTable();
    // Sets the Display page's controls from the working copy.
    void refreshDisplayTab();
    // Rebuilds the remote computer table from the working copy.
    void refreshComputerTab();

    // The working copy as edited so far.
    const CPreferences& getWorkingPreferences() const { return m_preferences; }

    // What the Memory page asks of the machine: its ideal thread count and
    // the memory figures (total, free, used by loaded grids and solutions, in
    // bytes). An empty function restores the machine's own answer
    // (the CPUs the process may use and the memory manager).
    static void setIdealThreadCountSource(std::function<int()> source);
    static void setMemoryInfoSource(std::function<IVector3D()> source);

private slots:
    void on_m_pListWidget_currentRowChanged(int row);
    void on_m_pListWidget_clicked(const QModelIndex& index);
    void on_m_pApplyB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

    void on_m_pBGColorB1_clicked();
    void on_m_pBGColorB2_clicked();
    void on_m_pBGColorB3_clicked();
    void on_m_pHighlightColorB_clicked();
    void on_m_pSelectColorB_clicked();
    void on_m_pOutlineColorB_clicked();
    void on_m_pAxesColorB_clicked();
    void on_m_pPreviewColorB_clicked();
    void on_m_pResetColorsB_clicked();

    void on_m_pUseOutlineColorCB_clicked(bool checked);
    void on_m_pShowAxesCB_clicked(bool checked);
    void on_m_pShowScaling_clicked(bool checked);
    void on_m_pZoomOnMouseCB_clicked(bool checked);
    void on_m_pFlipDirectionCB_clicked(bool checked);
    void on_m_pParallelPrepGB_toggled(bool checked);
    void on_m_pHighlightSelectInAnalyze_clicked(bool checked);
    void on_m_pHighlightSelectOutline_clicked(bool checked);

    void on_m_pPointSizeE_valueChanged(int value);
    void on_m_pZoomSensitivityE_valueChanged(int value);
    void on_m_pFontIncE_valueChanged(int value);
    void on_m_pParallelThreadsE_valueChanged(int value);
    void on_m_pThemeCB_currentIndexChanged(int index);
    void on_m_pDefaultColormapCB_currentIndexChanged(int index);
    void on_m_pPhantomDetailLevelCB_currentIndexChanged(int index);
    void on_m_pMouseSensitivityE_valueChanged(int value);
    void on_m_pKeyboardSensitivityE_editingFinished();
    void on_m_pLineThicknessE_valueChanged(double value);
    void on_m_pMemoryLimitE_valueChanged(int value);
    void on_m_pCgnsCheckTimeoutE_valueChanged(int value);
    void on_m_pClearMemoryB_clicked();
    void on_m_pAcceleratorKeysE_activated(int index);

    void on_m_pAddComputerB_clicked();
    void on_m_pRemoveComputerB_clicked();
    void on_m_pRemoteComputerTable_itemActivated(QTableWidgetItem* item);

private:
    // Commits the working copy. False, with nothing committed and the
    // offending page shown, when a module page holds invalid values.
    bool apply();
    // Names the remote computers whose password change the credential
    // store did not take.
    void warnPasswordsNotStored(const QVector<long long>& ids);

    void buildDisplayPage();
    void buildAcceleratorPage();
    void buildMemoryPage();
    void buildRemoteServersPage();
    void fillMemoryPage();
    void refreshMemoryInfo();
    // The low-limit warning, shown while the limit is below the memory the
    // loaded grids and solutions take.
    void refreshMemoryWarning();
    // Asks for a new colour starting at current; writes it and shows it on
    // the button when the user accepts.
    void chooseColor(QPushButton* button, const QColor& current, const std::function<void(const QColor&)>& write);
    void chooseBackgroundColor(QPushButton* button, long long index);

    CPreferences m_preferences;
    QVector<long long> m_moduleTypes;
    QVector<QWidget*> m_modulePages;

    QListWidget* m_pListWidget = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QPushButton* m_pApplyB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

    // Display page.
    QWidget* m_pDisplayPage = nullptr;
    QComboBox* m_pThemeCB = nullptr;
    QComboBox* m_pDefaultColormapCB = nullptr;
    QPushButton* m_pBGColorB1 = nullptr;
    QPushButton* m_pBGColorB2 = nullptr;
    QPushButton* m_pBGColorB3 = nullptr;
    QPushButton* m_pHighlightColorB = nullptr;
    QPushButton* m_pSelectColorB = nullptr;
    QPushButton* m_pOutlineColorB = nullptr;
    QPushButton* m_pAxesColorB = nullptr;
    QPushButton* m_pPreviewColorB = nullptr;
    QPushButton* m_pResetColorsB = nullptr;
    QCheckBox* m_pHighlightSelectInAnalyze = nullptr;
    QCheckBox* m_pHighlightSelectOutline = nullptr;
    QCheckBox* m_pUseOutlineColorCB = nullptr;
    QCheckBox* m_pShowAxesCB = nullptr;
    QCheckBox* m_pShowScaling = nullptr;
    QSpinBox* m_pPointSizeE = nullptr;
    QDoubleSpinBox* m_pLineThicknessE = nullptr;
    QSpinBox* m_pMouseSensitivityE = nullptr;
    QSpinBox* m_pKeyboardSensitivityE = nullptr;
    QSpinBox* m_pZoomSensitivityE = nullptr;
    QCheckBox* m_pZoomOnMouseCB = nullptr;
    QCheckBox* m_pFlipDirectionCB = nullptr;
    QComboBox* m_pPhantomDetailLevelCB = nullptr;
    QSpinBox* m_pFontIncE = nullptr;

    // Accelerator page.
    QWidget* m_pAcceleratorPage = nullptr;
    QComboBox* m_pAcceleratorKeysE = nullptr;
    QTableWidget* m_pAcceleratorKeysTable = nullptr;

    // Memory page.
    QWidget* m_pMemoryPage = nullptr;
    QSpinBox* m_pMemoryLimitE = nullptr;
    QSpinBox* m_pCgnsCheckTimeoutE = nullptr;
    QLabel* m_pMemoryWarn = nullptr;
    QGroupBox* m_pParallelPrepGB = nullptr;
    QSpinBox* m_pParallelThreadsE = nullptr;
    QLineEdit* m_pTotalMemoryE = nullptr;
    QLineEdit* m_pFreeMemoryE = nullptr;
    QLineEdit* m_pUsedMemoryE = nullptr;
    QPushButton* m_pClearMemoryB = nullptr;
    long long m_nUsedMemoryBytes = 0; // as the memory figures last showed it

    // Remote Servers page.
    QWidget* m_pRemoteServersPage = nullptr;
    QTableWidget* m_pRemoteComputerTable = nullptr;
    QPushButton* m_pRemoveComputerB = nullptr;
    QPushButton* m_pAddComputerB = nullptr;
};
