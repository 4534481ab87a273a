// ReadFilesUtils finds the CGNS files a run wrote: it joins a file name to the
// folder of a reference file, looks a time-level file up under both of its
// name forms (".tN.cgns" and "-tN.cgns") and reads the CGNS file list of a
// FieldView layout file.
#pragma once

#include <QString>
#include <QStringList>

namespace ReadFilesUtils {

// Absolute folder of referencePath, the platform's separator and fileName;
// an absolute fileName as it is.
QString getFullPath(const QString& fileName, const QString& referencePath);
// An existing CGNS file for fileName beside referencePath (trying the other
// time-level name form), else the plainly joined path.
QString findCgnsFileWithAlternatives(const QString& fileName, const QString& referencePath);
// The CGNS files named by the lines ending in ".cgns" of a layout file, in
// line order; empty when the file cannot be opened (the failure is shown in
// a message box on the GUI thread and logged elsewhere).
QStringList readFvlayout(const QString& layoutPath);

} // namespace ReadFilesUtils
