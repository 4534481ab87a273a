// cgnscasefiles: the cgnslib writer of the case-query tests and the runs of
// the validator and of the h5py reader.
#include "support/cgnscasefiles.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <algorithm>

#include <cgnslib.h>

namespace cgnscasefiles {

namespace {

// Turns a cgnslib status into a bool, so the writers below can chain calls with && and ||: the
// first call that fails stops the rest of its chain and the failure travels up as false.
bool ok(int status) { return status == CG_OK; }

// Temperature and angle units of one array (null where not named).
void unitsOf(const QByteArray& unit, CGNS_ENUMT(TemperatureUnits_t)& temperature, CGNS_ENUMT(AngleUnits_t)& angle)
{
    // Both results are set before the comparisons because a unit is either a temperature or an
    // angle: "Celsius" leaves the angle null, and a text that matches no name leaves both null.
    temperature = CGNS_ENUMV(TemperatureUnitsNull);
    angle = CGNS_ENUMV(AngleUnitsNull);
    if (unit == "Celsius")
        temperature = CGNS_ENUMV(Celsius);
    else if (unit == "Fahrenheit")
        temperature = CGNS_ENUMV(Fahrenheit);
    else if (unit == "Rankine")
        temperature = CGNS_ENUMV(Rankine);
    else if (unit == "Kelvin")
        temperature = CGNS_ENUMV(Kelvin);
    else if (unit == "Radian")
        angle = CGNS_ENUMV(Radian);
    else if (unit == "Degree")
        angle = CGNS_ENUMV(Degree);
}

// Writes the arrays under the node that the path (cg_goto's label/index
// pairs after the base, as a list) reaches.
bool writeArrays(int fn, int base, int zone, const char* label, const char* child, const QVector<SArray>& arrays)
{
    // Moves cgnslib's current position: array 0 selects the parent node, a larger number that
    // array under it, counted from 1. cg_goto takes a variable argument list closed by "end", so
    // each path depth needs its own call. For zone 2 with child "GasModel_t", reach(1) goes
    // through Zone_t 2, the label node and the gas model to its first array.
    auto reach = [&](int array) {
        if (zone == 0) {
            if (child)
                return array ? cg_goto(fn, base, label, 1, child, 1, "DataArray_t", array, "end")
                             : cg_goto(fn, base, label, 1, child, 1, "end");
            return array ? cg_goto(fn, base, label, 1, "DataArray_t", array, "end")
                         : cg_goto(fn, base, label, 1, "end");
        }
        if (child)
            return array ? cg_goto(fn, base, "Zone_t", zone, label, 1, child, 1, "DataArray_t", array, "end")
                         : cg_goto(fn, base, "Zone_t", zone, label, 1, child, 1, "end");
        return array ? cg_goto(fn, base, "Zone_t", zone, label, 1, "DataArray_t", array, "end")
                     : cg_goto(fn, base, "Zone_t", zone, label, 1, "end");
    };
    for (int a = 0; a < arrays.size(); ++a) {
        const SArray& array = arrays.at(a);
        // cg_array_write works at the current position, and writing units moves that position into
        // the array. Without going back to the parent here, the array after one with a unit would
        // be aimed at the wrong node.
        if (!ok(reach(0)))
            return false;
        cgsize_t sizes[2] = {cgsize_t(array.values.size()), 0};
        int dimension = 1;
        // Four values with rows 2 become a 2 x 2 array. The division drops a remainder, so the
        // number of values should be a multiple of rows.
        if (array.rows > 0) {
            dimension = 2;
            sizes[0] = array.rows;
            sizes[1] = cgsize_t(array.values.size() / array.rows);
        }
        if (!ok(cg_array_write(array.name.constData(), CGNS_ENUMV(RealDouble), dimension, sizes,
                               array.values.constData())))
            return false;
        if (!array.unit.isEmpty()) {
            CGNS_ENUMT(TemperatureUnits_t) temperature;
            CGNS_ENUMT(AngleUnits_t) angle;
            unitsOf(array.unit, temperature, angle);
            // The loop counts from 0 and DataArray_t from 1, hence a + 1. This holds only while
            // the parent node has no arrays before the loop starts.
            if (!ok(reach(a + 1))
                || !ok(cg_units_write(CGNS_ENUMV(MassUnitsNull), CGNS_ENUMV(LengthUnitsNull),
                                      CGNS_ENUMV(TimeUnitsNull), temperature, angle)))
                return false;
        }
    }
    return true;
}

// The nodes of a base (zone 0) or a zone.
bool writeNodes(int fn, int base, int zone, int cellDimension, const SNodes& nodes)
{
    // Zone 0 stands for the base itself, which works because cgnslib numbers zones from 1. The
    // position is set again before each kind of node, since writeArrays leaves it further down.
    auto here = [&] { return zone == 0 ? cg_goto(fn, base, "end") : cg_goto(fn, base, "Zone_t", zone, "end"); };
    if (!nodes.referenceState.isEmpty()) {
        if (!ok(here()) || !ok(cg_state_write("free stream"))
            || !writeArrays(fn, base, zone, "ReferenceState_t", nullptr, nodes.referenceState))
            return false;
    }
    if (!nodes.gasModel.isEmpty()) {
        if (!ok(here()) || !ok(cg_equationset_write(cellDimension)))
            return false;
        // The gas model is a child of the equation set, so the position has to enter the new set
        // before cg_model_write.
        const bool reached = zone == 0 ? ok(cg_goto(fn, base, "FlowEquationSet_t", 1, "end"))
                                       : ok(cg_goto(fn, base, "Zone_t", zone, "FlowEquationSet_t", 1, "end"));
        if (!reached || !ok(cg_model_write("GasModel_t", CGNS_ENUMV(Ideal)))
            || !writeArrays(fn, base, zone, "FlowEquationSet_t", "GasModel_t", nodes.gasModel))
            return false;
    }
    if (!nodes.convergenceHistory.isEmpty()) {
        // The node's iteration count is that of its longest array: lengths 3 and 5 give 5, and 4
        // values in 2 rows count as 2. Shorter arrays are still written at their own length, which
        // the validator may report as an error.
        int iterations = 0;
        for (const SArray& array : nodes.convergenceHistory)
            iterations = std::max(iterations, array.rows > 0 ? array.values.size() / array.rows : array.values.size());
        if (!ok(here()) || !ok(cg_convergence_write(iterations, "residuals"))
            || !writeArrays(fn, base, zone, "ConvergenceHistory_t", nullptr, nodes.convergenceHistory))
            return false;
    }
    return true;
}

// Writes the smallest grid of the asked kind, one cell either way, and hands back in index the
// zone number that writeNodes needs afterwards.
bool writeZone(int fn, int base, const SZone& zone, int& index)
{
    int c = 0;
    if (zone.structured) {
        // Three triples: 2 vertices per direction, 1 cell per direction, and no boundary vertices.
        cgsize_t size[9] = {2, 2, 2, 1, 1, 1, 0, 0, 0};
        if (!ok(cg_zone_write(fn, base, zone.name.constData(), size, CGNS_ENUMV(Structured), &index)))
            return false;
        double x[8], y[8], z[8];
        // Corners of the unit cube with x running fastest, the order cgnslib expects for a
        // structured block: n = 5 gives (1, 0, 1).
        for (int n = 0; n < 8; ++n) {
            x[n] = n % 2;
            y[n] = (n / 2) % 2;
            z[n] = n / 4;
        }
        return ok(cg_coord_write(fn, base, index, CGNS_ENUMV(RealDouble), "CoordinateX", x, &c))
               && ok(cg_coord_write(fn, base, index, CGNS_ENUMV(RealDouble), "CoordinateY", y, &c))
               && ok(cg_coord_write(fn, base, index, CGNS_ENUMV(RealDouble), "CoordinateZ", z, &c));
    }
    // Four vertices, one cell, no boundary vertices.
    cgsize_t size[3] = {4, 1, 0};
    if (!ok(cg_zone_write(fn, base, zone.name.constData(), size, CGNS_ENUMV(Unstructured), &index)))
        return false;
    const double x[4] = {0, 1, 0, 0};
    const double y[4] = {0, 0, 1, 0};
    const double z[4] = {0, 0, 0, 1};
    // CGNS numbers vertices from 1, so these are the four points above in order.
    const cgsize_t tetra[4] = {1, 2, 3, 4};
    int section = 0;
    return ok(cg_coord_write(fn, base, index, CGNS_ENUMV(RealDouble), "CoordinateX", x, &c))
           && ok(cg_coord_write(fn, base, index, CGNS_ENUMV(RealDouble), "CoordinateY", y, &c))
           && ok(cg_coord_write(fn, base, index, CGNS_ENUMV(RealDouble), "CoordinateZ", z, &c))
           && ok(cg_section_write(fn, base, index, "Cells", CGNS_ENUMV(TETRA_4), 1, 1, 0, tetra, &section));
}

} // namespace

bool writeCase(const QString& path, const QVector<SBase>& bases)
{
    int fn = 0;
    if (!ok(cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn)))
        return false;
    // After a failure the && chains skip further writes while the loops run out, so control still
    // reaches the close below.
    bool written = true;
    for (const SBase& base : bases) {
        int b = 0;
        written = written && ok(cg_base_write(fn, base.name.constData(), 3, 3, &b))
                  && writeNodes(fn, b, 0, 3, base.nodes);
        for (const SZone& zone : base.zones) {
            int z = 0;
            // writeZone has to come first: it fills z, and a z still at 0 would make writeNodes
            // write to the base.
            written = written && writeZone(fn, b, zone, z) && writeNodes(fn, b, z, 3, zone.nodes);
        }
    }
    // cg_close stands on the left so that it runs even when written is already false; swapped, a
    // failed write would leave the file open.
    return ok(cg_close(fn)) && written;
}

