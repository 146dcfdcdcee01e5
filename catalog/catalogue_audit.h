#pragma once
// What the loader makes of the catalogue files, file by file and line by line, for the people
// who author discs: files it cannot read or finds empty, and lines it drops (an unknown code, an
// empty line, too few fields) or merges with an earlier one (equal but for letter case). It reads
// the files with the loader's own rules; the window's catalogue is not changed by it.
#include <string>
#include <vector>

#include "disc/disc.h"
#include "catalog/disc_fault.h"

namespace catalog {

std::vector<DiscFault> auditCatalogueFiles(const Disc& disc, const std::string& collationLocale);

}  // namespace catalog
