// Ui_CEllipseDataDock is the Geometry page of the ellipse and ellipsoid docks:
// the axis ends A1 and A2 with their pick buttons, the semi-axis B and, for
// the ellipse, the angle and the span, then the shape's picture. Pointers are
// named like the widgets' object names, by which the dock's slots are
// connected; the ellipsoid's page has no angle and span rows (null).
#pragma once

#include <QList>
#include <QSize>
#include <QString>

class CLineEdit;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

class Ui_CEllipseDataDock
{
public:
    // Fills the page's grid layout; sweep adds the angle and span rows.
    void setupUi(QWidget* page, QGridLayout* layout, bool sweep, const QString& picture, QSize pictureSize);
    void retranslateUi();
    // The widgets in tab order, and those the dock enables and disables.
    QList<QWidget*> tabOrder() const;
    QList<QWidget*> editors() const;

    QLabel* m_pA1T = nullptr;
    CLineEdit* m_pA1E = nullptr;
    QPushButton* m_pA1B = nullptr;
    QLabel* m_pA2T = nullptr;
    CLineEdit* m_pA2E = nullptr;
    QPushButton* m_pA2B = nullptr;
    QLabel* m_pBT = nullptr;
    QDoubleSpinBox* m_pBE = nullptr;
    QLabel* m_pAngleT = nullptr;
    QDoubleSpinBox* m_pAngleE = nullptr;
    QLabel* m_pSpanT = nullptr;
    QDoubleSpinBox* m_pSpanE = nullptr;
    QLabel* m_pPic = nullptr;
};