bool writeSimpleCase(const QString& path, const SNodes& baseNodes)
{
    return writeCase(path, {SBase{"Base", baseNodes, {SZone{"Zone"}}}});
}

QString cgnsCheck(const QString& path, const QStringList& expectedErrors)
{
    QProcess check;
    check.start(QStringLiteral("cgnscheck"), {QStringLiteral("-w0"), path});
    // Also false when the program cannot be started, not only after 60 seconds.
    if (!check.waitForFinished(60000))
        return QStringLiteral("cgnscheck did not finish");
    const QString report = QString::fromLocal8Bit(check.readAllStandardOutput() + check.readAllStandardError());
    // A failing exit is reported whatever errors are expected. An empty report is replaced by a
    // text, because an empty result means success to the caller.
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
        return report.isEmpty() ? QStringLiteral("cgnscheck exit code %1").arg(check.exitCode()) : report;
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        // Matching is case-sensitive. Lines containing " errors" are passed over, so that a line
        // giving a count of errors is not taken for an error itself.
        if (!line.contains(QLatin1String("ERROR")) || line.contains(QLatin1String(" errors")))
            continue;
        const bool expected = std::any_of(expectedErrors.begin(), expectedErrors.end(),
                                          [&line](const QString& text) { return line.contains(text); });
        // One unexpected error returns the whole report, which keeps the lines around it for the
        // test's message.
        if (!expected)
            return report;
    }
    return QString();
}

QString nodesScript()
{
    // ORVEL_SOURCE_DIR has to be defined as a string literal, since it is joined to the path at
    // compile time.
    return QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/unstructured/cgnscases/cgnsnodes.py");
}

QJsonObject runScript(const QString& path, const QStringList& arguments, QString* error)
{
    const QString name = QFileInfo(path).fileName();
    QProcess script;
    script.start(QStringLiteral("/usr/bin/python3"), QStringList{path} + arguments);
    // Waits without a time limit, so a script that hangs hangs the test too.
    if (!script.waitForFinished(-1) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        // *error is written only on failure and never cleared, so a caller that tests it for
        // emptiness must pass in an empty string.
        if (error)
            *error = name + QStringLiteral(" failed: ") + QString::fromLocal8Bit(script.readAllStandardError());
        return QJsonObject();
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(script.readAllStandardOutput(), &parse);
    // Valid JSON whose top level is an array is refused as well, since callers look values up by
    // key.
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = name + QStringLiteral(" printed no JSON object: ") + parse.errorString();
        return QJsonObject();
    }
    return document.object();
}

QJsonObject runNodesScript(const QStringList& arguments, QString* error)
{
    return runScript(nodesScript(), arguments, error);
}

} // namespace cgnscasefiles
