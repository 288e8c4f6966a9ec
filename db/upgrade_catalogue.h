#pragma once

#include "xml_dataset.h"

#include <QByteArray>

namespace db {

// The compressed catalogue carried in the program (resource "UPDATEZLIB").
QByteArray catalogueResource();

// Inflates one zlib stream. Throws DatasetError on damaged data.
QByteArray inflateZlib(const QByteArray& compressed);

// Opens the resource, inflates it and reads it into md: one row per upgrade,
// columns VERSION_NUMBER and LONG_SCRIPT.
void loadUpgradeCatalogue(MemoryTable& md);

// The script of one version from a loaded catalogue; null when it has no such row.
QString upgradeScript(const MemoryTable& md, int version);

} // namespace db
