// Ui::CUnstructuredBCDataDock is the part the Selka and Dravo
// boundary-condition dock forms share: a tool box whose Description page
// holds the BC's type and sub-type, a flow page the solver's form fills in, a
// Close button, and the transparency and colormap row of the selected faces.
// Widgets are named like their object names, which the dock's
// on_<object name>_<signal> slots connect by.
#pragma once

#include <QString>

class QComboBox;
class QDockWidget;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolBox;
class QWidget;

namespace Ui {

class CUnstructuredBCDataDock
{
public:
    virtual ~CUnstructuredBCDataDock() = default;

    // The dock's own name, size and title, which it has before its widgets
    // are built.
    void setupDock(QDockWidget* dock) const;
    // Builds the widgets as children of the dock, sets the texts and
    // connects the dock's slots by name.
    void setupUi(QDockWidget* dock);
    // Every text of the form, translated in the form's context.
    void retranslateUi(QDockWidget* dock);

    QWidget* dockWidgetContents = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QToolBox* m_pToolBox = nullptr;
    QWidget* page = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QLabel* m_pTypeT = nullptr;
    QComboBox* m_pTypeCB = nullptr;
    QLabel* m_pSubTypeT = nullptr;
    QComboBox* m_pSubTypeCB = nullptr;
    QWidget* m_pFlowConditionPage = nullptr;
    QGridLayout* gridLayout = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QHBoxLayout* transparencyLayout = nullptr;
    QLabel* m_pTransparencyT = nullptr;
    QSlider* m_pTransparencySlider = nullptr;
    QSpinBox* m_pTransparencySpinBox = nullptr;
    QPushButton* m_pColormapB = nullptr;

protected:
    // The translation context and object name of the dock ("CSelkaBCDataDock"),
    // and its initial width.
    CUnstructuredBCDataDock(const char* context, int width);

    // Rows of the Description page below type and sub-type, from the given
    // row on; returns the row of the closing spacer.
    virtual int setupDescriptionRows(int row) { return row; }
    // The flow page's layout and widgets on m_pFlowConditionPage.
    virtual void setupFlowPage() = 0;
    // The solver's last touches, after the texts are set.
    virtual void finishSetup() = 0;
    // The texts of the solver's widgets.
    virtual void retranslateSolver() = 0;

    QString tr(const char* text) const;

    template <typename T>
    static T* named(T* widget, const char* name)
    {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }
    // A sunken horizontal line.
    static QFrame* sunkenLine(QWidget* parent, const char* name);

private:
    const char* m_context;
    int m_width;
};

} // namespace Ui
