// CCustomDataWidget is one row of editors whose every edit is reported as a
// signal carrying the address its host gave the row. In property mode it
// builds a label and the editor a property descriptor calls for; in row mode
// the host composes the row widget by widget.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPoint>
#include <QPointF>
#include <QSizePolicy>
#include <QString>
#include <QVector>
#include <QWidget>

class CDataProperty;
class CRangeSlider;
class CSingleSlider;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

class CCustomDataWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CCustomDataWidget(QWidget* parent = nullptr);
    ~CCustomDataWidget() override;

    // Whether a property text passes its descriptor's "Validator": 1 and 2
    // take one real, 3 three reals, 4 three integers; other kinds and an
    // empty text pass.
    static bool isPropertyTextValid(const QString& text, qint64 validator);

    void setAddress(QPoint address) { m_ptIndex = address; }
    QPoint getAddress() const { return m_ptIndex; }

    // Property mode.
    void initializeProperty(const CDataProperty& property);
    void updateProperty(const CDataProperty& property);

    // Row mode: each widget goes in the next column; the index in its kind's list is returned.
    qint64 addLabel(QLabel* label);
    // checkKind is a Validator_e; 999999 (or any other kind) accepts every text.
    qint64 addLineEdit(QLineEdit* lineEdit, QString placeHolder, qint64 checkKind);
    // A new line edit showing the text, without check.
    qint64 addTextLineEdit(QString text, QString placeHolder);
    qint64 addSpinBox(QSpinBox* spinBox);
    qint64 addSpinBox(qint64 min, qint64 max);
    qint64 addSingleSlider(CSingleSlider* slider);
    qint64 addRangeSlider(CRangeSlider* slider);
    qint64 addPushButton(QPushButton* button);
    void addPushButton(QString text, QIcon icon);
    qint64 addComboBox(QComboBox* comboBox);
    qint64 addComboBox(QStringList items);
    qint64 addToolButton(QToolButton* toolButton);
    qint64 addToolButton(QStringList texts);
    void addSeperator(qint64 width, QSizePolicy::Policy policy);
    qint64 addGridLayout();
    void initializeTextButton(QString text, QString placeHolder, bool readOnly, QIcon icon, QString toolTip);

    const QVector<QLabel*>& getLabelList() const { return m_labelList; }
    const QVector<QLineEdit*>& getLineEditList() const { return m_lineEditList; }
    const QVector<QSpinBox*>& getSpinBoxList() const { return m_spinBoxList; }
    const QVector<QPushButton*>& getPushButtonList() const { return m_pushButtonList; }
    const QVector<QComboBox*>& getComboBoxList() const { return m_comboBoxList; }
    const QVector<QToolButton*>& getToolButtonList() const { return m_toolButtonList; }
    const QVector<QGridLayout*>& getGridLayoutList() const { return m_gridLayoutList; }
    const QVector<QCheckBox*>& getCheckBoxList() const { return m_checkBoxList; }
    const QVector<CSingleSlider*>& getSingleSliderList() const { return m_singleSliderList; }
    const QVector<CRangeSlider*>& getRangeSliderList() const { return m_rangeSliderList; }
    QGridLayout* getLayout() const { return m_pLayout; }
    QFont getFont() const { return m_font; }
    QColor getColor() const { return m_color; }

    // The address every signal carries; set by the host.
    QPoint m_ptIndex = QPoint(-1, -1);

signals:
    void SignalLineEdit_editingFinished(QPoint address, qint64 index);
    void SignalLineEdit_textChanged(QPoint address, qint64 index, QString text);
    void SignalSpinBox_valueChanged(QPoint address, qint64 index, qint64 value);
    void SignalPushButton_clicked(QPoint address, qint64 index);
    void SignalComboBox_currentIndexChanged(QPoint address, qint64 index, qint64 currentIndex);
    void SignalToolButton_actionTriggered(QPoint address, qint64 buttonIndex, qint64 actionIndex);
    void SignalFontChanged(QPoint address, QFont font);
    void SignalColorChanged(QPoint address, QColor color);
    void SignalTextChanged(QPoint address, QString text);
    void SignalComboBoxChanged(QPoint address, qint64 index);
    void SignalSpinBoxChanged(QPoint address, qint64 value);
    void SignalSliderChanged(QPoint address, double value);
    void SignalMinMaxChanged(QPoint address, QPointF value);
    void SignalCheckboxChanged(QPoint address, bool checked);
    void SignalButtonPressed(QPoint address);

private slots:
    void SlotLineEdit_editingFinished();
    void SlotLineEdit_textChanged(const QString& text);
    void SlotSpinBox_valueChanged(int value);
    void SlotPushButton_clicked();
    void SlotComboBox_currentIndexChanged(int index);
    void SlotToolButtonAction_triggered();
    void SlotChooseFont();
    void SlotChooseColor();
    void SlotTextChanged();
    void SlotComboBoxChanged(int index);
    void SlotSpinBoxChanged(int value);
    void SlotSpinBoxEditingFinished();
    void SlotSliderChanged(double value);
    void SlotMinIntChanged(int value);
    void SlotMaxIntChanged(int value);
    void SlotMinDoubleChanged(double value);
    void SlotMaxDoubleChanged(double value);
    void SlotCheckboxChecked();
    void SlotButtonClicked();

private:
    qint64 nextColumn() const;
    void place(QWidget* widget);
    // Colours the line edit by the check and answers whether the text passed.
    bool markChecked(QLineEdit* lineEdit, bool passed);
    // The sender's index among the line edits and whether its text passes its check.
    bool checkSender(qint64& index);
    QLineEdit* addPropertyLineEdit(QGridLayout* grid, const CDataProperty& property);
    // Writes a property's value into its field; a read-only field shows the
    // value from its start and carries it whole as its tool tip.
    static void showPropertyText(QLineEdit* lineEdit, const QString& text);
    // A button whose text is a value (the font's name) keeps room for it.
    static void keepTextWhole(QPushButton* button);
    QPushButton* addIconButton(QGridLayout* grid, const QString& iconPath);

    QGridLayout* m_pForm = nullptr;
    QGridLayout* m_pLayout = nullptr;
    bool m_bBlocking = false;
    QVector<QWidget*> m_itemList;
    qint64 m_nSpacerCount = 0;
    QVector<QLabel*> m_labelList;
    QPalette m_normalPalette;
    QVector<QLineEdit*> m_lineEditList;
    QVector<qint64> m_checkKindList;
    QVector<QSpinBox*> m_spinBoxList;
    QVector<QPushButton*> m_pushButtonList;
    QVector<QComboBox*> m_comboBoxList;
    QVector<QToolButton*> m_toolButtonList;
    QVector<QGridLayout*> m_gridLayoutList;
    QVector<QCheckBox*> m_checkBoxList;
    QVector<CSingleSlider*> m_singleSliderList;
    QVector<CRangeSlider*> m_rangeSliderList;
    QFont m_font;
    QColor m_color;
};
