// CDataPropertyPack is the base of everything in the analysis model that a
// property panel edits: a text-mode pack of the object's own settings plus an
// ordered list of property descriptors, with typed access by name and a
// notification whenever a descriptor's parameter really changes.
#pragma once

#include "simulation/dataproperty.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QVector>

class CDataPropertyPack : public CDataProperty
{
public:
    CDataPropertyPack();
    // Copies own parameters and descriptors; the copy starts without category icons.
    CDataPropertyPack(const CDataPropertyPack& other);
    // Replaces own parameters and descriptors; the icon table stays as it was.
    CDataPropertyPack& operator=(const CDataPropertyPack& other);
    ~CDataPropertyPack() override;

    QByteArray saveToByteArray() const override;
    // Appends the byte form CDataPropertyPack::saveToByteArray gives to the
    // end of bytes; when sized, after its length as QDataStream writes a byte
    // array's (the form of a larger record that holds it).
    void appendPropertyForm(QByteArray& bytes, bool sized) const;
    // Answers false and changes nothing when the bytes are corrupt; stored
    // descriptors overwrite those of the same name, others are ignored.
    bool loadFromByteArray(QByteArray bytes, double version) override;

    virtual void setDataProperty(const CDataProperty& property);
    // Sets each descriptor of the list in turn, with room made for all first.
    void setDataProperties(const QVector<CDataProperty>& properties);
    virtual void modifyProperty(QString name);
    virtual void propertyParameterChanged(QString name, QString parameter);

    // The spare empty descriptor when no descriptor has the name.
    CDataProperty& getDataProperty(const QString& name);
    const CDataProperty& getDataProperty(const QString& name) const;
    CDataProperty getDataPropertyCopy(const QString& name) const;
    const QVector<CDataProperty>& getDataPropertyList() const { return m_propertyList; }
    QStringList getCategoryNameList() const;
    QVector<CDataProperty> getCategoryPropertyList(const QString& category) const;

    void setPropertyParameter(const QString& name, const QString& parameter, const QString& value);
    void setPropertyParameter(const QString& name, const QString& parameter, const char* value);
    void setPropertyParameter(const QString& name, const QString& parameter, bool value);
    void setPropertyParameter(const QString& name, const QString& parameter, qint64 value);
    void setPropertyParameter(const QString& name, const QString& parameter, int value);
    void setPropertyParameter(const QString& name, const QString& parameter, QPoint value);
    void setPropertyParameter(const QString& name, const QString& parameter, QPointF value);
    void setPropertyParameter(const QString& name, const QString& parameter, double value);
    void setPropertyParameter(const QString& name, const QString& parameter, const QFont& value);
    void setPropertyParameter(const QString& name, const QString& parameter, const QColor& value);
    void setPropertyParameter(const QString& name, const QString& parameter, const DVector3D& value);

    QString getPropertyParameterString(const QString& name, const QString& parameter, const QString& def) const;
    qint64 getPropertyParameterInt(const QString& name, const QString& parameter, qint64 def) const;
    bool getPropertyParameterBool(const QString& name, const QString& parameter, bool def) const;
    double getPropertyParameterDouble(const QString& name, const QString& parameter, double def) const;
    QPoint getPropertyParameterQPoint(const QString& name, const QString& parameter, QPoint def) const;
    QPointF getPropertyParameterQPointF(const QString& name, const QString& parameter, QPointF def) const;
    QColor getPropertyParameterColor(const QString& name, const QString& parameter, const QColor& def) const;
    QFont getPropertyParameterFont(const QString& name, const QString& parameter, const QFont& def) const;
    DVector3D getPropertyParameterDVector3D(const QString& name, const QString& parameter,
                                            const DVector3D& def) const;
    QStringList getPropertyParameterStringList(const QString& name, const QString& parameter,
                                               const QStringList& def) const;

    void setPropertyValue(const QString& name, const QString& value);
    void setPropertyValue(const QString& name, const char* value);
    void setPropertyValue(const QString& name, bool value);
    void setPropertyValue(const QString& name, qint64 value);
    void setPropertyValue(const QString& name, int value);
    void setPropertyValue(const QString& name, QPointF value);
    void setPropertyValue(const QString& name, double value);
    void setPropertyValue(const QString& name, const QColor& value);
    QString getPropertyValueString(const QString& name, const QString& def) const;
    qint64 getPropertyValueInt(const QString& name, qint64 def) const;
    bool getPropertyValueBool(const QString& name, bool def) const;
    double getPropertyValueDouble(const QString& name, double def) const;
    QPointF getPropertyValueQPointF(const QString& name, QPointF def) const;
    QColor getPropertyValueColor(const QString& name, const QColor& def) const;
    DVector3D getPropertyValueDVector3D(const QString& name, const DVector3D& def) const;

    void setPropertyVisible(const QString& name, bool visible);
    void setPropertyIcon(const QString& category, const QString& iconPath);
    // The icon path of a category, empty when it has none.
    QString getPropertyIcon(const QString& category) const;

private:
    // Position of the first descriptor of the name, -1 when there is none.
    int indexOf(const QString& name) const;
    // The same for a change to the list: trusts the name index again first.
    int indexForChange(const QString& name);
    void rebuildNameIndex();
    template <typename T> void setTypedParameter(const QString& name, const QString& parameter, const T& value,
                                                 const T& def);

    CDataProperty m_spareProperty;
    QVector<CDataProperty> m_propertyList;
    // Where each name's first descriptor sits, so that a pack of hundreds of
    // descriptors is not searched from the front on every access. It is
    // trusted while no descriptor can have been renamed behind it: handing
    // out a modifiable descriptor or changing a "Name" parameter stops the
    // trust until the next change to the list rebuilds it. Const access only
    // reads it.
    QHash<QString, int> m_nameIndex;
    bool m_nameIndexTrusted = true;
    QStringList m_iconCategoryList;
    QStringList m_iconPathList;
};
