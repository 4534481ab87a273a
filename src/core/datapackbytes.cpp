// The byte form of CDataPack: saving, sizing and the bounded load of nested packs.
#include "core/datapack.h"
#include "core/internal/datapackbytes.h"

namespace {

const int kMaxSubjectDepth = 64;

} // namespace

QByteArray CDataPack::saveToByteArray() const
{
    QByteArray out;
    appendByteForm(out, false);
    return out;
}

template <typename Sink> void CDataPack::writeTables(Sink& sink) const
{
    sink.names(m_stringNameList);
    sink.names(m_stringValueList);
    sink.names(m_doubleNameList);
    sink.counted(m_doubleValueList);
    sink.names(m_intNameList);
    sink.counted(m_intValueList);
    sink.names(m_boolNameList);
    sink.counted(m_boolValueList);
    sink.names(m_pointNameList);
    sink.counted(m_pointValueList);
    sink.names(m_pointFNameList);
    sink.counted(m_pointFValueList);
    sink.names(m_colorNameList);
    sink.counted(m_colorValueList);
    sink.names(m_fontNameList);
    sink.counted(m_fontValueList);
    sink.names(m_intListNameList);
    sink.count(m_intListValueList.size());
    for (const QVector<long long>& list : m_intListValueList)
        sink.counted(list);
    sink.names(m_stringListNameList);
    sink.count(m_stringListValueList.size());
    for (const QStringList& list : m_stringListValueList)
        sink.names(list);
    sink.names(m_iVector3DNameList);
    sink.perName(m_iVector3DNameList, m_iVector3DValueList);
    sink.names(m_dVector3DNameList);
    sink.perName(m_dVector3DNameList, m_dVector3DValueList);
    sink.names(m_matrixNameList);
    sink.perName(m_matrixNameList, m_matrixValueList);
    sink.names(m_transformNameList);
    for (int i = 0; i < m_transformNameList.size(); ++i)
        sink.value(i < m_transformValueList.size() ? m_transformValueList[i].m_matrix : DMatrix4x4());
    sink.names(m_subjectNameList);
}

qint64 CDataPack::byteFormSize() const
{
    if (!m_keptByteForm.isEmpty())
        return m_keptByteForm.size();
    DataPackBytes::Counter c;
    writeTables(c);
    qint64 size = c.size();
    for (const CDataPack& subject : m_subjectList)
        size += 4 + subject.byteFormSize();
    return size;
}

void CDataPack::appendByteForm(QByteArray& bytes, bool sized) const
{
    const int start = bytes.size();
    if (!m_keptByteForm.isEmpty()) {
        if (!sized && bytes.isEmpty()) {
            bytes = m_keptByteForm;
            return;
        }
        DataPackBytes::Writer w(bytes);
        if (sized)
            w.count(m_keptByteForm.size());
        w.bytes(m_keptByteForm);
        w.finish();
        return;
    }
    DataPackBytes::Writer w(bytes);
    if (sized)
        w.count(0); // the length, once known
    writeTables(w);
    w.finish();
    for (const CDataPack& subject : m_subjectList)
        subject.appendByteForm(bytes, true);
    if (sized)
        qToBigEndian<quint32>(quint32(bytes.size() - start - 4), bytes.data() + start);
}

void CDataPack::keepByteForm()
{
    forgetByteForm();
    QByteArray bytes;
    appendByteForm(bytes, false);
    m_keptByteForm = bytes;
}

bool CDataPack::loadFromByteArray(QByteArray bytes, double version)
{
    return load(bytes, version, 0);
}

bool CDataPack::load(const QByteArray& bytes, double version, int depth)
{
    // Everything is read into a fresh pack first; this pack changes only
    // when the whole input was sound.
    CDataPack in;
    DataPackBytes::Reader r(bytes);

    const bool read =
        r.names(in.m_stringNameList) && DataPackBytes::readStrings(r, in.m_stringValueList) &&
        r.names(in.m_doubleNameList) && r.counted(in.m_doubleValueList, 8) &&
        r.names(in.m_intNameList) && r.counted(in.m_intValueList, 8) &&
        r.names(in.m_boolNameList) && r.counted(in.m_boolValueList, 1) &&
        r.names(in.m_pointNameList) && r.counted(in.m_pointValueList, 8) &&
        r.names(in.m_pointFNameList) && r.counted(in.m_pointFValueList, 16) &&
        r.names(in.m_colorNameList) && r.counted(in.m_colorValueList, 11) &&
        r.names(in.m_fontNameList) && r.counted(in.m_fontValueList, 43) &&
        r.names(in.m_intListNameList) && DataPackBytes::readIntLists(r, in.m_intListValueList) &&
        r.names(in.m_stringListNameList) && DataPackBytes::readStringLists(r, in.m_stringListValueList) &&
        r.names(in.m_iVector3DNameList) &&
        r.perName(in.m_iVector3DNameList.size(), in.m_iVector3DValueList, 24) &&
        r.names(in.m_dVector3DNameList) &&
        r.perName(in.m_dVector3DNameList.size(), in.m_dVector3DValueList, 24) &&
        r.names(in.m_matrixNameList) &&
        r.perName(in.m_matrixNameList.size(), in.m_matrixValueList, 128) &&
        r.names(in.m_transformNameList);
    if (!read)
        return false;

    // Every value table must hold exactly one value per name.
    if (in.m_stringNameList.size() != in.m_stringValueList.size() ||
        in.m_doubleNameList.size() != in.m_doubleValueList.size() ||
        in.m_intNameList.size() != in.m_intValueList.size() ||
        in.m_boolNameList.size() != in.m_boolValueList.size() ||
        in.m_pointNameList.size() != in.m_pointValueList.size() ||
        in.m_pointFNameList.size() != in.m_pointFValueList.size() ||
        in.m_colorNameList.size() != in.m_colorValueList.size() ||
        in.m_fontNameList.size() != in.m_fontValueList.size() ||
        in.m_intListNameList.size() != in.m_intListValueList.size() ||
        in.m_stringListNameList.size() != in.m_stringListValueList.size())
        return false;

    QVector<DMatrix4x4> transformMatrices;
    if (!r.perName(in.m_transformNameList.size(), transformMatrices, 128))
        return false;
    in.m_transformValueList.reserve(transformMatrices.size());
    for (const DMatrix4x4& m : transformMatrices) {
        CTransform t;
        t.setMatrix(m);
        in.m_transformValueList.append(t);
    }

    if (!r.names(in.m_subjectNameList))
        return false;
    if (!in.m_subjectNameList.isEmpty() && depth + 1 > kMaxSubjectDepth)
        return false;
    in.m_subjectList.reserve(in.m_subjectNameList.size());
    for (int i = 0; i < in.m_subjectNameList.size(); ++i) {
        QByteArray subjectBytes;
        if (!r.bytes(subjectBytes))
            return false;
        CDataPack subject;
        if (!subject.load(subjectBytes, version, depth + 1))
            return false;
        in.m_subjectList.append(std::move(subject));
    }

    in.reindexAllNames();
    copyContent(in);
    for (CDataPack& subject : m_subjectList) {
        subject.m_bTextMode = m_bTextMode;
        subject.setParentPack(this);
    }
    return true;
}
