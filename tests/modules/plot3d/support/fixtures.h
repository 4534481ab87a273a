// Fixtures of the Plot3D module tests: make_fieldview.py run with Debian's
// Python into a temporary folder, once per test executable.
#pragma once

#include <QJsonValue>
#include <QString>

namespace plot3dtest {

// The folder the fixtures were written to; empty with the reason in error
// when the generator failed.
QString fixtureFolder(QString& error);

// Compares two JSON values (objects with free key order), numbers to a
// relative tolerance; on a difference, where holds its path and both values.
bool sameJson(const QJsonValue& got, const QJsonValue& expected, QString& where,
              const QString& path = QString());

} // namespace plot3dtest
