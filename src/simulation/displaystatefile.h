// CDisplayStateFile reads and writes the display-state files of a simulation
// in a view: indented JSON with the override object at its head, and the
// older binary form on reading. The mirror-state conversions sit beside it.
#pragma once

#include "simulation/mirrorstate.h"
#include "simulation/periodicmirrorstate.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

QJsonObject mirrorStateToJson(const SMirrorState& state);
QJsonObject periodicMirrorStateToJson(const SPeriodicMirrorState& state);
// Every field takes its key, or its default when missing or of another type.
SMirrorState mirrorStateFromJson(const QJsonObject& object);
// Sector counts are truncated toward zero.
SPeriodicMirrorState periodicMirrorStateFromJson(const QJsonObject& object);

class CDisplayStateFile
{
public:
    // The contents of a file as read, before the simulation loads it.
    struct SContents {
        bool isBinary = false;
        double version = -1.0;
        QJsonObject display;      // with the overrides applied
        QJsonObject viewer;
        QJsonObject mirror;       // as the overrides gave them
        QJsonObject periodic;
        QStringList overrideErrors;
        QByteArray displayBytes;  // binary form
        QByteArray cameraBytes;
    };

    // Parses the bytes of a display-state file. False with the error text
    // "Invalid display file format:\n%1" (path) when they are neither a JSON
    // object nor a complete binary form. A mirror and periodic request above
    // the copy limit is listed among the override errors and dropped.
    static bool parse(const QByteArray& bytes, const QString& path, SContents& contents, QString& error);

    // The whole text of a file: overrides built from the display and mirror
    // objects, the comment when asked, the version, the viewer and the display.
    static QByteArray build(const QJsonObject& display, const QJsonObject& mirror, const QJsonObject& periodic,
                            const QJsonObject& viewer, double version, bool withComment);
    // Writes the bytes through a save file so that a failed write keeps the old file.
    static bool writeFile(const QString& path, const QByteArray& bytes);

    // "<directory>/<yyyy-MM-dd~hh:mm:ss>~analyze.disp", with "~NNN" before
    // the suffix when that name is taken, so backups never overwrite each
    // other and still sort by time. Empty for an empty directory.
    static QString uniqueBackupFileName(const QString& directory, const QDateTime& time);
    // "<directory>/<yyyy-MM-dd~hh-mm-ss>~display.disp".
    static QString exportFileName(const QString& directory, const QDateTime& time);
    // The export name the user chose, with ".disp" appended unless its suffix is "disp" in any case.
    static QString exportPathWithSuffix(const QString& chosen);
};
