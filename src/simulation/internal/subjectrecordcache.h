// CSubjectRecordCache keeps, for each evaluated item of a load filter in
// item order, the records already integrated for it: one per time code,
// keyed by the exact time code, each with a flag that marks it for
// integrating anew. A rebuild reuses what is cached and valid and
// integrates the rest. Header-only: the kinds store their own record types.
#pragma once

#include <QVector>

template <typename Record> class CSubjectRecordCache
{
public:
    int itemCount() const { return m_entries.size(); }

    // An empty entry for an item appended to the evaluated items.
    void appendItem() { m_entries.append(SEntry()); }
    // Drops the entry of the item at the index; those after it move up.
    void removeItem(int item)
    {
        if (item >= 0 && item < m_entries.size())
            m_entries.remove(item);
    }
    // Marks every record of the item (-1: of every item) for integrating anew.
    void invalidate(int item)
    {
        for (int n = 0; n < m_entries.size(); ++n)
            if (item < 0 || n == item)
                m_entries[n].valid.fill(false);
    }

    // Gives the item one record per time code: a valid cached record of
    // exactly that time code (the first equal entry counts), else what
    // integrate(timeCode) returns. Afterwards the item holds exactly those
    // records, in that order, all valid; records of other time codes are
    // dropped. Returns how many records were integrated.
    template <typename Integrate> int refresh(int item, const QVector<double>& timeCodes, Integrate integrate)
    {
        if (item < 0 || item >= m_entries.size())
            return 0;
        SEntry& entry = m_entries[item];
        QVector<Record> records;
        records.reserve(timeCodes.size());
        int integrated = 0;
        for (int level = 0; level < timeCodes.size(); ++level) {
            const int at = find(entry, timeCodes.at(level));
            if (at >= 0) {
                records.append(entry.records.at(at));
            } else {
                records.append(integrate(timeCodes.at(level)));
                ++integrated;
            }
        }
        entry.timeCodes = timeCodes;
        entry.valid = QVector<bool>(timeCodes.size(), true);
        entry.records = records;
        return integrated;
    }

    // Whether refresh would take the item's record of the time code from
    // the cache (a valid one of exactly that code) instead of integrating.
    bool holds(int item, double timeCode) const
    {
        return item >= 0 && item < m_entries.size() && find(m_entries.at(item), timeCode) >= 0;
    }

    // The item's record at the position in its time codes, or null.
    const Record* record(int item, int level) const
    {
        if (item < 0 || item >= m_entries.size())
            return nullptr;
        const SEntry& entry = m_entries.at(item);
        return level >= 0 && level < entry.records.size() ? &entry.records.at(level) : nullptr;
    }

private:
    struct SEntry
    {
        QVector<double> timeCodes;
        QVector<bool> valid;
        QVector<Record> records;
    };

    // The first cached entry of exactly the time code, when it is still valid.
    static int find(const SEntry& entry, double timeCode)
    {
        const int first = entry.timeCodes.indexOf(timeCode);
        return first >= 0 && entry.valid.at(first) ? first : -1;
    }

    QVector<SEntry> m_entries;
};
