// CDataProperty: the descriptor constructor, its accessors and the factories.
#include "simulation/dataproperty.h"

namespace {
// The point defaults carry 999999 in both coordinates, matching the plain number defaults used
// further down.
const QPoint kUnsetPoint(999999, 999999);
const QPointF kUnsetPointF(999999.0, 999999.0);
const QString kEmpty;
} // namespace

CDataProperty::CDataProperty()
{
    m_bTextMode = 1;
}

CDataProperty::CDataProperty(QString category, QString name, QString text, Property_e kind, QString value)
{
    // Text mode is switched on ahead of the first setParameter call, so all five parameters are
    // stored with it on.
    m_bTextMode = 1;
    setParameter(QStringLiteral("Category"), category, kEmpty);
    setParameter(QStringLiteral("Name"), name, kEmpty);
    setParameter(QStringLiteral("Text"), text, kEmpty);
    // The kind is stored as its enum number, so PROPERTY_COMBOBOX goes in as 4. The default 12 is
    // PROPERTY_NONE. Renumbering the enum would change the meaning of descriptors already saved.
    setParameter(QStringLiteral("Property"), static_cast<long long>(kind), 12LL);
    setParameter(QStringLiteral("Value"), value, kEmpty);
}

CDataProperty::~CDataProperty() = default;

QString CDataProperty::getName() const
{
    return getParameterString(QStringLiteral("Name"), kEmpty);
}

void CDataProperty::setName(QString name)
{
    // CDataPropertyPack finds descriptors by this text. A rename of one it holds goes through its
    // modifiable getDataProperty, which stops trusting the name index for that reason.
    setParameter(QStringLiteral("Name"), name, kEmpty);
}

QString CDataProperty::getCategory() const
{
    return getParameterString(QStringLiteral("Category"), kEmpty);
}

QString CDataProperty::getText() const
{
    return getParameterString(QStringLiteral("Text"), kEmpty);
}

bool CDataProperty::getIsVisible() const
{
    // A descriptor without an IsVisible parameter counts as visible, so only an explicit false
    // hides it. CDataPropertyPack::setPropertyVisible writes the same key.
    return getParameterBool(QStringLiteral("IsVisible"), true);
}

CDataProperty CDataProperty::LabelProperty(QString category, QString name, QString text, bool bold)
{
    // A label has no value of its own, so the constructor gets an empty string.
    CDataProperty p(category, name, text, PROPERTY_LABEL, QString());
    p.setParameter(QStringLiteral("IsBold"), bold, true);
    return p;
}

CDataProperty CDataProperty::ComboBoxProperty(QString category, QString name, QString text,
                                              QStringList possibleValues, QString value)
{
    CDataProperty p(category, name, text, PROPERTY_COMBOBOX, value);
    // The choices are stored as given and value is not compared with them, so a caller can pass a
    // value that is not in the list.
    p.setParameter(QStringLiteral("PossibleValues"), possibleValues, QStringList());
    return p;
}

CDataProperty CDataProperty::SpinBoxProperty(QString category, QString name, QString text, QPoint range,
                                             QString specialValueText, QString value, bool includeSlider)
{
    CDataProperty p(category, name, text, PROPERTY_SPINBOX, value);
    // The range is one QPoint, so its two numbers are integers; the range factories further down
    // take a QPointF instead. The value stays text and is not clamped to the range here.
    p.setParameter(QStringLiteral("Range"), range, kUnsetPoint);
    p.setParameter(QStringLiteral("SpecialValueText"), specialValueText, kEmpty);
    p.setParameter(QStringLiteral("IncludeSlider"), includeSlider, true);
    return p;
}

CDataProperty CDataProperty::ButtonProperty(QString category, QString name, QString text, QString value)
{
    CDataProperty p(category, name, text, PROPERTY_BUTTON, QString());
    p.setParameter(QStringLiteral("Value"), value, kEmpty);
    return p;
}

CDataProperty CDataProperty::TextProperty(QString category, QString name, QString text, bool readOnly,
                                          QString placeHolder, QString value, qint64 validator)
{
    CDataProperty p(category, name, text, PROPERTY_TEXT, value);
    p.setParameter(QStringLiteral("IsReadOnly"), readOnly, true);
    p.setParameter(QStringLiteral("PlaceHolder"), placeHolder, kEmpty);
    // The cast selects the long long form of setParameter, and the default has the same type so
    // that both arguments agree.
    p.setParameter(QStringLiteral("Validator"), static_cast<long long>(validator), 999999LL);
    return p;
}

CDataProperty CDataProperty::TextButtonProperty(QString category, QString name, QString text, QString placeHolder,
                                                QString icon, QString value, bool readOnly, qint64 validator)
{
    // Takes the same read-only, placeholder and validator settings as TextProperty, under the same
    // keys, and adds the icon.
    CDataProperty p(category, name, text, PROPERTY_TEXT_BUTTON, value);
    p.setParameter(QStringLiteral("Icon"), icon, kEmpty);
    p.setParameter(QStringLiteral("PlaceHolder"), placeHolder, kEmpty);
    p.setParameter(QStringLiteral("IsReadOnly"), readOnly, true);
    p.setParameter(QStringLiteral("Validator"), static_cast<long long>(validator), 999999LL);
    return p;
}

CDataProperty CDataProperty::DoubleRangeProperty(QString category, QString name, QString text, QPointF range,
                                                 QPointF value, bool isInt, bool includeSpinbox)
{
    // The constructor accepts only text values, so it is given an empty one and the pair is
    // written over the same Value key straight after. Both numbers travel in one QPointF: a
    // selection from 2 to 5 can be passed as QPointF(2, 5).
    CDataProperty p(category, name, text, PROPERTY_DOUBLE_RANGE, QString());
    p.setParameter(QStringLiteral("Value"), value, kUnsetPointF);
    p.setParameter(QStringLiteral("Range"), range, kUnsetPointF);
    p.setParameter(QStringLiteral("IsInt"), isInt, true);
    p.setParameter(QStringLiteral("IncludeSpinbox"), includeSpinbox, true);
    return p;
}

CDataProperty CDataProperty::SingleRangeProperty(QString category, QString name, QString text, QPointF range,
                                                 double value, bool isInt)
{
    // As with the double range, the empty text is only a placeholder until the number is written
    // to Value.
    CDataProperty p(category, name, text, PROPERTY_SINGLE_RANGE, QString());
    p.setParameter(QStringLiteral("Value"), value, 999999.0);
    p.setParameter(QStringLiteral("Range"), range, kUnsetPointF);
    p.setParameter(QStringLiteral("IsInt"), isInt, true);
    return p;
}

CDataProperty CDataProperty::MinMaxRangeProperty(QString category, QString name, QString text, QPointF range,
                                                 QPointF value, bool isInt)
{
    // Shares PROPERTY_DOUBLE_RANGE with DoubleRangeProperty, so the kind alone does not tell the
    // two apart. IncludeSpinbox is not written here, which means a reader gets whatever default it
    // passes for that key.
    CDataProperty p(category, name, text, PROPERTY_DOUBLE_RANGE, QString());
    p.setParameter(QStringLiteral("Value"), value, kUnsetPointF);
    p.setParameter(QStringLiteral("Range"), range, kUnsetPointF);
    p.setParameter(QStringLiteral("IsInt"), isInt, true);
    return p;
}
