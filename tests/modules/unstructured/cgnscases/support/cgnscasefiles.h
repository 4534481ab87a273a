// Writes small CGNS case files with the real cgnslib for the case-query
// tests: bases and zones (unstructured tetrahedra or structured blocks) with
// reference states, gas models and convergence histories where asked. Also
// runs the library's own validator and the independent HDF5 reader
// (cgnsnodes.py, through /usr/bin/python3 with h5py) on the files.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace cgnscasefiles {

// One array of a node: values of one dimension, or of two when rows > 0
// (rows x values.size() / rows). unit names the temperature unit ("Celsius",
// "Fahrenheit", "Rankine", "Kelvin") or the angle unit ("Radian", "Degree")
// written with it; none when empty.
struct SArray
{
    QByteArray name;
    QVector<double> values;
    QByteArray unit = QByteArray();
    int rows = 0;
};

// The nodes of one place (a base or a zone); an empty list writes no node.
struct SNodes
{
    QVector<SArray> referenceState;
    QVector<SArray> gasModel;
    QVector<SArray> convergenceHistory;
};

struct SZone
{
    QByteArray name;
    bool structured = false;
    SNodes nodes = SNodes();
};

struct SBase
{
    QByteArray name;
    SNodes nodes = SNodes();
    QVector<SZone> zones = {};
};

// Writes the file; false when the library refuses any step.
bool writeCase(const QString& path, const QVector<SBase>& bases);
// One base "Base" with one unstructured zone "Zone" and the base's nodes.
bool writeSimpleCase(const QString& path, const SNodes& baseNodes);

// cgnscheck's report when it finds an error other than the expected ones
// (texts its error lines contain), else empty.
QString cgnsCheck(const QString& path, const QStringList& expectedErrors = {});

// The script next to the tests that reads CGNS files with h5py.
QString nodesScript();
// Runs a Python script with /usr/bin/python3 and the arguments; its JSON
// output, or an empty object with the reason in *error.
QJsonObject runScript(const QString& script, const QStringList& arguments, QString* error);
// runScript of nodesScript().
QJsonObject runNodesScript(const QStringList& arguments, QString* error);

} // namespace cgnscasefiles
