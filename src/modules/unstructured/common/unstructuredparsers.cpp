// Reads the Selka and Dravo help texts and the species database line by line
// into the process-wide lists of the two vocabularies.
#include "modules/unstructured/common/unstructuredparsers.h"

#include "core/documentgui.h"
#include "modules/unstructured/common/internal/unstructuredresources.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/dravo/internal/dravovocabularystore.h"
#include "modules/unstructured/selka/internal/selkavocabularystore.h"
#include "modules/unstructured/selka/selkavocabulary.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QVector>

namespace {

// The paths live in a function-local static, set to the defaults on the first call. Returning a
// reference lets setUnstructuredResourcePaths overwrite them in place for later reads.
SUnstructuredResourcePaths& resourcePaths()
{
    static SUnstructuredResourcePaths paths = defaultUnstructuredResourcePaths();
    return paths;
}

// The order matters: ExtractComponents puts this list at the head of the components, and its first
// kFiveSpecies entries form the five-species set.
const QStringList& airSpecies()
{
    static const QStringList species = {"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"};
    return species;
}

// Length of the prefix of airSpecies() that makes up the smaller set: N2, O2, NO, N and O.
// Reordering that list changes which species these are.
constexpr int kFiveSpecies = 5;

// The lists one help-text parser fills: plot and log names with their
// descriptions, one list per scope.
struct SParameterLists
{
    // Each pointer addresses the first element of an array indexed by scope, with at least
    // scopeCount elements. The arrays belong to the vocabulary store; this struct just borrows
    // them.
    QStringList* plotNames;
    QStringList* plotDescriptions;
    QStringList* logNames;
    QStringList* logDescriptions;
};

// The kind of block the reader is in. Entries met under BLOCK_NONE are dropped.
enum BlockKind_e
{
    BLOCK_NONE,
    BLOCK_PLOT,
    BLOCK_LOG
};

// The text before the first closing character (the whole text when there is
// none) with every opening character removed.
QString bracketName(const QString& line, QChar open, QChar close)
{
    // indexOf gives -1 when the closing character is absent, and QString::left takes a negative
    // length as the whole string. "{-plot} text" becomes "-plot", and so does the unclosed
    // "{-plot".
    QString name = line.left(line.indexOf(close));
    name.remove(open);
    return name;
}

// Reads one help text. scopeOf maps a section name to its scope, or to
// scopeCount when no scope lists it.
template <class ScopeOf>
void readHelpText(const QString& path, int scopeCount, ScopeOf scopeOf, const SParameterLists& lists)
{
    // Has to come before the open, because the default paths start with ":/" and are looked up
    // among Qt's registered resources.
    registerUnstructuredResources();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QTextStream stream(&file);
    // Set before the first read, since otherwise the stream would decode with the codec of the
    // system locale.
    stream.setCodec("UTF-8");
    // Starting at scopeCount means "no scope", so entries ahead of the first section heading are
    // dropped.
    int scope = scopeCount;
    BlockKind_e kind = BLOCK_NONE;
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            scope = scopeOf(bracketName(line, QLatin1Char('['), QLatin1Char(']')));
            // A section does not inherit the block of the one before it: its entries count only
            // after a block heading of its own.
            kind = BLOCK_NONE;
            continue;
        }
        if (line.startsWith(QLatin1Char('{'))) {
            const QString block = bracketName(line, QLatin1Char('{'), QLatin1Char('}'));
            // Any other block name selects BLOCK_NONE, which skips its entries until the next
            // heading that is known.
            kind = block == QLatin1String("-plot") ? BLOCK_PLOT
                   : block == QLatin1String("-log") ? BLOCK_LOG
                                                    : BLOCK_NONE;
            continue;
        }
        // This test also guards the array indexing below. It recognises scopeCount alone as "no
        // scope", so scopeOf must return either that or a valid index.
        if (kind == BLOCK_NONE || scope == scopeCount || !line.startsWith(QLatin1Char('<'))) {
            continue;
        }
        // The name runs to the first ">", the description to the second.
        const int first = line.indexOf(QLatin1Char('>'));
        // For "<cfl>a b>c" the first ">" is at 4 and the second at 8. The name is "cfl", and the
        // description is the 8 - 4 - 1 = 3 characters "a b".
        QString name = line.left(first);
        name.remove(QLatin1Char('<'));
        QString description;
        if (first >= 0) {
            const int second = line.indexOf(QLatin1Char('>'), first + 1);
            // A length of -1 makes mid() take the rest of the line, so an entry without a second
            // ">" keeps its full text as description.
            description = line.mid(first + 1, second < 0 ? -1 : second - first - 1).trimmed();
        }
        QStringList& names = kind == BLOCK_PLOT ? lists.plotNames[scope] : lists.logNames[scope];
        QStringList& descriptions = kind == BLOCK_PLOT ? lists.plotDescriptions[scope] : lists.logDescriptions[scope];
        if (names.contains(name)) {
            continue;
        }
        // Name and description are appended together, even when the description is empty, because
        // the two lists are matched by index.
        names.append(name);
        descriptions.append(description);
    }
}

// Shows a message box when a document GUI exists and otherwise writes to the Qt log, so the parser
// also works in a process without a GUI.
void reportReadError(const QString& text)
{
    const QString title = QCoreApplication::translate("CSelkaModule", "Read Error");
    if (IDocumentGui* gui = DocumentGui()) {
        gui->showCriticalMessage(title, text);
    } else {
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
    }
}

} // namespace

