// CTimeDock moves a transient simulation through its time levels in the
// active view: it shows the playback range and the current level on three
// scales (time index, solver time step, physical time), plays the levels on
// a 200 ms timer, steps one frame back or forward, and switches solution
// interpolation and transient display. It keeps no time of its own: the
// displayed time is the simulation manager's time code for the bound pair.
#pragma once

#include "core/dvector3d.h"
#include "docks/dockwidget.h"

#include <QPoint>
#include <QPointF>
#include <QVector>

class CLineEdit;
class CRangeCurrentSlider;
class ISimulation;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

class CTimeDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CTimeDock(QWidget* parent = nullptr);
    ~CTimeDock() override;

    // Never hidden by another dock; only a binding shows or hides it.
    void hideDock() override;
    bool getIsSelectableReceiver() const override;
    // Binds the dock to the pair and shows it while the simulation has at
    // least two time levels.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;

    // (index, time step, physical time) of a value in the given scale (0
    // index, 1 time step, 2 physical time); the index is rounded down to a
    // level unless interpolation is on. (0, 0, 0) without the simulation.
    DVector3D extractData(double value, qint64 kind) const;
    // Moves the current time by delta in the skip kind's scale, at least one
    // level when interpolation is off, wrapping at the ends of the range.
    // False when nothing moved.
    bool advanceTime(double delta);
    // The range start, the current time or the range end from a text in the
    // given scale; a text that is not a number changes nothing.
    void changeMinValue(QString text, qint64 kind);
    void changeCurValue(QString text, qint64 kind);
    void changeMaxValue(QString text, qint64 kind);
    // The same from an exact value: the dock's own handlers use these, so
    // that no value goes through the six digits of the editors.
    void setMinValue(double value, qint64 kind);
    void setCurValue(double value, qint64 kind);
    void setMaxValue(double value, qint64 kind);

    qint64 getViewId() const { return m_nViewId; }
    qint64 getSimulationId() const { return m_nSimulationId; }
    qint64 getSkipKind() const { return m_nSkipKind; }
    double getSkipAmount() const { return m_dSkipAmount; }
    double getStartIndex() const { return m_dStartIndex; }
    double getEndIndex() const { return m_dEndIndex; }
    double getPendingTimeCode() const { return m_dPendingTimeCode; }
    QTimer* getTimer() const { return m_pTimer; }

    QLabel* m_pTimeMinT = nullptr;
    QLabel* m_pTimeCurT = nullptr;
    QLabel* m_pTimeMaxT = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    CLineEdit* m_pIndexMinE = nullptr;
    CLineEdit* m_pIndexCurE = nullptr;
    CLineEdit* m_pIndexMaxE = nullptr;
    CLineEdit* m_pStepMinE = nullptr;
    CLineEdit* m_pStepCurE = nullptr;
    CLineEdit* m_pStepMaxE = nullptr;
    CLineEdit* m_pTimeMinE = nullptr;
    CLineEdit* m_pTimeCurE = nullptr;
    CLineEdit* m_pTimeMaxE = nullptr;
    CRangeCurrentSlider* m_pTimeSlider = nullptr;
    QPushButton* m_pBackB = nullptr;
    QPushButton* m_pPauseB = nullptr;
    QPushButton* m_pPlayB = nullptr;
    QPushButton* m_pForwardB = nullptr;
    // Records a movie of the playback range (timedockrecording.cpp).
    QPushButton* m_pRecordB = nullptr;
    QGroupBox* m_pOptionGB = nullptr;
    QLabel* m_pSkipT = nullptr;
    CLineEdit* m_pSkipE = nullptr;
    QComboBox* m_pSkipCB = nullptr;
    QCheckBox* m_pInterpCB = nullptr;
    QCheckBox* m_pTransientCB = nullptr;

public slots:
    void on_m_pIndexMinE_editingFinished();
    void on_m_pIndexCurE_editingFinished();
    void on_m_pIndexMaxE_editingFinished();
    void on_m_pStepMinE_editingFinished();
    void on_m_pStepCurE_editingFinished();
    void on_m_pStepMaxE_editingFinished();
    void on_m_pTimeMinE_editingFinished();
    void on_m_pTimeCurE_editingFinished();
    void on_m_pTimeMaxE_editingFinished();
    void SlotMinValueChanged(double dValue);
    void SlotMaxValueChanged(double dValue);
    // Shows the dragged current time; the displayed time changes on release.
    void SlotCurValueChanged(double dValue);
    void SlotHandleReleased(qint64 nHandle);
    void on_m_pBackB_clicked();
    void on_m_pForwardB_clicked();
    void on_m_pPlayB_clicked();
    void on_m_pPauseB_clicked();
    void SlotTimerUpdate();
    // Rebinds when the levels of the bound or the active simulation changed.
    void SlotSimulationTransientChanged(qint64 nSimulationId);
    void on_m_pTransientCB_clicked();
    void on_m_pInterpCB_clicked();
    void on_m_pSkipCB_currentIndexChanged(int index);
    void on_m_pSkipE_textChanged(const QString& text);
    // Steps the displayed time from the range start to its end by the skip
    // amount and writes each step's picture into a movie.
    void on_m_pRecordB_clicked();

private:
    void createForm();
    ISimulation* boundSimulation() const;
    // The bound pair's entry, appended with the defaults when missing.
    int entryRow(qint64 viewId, qint64 simulationId);
    // Drops the entries of a simulation that left the registry (its id may
    // come back with another one) and unbinds it when it was bound.
    void forgetSimulation(qint64 simulationId);
    // A time index in the given scale, without rounding.
    double indexInScale(double index, qint64 kind) const;
    // A time code in the given scale, without rounding.
    double timeCodeInScale(double code, qint64 kind) const;
    // The bound pair's displayed time code, also with transient display off.
    double currentTimeCode() const;
    double effectiveStart() const;
    double effectiveEnd(qint64 count) const;
    // Applies an editor's text unless the user left it unchanged.
    void applyEdit(CLineEdit* edit, qint64 kind, void (CTimeDock::*apply)(QString, qint64));
    void writeEdits(CLineEdit* index, CLineEdit* step, CLineEdit* time, const DVector3D& values);
    // Sets the view's time code; when the user stopped the new step's
    // computation the view stays on its step, which the current editors and
    // the slider's handle show again, the playing stopped, and this is false.
    bool showTimeCode(double code);

    // Entries per pair (view id, simulation id), parallel to the keys.
    QVector<QPoint> m_keyList;
    QVector<qint64> m_skipKindList;
    QVector<double> m_skipAmountList;
    QVector<bool> m_interpolationList;
    QVector<QPointF> m_rangeList;   // start index, end index (999999: the last level)

    bool m_bUpdating = false;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nSkipKind = 0;
    double m_dSkipAmount = 1.0;
    double m_dStartIndex = 1.0;
    double m_dEndIndex = 999999.0;
    double m_dPendingTimeCode = -1.0;
    QTimer* m_pTimer = nullptr;
};
