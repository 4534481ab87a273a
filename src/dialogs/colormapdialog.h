// CColormapDialog edits, for the items selected in one 3D view, the colormap
// they are coloured with (colour table, value range, number of contours) and
// the legends that explain those colours: the simulation's global legend of
// the view when every visible item is selected, else each selected item's
// own legend. Every change goes straight into the items or legends and
// refreshes the view; OK keeps it, Cancel (and Escape or the close button)
// puts back what the items and legends held at binding. The dialog keeps ids,
// never pointers: an item or legend that is gone by the time of an edit is
// skipped.
#pragma once

#include "colormap/annotationcolormap.h"
#include "colormap/colormap.h"

#include <QDialog>
#include <QPointF>
#include <QVector>

#include <functional>

class CLineEdit;
class CRangeSlider;
class ISelectable;
class QComboBox;
class QGroupBox;
class QLabel;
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

    // Binds the dialog to the selection of the view and simulation, replacing
    // an earlier binding; an unknown simulation leaves the earlier one. With
    // deselect the bound items are deselected until OK or Cancel.
    void setViewSimulationId(qint64 viewId, qint64 simulationId, bool deselect);
    // Shows the colormap's table (applied to the bound items with the
    // handles' range) and its range in the limit editors; the handles stay.
    void setColormap(const CColormap& colormap);
    // Makes the "Legend" page current.
    void openInLegend();
    // Gives the bound items the current table with this range, no longer
    // following their local range, and refreshes the view; without a range
    // the slider's two handles give it.
    void updateSelectableColormap(QPointF range);
    void updateSelectableColormap();
    // Fills the "Legend" page from the first legend.
    void initializeLegendData();
    // Calls change once for every edited legend that still exists, in list
    // order, then refreshes the view.
    void applyToLegends(const std::function<void(CAnnotationColormap*)>& change);

    // The bound item with the id, or null when it is gone.
    ISelectable* getBoundSelectable(qint64 selectableId) const;
    // The edited legend at the position, or null when it is gone; the first
    // that still exists, whose values the "Legend" page shows.
    CAnnotationColormap* getLegend(int index) const;
    CAnnotationColormap* getFirstLegend() const;

    // Cancel's path: colormaps and legends put back, the bound items
    // selected again, the view refreshed, the dialog rejected.
    void reject() override;

    QTabWidget* m_pTabWidget = nullptr;
    QWidget* m_pColormapTab = nullptr;
    QWidget* m_pLegendTab = nullptr;
    // "Colormap" page.
    QComboBox* m_pColormapCB = nullptr;
    QComboBox* m_pRangeCB = nullptr;
    QLabel* m_pMaxT = nullptr;
    CLineEdit* m_pMaxE = nullptr;
    QLabel* m_pMinT = nullptr;
    CLineEdit* m_pMinE = nullptr;
    QLabel* m_pContourAmountT = nullptr;
    QSpinBox* m_pContourAmountE = nullptr;
    CRangeSlider* m_pSlider = nullptr;
    QLabel* m_pColormapPic = nullptr;
    // "Legend" page.
    QGroupBox* m_pShowLegendCB = nullptr;
    QLineEdit* m_pTitleE = nullptr;
    QPushButton* m_pTitleColorB = nullptr;
    QPushButton* m_pTitleFontB = nullptr;
    QPushButton* m_pTitleVisibleB = nullptr;
    QLineEdit* m_pSubTitleE = nullptr;
    QPushButton* m_pSubTitleColorB = nullptr;
    QPushButton* m_pSubTitleFontB = nullptr;
    QPushButton* m_pSubTitleVisibleB = nullptr;
    QSpinBox* m_pLabelE = nullptr;
    QPushButton* m_pLabelColorB = nullptr;
    QPushButton* m_pLabelFontB = nullptr;
    QPushButton* m_pLabelVisibleB = nullptr;
    QComboBox* m_pNumericalFormatCB = nullptr;
    QSpinBox* m_pFloatingPointE = nullptr;
    QSpinBox* m_pColorbarWidthE = nullptr;
    QSpinBox* m_pColorbarHeightE = nullptr;
    QComboBox* m_pBackgroundCB = nullptr;
    QPushButton* m_pBackgroundColorB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

    // The bound view and simulation; -1 until the first binding.
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    bool m_bUpdating = false;
    // The table and range given to the bound items.
    CColormap m_colormap;
    // The range offered as "Global" (and the slider's) and as "Selected Item(s)".
    QPointF m_globalRange;
    QPointF m_selectedRange;
    // Ids of the items selected at binding.
    QVector<qint64> m_selectableIdList;
    // Whose legends are edited: the id of a bound item for its own legend,
    // -1 for the view's global legend; the copies taken at binding, in the
    // same order.
    QVector<qint64> m_legendOwnerList;
    QVector<CAnnotationColormap> m_legendBackupList;

private slots:
    void SlotMinValueChanged(double value);
    void SlotMaxValueChanged(double value);
    void on_m_pColormapCB_currentIndexChanged(int index);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pRangeCB_activated(int index);
    void on_m_pMaxE_editingFinished();
    void on_m_pMinE_editingFinished();
    void on_m_pContourAmountE_valueChanged(int count);
    void on_m_pTitleE_textChanged(const QString& text);
    void on_m_pTitleColorB_clicked();
    void on_m_pTitleFontB_clicked();
    void on_m_pTitleVisibleB_clicked();
    void on_m_pSubTitleE_textChanged(const QString& text);
    void on_m_pSubTitleColorB_clicked();
    void on_m_pSubTitleFontB_clicked();
    void on_m_pSubTitleVisibleB_clicked();
    void on_m_pLabelE_valueChanged(int count);
    void on_m_pLabelColorB_clicked();
    void on_m_pLabelFontB_clicked();
    void on_m_pLabelVisibleB_clicked();
    void on_m_pNumericalFormatCB_currentIndexChanged(int index);
    void on_m_pFloatingPointE_valueChanged(int digits);
    void on_m_pColorbarWidthE_valueChanged(int width);
    void on_m_pColorbarHeightE_valueChanged(int height);
    void on_m_pBackgroundCB_currentIndexChanged(int index);
    void on_m_pBackgroundColorB_clicked();
    void on_m_pShowLegendCB_clicked(bool checked);

private:
    void buildColormapPage();
    void buildLegendPage();
    // The bound items that still exist, in binding order.
    QVector<ISelectable*> boundSelectables() const;
    // Refreshes the bound view; an unbound dialog refreshes none.
    void refresh();
    // The global legend's drawable and title from what the view shows.
    void chooseGlobalLegendTitle(CAnnotationColormap* legend, qint64 viewId, qint64 simulationId) const;
    void showColormapPicture();
    // Applies a legend edit unless the dialog fills its own editors.
    void editLegends(const std::function<void(CAnnotationColormap*)>& change);
    // A colour or font from a chooser seeded with the first legend's; false
    // when there is no legend or the user cancelled.
    bool chooseColor(const std::function<QColor(const CAnnotationColormap&)>& seed, QColor& chosen);
    bool chooseFont(const std::function<QFont(const CAnnotationColormap&)>& seed, QFont& chosen);
    // Flips a visibility of every legend to the opposite of the first's and
    // shows the new state on the button.
    void toggleVisibility(QPushButton* button, bool CAnnotationColormap::*flag);
    // Puts the handle's value, or the typed one, into a limit editor and
    // applies the handles' range (maximum editor for upper true).
    void limitEdited(bool upper);
    // Selects the bound items that still exist again.
    void reselect();
};
