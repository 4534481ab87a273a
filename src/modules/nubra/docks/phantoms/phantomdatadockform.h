// Ui_CPhantomDataDock is the form every phantom dock shares: a tool box with
// the "Description", "Geometry", "Chimera" and "Initialize Parameters" pages
// above Close, the kill and revive tables, the seven initial-value editors
// and the tables' four menu actions. The Geometry page is left empty for the
// shape's own form. Pointers are named like the widgets' object names, by
// which the dock's on_<object name>_<signal> slots are connected.
#pragma once

#include <QList>

class CLineEdit;
class CTableWidget;
class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBox;
class QWidget;

class Ui_CPhantomDataDock
{
public:
    // Builds every page but the Geometry page's content; the slots are
    // connected by finishUi once the shape's widgets exist.
    void setupUi(QDockWidget* dock);
    // The tab order (the shape's geometry widgets after the position), the
    // texts and the connections by name.
    void finishUi(QDockWidget* dock, const QList<QWidget*>& geometryTabOrder);
    void retranslateUi(QDockWidget* dock);

    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout = nullptr;
    QToolBox* m_pToolBox = nullptr;
    QPushButton* m_pCloseB = nullptr;

    QWidget* m_pDescriptionPage = nullptr;
    QLabel* m_pNameT = nullptr;
    QLineEdit* m_pNameE = nullptr;
    QLabel* m_pPosNameT = nullptr;
    QLineEdit* m_pPosNameE = nullptr;

    QWidget* m_pGeometryPage = nullptr;
    // The Geometry page's layout, for the shape's rows.
    QGridLayout* m_pGeometryLayout = nullptr;

    QWidget* m_pChimeraPage = nullptr;
    QLabel* m_pExternalT = nullptr;
    QComboBox* m_pExternalCB = nullptr;
    CTableWidget* m_pKillTable = nullptr;
    CTableWidget* m_pReviveTable = nullptr;

    QWidget* m_pParameterPage = nullptr;
    QCheckBox* m_pInitialParameterCB = nullptr;
    QLabel* m_pUT = nullptr;
    CLineEdit* m_pUE = nullptr;
    QLabel* m_pVT = nullptr;
    CLineEdit* m_pVE = nullptr;
    QLabel* m_pWT = nullptr;
    CLineEdit* m_pWE = nullptr;
    QLabel* m_pPT = nullptr;
    CLineEdit* m_pPE = nullptr;
    QLabel* m_pTT = nullptr;
    CLineEdit* m_pTE = nullptr;
    QLabel* m_pGasFractionT = nullptr;
    CLineEdit* m_pGasFractionE = nullptr;
    QLabel* m_pVaporFractionT = nullptr;
    CLineEdit* m_pVaporFractionE = nullptr;

    QAction* actionSelect_Kill_Items = nullptr;
    QAction* actionModify_Killed_Items = nullptr;
    QAction* actionSelect_Revive_Items = nullptr;
    QAction* actionModify_Revive_Items = nullptr;

    // The seven initial-value labels and editors, top to bottom.
    QList<QLabel*> parameterLabels() const;
    QList<CLineEdit*> parameterEditors() const;
};