void extractSelkaData()
{
    SSelkaVocabularyStore& store = selkaVocabularyStore();
    readHelpText(
        resourcePaths().selkaHelpPath, SSelkaVocabularyStore::kScopeCount,
        [](const QString& section) {
            // The first scope whose header list contains the section wins. An unlisted section
            // yields SELKA_SCOPE_NONE, which must equal kScopeCount for readHelpText to skip it.
            for (int scope = SELKA_SCOPE_BLOCKS; scope < SELKA_SCOPE_NONE; ++scope) {
                if (getSelkaScopeHeaderList(static_cast<SelkaScope_e>(scope)).contains(section)) {
                    return scope;
                }
            }
            return int(SELKA_SCOPE_NONE);
        },
        {store.g_sSelkaPlotParameterExtractedNames, store.g_sSelkaPlotParameterExtractedDescription,
         store.g_sSelkaLogParameterExtractedNames, store.g_sSelkaLogParameterExtractedDescription});
}

void extractDravoData()
{
    SDravoVocabularyStore& store = dravoVocabularyStore();
    readHelpText(
        resourcePaths().dravoHelpPath, SDravoVocabularyStore::kScopeCount,
        [](const QString& section) {
            // Same search as for Selka: DRAVO_SCOPE_NONE has to stay equal to the Dravo store's
            // kScopeCount.
            for (int scope = DRAVO_SCOPE_BLOCKS; scope < DRAVO_SCOPE_NONE; ++scope) {
                if (getDravoScopeHeaderList(static_cast<DravoScope_e>(scope)).contains(section)) {
                    return scope;
                }
            }
            return int(DRAVO_SCOPE_NONE);
        },
        {store.g_sDravoPlotParameterExtractedNames, store.g_sDravoPlotParameterExtractedDescription,
         store.g_sDravoLogParameterExtractedNames, store.g_sDravoLogParameterExtractedDescription});
}

void ExtractComponents()
{
    registerUnstructuredResources();
    const QString path = resourcePaths().thermoPath;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reportReadError(QCoreApplication::translate("CSelkaModule", "Failed to load components"));
        return;
    }
    // Built aside and published whole.
    QStringList components = airSpecies();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString line;
    while (stream.readLineInto(&line)) {
        // The line is deliberately tested untrimmed here, unlike in readHelpText: a leading space
        // is what marks a line to skip.
        if (line.isEmpty() || line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1String("END"))
            || line.startsWith(QLatin1Char('-'))) {
            continue;
        }
        // The name is the text before the first space, so "H2O  text" gives "H2O".
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        // Air species are already at the head of the list, and a second copy from the database
        // would list them twice.
        if (name.contains(QLatin1Char(',')) || airSpecies().contains(name)) {
            continue;
        }
        components.append(name);
    }
    // The position lists are rebuilt, not appended to: the parser runs once
    // for each module that reads the database.
    QVector<qint64> five;
    QVector<qint64> eleven;
    // The air species lead the list, so the positions come out as 0 to 4 for the five-species set
    // and 0 to 10 for the eleven.
    for (int k = 0; k < airSpecies().size(); ++k) {
        const qint64 position = components.indexOf(airSpecies().at(k));
        if (k < kFiveSpecies) {
            five.append(position);
        }
        eleven.append(position);
    }
    SSelkaVocabularyStore& store = selkaVocabularyStore();
    // The three lists are replaced together because the positions are indexes into this very
    // component list.
    store.g_sSelkaComponentNameList = components;
    store.m_nSelkaComponent5Species = five;
    store.m_nSelkaComponent11Species = eleven;
}

SUnstructuredResourcePaths defaultUnstructuredResourcePaths()
{
    return {QStringLiteral(":/modules/selka/files/orvel_help_2_75.txt"),
            QStringLiteral(":/modules/dravo/files/dravo_help_file.txt"),
            QStringLiteral(":/modules/selka/files/thermo.inp")};
}

SUnstructuredResourcePaths getUnstructuredResourcePaths()
{
    return resourcePaths();
}

void setUnstructuredResourcePaths(const SUnstructuredResourcePaths& paths)
{
    // Takes effect at the next extraction. Lists already filled keep their content, and the
    // help-text readers would append to it, so tests call clearExtractedUnstructuredLists as well.
    resourcePaths() = paths;
}

void clearExtractedUnstructuredLists()
{
    SSelkaVocabularyStore& selka = selkaVocabularyStore();
    // Also empties the table lists, which readHelpText does not fill. The resource paths keep
    // their current setting.
    for (int scope = 0; scope < SSelkaVocabularyStore::kScopeCount; ++scope) {
        selka.g_sSelkaPlotParameterExtractedNames[scope].clear();
        selka.g_sSelkaPlotParameterExtractedDescription[scope].clear();
        selka.g_sSelkaLogParameterExtractedNames[scope].clear();
        selka.g_sSelkaLogParameterExtractedDescription[scope].clear();
        selka.g_sSelkaTableParameterExtractedNames[scope].clear();
        selka.g_sSelkaTableParameterExtractedDescription[scope].clear();
    }
    selka.g_sSelkaComponentNameList.clear();
    selka.m_nSelkaComponent5Species.clear();
    selka.m_nSelkaComponent11Species.clear();
    SDravoVocabularyStore& dravo = dravoVocabularyStore();
    for (int scope = 0; scope < SDravoVocabularyStore::kScopeCount; ++scope) {
        dravo.g_sDravoPlotParameterExtractedNames[scope].clear();
        dravo.g_sDravoPlotParameterExtractedDescription[scope].clear();
        dravo.g_sDravoLogParameterExtractedNames[scope].clear();
        dravo.g_sDravoLogParameterExtractedDescription[scope].clear();
        dravo.g_sDravoTableParameterExtractedNames[scope].clear();
        dravo.g_sDravoTableParameterExtractedDescription[scope].clear();
    }
}
