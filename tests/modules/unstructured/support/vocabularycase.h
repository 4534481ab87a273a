// One choice of a solver vocabulary as a table row: its value list, its
// display-name list and its word list (each empty where the choice has none),
// compared whole with what the row expects, and the combo-box texts that
// filling a box from the value list gives.
#pragma once

#include <QMetaType>
#include <QStringList>
#include <QTest>
#include <QVector>

struct SVocabularyCase
{
    QVector<int> values;
    QStringList shown;
    QStringList words;
};
Q_DECLARE_METATYPE(SVocabularyCase)

namespace vocabularycase {

// The texts of a combo box filled by walking the value list and taking the
// display name at each value.
inline QStringList comboTexts(const QVector<int>& values, const QStringList& shown)
{
    QStringList texts;
    for (int value : values) {
        texts.append(value >= 0 && value < shown.size() ? shown.at(value) : QStringLiteral("<missing>"));
    }
    return texts;
}

inline void addColumns()
{
    QTest::addColumn<SVocabularyCase>("actual");
    QTest::addColumn<SVocabularyCase>("expected");
}

inline void row(const char* name, const SVocabularyCase& actual, const SVocabularyCase& expected)
{
    QTest::newRow(name) << actual << expected;
}

inline void check()
{
    QFETCH(SVocabularyCase, actual);
    QFETCH(SVocabularyCase, expected);
    QCOMPARE(actual.values, expected.values);
    QCOMPARE(actual.shown, expected.shown);
    QCOMPARE(actual.words, expected.words);
}

} // namespace vocabularycase
