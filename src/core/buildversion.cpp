// CBuildVersion: the build's version text and its installation as the
// application's.
#include "core/buildversion.h"

#include <QCoreApplication>

#ifndef ORVEL_VERSION
#error "ORVEL_VERSION names the build's version; the build sets it"
#endif

QString CBuildVersion::text()
{
    return QStringLiteral(ORVEL_VERSION);
}

void CBuildVersion::install()
{
    QCoreApplication::setApplicationVersion(text());
}
