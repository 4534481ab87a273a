// CVectorDialog edits the vector display of the selectables selected in one
// 3D view for one simulation: projection plane, body and head scales and the
// points skipped between glyphs. Every change goes to all of them at once and
// redraws the view; OK and Cancel only close the dialog (the opener's undo
// bracket covers the whole run).
#pragma once

#include <QDialog>
#include <QVector>

class ISelectable;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

class CVectorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CVectorDialog(QWidget* parent);
    ~CVectorDialog() override;

    // Binds the dialog to the selection of the view and simulation and fills
    // the editors; an unknown simulation leaves it unbound.
    void setViewSimulationId(qint64 viewId, qint64 simulationId);

    QLabel* m_pBodyScaleT = nullptr;
    QDoubleSpinBox* m_pBodyScaleE = nullptr;
    QLabel* m_pHeadScaleT = nullptr;
    QDoubleSpinBox* m_pHeadScaleE = nullptr;
    QLabel* m_pSkipT = nullptr;
    QSpinBox* m_pSkipE = nullptr;
    QLabel* m_pProjectPlaneT = nullptr;
    QComboBox* m_pProjectPlaneCB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    QVector<ISelectable*> m_selectableList;
    bool m_bUpdating = false;

private slots:
    void on_m_pProjectPlaneCB_currentIndexChanged(int index);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pBodyScaleE_valueChanged(double value);
    void on_m_pHeadScaleE_valueChanged(double value);
    void on_m_pSkipE_valueChanged(int value);

private:
    // Runs the change on every bound selectable, then redraws the view.
    template <typename Change>
    void edit(Change change);
};
