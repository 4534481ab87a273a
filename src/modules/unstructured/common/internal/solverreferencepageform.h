// Ui::CSolverReferencePageForm is the Reference Values page that the Selka
// and Dravo solver dock forms share: the reference length, area and velocity
// and the moments' reference length and point, each a labelled editor. The
// solver's form makes the two moment editors.
#pragma once

class CLineEdit;
class QLabel;
class QToolBox;
class QWidget;

namespace Ui {

class CSolverReferencePageForm
{
public:
    virtual ~CSolverReferencePageForm() = default;

    QWidget* m_pReferenceValuePage = nullptr;
    QLabel* m_pRefLengthT = nullptr;
    CLineEdit* m_pRefLengthE = nullptr;
    QLabel* m_pRefAreaT = nullptr;
    CLineEdit* m_pRefAreaE = nullptr;
    QLabel* m_pRefVelocityT = nullptr;
    CLineEdit* m_pRefVelocityE = nullptr;
    QLabel* m_pRefMomentsLengthT = nullptr;
    CLineEdit* m_pRefMomentsLengthE = nullptr;
    QLabel* m_pRefMomentsPointT = nullptr;
    CLineEdit* m_pRefMomentsPointE = nullptr;

protected:
    // The page built and appended to the tool box; layoutName names its grid.
    void setupReferencePage(QToolBox* toolBox, const char* layoutName);
    // The page's texts, translated in context, with its tool box title.
    void retranslateReferencePage(QToolBox* toolBox, const char* context);
    // A moment editor, three reals in one line.
    virtual CLineEdit* makeMomentEdit(QWidget* parent, const char* name) = 0;
};

} // namespace Ui
