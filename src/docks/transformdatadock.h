// CTransformDataDock is what the mirror, rotate, scale and translate docks
// share: the selectables they were opened on, the live preview of their
// transform on those selectables, OK as one undoable transform of the
// simulation, Cancel, closing, and their inputs kept in the state saver from
// one opening to the next within a run.
#pragma once

#include "core/transform.h"
#include "docks/dockwidget.h"

#include <QVector>

class ISimulation;
class QDataStream;
class QGridLayout;
class QPushButton;

class CTransformDataDock : public CDockWidget
{
    Q_OBJECT

public:
    CTransformDataDock(QWidget* parent, long long stateKey);

    // Opens the dock on the selectables: the old preview goes off, the
    // inputs return to their initial state and then to the stored ones, and
    // every other dock is asked to close.
    virtual void setSelectableList(QVector<ISelectable*> list);
    const QVector<ISelectable*>& getSelectableList() const { return m_selectableList; }
    // Builds the transform from the current values and hands it to every
    // listed selectable with the preview switched on or off.
    void showTransform(bool show);
    // Returns the values and editors to their initial state, then restores
    // the stored state.
    virtual void initializeData() = 0;
    // The dock's transform as its current values give it.
    virtual CTransform buildTransform() const = 0;
    void saveState();
    void loadState();
    long long getStateKey() const { return m_nStateKey; }

    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pApplyB = nullptr;

    // Closes the dock: preview off, list emptied, picking withdrawn, inputs
    // stored, hidden. Nothing while the dock is hidden.
    void hideDock() override;
    bool getIsSelectableReceiver() const override;
    // Any rebinding closes the dock.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;

public slots:
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void on_m_pApplyB_clicked();
    void on_m_pCancelB_clicked();

protected:
    // Whether a preview is worth showing, and whether OK applies the
    // transform; both true unless the dock says otherwise.
    virtual bool isEffective() const { return true; }
    // Whether the dock picks points (and so withdraws as click receiver on closing).
    virtual bool picksPoints() const { return true; }
    // The dock's values in the order of its stored bytes.
    virtual void writeState(QDataStream& stream) const = 0;
    // Reads the values back into the dock and its editors.
    virtual void readState(QDataStream& stream) = 0;
    // What a dock does to its pick state after OK or on closing.
    virtual void endPicking() {}
    // The simulation of the first listed selectable; null when there is none.
    ISimulation* getTargetSimulation() const;
    // The title-bar close button closes the dock as Cancel does.
    void closeEvent(QCloseEvent* event) override;

    // A typed vector: the text, trimmed, split at every single blank (empty
    // parts count); at most three parts, each a number, missing ones 0.
    // False, with the vector untouched, when the text is not such a vector.
    static bool parseTypedVector(const QString& text, DVector3D& vector);
    // "x y z", each with up to 8 significant digits.
    static QString vectorText(const DVector3D& vector);
    // A flat 20 x 20 button with the pick icon.
    static QPushButton* createPickButton(QWidget* parent, const QString& name);
    // The Cancel and OK row under the editors, with its spacers.
    QGridLayout* createButtonRow(QWidget* parent, const QString& name);
    // Builds the dock's contents widget from a layout filled by the caller:
    // the widget the editors live on.
    QWidget* createContents(bool scrolled);
    // Calls the form handlers by name and applies the font preferences.
    void finishForm();

    QVector<ISelectable*> m_selectableList;
    bool m_bUpdating = false;   // set while the dock writes its own editors
    // Whether OK without a target simulation leaves the dock open.
    bool m_bStayOpenWithoutTarget = false;

private:
    long long m_nStateKey;
};
