// Test helpers for parameter packs: set and get any value type through a
// QVariant, a canonical text for values and whole packs (the same text the
// Python decoder prints), and a pack that holds every value type.
#pragma once

#include "core/datapack.h"

#include <QVariant>

Q_DECLARE_METATYPE(CTransform)

// A pack in text mode, as property packs are.
class CTextPack : public CDataPack
{
public:
    CTextPack() { m_bTextMode = 1; }
};

// Gives tests a look at the fields the public interface does not show
// (member pointers formed in the derived class reach them legally).
class CPackInspector : public CDataPack
{
public:
    static bool textMode(const CDataPack& p) { return p.*(&CPackInspector::m_bTextMode) == 1; }
    static const CDataPack* parentOf(const CDataPack& p) { return p.*(&CPackInspector::m_pParentPack); }
    static const QVector<CDataPack>& subjects(const CDataPack& p) { return p.*(&CPackInspector::m_subjectList); }
    static const QVector<CTransform>& transforms(const CDataPack& p)
    {
        return p.*(&CPackInspector::m_transformValueList);
    }
};

// The typed set and get matching the variant's type.
void setVariant(CDataPack& pack, const QString& key, const QVariant& value, const QVariant& def);
QVariant getVariant(const CDataPack& pack, const QString& key, const QVariant& def);
// The name list of the table that holds values of the variant's type.
QStringList namesOfType(const CDataPack& pack, const QVariant& sample, const QString& prefix);

// Exact text of a value: doubles as the hex of their IEEE bits.
QString valueText(const QVariant& value);
// Every table and subject, depth first, one line per entry.
QString dumpPack(const CDataPack& pack);

// Every value type, non-ASCII names, and subjects three levels deep.
CDataPack richPack();

QByteArray hexOfDouble(double v);
