// Reads the solver help texts and the species database line by line into the
// process-wide lists of the option tables.
#include "modules/nubra/solver/nubraparsers.h"

#include "core/documentgui.h"
#include "modules/nubra/solver/internal/optiontablestore.h"
#include "modules/nubra/solver/internal/solverresources.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QVector>

namespace {

// Turns help texts and a species database into the lists that the getters below hand out.
// ExtractP3DData and ExtractLogData share readHelpTextParts, which picks the section between two
// marker lines and passes its entries to a callback; ExtractVyreComponents reads its file by
// itself. The paths come from one process-wide setting, so setNubraResourcePaths affects only
// extractions that start after it. Help-text entries and species positions are appended to what is
// there, so clearExtractedNubraLists belongs before a repeated run.
constexpr int kVariantCount = 3;

SNubraResourcePaths& resourcePaths()
{
    static SNubraResourcePaths paths = defaultNubraResourcePaths();
    return paths;
}

// The order matters: the first five, the neutral species, form the 5-species set, and
// ExtractVyreComponents puts this list at the front of the components, so a position here is also
// the component position.
const QStringList& airSpecies()
{
    static const QStringList species = {"N2", "O2", "NO", "N", "O", "N2+", "O2+", "NO+", "N+", "O+", "e"};
    return species;
}

// The list of a solver variant; an empty list for a value outside 0 to 2
// rather than a read past the array.
const QStringList& variantList(const QStringList (&lists)[kVariantCount], int variant)
{
    // Static, so that the returned reference stays valid after the call.
    static const QStringList none;
    return variant >= 0 && variant < kVariantCount ? lists[variant] : none;
}

void reportReadError(const QString& text)
{
    const QString title = QCoreApplication::translate("CNubraModule", "Read Error");
    if (IDocumentGui* gui = DocumentGui()) {
        gui->showCriticalMessage(title, text);
    } else {
        qWarning("%s: %s", qPrintable(title), qPrintable(text));
    }
}

// The two pieces of an entry line: tabs, line feeds and "#" deleted, the ends
// trimmed, split at " - "; false unless there are exactly two pieces.
bool entryPieces(QString line, QStringList& pieces)
{
    // Tabs are deleted, not turned into blanks, so a tab beside the hyphen does not help to form
    // the separator: "a", tab, "- b" becomes "a- b" and is rejected.
    line.remove(QLatin1Char('\t'));
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('#'));
    line = line.trimmed();
    static const QString separator = QStringLiteral(" - ");
    if (!line.contains(separator)) {
        return false;
    }
    // Empty pieces are kept so that they count: "a -  - b" gives "a", "" and "b", three pieces,
    // and is rejected. Because the line was trimmed, neither piece of an accepted line is empty.
    pieces = line.split(separator, Qt::KeepEmptyParts);
    return pieces.size() == 2;
}

// Calls the handler with the pieces of every entry between the line holding
// the start marker and the line holding the end marker (or the end of the
// file), for each variant whose help text opens. The help text of a variant
// beyond the path list is the one that opened last. A text that does not
// open is handed to the failure handler.
template <class EntryHandler, class FailureHandler, class DoneHandler>
void readHelpTextParts(const QString& startMarker, const QString& endMarker, EntryHandler onEntry,
                       FailureHandler onFailure, DoneHandler onVariantDone)
{
    // Paths under ":/" can be opened only after the resources are registered.
    registerNubraSolverResources();
    const QStringList paths = resourcePaths().helpTextPaths;
    QString lastOpened;
    for (int variant = 0; variant < kVariantCount; ++variant) {
        // The default paths hold two texts for three variants, so variant 2 reads the text of
        // variant 1 again, or that of variant 0 if variant 1 did not open. A path that is listed
        // but fails to open gets no such fallback.
        const QString path = variant < paths.size() ? paths.at(variant) : lastOpened;
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // The done handler is not called for this variant, so its log lists do not receive the
            // added "default" either.
            onFailure(variant);
            continue;
        }
        lastOpened = path;
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        QString line;
        bool inside = false;
        while (stream.readLineInto(&line)) {
            if (!inside) {
                // Tested on the raw line, since entryPieces would delete the "#" of the marker. An
                // end marker before the start marker has no effect.
                inside = line.contains(startMarker);
                continue;
            }
            if (line.contains(endMarker)) {
                break;
            }
            QStringList pieces;
            if (entryPieces(line, pieces)) {
                onEntry(variant, pieces);
            }
        }
        onVariantDone(variant);
    }
}

} // namespace

void ExtractP3DData()
{
    SOptionTables& tables = optionTables();
    readHelpTextParts(
        QStringLiteral("# Post Processing Options"), QStringLiteral("# Run-Time Options"),
        [&tables](int variant, const QStringList& pieces) {
            QString rest = pieces.at(1);
            // entryPieces has removed every "#", so the character is free to act as delimiter.
            // "Density <<<rho.dat>>>" becomes "Density #rho.dat>>>", splits into "Density " and
            // "rho.dat>>>", and ends as description "Density" and file name "rho.dat".
            rest.replace(QStringLiteral("<<<"), QStringLiteral("#"));
            const QStringList parts = rest.split(QLatin1Char('#'), Qt::SkipEmptyParts);
            QString fileName = parts.size() >= 2 ? parts.at(1) : pieces.at(0);
            fileName.remove(QStringLiteral(">>>"));
            tables.g_sOutputParameterExtractedNames[variant].append(pieces.at(0).trimmed());
            tables.g_sOutputParameterExtractedFileNames[variant].append(fileName);
            tables.g_sOutputParameterExtractedDescription[variant].append(parts.isEmpty() ? QString()
                                                                                           : parts.at(0).trimmed());
        },
        [](int) { reportReadError(QCoreApplication::translate("CNubraModule", "Failed to load nubra help file")); },
        [](int) {});
}

