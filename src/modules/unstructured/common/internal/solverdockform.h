// Builders and text helpers of the unstructured solver docks' hand-written
// forms and fills: named widgets of the kinds the forms use, the file-list
// page that the Output, Table and Log pages share, and the number and point
// texts that the fills show and the edits read back.
#pragma once

#include "core/dvector3d.h"
#include "core/textvalidator.h"

#include <QString>

class CLineEdit;
class CTableWidget;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace solverdockform {

QLabel* makeLabel(QWidget* parent, const char* name);
CLineEdit* makeReal(QWidget* parent, const char* name, Validator_e kind = Validator_Double);
// A plain line edit, with its clear button unless told otherwise.
QLineEdit* makeEdit(QWidget* parent, const char* name, bool clearButton = true);
// A combo with that many empty entries, named by the text function.
QComboBox* makeCombo(QWidget* parent, const char* name, int entries = 0);
QSpinBox* makeSpin(QWidget* parent, const char* name, int minimum, int maximum);
QSpacerItem* verticalSpacer(int height = 40);
QSpacerItem* horizontalSpacer(int width = 40);
// The 28-pixel icon buttons (add, remove, parameters).
QPushButton* makeIconButton(QWidget* parent, const char* name, const char* icon);
// The flat 30-pixel browse button.
QPushButton* makeBrowseButton(QWidget* parent, const char* name);
// A one-column file list; single selection when asked.
CTableWidget* makeFileList(QWidget* parent, const char* name, bool single);
// The three-column parameters table: drop only, not editable, whole rows.
CTableWidget* makeParameterTable(QWidget* parent, const char* name);

// The file-list page of Output, Table and Log: the list with its remove and
// add buttons above a tab widget of "Data" and "Parameters".
struct SFilePage
{
    QGridLayout* grid = nullptr;
    QGridLayout* inner = nullptr;
    CTableWidget* files = nullptr;
    QSpacerItem* spacer = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* add = nullptr;
    QTabWidget* tabs = nullptr;
    QWidget* dataTab = nullptr;
    QGridLayout* dataGrid = nullptr;
    QWidget* parameterTab = nullptr;
    QGridLayout* parameterGrid = nullptr;
    CTableWidget* parameters = nullptr;
    QSpacerItem* parameterSpacer = nullptr;
    QPushButton* addParameter = nullptr;
};
// names: page grid, inner grid, file list, remove, add, tab widget, data tab,
// data grid, parameters tab, parameters grid, parameters table, add-parameter.
SFilePage makeFilePage(QWidget* page, const char* const names[12], bool singleSelection);
// Adds the two tabs (texts set by the text function).
void addFileTabs(SFilePage& page);

// ---- Texts of the fills and the edits -------------------------------------
// Six significant digits.
QString numberText(double value);
// Empty for the unset value 999999.
QString notSetText(double value);
// Empty when the first component is 999999, else "x, y, z".
QString pointText(const DVector3D& point);
// A finite number in the C locale, blanks around allowed; "nan" and "inf"
// are not numbers.
bool readNumber(const QString& text, double& value);
// One to three reals split at separator; an empty text is (999999, 999999,
// 999999) and ok. More than three parts, or a part that is not a finite
// number, is not ok; missing components are 0.
DVector3D readPoint(const QString& text, const QString& separator, bool& ok);

} // namespace solverdockform
