#pragma once
// What the loader made of the catalogue files, file by file and line by line, for the people who
// author discs: files it could not read or found empty, and lines it dropped (an unknown code, an
// empty line, too few fields) or merged with an earlier one (equal but for letter case). Read from
// the trace of the catalogue's own load: nothing is read or sorted again.
#include <string>
#include <vector>

#include "catalog/catalogue.h"
#include "catalog/disc_fault.h"

namespace catalog {

std::vector<DiscFault> auditCatalogueFiles(const LoadTrace& trace);

}  // namespace catalog
