// CDataPack is the keyed parameter store behind the preferences, documents,
// items, solver settings and property packs. A dotted key walks through nested
// packs (subjects); its last segment names a value in one of fourteen typed
// tables. Every set and get passes the key's default: a value equal to its
// default is not stored. The byte form is deterministic, so equal content in
// equal order gives equal bytes.
#pragma once

#include "core/dmatrix4x4.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "core/transform.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class CDataPack
{
public:
    CDataPack();
    CDataPack(const CDataPack& other);
    CDataPack(CDataPack&& other) noexcept;
    CDataPack& operator=(const CDataPack& other);
    virtual ~CDataPack();

    // ---- Virtual operations, in their fixed order --------------------------
    // Assigns *other to this pack as operator= does.
    virtual void copyData(const CDataPack* other);
    virtual QByteArray saveToByteArray() const;
    // Replaces the content by the byte form. Returns false, leaving the pack
    // exactly as it was, when the bytes are truncated or corrupt. The version
    // is the data version of the carrying record; it does not change reading.
    virtual bool loadFromByteArray(QByteArray bytes, double version);
    virtual bool isEmpty() const;
    virtual void setParentPack(CDataPack* parent);
    virtual CDataPack* getParentPack() const;
    // Names of the subjects under a prefix ("" for this pack's own).
    virtual QStringList getSubParameterNameList(QString prefix) const;
    // The subject names under a prefix that are base-10 integers.
    virtual QVector<long long> getSubParameterIdList(QString prefix) const;
    // Exchanges the subjects at positions a and b under the prefix; with
    // keepNames the names stay in place and the contents move.
    virtual void swapSubParameterOrder(QString prefix, long long a, long long b, bool keepNames);
    virtual QVector<long long> convertToIntList(QVector<IVector3D> list) const;
    virtual QVector<IVector3D> convertToIVector3DList(QVector<long long> list) const;
    virtual QVector<DVector3D> convertToDVector3DList(QVector<double> list) const;
    virtual QVector<double> convertToDoubleList(QVector<DVector3D> list) const;
    // getParameterString("group.name", def).
    virtual QString getSubParameterString(QString group, QString name, QString def) const;
    // The same "group.name" key for the other kinds.
    long long getSubParameterInt(QString group, QString name, long long def) const;
    bool getSubParameterBool(QString group, QString name, bool def) const;
    double getSubParameterDouble(QString group, QString name, double def) const;
    void setSubParameter(QString group, QString name, bool value, bool def);
    void setSubParameter(QString group, QString name, long long value, long long def);
    void setSubParameter(QString group, QString name, double value, double def);
    void setSubParameter(QString group, QString name, QString value, QString def);
    // A copy of the subject the key leads to; an empty pack when there is none.
    virtual CDataPack getDataPack(QString key) const;
    // Copies the pack into the subject the key leads to, creating subjects on the way.
    virtual void setDataPack(QString key, const CDataPack& pack);

    // ---- Comparison and subjects -------------------------------------------
    // Byte-wise equality of the byte forms (order-sensitive).
    bool operator==(const CDataPack& other) const;
    // Appends a new empty subject and returns its index.
    long long addSubject(QString name);
    // Removes the subject at the index when it is empty.
    void clearEmptySubject(long long index);

    // ---- Name lists under a prefix -----------------------------------------
    QStringList getStringParameterNameList(QString prefix) const;
    QStringList getDoubleParameterNameList(QString prefix) const;
    QStringList getIntParameterNameList(QString prefix) const;
    QStringList getBoolParameterNameList(QString prefix) const;
    QStringList getQPointParameterNameList(QString prefix) const;
    QStringList getQPointFParameterNameList(QString prefix) const;
    QStringList getColorParameterNameList(QString prefix) const;
    QStringList getFontParameterNameList(QString prefix) const;
    QStringList getIntListParameterNameList(QString prefix) const;
    QStringList getStringListParameterNameList(QString prefix) const;
    QStringList getIVector3DParameterNameList(QString prefix) const;
    QStringList getDVector3DParameterNameList(QString prefix) const;
    QStringList getMatrix4x4ParameterNameList(QString prefix) const;
    QStringList getTransformParameterNameList(QString prefix) const;

    // ---- Typed sets: (key, value, default) ---------------------------------
    void setParameter(QString key, QString value, QString def);
    void setParameter(QString key, const char* value, QString def);
    void setParameter(QString key, const char* value, const char* def);
    void setParameter(QString key, double value, double def);
    void setParameter(QString key, long long value, long long def);
    void setParameter(QString key, bool value, bool def);
    void setParameter(QString key, QPoint value, QPoint def);
    void setParameter(QString key, QPointF value, QPointF def);
    void setParameter(QString key, QColor value, QColor def);
    void setParameter(QString key, QFont value, QFont def);
    void setParameter(QString key, QStringList value, QStringList def);
    void setParameter(QString key, QVector<long long> value, QVector<long long> def);
    void setParameter(QString key, IVector3D value, IVector3D def);
    void setParameter(QString key, DVector3D value, DVector3D def);
    void setParameter(QString key, DMatrix4x4 value, DMatrix4x4 def);
    void setParameter(QString key, CTransform value, CTransform def);
    // Kept flattened (x, y, z of each vector) in the int-list table.
    void setParameter(QString key, QVector<IVector3D> value, QVector<IVector3D> def);

    // ---- Typed gets: (key, default) ----------------------------------------
    QString getParameterString(QString key, QString def) const;
    double getParameterDouble(QString key, double def) const;
    long long getParameterInt(QString key, long long def) const;
    bool getParameterBool(QString key, bool def) const;
    QPoint getParameterQPoint(QString key, QPoint def) const;
    QPointF getParameterQPointF(QString key, QPointF def) const;
    QColor getParameterColor(QString key, QColor def) const;
    QFont getParameterFont(QString key, QFont def) const;
    QStringList getParameterStringList(QString key, QStringList def) const;
    QVector<long long> getParameterIntList(QString key, QVector<long long> def) const;
    IVector3D getParameterIVector3D(QString key, IVector3D def) const;
    DVector3D getParameterDVector3D(QString key, DVector3D def) const;
    DMatrix4x4 getParameterMatrix4x4(QString key, DMatrix4x4 def) const;
    CTransform getParameterTransform(QString key, CTransform def) const;
    QVector<IVector3D> getParameterIVector3DList(QString key, QVector<IVector3D> def) const;
    // Only a text-mode pack holds lists of doubles; a typed pack gives the default.
    QVector<double> getParameterDoubleList(QString key, QVector<double> def) const;

    // ---- Group operations; "*" as a whole segment is a wildcard ------------
    // Forces stored values into [min, max]; values equal to 999999 (unset) are left alone.
    void clampParameter(QString key, double min, double max, double def);
    void clampParameter(QString key, long long min, long long max, long long def);
    void clampParameter(QString key, QPoint min, QPoint max, QPoint def);
    void clampParameter(QString key, QPointF min, QPointF max, QPointF def);
    void clampParameter(QString key, IVector3D min, IVector3D max, IVector3D def);
    void clampParameter(QString key, DVector3D min, DVector3D max, DVector3D def);
    // Removes whole subjects; table entries are never touched.
    void clearSubParameter(QString key);
    // Adds the offset to subject names that are integers.
    void applySubParameterOffset(QString key, long long offset);
    // Renames a subject path level by level; a taken target name stops it.
    void swapSubParameter(QString fromKey, QString toKey);

    // ---- Byte form in place --------------------------------------------------
    // Appends the byte form CDataPack::saveToByteArray gives (this pack's
    // tables and subjects) to the end of bytes; when sized, after its length
    // as QDataStream writes a byte array's. Forms that hold many packs write
    // them in place this way instead of through an array each.
    void appendByteForm(QByteArray& bytes, bool sized) const;
    // The length of that byte form, without writing it (so that a record of
    // many packs can make room for them at once).
    qint64 byteFormSize() const;
    // Keeps the pack's byte form as it is now, so that its saves, and those
    // of its copies, copy the kept bytes until the pack next changes: for
    // packs that are copied many times and seldom changed, such as the
    // descriptors every data filter starts with.
    void keepByteForm();

    // Whether the last set that reached this pack's tables changed the value in effect.
    bool isParameterChanged() const { return m_bParameterChanged; }

protected:
    template <typename T> struct Table;

    // Called after every typed set of a key of this pack (not of its subjects
    // on their own); packs that keep copies of values refresh them here.
    virtual void parameterSet(const QString&) {}

    unsigned char m_bTextMode = 0;     // 1: every value is kept as text
    CDataPack* m_pParentPack = nullptr;
    QStringList m_stringNameList;
    QStringList m_stringValueList;
    QStringList m_doubleNameList;
    QVector<double> m_doubleValueList;
    QStringList m_intNameList;
    QVector<long long> m_intValueList;
    QStringList m_boolNameList;
    QVector<bool> m_boolValueList;
    QStringList m_pointNameList;
    QVector<QPoint> m_pointValueList;
    QStringList m_pointFNameList;
    QVector<QPointF> m_pointFValueList;
    QStringList m_colorNameList;
    QVector<QColor> m_colorValueList;
    QStringList m_fontNameList;
    QVector<QFont> m_fontValueList;
    QStringList m_intListNameList;
    QVector<QVector<long long>> m_intListValueList;
    QStringList m_iVector3DNameList;
    QVector<IVector3D> m_iVector3DValueList;
    QStringList m_dVector3DNameList;
    QVector<DVector3D> m_dVector3DValueList;
    QStringList m_stringListNameList;
    QVector<QStringList> m_stringListValueList;
    QStringList m_matrixNameList;
    QVector<DMatrix4x4> m_matrixValueList;
    QStringList m_transformNameList;
    QVector<CTransform> m_transformValueList;
    QStringList m_subjectNameList;
    QVector<CDataPack> m_subjectList;
    bool m_bParameterChanged = true;

private:
    // The byte form keepByteForm kept; empty when none is kept (a byte form
    // is never empty).
    QByteArray m_keptByteForm;

    // Keyed lookup of the name lists: per table (in the order of the byte
    // form) and for the subjects (the last), each name's first position.
    // A list of more than kIndexedSize names always has its map, exact after
    // every change; a shorter list has none and is scanned. Only changes
    // write the maps, so concurrent reads of a pack stay reads.
    enum { kIndexedSize = 16, kSubjectIndex = 14 };
    std::array<QHash<QString, int>, 15> m_nameIndex;

    // Walks the tables in the order of the byte form, then the subjects' names.
    template <typename Sink> void writeTables(Sink& sink) const;
    template <typename T> void setTyped(const QString& key, const T& value, const T& def);
    template <typename T> T getTyped(const QString& key, const T& def) const;
    template <typename T> void setLeaf(const QString& key, const T& value, const T& def);
    template <typename T> T getLeaf(const QString& key, const T& def) const;
    template <typename T> QStringList nameList(const QString& prefix) const;
    template <typename Leaf> void walk(const QString& key, const Leaf& leaf);
    template <typename T> void clampLeaf(const QString& segment, const T& min, const T& max, const T& def);
    int findSubject(const QString& name) const;
    // The first position of a name in the list whose map is m_nameIndex[index].
    int findName(int index, const QStringList& names, const QString& name) const;
    // Keep the map of a list exact after its last name was appended, after
    // the name at a position was removed, or after any other change.
    void nameAppended(int index, const QStringList& names);
    void nameRemoved(int index, const QStringList& names, int position, const QString& removed);
    void reindexNames(int index, const QStringList& names);
    void reindexAllNames();
    // Every change to the tables or subjects drops the kept byte form first.
    void forgetByteForm() { m_keptByteForm.clear(); }
    void copyContent(const CDataPack& other);
    bool load(const QByteArray& bytes, double version, int depth);
};
