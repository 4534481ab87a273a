// CVertexDataDock is the dock in which the user edits one vertex of a Nubra
// case: its name, position name and coordinates, typed in or picked in a 3D
// view. Each simulation keeps the vertex last double-clicked in it.
#pragma once

#include "modules/nubra/docks/nubraitemdock.h"

class Ui_CVertexDataDock;

class CVertexDataDock : public CNubraItemDock
{
    Q_OBJECT

public:
    explicit CVertexDataDock(QWidget* parent = nullptr);
    ~CVertexDataDock() override;

    void clearData() override;
    void updateData() override;
    // Picked points fill the coordinates while the pick button is armed.
    void handleMouseClick(DVector3D point, IVector3D index) override;
    // Writes the three coordinate editors into the vertex at once; an editor
    // not edited since the fill, or whose text is empty or not a finite
    // number, keeps that coordinate. Nothing is written when none was edited.
    void updateCoordinate();

    // The form, for tests and the window's pictures.
    Ui_CVertexDataDock* getForm() const { return ui; }

    // Its other overload is the base's.
    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotRefreshRelativeLists();
    void SlotRefreshAll() override;

protected:
    void createWidgets() override;
    qint64 itemMask() const override { return 4096; }
    QString titleKind() const override;

private slots:
    void on_m_pNameE_editingFinished();
    void on_m_pPositionE_editingFinished();
    void on_m_pXE_editingFinished();
    void on_m_pYE_editingFinished();
    void on_m_pZE_editingFinished();
    void on_m_pPickB_clicked();
    void on_m_pCloseB_clicked();

private:
    void writeNameLevel(qint64 level, const QString& text);
    void writePosition(const DVector3D& position);

    CDockForm<Ui_CVertexDataDock> ui{this};
};
