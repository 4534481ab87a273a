// CGNS fixture writers for the reader tests.
#include "cgnsfixtures.h"

#include <QProcess>

#include <cgnslib.h>

#include <vector>

namespace cgnsfixtures {

double coordinate(int axis, long long i, long long j, long long k, int zone)
{
    switch (axis) {
    case 0: return double(i - 1) * 0.5 + double(zone - 1);
    case 1: return double(j - 1) * 0.25;
    default: return double(k - 1) * 0.125;
    }
}

namespace {

bool writeZone(int fn, int base, int zoneNumber, const SStructuredZone& spec)
{
    const cgsize_t ni = cgsize_t(spec.size.x), nj = cgsize_t(spec.size.y);
    const cgsize_t nk = spec.planar ? 1 : cgsize_t(spec.size.z);
    int zone = 0;
    const QByteArray name = QByteArray("Zone") + QByteArray::number(zoneNumber);
    if (spec.planar) {
        cgsize_t size[6] = {ni, nj, ni - 1, nj - 1, 0, 0};
        if (cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Structured), &zone) != CG_OK)
            return false;
    } else {
        cgsize_t size[9] = {ni, nj, nk, ni - 1, nj - 1, nk - 1, 0, 0, 0};
        if (cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Structured), &zone) != CG_OK)
            return false;
    }
    const size_t n = size_t(ni * nj * nk);
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < 3; ++a) {
        std::vector<double> values(n);
        size_t p = 0;
        for (long long k = 1; k <= nk; ++k)
            for (long long j = 1; j <= nj; ++j)
                for (long long i = 1; i <= ni; ++i)
                    values[p++] = coordinate(a, i, j, k, zoneNumber);
        int c = 0;
        if (cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), names[a], values.data(), &c) != CG_OK)
            return false;
    }
    if (!spec.fields.isEmpty()) {
        int sol = 0;
        if (cg_sol_write(fn, base, zone, "FlowSolution", CGNS_ENUMV(Vertex), &sol) != CG_OK)
            return false;
        std::vector<double> values(n, 1.0);
        for (const QString& field : spec.fields) {
            int f = 0;
            if (cg_field_write(fn, base, zone, sol, CGNS_ENUMV(RealDouble), field.toUtf8().constData(), values.data(),
                               &f)
                != CG_OK)
                return false;
        }
    }
    return true;
}

} // namespace

bool writeFieldWithRind(const QString& path, const IVector3D& size, bool cellCentred, int rind, const QString& name,
                        double (*value)(long long i, long long j, long long k))
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    int base = 0;
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK;
    SStructuredZone spec;
    spec.size = size;
    ok = ok && writeZone(fn, base, 1, spec);
    int sol = 0;
    ok = ok && cg_sol_write(fn, base, 1, "FlowSolution", cellCentred ? CGNS_ENUMV(CellCenter) : CGNS_ENUMV(Vertex),
                            &sol) == CG_OK;
    const int rinds[6] = {rind, rind, rind, rind, rind, rind};
    ok = ok && cg_goto(fn, base, "Zone_t", 1, "FlowSolution_t", sol, "end") == CG_OK && cg_rind_write(rinds) == CG_OK;
    const long long n[3] = {size.x - (cellCentred ? 1 : 0), size.y - (cellCentred ? 1 : 0),
                            size.z - (cellCentred ? 1 : 0)};
    std::vector<double> values;
    for (long long k = 1 - rind; k <= n[2] + rind; ++k)
        for (long long j = 1 - rind; j <= n[1] + rind; ++j)
            for (long long i = 1 - rind; i <= n[0] + rind; ++i)
                values.push_back(value(i, j, k));
    int f = 0;
    ok = ok && cg_field_write(fn, base, 1, sol, CGNS_ENUMV(RealDouble), name.toUtf8().constData(), values.data(), &f)
                   == CG_OK;
    return cg_close(fn) == CG_OK && ok;
}

bool writeStructured(const QString& path, const QVector<SStructuredZone>& zones)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    bool ok = true;
    int volume = 0;
    int surface = 0;
    int volumeZones = 0;
    int surfaceZones = 0;
    for (const SStructuredZone& spec : zones) {
        int& base = spec.planar ? surface : volume;
        if (base == 0) {
            ok = ok
              && (spec.planar ? cg_base_write(fn, "Surface", 2, 3, &base) : cg_base_write(fn, "Base", 3, 3, &base))
                     == CG_OK;
        }
        int& count = spec.planar ? surfaceZones : volumeZones;
        ok = ok && writeZone(fn, base, ++count, spec);
    }
    return cg_close(fn) == CG_OK && ok;
}

bool writeUnstructured(const QString& path, int vertices, const QVector<SSection>& sections, int coordinates,
                       int declaredCells)
{
    int fn = 0;
    int base = 0;
    int zone = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK;
    cgsize_t size[3] = {cgsize_t(vertices), cgsize_t(declaredCells), 0};
    ok = ok && cg_zone_write(fn, base, "Zone1", size, CGNS_ENUMV(Unstructured), &zone) == CG_OK;
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < coordinates && ok; ++a) {
        std::vector<double> values(static_cast<size_t>(vertices));
        for (int v = 0; v < vertices; ++v)
            values[size_t(v)] = double(v) * (a + 1);
        int c = 0;
        ok = cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), names[a], values.data(), &c) == CG_OK;
    }
    cgsize_t next = 1;
    int s = 0;
    for (const SSection& section : sections) {
        if (!ok)
            break;
        const auto type = CGNS_ENUMT(ElementType_t)(section.first);
        const cgsize_t first = next;
        const cgsize_t last = next + section.second - 1;
        next = last + 1;
        const QByteArray name = QByteArray("Section") + QByteArray::number(s + 1);
        if (type == CGNS_ENUMV(MIXED)) {
            std::vector<cgsize_t> data;
            std::vector<cgsize_t> offsets{0};
            for (int e = 0; e < section.second; ++e) {
                data.push_back(CGNS_ENUMV(TETRA_4));
                for (int n = 0; n < 4; ++n)
                    data.push_back(cgsize_t(1 + (e + n) % vertices));
                offsets.push_back(cgsize_t(data.size()));
            }
            ok = cg_poly_section_write(fn, base, zone, name.constData(), type, first, last, 0, data.data(),
                                       offsets.data(), &s)
              == CG_OK;
        } else {
            int nodes = 0;
            ok = cg_npe(type, &nodes) == CG_OK && nodes > 0;
            std::vector<cgsize_t> data;
            for (int e = 0; e < section.second && ok; ++e)
                for (int n = 0; n < nodes; ++n)
                    data.push_back(cgsize_t(1 + (e + n) % vertices));
            ok = ok
              && cg_section_write(fn, base, zone, name.constData(), type, first, last, 0, data.data(), &s) == CG_OK;
        }
    }
    return cg_close(fn) == CG_OK && ok;
}

QString cgnsCheck(const QString& path)
{
    QProcess check;
    check.start(QStringLiteral("cgnscheck"), {QStringLiteral("-w0"), path});
    if (!check.waitForFinished(60000))
        return QStringLiteral("cgnscheck did not finish");
    const QString report = QString::fromLocal8Bit(check.readAllStandardOutput() + check.readAllStandardError());
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0 || report.contains(QLatin1String("ERROR")))
        return report.isEmpty() ? QStringLiteral("cgnscheck exit code %1").arg(check.exitCode()) : report;
    return QString();
}

} // namespace cgnsfixtures
