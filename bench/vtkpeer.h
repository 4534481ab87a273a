// What the benchmarks that race VTK share: running one of the VTK scripts
// beside them and reading the JSON it prints, keeping each timing's best, or
// every run of it to set the process's first run against VTK's first and
// the warm runs' median against VTK's warm one.
// Header-only.
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vtkpeer
{
// Runs /usr/bin/python3 with the script and arguments; the JSON object it
// prints, or an empty one (the reason on stderr) when it fails.
inline QJsonObject run(const QString& script, const QStringList& arguments)
{
    QProcess vtk;
    vtk.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
    if (!vtk.waitForFinished(600000) || vtk.exitCode() != 0) {
        std::fprintf(stderr, "VTK: %s\n", vtk.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(vtk.readAllStandardOutput()).object();
}

// Writes the points as 'x y z' lines (17 digits) for a script to read.
template <class Points>
inline void writePoints(const QString& path, const Points& points)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QTextStream out(&file);
    out.setRealNumberPrecision(17);
    for (const auto& p : points)
        out << p.x << ' ' << p.y << ' ' << p.z << '\n';
}

// Keeps the shortest time seen under the name.
inline void keepBest(std::map<std::string, double>& best, const std::string& name, double seconds)
{
    auto it = best.find(name);
    if (it == best.end() || seconds < it->second)
        best[name] = seconds;
}

// Every run's seconds per timing, in order: the first is the process's first.
using Runs = std::map<std::string, std::vector<double>>;

inline double firstRun(const Runs& runs, const std::string& name)
{
    const auto it = runs.find(name);
    return it == runs.end() || it->second.empty() ? 0.0 : it->second.front();
}

// The median of the runs after the first.
inline double warmMedian(const Runs& runs, const std::string& name)
{
    const auto it = runs.find(name);
    if (it == runs.end() || it->second.size() < 2)
        return 0.0;
    std::vector<double> warm(it->second.begin() + 1, it->second.end());
    std::sort(warm.begin(), warm.end());
    return warm[warm.size() / 2];
}
} // namespace vtkpeer
