// CDisplayExtensionDialog picks the display extension of a simulation in a
// 3D view: none, a mirror image about an axis-aligned plane, or copies
// rotated about a coordinate axis. Every change is sent to the simulation
// manager at once; the extension is view state and makes no undo step.
#pragma once

#include "core/dvector3d.h"

#include <QDialog>

class CLineEdit;
class QComboBox;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

class CDisplayExtensionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDisplayExtensionDialog(QWidget* parent);
    ~CDisplayExtensionDialog() override;

    // Binds the dialog and shows the stored extension; sends nothing.
    void setViewSimulationId(qint64 viewId, qint64 simulationId);
    // Sends the extension the controls describe to the simulation manager.
    void updateExtensionData();

    QComboBox* m_pExtensionCB = nullptr;
    QStackedWidget* m_pStackWidget = nullptr;
    QWidget* m_pMirrorPage = nullptr;
    QComboBox* m_pMirrorPlaneCB = nullptr;
    CLineEdit* m_pMirrorPlaneE = nullptr;
    QWidget* m_pRotatePage = nullptr;
    QComboBox* m_pAxisCB = nullptr;
    QSpinBox* m_pAxisE = nullptr;
    QPushButton* m_pCloseB = nullptr;

    // Raised while the dialog fills its own controls: nothing is sent then.
    bool m_bUpdating = true;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    // The mirror choice (1, plane, offset) and the rotate choice (2, axis,
    // count), each kept while the other mode is shown.
    DVector3D m_mirrorExtension{0, 0, 0};
    DVector3D m_rotateExtension{0, 0, 0};

private slots:
    void on_m_pExtensionCB_currentIndexChanged(int mode);
    void on_m_pMirrorPlaneCB_currentIndexChanged(int index);
    void on_m_pAxisCB_currentIndexChanged(int index);
    void on_m_pAxisE_valueChanged(int count);
    void on_m_pCloseB_clicked();
    void on_m_pMirrorPlaneE_textChanged(const QString& text);

private:
    void showMode(int mode);
};
