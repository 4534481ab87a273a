// CDataProperty describes one user-editable setting of a data filter, an
// analysis item or a data source: its key, label, group, editor kind, value and
// the editor's settings, all kept as text in a parameter pack.
#pragma once

#include "core/datapack.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

// The editor kind of a descriptor (its "Property" parameter).
enum Property_e : qint64
{
    PROPERTY_TEXT = 0,
    PROPERTY_TEXT_NO_EDITOR = 1,
    PROPERTY_COLOR = 2,
    PROPERTY_FONT = 3,
    PROPERTY_COMBOBOX = 4,
    PROPERTY_TEXT_BUTTON = 5,
    PROPERTY_BUTTON = 6,
    PROPERTY_CHECKBOX = 7,
    PROPERTY_SPINBOX = 8,
    PROPERTY_SINGLE_RANGE = 9,
    PROPERTY_DOUBLE_RANGE = 10,
    PROPERTY_LABEL = 11,
    PROPERTY_NONE = 12
};

class CDataProperty : public CDataPack
{
public:
    // An empty text-mode descriptor.
    CDataProperty();
    CDataProperty(QString category, QString name, QString text, Property_e kind, QString value);
    CDataProperty(const CDataProperty& other) = default;
    // Moves (a growing list of descriptors moves them rather than copying
    // every table of each).
    CDataProperty(CDataProperty&& other) noexcept = default;
    CDataProperty& operator=(const CDataProperty& other) = default;
    ~CDataProperty() override;

    QString getName() const;
    void setName(QString name);
    QString getCategory() const;
    QString getText() const;
    bool getIsVisible() const;

    static CDataProperty LabelProperty(QString category, QString name, QString text, bool bold);
    static CDataProperty ComboBoxProperty(QString category, QString name, QString text, QStringList possibleValues,
                                          QString value);
    static CDataProperty SpinBoxProperty(QString category, QString name, QString text, QPoint range,
                                         QString specialValueText, QString value, bool includeSlider);
    static CDataProperty ButtonProperty(QString category, QString name, QString text, QString value);
    static CDataProperty TextProperty(QString category, QString name, QString text, bool readOnly,
                                      QString placeHolder, QString value, qint64 validator);
    static CDataProperty TextButtonProperty(QString category, QString name, QString text, QString placeHolder,
                                            QString icon, QString value, bool readOnly, qint64 validator);
    static CDataProperty DoubleRangeProperty(QString category, QString name, QString text, QPointF range,
                                             QPointF value, bool isInt, bool includeSpinbox);
    static CDataProperty SingleRangeProperty(QString category, QString name, QString text, QPointF range,
                                             double value, bool isInt);
    static CDataProperty MinMaxRangeProperty(QString category, QString name, QString text, QPointF range,
                                             QPointF value, bool isInt);
};
