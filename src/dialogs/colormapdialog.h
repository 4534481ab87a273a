// CColormapDialog edits the legends of the items selected in one 3D view:
// the simulation's global legend of the view when every visible item is
// selected, else each selected item's own legend. Every change goes straight
// into the legends and refreshes the view; Cancel puts back the copies taken
// at binding. The "Colormap" page is a place holder for the colormap editor.
#pragma once

#include "colormap/annotationcolormap.h"
#include "colormap/colormap.h"

#include <QDialog>
#include <QVector>

#include <functional>

class ISelectable;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

class CColormapDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CColormapDialog(QWidget* parent = nullptr);
    ~CColormapDialog() override;

    // Binds the dialog to the selection of the view and simulation; an
    // unknown simulation leaves the earlier binding. With deselect the bound
    // items are deselected.
    void setViewSimulationId(qint64 viewId, qint64 simulationId, bool deselect);
    // Loads the colormap the bound items are coloured with; owners call it
    // before binding.
    void setColormap(const CColormap& colormap) { m_colormap = colormap; }
    // Makes the "Legend" page current.
    void openInLegend();
    // Fills the "Legend" page from the first legend.
    void initializeLegendData();
    // Calls change once for every legend, then lays them out and refreshes.
    void applyToLegends(const std::function<void(CAnnotationColormap*)>& change);

    QTabWidget* m_pTabWidget = nullptr;
    QWidget* m_pColormapTab = nullptr;
    QWidget* m_pLegendTab = nullptr;
    QGroupBox* m_pShowLegendCB = nullptr;
    QLineEdit* m_pTitleE = nullptr;
    QLineEdit* m_pSubTitleE = nullptr;
    QSpinBox* m_pLabelE = nullptr;
    QComboBox* m_pNumericalFormatCB = nullptr;
    QSpinBox* m_pFloatingPointE = nullptr;
    QSpinBox* m_pColorbarWidthE = nullptr;
    QSpinBox* m_pColorbarHeightE = nullptr;
    QComboBox* m_pBackgroundCB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

    qint64 m_nViewId = -1;
    bool m_bUpdating = false;
    CColormap m_colormap;
    QVector<ISelectable*> m_selectableList;
    CAnnotationColormap* m_pLegend = nullptr;
    QVector<CAnnotationColormap*> m_legendList;
    QVector<CAnnotationColormap> m_legendBackupList;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    // Runs the change on the legends unless the dialog itself fills the page.
    void edit(const std::function<void(CAnnotationColormap*)>& change);
};