void ExtractLogData()
{
    SOptionTables& tables = optionTables();
    readHelpTextParts(
        QStringLiteral("# Log Options"), QStringLiteral("# Post Processing Options"),
        [&tables](int variant, const QStringList& pieces) {
            tables.g_sLogParameterExtractedNames[variant].append(pieces.at(0));
            tables.g_sLogParameterExtractedDescription[variant].append(pieces.at(1));
        },
        [](int) {}, // a log part that cannot be read is skipped without a message
        [&tables](int variant) {
            // Runs after the whole section, so a "default" described in the help text takes
            // precedence. It is also reached when the section is missing, which leaves "default"
            // as the only entry on a first run.
            if (!tables.g_sLogParameterExtractedNames[variant].contains(QStringLiteral("default"))) {
                tables.g_sLogParameterExtractedNames[variant].append(QStringLiteral("default"));
                tables.g_sLogParameterExtractedDescription[variant].append(QStringLiteral("Default log parameters"));
            }
        });
}

void ExtractVyreComponents()
{
    registerNubraSolverResources();
    QFile file(resourcePaths().thermoPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reportReadError(QCoreApplication::translate("CNubraModule", "Failed to load Vyre components"));
        return;
    }
    SOptionTables& tables = optionTables();
    QStringList& components = tables.g_sComponentNameList;
    // Stands after the open check, so a failed load leaves the earlier list in place. Assigning
    // rather than appending drops the names of a previous run.
    components = airSpecies();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString line;
    while (stream.readLineInto(&line)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1String("END"))
            || line.startsWith(QLatin1Char('-'))) {
            continue;
        }
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        // The air species already stand at the front; skipping them here keeps each of them to a
        // single entry.
        if (name.contains(QLatin1Char(',')) || airSpecies().contains(name)) {
            continue;
        }
        components.append(name);
    }
    for (int k = 0; k < airSpecies().size(); ++k) {
        // Always found, since the list was seeded with these names: k = 0 (N2) gives 0 and k = 10
        // (e) gives 10.
        const qint64 position = components.indexOf(airSpecies().at(k));
        if (k < 5) {
            tables.m_nComponent5Species.append(position);
        }
        tables.m_nComponent11Species.append(position);
    }
}

const QStringList& getLogParameterExtractedNames(TamrixSolver_e variant)
{
    return variantList(optionTables().g_sLogParameterExtractedNames, variant);
}

const QStringList& getLogParameterExtractedDescription(TamrixSolver_e variant)
{
    return variantList(optionTables().g_sLogParameterExtractedDescription, variant);
}

const QStringList& getOutputParameterExtractedNames(TamrixSolver_e variant)
{
    return variantList(optionTables().g_sOutputParameterExtractedNames, variant);
}

const QStringList& getOutputParameterExtractedFileNames(TamrixSolver_e variant)
{
    return variantList(optionTables().g_sOutputParameterExtractedFileNames, variant);
}

const QStringList& getOutputParameterExtractedDescription(TamrixSolver_e variant)
{
    return variantList(optionTables().g_sOutputParameterExtractedDescription, variant);
}

const QStringList& getComponentNameList()
{
    return optionTables().g_sComponentNameList;
}

SNubraResourcePaths defaultNubraResourcePaths()
{
    return {{QStringLiteral(":/modules/nubra/files/nubra_2293_help.txt"),
             QStringLiteral(":/modules/nubra/files/vyre_2293_help.txt")},
            QStringLiteral(":/modules/nubra/files/thermo.inp")};
}

// Returns a copy, so changing the result has no effect until it is passed to
// setNubraResourcePaths.
SNubraResourcePaths getNubraResourcePaths()
{
    return resourcePaths();
}

void setNubraResourcePaths(const SNubraResourcePaths& paths)
{
    resourcePaths() = paths;
}

// Empties the lists in place, so references obtained from the getters stay valid and show the next
// extraction. The resource paths are left as set.
void clearExtractedNubraLists()
{
    SOptionTables& tables = optionTables();
    for (int variant = 0; variant < kVariantCount; ++variant) {
        tables.g_sLogParameterExtractedNames[variant].clear();
        tables.g_sLogParameterExtractedDescription[variant].clear();
        tables.g_sOutputParameterExtractedNames[variant].clear();
        tables.g_sOutputParameterExtractedFileNames[variant].clear();
        tables.g_sOutputParameterExtractedDescription[variant].clear();
    }
    tables.g_sComponentNameList.clear();
    tables.m_nComponent5Species.clear();
    tables.m_nComponent11Species.clear();
}
