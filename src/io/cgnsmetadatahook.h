// The grid reader hands a CGNS file it already has open to the case-metadata
// cache of the CGNS modules, which sit above the file layer; the modules
// install their harvester here at start-up. Without one nothing is harvested.
#pragma once

#include <QString>

// Called with the CGNS mutex held and the file open; it must neither open nor
// close the file.
using CgnsMetadataHarvester = void (*)(int file, const QString& path);

void setCgnsMetadataHarvester(CgnsMetadataHarvester harvester);
// The installed harvester, or null.
CgnsMetadataHarvester cgnsMetadataHarvester();
