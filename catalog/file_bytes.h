#pragma once
// Reads a whole file of the disc into memory, or throws CatalogueError with the message for
// what went wrong (a missing file, a missing folder on the way, no access, a read error).
#include <string_view>
#include <vector>

#include "catalog/disc_path.h"

namespace catalog {

std::vector<char> readDiscFile(const DiscRoot& disc, std::string_view windowsPath);

}  // namespace catalog
