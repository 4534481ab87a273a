// CNubraLogImport: the bodies of a global log with their zones, and the
// formations with their bodies and reference values.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/items/body.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"

namespace nubrasimulationbodies {

// Name 0 is the log name up to its first "@", name 1 the text after its last.
void setLogNames(CNubraItem& item, const QString& logName)
{
    // "wing@left@2" gives name 0 "wing" and name 1 "2", while the log name keeps the whole text,
    // by which later readers find the item. Without an "@" name 1 is set empty.
    const QStringList pieces = logName.split(QLatin1Char('@'));
    item.setAnalyzeName(logName);
    item.setName(pieces.first(), 0);
    item.setName(pieces.size() > 1 ? pieces.last() : QString(), 1);
}

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// Three numbers "(x, y, z)" of a reference line's value part.
bool readTriple(QString value, DVector3D& triple)
{
    // "(1, 2, 3) m" becomes "1,2,3)m", and the part before the bracket holds the three numbers, so
    // a unit behind it does no harm.
    value.remove(QLatin1Char('(')).remove(QLatin1Char(' '));
    const QStringList pieces = value.split(QLatin1Char(')'), Qt::SkipEmptyParts);
    const QStringList numbers = pieces.value(0).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (numbers.size() != 3)
        return false;
    // The numbers are gathered here first, so the caller's triple stays as it was unless all three
    // read.
    double values[3];
    for (int d = 0; d < 3; ++d)
        if (!readLogReal(numbers.at(d), values[d]))
            return false;
    triple = DVector3D(values[0], values[1], values[2]);
    return true;
}

} // namespace nubrasimulationbodies

// Walks the chimera section with one piece of state, the current body. A "body" line creates it,
// and the "zone" and hole cutting lines after it apply to it until another block begins. Zones are
// linked by log name, so readZoneData must have run.
bool CNubraLogImport::readBodyData()
{
    using namespace nubrasimulationbodies;
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("### Chimera #####"), QStringLiteral("#############"), QString());
    const QVector<CItem*> zones = getImportedItems(m_case, ITEM_TYPE_ZONE);
    CBody* body = nullptr;
    for (const QString& raw : section) {
        QString line = raw;
        line.remove(QLatin1Char('#'));
        const QStringList parts = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString key = withoutBlanks(parts.value(0));
        const QString value = parts.value(1);
        // Each of these words opens a new block and ends the current body. Otherwise the lines of
        // a phantom or shape that follows would be added to the body before it.
        if (key == QLatin1String("phantom") || key == QLatin1String("body") || key == QLatin1String("formation")
            || key == QLatin1String("vertex") || key == QLatin1String("shape"))
            body = nullptr;
        if (key == QLatin1String("body")) {
            const qint64 id = m_case.createItem(ITEM_TYPE_BODY, -1, false, -1, -1, 0);
            body = dynamic_cast<CBody*>(m_case.getItem(id, -1));
            // With no body made, the pointer stays null and the lines of this block are passed
            // over up to the next "body".
            if (!body)
                continue;
            body->setIsMultiblock(line.contains(QLatin1String("multiblock")));
            body->setIsExternal(line.contains(QLatin1String("external")));
            QString name = value.trimmed();
            // Blanks and tabs go first, then the name ends at the first ";": "wing ; multiblock"
            // gives "wing".
            name.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
            setLogNames(*body, name.split(QLatin1Char(';')).first());
            continue;
        }
        if (!body)
            continue;
        if (key == QLatin1String("zone")) {
            // The name ends at the first blank, so remarks behind it are ignored. A zone that was
            // not imported is skipped without an error.
            const QString zoneName = value.trimmed().split(QLatin1Char(' ')).first().trimmed();
            if (CItem* zone = findItemByLogName(zones, zoneName))
                body->addChild(zone->getItemId(), false);
        } else if (key == QLatin1String("do.not.cut.holes.in")) {
            // Only a last field of exactly "all" switches cutting off; a line that lists names
            // changes nothing here.
            const QStringList fields = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (!fields.isEmpty() && withoutBlanks(fields.last()) == QLatin1String("all"))
                body->setCutZones(false);
        }
    }
    return true;
}

