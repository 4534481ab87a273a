// Building and applying the display-state overrides.
#include "simulation/displaystate/displayoverrides.h"

#include <QJsonArray>

namespace
{

// Turns parts of a nested display JSON into a flat object of dotted keys, and writes such keys
// back onto that JSON. Building walks the arrays and names each value by its position or block
// name. Applying hands each key to applyOne, which splits it at the dots, chooses a branch by the
// first part, checks field and value, and only then stores. JSON objects and arrays are values
// here, so a branch edits copies and must insert every level back into its parent. An empty text
// means that a key was accepted, and no state is kept between calls.
void copyIfPresent(QJsonObject& out, const QJsonObject& in, const QString& from, const QString& to)
{
    // Testing for the key, not the value, leaves an absent field out of the result instead of
    // adding a null, while a null that is present is carried over.
    if (in.contains(from))
        out.insert(to, in.value(from));
}

// A base-10 index of at least 0 written without sign or leading zeros.
bool parseIndex(const QString& text, qint64& index)
{
    // "0" passes, but "" and "007" do not, so each index has exactly one spelling and two
    // different keys cannot address the same entry.
    if (text.isEmpty() || (text.size() > 1 && text.startsWith(QLatin1Char('0'))))
        return false;
    // toLongLong alone would also take a sign or surrounding spaces, such as "+3" or " 3", so each
    // character must be an ASCII digit first.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // Digits alone can still overflow 64 bits; ok is false then, and index must not be used unless
    // the function returns true.
    index = text.toLongLong(&ok, 10);
    return ok && index >= 0;
}

bool isTriple(const QJsonValue& value)
{
    return value.isArray() && value.toArray().size() == 3;
}

// Puts the key in place of %1. The replacement runs once, so a key that itself contains "%1" shows
// up unchanged in the message.
QString q(const QString& format, const QString& key)
{
    return format.arg(key);
}

// The mirror and periodic fields: true when the field was known (error or not).
QString applyAxisField(const QString& key, const QString& field, const QJsonValue& value, QJsonObject& target,
                       const QString& flagPrefix, const QString& numberPrefix, const QString& unknownText)
{
    // The result is an error text, or an empty string once the value is in target; target is
    // untouched on an error.
    static const QStringList axes{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    // A bare axis letter is the on/off flag: "mirror.X" arrives with field "X" and flagPrefix
    // "mirror" and is stored as "mirrorX".
    if (axes.contains(field)) {
        if (!value.isBool())
            return q(QStringLiteral("'%1': must be true/false"), key);
        target.insert(flagPrefix + field, value);
        return QString();
    }
    // The number's field is spelled in full: "offsetX" has the six letters of "offset" plus an
    // axis. Without the length test "offsetXX" would pass too, as it has the right start and the
    // right end.
    if (field.size() == numberPrefix.size() + 1 && field.startsWith(numberPrefix) && axes.contains(field.right(1))) {
        if (!value.isDouble())
            return q(QStringLiteral("'%1': must be a number"), key);
        // Unlike the flag, this field already carries its prefix, so it is stored under its own
        // name.
        target.insert(field, value);
        return QString();
    }
    return q(unknownText, key);
}

} // namespace

// A missing list, or one of the wrong type, reads as an empty array and yields no keys. The
// numbers in the keys are array positions, so they fit only a display whose arrays keep the same
// order.
QJsonObject buildUserCustomSettings(const QJsonObject& display, const QJsonObject& mirror,
                                    const QJsonObject& periodic)
{
    QJsonObject out;
    if (!mirror.isEmpty()) {
        for (const QString axis : {"X", "Y", "Z"}) {
            // "mirrorX" becomes "mirror.X" and "offsetX" becomes "mirror.offsetX"; applyAxisField
            // does the reverse, so the spellings on both sides must change together.
            copyIfPresent(out, mirror, "mirror" + axis, "mirror." + axis);
            copyIfPresent(out, mirror, "offset" + axis, "mirror.offset" + axis);
        }
    }
    if (!periodic.isEmpty()) {
        for (const QString axis : {"X", "Y", "Z"}) {
            copyIfPresent(out, periodic, "periodic" + axis, "periodicMirror." + axis);
            copyIfPresent(out, periodic, "sector" + axis, "periodicMirror.sector" + axis);
        }
    }
    const QJsonArray surfaces = display.value("coordinateSurfaces").toArray();
    for (int i = 0; i < surfaces.size(); ++i) {
        // An entry without "selectable" gives an empty object and so no keys, yet it still uses up
        // its index.
        const QJsonObject selectable = surfaces[i].toObject().value("selectable").toObject();
        const QString prefix = QStringLiteral("coordinateSurface.%1.").arg(i);
        copyIfPresent(out, selectable, "planeNormal", prefix + "planeNormal");
        copyIfPresent(out, selectable, "planeValue", prefix + "planeValue");
    }
    const QJsonArray isoSurfaces = display.value("isoSurfaces").toArray();
    for (int i = 0; i < isoSurfaces.size(); ++i) {
        const QJsonArray drawables = isoSurfaces[i].toObject().value("drawables").toArray();
        // Skipping keeps i counting, so the surfaces after this one keep their true positions in
        // their keys.
        if (drawables.isEmpty())
            continue;
        // The first drawable stands for the whole iso-surface; applyOne writes an override to all
        // of its drawables.
        const QJsonObject first = drawables[0].toObject();
        const QString prefix = QStringLiteral("isoSurface.%1.").arg(i);
        for (const QString field : {"isoVariable", "isoValue", "scalarVariable"})
            copyIfPresent(out, first, field, prefix + field);
    }
    // Surfaces are keyed by block name and by position within that block, as in
    // "surface.wing.0.constantValue", so the position of the block itself does not matter.
    for (const QJsonValue& entryValue : display.value("meshBlocks").toArray()) {
        const QJsonObject entry = entryValue.toObject();
        const QString name = entry.value("blockName").toString();
        const QJsonArray blockSurfaces = entry.value("disp").toObject().value("surfaces").toArray();
        for (int j = 0; j < blockSurfaces.size(); ++j) {
            const QJsonObject surface = blockSurfaces[j].toObject();
            const QString prefix = QStringLiteral("surface.%1.%2.").arg(name).arg(j);
            copyIfPresent(out, surface, "constantDirection", prefix + "constantDirection");
            copyIfPresent(out, surface, "constantValue", prefix + "constantValue");
        }
    }
    const QJsonArray extremes = display.value("extremePoints").toArray();
    for (int i = 0; i < extremes.size(); ++i)
        copyIfPresent(out, extremes[i].toObject(), "extremeVariable",
                      QStringLiteral("extremePoint.%1.extremeVariable").arg(i));
    const QJsonArray streamlines = display.value("streamlines").toArray();
    for (int i = 0; i < streamlines.size(); ++i) {
        // An entry that is not an object has no fields to offer; applyOne refuses a key for such
        // an entry.
        if (!streamlines[i].isObject())
            continue;
        const QJsonObject entry = streamlines[i].toObject();
        const QString prefix = QStringLiteral("streamline.%1.").arg(i);
        copyIfPresent(out, entry, "showSeeds", prefix + "showSeeds");
        const QJsonObject seeds = entry.value("seedDrawable").toObject();
        // The coordinates appear under the shorter name "seeds", which applyOne maps back to
        // "xyzList" inside "seedDrawable".
        if (entry.contains("seedDrawable") && seeds.contains("xyzList"))
            out.insert(prefix + "seeds", seeds.value("xyzList"));
    }
    return out;
}

namespace
{

// Applies one key and returns an empty text or the error. Each branch finishes its checks before
// its first insert into display, so a refused key leaves everything as it was.
QString applyOne(const QString& key, const QJsonValue& value, QJsonObject& display, QJsonObject* mirror,
                 QJsonObject* periodic)
{
    // Empty parts are kept so that positions do not shift: "surface..0.constantValue" still has
    // four parts, with an empty block name.
    const QStringList parts = key.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return q(QStringLiteral("Invalid override key: '%1'"), key);
    const QString& head = parts[0];
    const QString unknownKey = q(QStringLiteral("Unknown override key: '%1'"), key);

    // When the caller passes null for mirror, the key falls through to the unknown-key error
    // below; the periodic branch behaves alike.
    if (head == QLatin1String("mirror") && mirror && parts.size() == 2)
        return applyAxisField(key, parts[1], value, *mirror, "mirror", "offset", "Unknown mirror field: '%1'");
    if (head == QLatin1String("periodicMirror") && periodic && parts.size() == 2)
        return applyAxisField(key, parts[1], value, *periodic, "periodic", "sector",
                              "Unknown periodicMirror field: '%1'");
    // These keys name data files and change nothing in the display, so they are accepted whatever
    // their field or value.
    if (head == QLatin1String("dataFiles"))
        return QString();

    // Two shapes remain: three parts, as in "isoSurface.2.isoValue", and four parts for a surface
    // within a block.
    const bool indexed = parts.size() == 3
                         && (head == QLatin1String("coordinateSurface") || head == QLatin1String("isoSurface")
                             || head == QLatin1String("extremePoint") || head == QLatin1String("streamline"));
    const bool surfaceKey = parts.size() == 4 && head == QLatin1String("surface");
    if (!indexed && !surfaceKey)
        return unknownKey;

    qint64 index = -1;
    // The index is the second to last part in both shapes: parts[1] of "isoSurface.2.isoValue",
    // parts[2] of "surface.wing.0.constantValue".
    if (!parseIndex(parts[parts.size() - 2], index))
        return q(QStringLiteral("Invalid index: '%1'"), key);
    const QString& field = parts.last();

    if (head == QLatin1String("coordinateSurface")) {
        QJsonArray list = display.value("coordinateSurfaces").toArray();
        // The bound is checked on the 64-bit value, before the int casts below; a huge index would
        // otherwise be cut to some valid position.
        if (index >= list.size())
            return QStringLiteral("coordinateSurface index %1 out of range").arg(index);
        if (field == QLatin1String("planeNormal")) {
            if (!isTriple(value))
                return q(QStringLiteral("'%1': must be [x, y, z]"), key);
        } else if (field == QLatin1String("planeValue")) {
            if (!value.isDouble())
                return q(QStringLiteral("'%1': must be a number"), key);
        } else {
            return q(QStringLiteral("Unknown field: '%1'"), key);
        }
        // The edit goes from the inside out: selectable into entry, entry into list, list into
        // display. Dropping one of these steps would lose the change.
        QJsonObject entry = list[int(index)].toObject();
        QJsonObject selectable = entry.value("selectable").toObject();
        selectable.insert(field, value);
        entry.insert("selectable", selectable);
        list[int(index)] = entry;
        display.insert("coordinateSurfaces", list);
        return QString();
    }
    if (head == QLatin1String("isoSurface")) {
        QJsonArray list = display.value("isoSurfaces").toArray();
        if (index >= list.size())
            return QStringLiteral("isoSurface index %1 out of range").arg(index);
        if (field == QLatin1String("isoVariable") || field == QLatin1String("scalarVariable")) {
            if (!value.isString())
                return q(QStringLiteral("'%1': must be a string"), key);
        } else if (field == QLatin1String("isoValue")) {
            if (!value.isDouble())
                return q(QStringLiteral("'%1': must be a number"), key);
        } else {
            return q(QStringLiteral("Unknown field: '%1'"), key);
        }
        QJsonObject entry = list[int(index)].toObject();
        QJsonArray drawables = entry.value("drawables").toArray();
        // With no drawables there is nowhere to keep the value, and the key counts as applied;
        // field and value type have been checked by then.
        if (drawables.isEmpty())
            return QString();
        // Every drawable gets the value, not just the first one, from which the key was built.
        for (int k = 0; k < drawables.size(); ++k) {
            QJsonObject drawable = drawables[k].toObject();
            drawable.insert(field, value);
            drawables[k] = drawable;
        }
        entry.insert("drawables", drawables);
        list[int(index)] = entry;
        display.insert("isoSurfaces", list);
        return QString();
    }
    if (head == QLatin1String("extremePoint")) {
        QJsonArray list = display.value("extremePoints").toArray();
        if (index >= list.size())
            return QStringLiteral("extremePoint index %1 out of range").arg(index);
        if (field != QLatin1String("extremeVariable"))
            return q(QStringLiteral("Unknown field: '%1'"), key);
        if (!value.isString())
            return q(QStringLiteral("'%1': must be a string"), key);
        QJsonObject entry = list[int(index)].toObject();
        entry.insert(field, value);
        list[int(index)] = entry;
        display.insert("extremePoints", list);
        return QString();
    }
    if (head == QLatin1String("streamline")) {
        QJsonArray list = display.value("streamlines").toArray();
        if (index >= list.size())
            return QStringLiteral("streamline index %1 out of range").arg(index);
        // This must come before toObject, which would turn such an entry into an empty object and
        // let the write below replace its data.
        if (!list[int(index)].isObject())
            return QStringLiteral("streamline %1 is legacy binary, cannot override").arg(index);
        QJsonObject entry = list[int(index)].toObject();
        if (field == QLatin1String("showSeeds")) {
            if (!value.isBool())
                return q(QStringLiteral("'%1': must be true/false"), key);
            entry.insert(field, value);
        } else if (field == QLatin1String("seeds")) {
            if (!value.isArray())
                return q(QStringLiteral("'%1': must be array of [x, y, z]"), key);
            QJsonObject seedDrawable = entry.value("seedDrawable").toObject();
            // An untouched round trip keeps the seeds anchored to their zones
            // and indexes: only different coordinates replace them.
            if (entry.contains("seedDrawable") && seedDrawable.value("xyzList") == value)
                return QString();
            // Also creates "seedDrawable" when the entry had none, as seedDrawable is then an
            // empty object.
            seedDrawable.insert("xyzList", value);
            entry.insert("seedDrawable", seedDrawable);
            // Zone ids and indexes belong to the seeds just replaced, so they must go along with
            // the old coordinates.
            entry.remove("seedZoneIds");
            entry.remove("seedIJKs");
        } else {
            return q(QStringLiteral("Unknown field: '%1'"), key);
        }
        list[int(index)] = entry;
        display.insert("streamlines", list);
        return QString();
    }

    // surface.<block>.<index>.<field>
    const QString& blockName = parts[1];
    QJsonArray blocks = display.value("meshBlocks").toArray();
    int b = -1;
    for (int k = 0; k < blocks.size(); ++k) {
        const QJsonValue name = blocks[k].toObject().value("blockName");
        // The isString test keeps a block without a name from matching an empty name in the key.
        // Of several blocks with one name, the first is taken.
        if (name.isString() && name.toString() == blockName) {
            b = k;
            break;
        }
    }
    if (b < 0)
        return QStringLiteral("Block '%1' not found").arg(blockName);
    QJsonObject block = blocks[b].toObject();
    QJsonObject disp = block.value("disp").toObject();
    QJsonArray surfaces = disp.value("surfaces").toArray();
    // The block name is filled in last, so a percent sign in it is not taken for a placeholder.
    if (index >= surfaces.size())
        return QStringLiteral("surface index %1 out of range in block '%2'").arg(index).arg(blockName);
    if (field == QLatin1String("constantDirection")) {
        if (!value.isDouble())
            return q(QStringLiteral("'%1': must be a number (0=I, 1=J, 2=K)"), key);
    } else if (field == QLatin1String("constantValue")) {
        if (!isTriple(value))
            return q(QStringLiteral("'%1': must be [i, j, k]"), key);
    } else {
        return q(QStringLiteral("Unknown field: '%1'"), key);
    }
    // Five inserts carry the change back up: surface, surfaces, disp, block, blocks. The other
    // fields at each level survive because the copies began with them.
    QJsonObject surface = surfaces[int(index)].toObject();
    surface.insert(field, value);
    surfaces[int(index)] = surface;
    disp.insert("surfaces", surfaces);
    block.insert("disp", disp);
    blocks[b] = block;
    display.insert("meshBlocks", blocks);
    return QString();
}

} // namespace

// Keys come in text order, so "isoSurface.10." precedes "isoSurface.2." and the errors follow that
// order. An error does not stop the loop; the keys after it are still applied.
QStringList applyUserCustomSettings(const QJsonObject& overrides, QJsonObject& display, QJsonObject* mirror,
                                    QJsonObject* periodic)
{
    QStringList errors;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const QString error = applyOne(it.key(), it.value(), display, mirror, periodic);
        if (!error.isEmpty())
            errors.append(error);
    }
    return errors;
}
