// CPhantomDataDock is the base of the docks that edit one phantom of a Nubra
// case (region, ellipse, ellipsoid, cylinder, fan): on the item-dock frame it
// opens phantoms of its shape only, fills and clears the shared pages, writes
// the name, position, "Cut Outside", "Initialize Parameters" and the initial
// flow values, parses and picks points, and keeps the kill and revive tables
// (drops, drags, Delete, their context menus and the check list). A shape
// dock adds its Geometry page through the hooks below.
#pragma once

#include "core/dvector3d.h"
#include "dialogs/mimedatahandler.h"
#include "dialogs/mimedatasupplier.h"
#include "modules/nubra/docks/nubraitemdock.h"

#include <QList>
#include <QVector>

#include <functional>

class CPhantom;
class CTableWidget;
class QDoubleSpinBox;
class QLineEdit;
class Ui_CPhantomDataDock;

class CPhantomDataDock : public CNubraItemDock, public IMimeDataHandler, public IMimeDataSupplier
{
    Q_OBJECT

public:
    ~CPhantomDataDock() override;

    void clearData() override;
    void updateData() override;
    // Ends a pending pick, then forgets and hides as the frame does.
    void hideDock() override;
    // Writes a picked point into the pick target's field and applies it.
    void handleMouseClick(DVector3D point, IVector3D index) override;
    // Drops on the kill (0) or revive (1) table list the dropped zones,
    // bodies and formations of the current simulation there.
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;
    // The payload of the dragged cells of a table.
    QMimeData* supplyTableMimeData(qint64 nId, QList<QTableWidgetItem*> items) const override;

    // Enables or disables every editor; the pages and Close stay enabled.
    void enablePanel(bool on);
    // Enables or disables the seven initial-value labels and editors.
    void showParameters(bool on);
    void refreshKillItems();
    void refreshReviveItems();
    // A point of one to three coordinates split at the separator (empty parts
    // kept); missing coordinates are 0. ok is false for no part, more than
    // three, or a part that is not a finite number.
    DVector3D extractPoint(QString text, QString separator, bool& ok) const;
    // Stores one initial flow value: empty text unsets it, text that is not a
    // finite number writes nothing.
    void changeParameter(QString name, QString text);

    qint64 getPickTarget() const { return m_nPickTarget; }
    const QVector<qint64>& getKillIdList() const { return m_killIds; }
    const QVector<qint64>& getReviveIdList() const { return m_reviveIds; }
    // The shared form, for tests and the window's pictures.
    Ui_CPhantomDataDock* getPhantomForm() const { return m_pForm; }

    // "%1 %2 %3", each coordinate with 6 significant digits.
    static QString pointText(const DVector3D& point);

    // Its other overload is the base's.
    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotDeleteItem(QList<QTableWidgetItem*> pSelectedItems, qint64 nId);
    void SlotRefreshRelativeLists();
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 nId);
    void SlotRefreshAll() override;

protected:
    explicit CPhantomDataDock(QWidget* parent = nullptr);

    qint64 itemMask() const override { return 32; }
    QString titleKind() const override;

    // ---- The shape's hooks --------------------------------------------------
    // The phantom kind the dock opens (0 region ... 4 fan).
    virtual qint64 phantomKind() const = 0;
    // Fills the Geometry page from the phantom (the guard flag is raised).
    virtual void fillGeometry(CPhantom* phantom) = 0;
    // Empties the Geometry page's fields (the guard flag is raised).
    virtual void clearGeometry() = 0;
    // The Geometry widgets that enablePanel switches.
    virtual QList<QWidget*> geometryWidgets() const = 0;
    // Shows a picked point in the pick target's fields (the guard flag is
    // raised); false for a target that names no point.
    virtual bool showPickedPoint(qint64 target, const DVector3D& point) = 0;
    // Applies a picked point to the pick target (the shape's point setter).
    virtual void applyPoint(qint64 target, const DVector3D& point) = 0;

    // Builds the shared form; the shape then adds its Geometry page and calls
    // finishForm with its geometry widgets in tab order.
    void finishForm(const QList<QWidget*>& geometryTabOrder);

    // The shared point setter: ends a pick of that field, compares the point
    // with get(), and stores it with set() in one undo step, then redraws.
    void changePoint(qint64 field, const DVector3D& point, const std::function<DVector3D(CPhantom*)>& get,
                     const std::function<void(CPhantom*, const DVector3D&)>& set);
    // Ends a pending pick: no pick target, and the dock no longer the
    // window's receiver of points.
    void endPick();
    // Parses a point typed into a field: blanks first, then commas.
    bool readPoint(const QString& text, DVector3D& point) const;
    // Whether the user changed the field's text since the dock last wrote it.
    static bool isEdited(const QLineEdit* edit);
    // Writes the text into the field and remembers it as the dock's own.
    static void setFieldText(QLineEdit* edit, const QString& text);
    // The same for a spin box: shows the value and remembers what it shows,
    // so a box left as shown writes nothing (a stored value with more
    // decimals than the box shows keeps them).
    static void setBoxValue(QDoubleSpinBox* box, double value);
    static bool isEdited(const QDoubleSpinBox* box);
    // Remembers the box's present value as the one the dock shows.
    static void keepBoxValue(QDoubleSpinBox* box);
    // Marks the field's text red while it does not parse as a point.
    void markPointText(QLineEdit* edit);
    // A finite number; "nan", "inf" and values beyond the doubles are not.
    static bool readNumber(const QString& text, double& value);

    CPhantom* currentPhantom() const;
    // One undo step around a write into the current phantom; false when gone.
    bool editPhantom(const std::function<void(CPhantom*)>& write);

    // Builds the shared form into the dock: the first step of a kind's
    // createWidgets, whose form fills the geometry page.
    void buildPhantomForm();
    // An emptied panel keeps its title.
    void refreshWaitingTitle() override {}

    CDockForm<Ui_CPhantomDataDock> m_pForm{this};

private slots:
    void on_m_pCloseB_clicked();
    void on_m_pNameE_editingFinished();
    void on_m_pPosNameE_editingFinished();
    void on_m_pInitialParameterCB_clicked(bool checked);
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pPE_editingFinished();
    void on_m_pTE_editingFinished();
    void on_m_pExternalCB_currentIndexChanged(int index);
    void on_actionSelect_Kill_Items_triggered();
    void on_actionModify_Killed_Items_triggered();
    void on_actionModify_Revive_Items_triggered();
    void on_actionSelect_Revive_Items_triggered();
    void on_m_pGasFractionE_editingFinished();
    void on_m_pVaporFractionE_editingFinished();

private:
    void writeName(int level, const QString& text);
    void parameterEdited(const QString& name, QLineEdit* edit);
    void refreshTable(qint64 kind);
    CTableWidget* table(qint64 kind) const;
    QVector<QTableWidgetItem*>& cells(qint64 kind);
    QVector<qint64>& ids(qint64 kind);
    const QVector<QTableWidgetItem*>& cells(qint64 kind) const;
    const QVector<qint64>& ids(qint64 kind) const;
    // The ids of the table's selected cells, in the order of the selection.
    QVector<qint64> selectedIds(qint64 kind) const;
    void selectItems(qint64 kind);
    void modifyItems(qint64 kind);

    QVector<QTableWidgetItem*> m_killCells;
    QVector<QTableWidgetItem*> m_reviveCells;
    QVector<qint64> m_killIds;
    QVector<qint64> m_reviveIds;
};