// Works in two passes. The transformation headings create the formations and attach the bodies
// named below them; the forces section then supplies the reference values. The list of created
// formations joins the two, as the second pass finds each formation again by the name used in the
// first.
bool CNubraLogImport::readFormationData()
{
    using namespace nubrasimulationbodies;
    const QString formationText = QStringLiteral("Transformations for formation:");
    const QString bodyText = QStringLiteral("Transformations for body:");
    const QStringList section = m_case.getGlobalLogSection(QStringLiteral("# Transformations for :  "),
                                                    QStringLiteral("###################################"), QString());
    const QVector<CItem*> bodies = getImportedItems(m_case, ITEM_TYPE_BODY);
    QVector<QPair<QString, CFormation*>> created;
    CFormation* formation = nullptr;
    // Takes the text after the first colon without hashes and outer blanks: "## Transformations
    // for body: wing ##" gives "wing".
    auto nameAfterColon = [](const QString& line) {
        QString name = line.mid(line.indexOf(QLatin1Char(':')) + 1);
        return name.remove(QLatin1Char('#')).trimmed();
    };
    for (const QString& line : section) {
        if (line.contains(formationText)) {
            QString name = nameAfterColon(line);
            if (name == QLatin1String("formation"))
                name = QStringLiteral("Default Formation");
            const qint64 id = m_case.createItem(ITEM_TYPE_FORMATION, -1, false, -1, -1, 0);
            formation = dynamic_cast<CFormation*>(m_case.getItem(id, -1));
            if (!formation)
                continue;
            setLogNames(*formation, name);
            created.append(qMakePair(name, formation));
            continue;
        }
        if (!formation)
            continue;
        // Body headings belong to the last formation heading above them. The body must already be
        // imported, which is why readBodyData runs earlier.
        if (line.contains(bodyText))
            if (CItem* body = findItemByLogName(bodies, nameAfterColon(line)))
                formation->addChild(body->getItemId(), false);
    }

    const QStringList forces =
        m_case.getGlobalLogSection(QStringLiteral("## Forces "), QStringLiteral("#############"), QString());
    // The first pass leaves this at its last formation. Without the reset, reference lines ahead
    // of the first "formation" line would be stored there.
    formation = nullptr;
    for (const QString& raw : forces) {
        QString line = raw;
        line.remove(QLatin1Char('#'));
        const QStringList parts = line.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // Two forms of the same part are kept: key has no blanks at all, while label keeps the
        // inner ones that "Ref. Area" and its like are compared with.
        const QString key = withoutBlanks(parts.value(0));
        const QString label = parts.value(0).trimmed();
        const QString value = parts.value(1);
        if (key == QLatin1String("formation")) {
            // Cleared before the search, so that the reference values of an unknown formation are
            // dropped and do not overwrite those of the one before it.
            formation = nullptr;
            const QString name = withoutBlanks(value);
            for (const auto& entry : created)
                if (entry.first == name) {
                    formation = entry.second;
                    break;
                }
            continue;
        }
        if (!formation)
            continue;
        DVector3D triple;
        if (label == QLatin1String("Ref. Area")) {
            // A first word that does not read stores nothing.
            double area = 0.0;
            if (readLogReal(value.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0), area))
                formation->setParameter(QStringLiteral("1D.RefArea"), area, 999999.0);
        } else if (label == QLatin1String("Ref. Len")) {
            // A triple that does not read leaves the formation's current value alone.
            if (readTriple(value, triple))
                formation->setRefLength(triple);
        } else if (label == QLatin1String("Ref. Point")) {
            if (readTriple(value, triple))
                formation->setRefPoint(triple);
        }
    }
    return true;
}
