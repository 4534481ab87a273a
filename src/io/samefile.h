// Whether two paths name one file: the documents refuse to export over a
// file their data is read from lazily, however the user spells its path.
#pragma once

#include <QString>
#include <QStringList>

// The path a file is known by once links are followed; the cleaned absolute
// path for a file that does not exist.
QString resolvedFilePath(const QString& path);
// Whether one of the files (empty entries skipped) is the file at path.
bool listNamesFile(const QStringList& files, const QString& path);
