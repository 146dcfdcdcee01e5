#pragma once
// Finding discs: which of a list of folders (the roots of the mounted volumes) or image files hold
// a catalogue, that is a DB folder with a menu file, letter case ignored as everywhere on the disc.
#include <filesystem>
#include <vector>

#include "disc/disc.h"

namespace catalog {

// The one rule for what is a disc: its menu file is there, found as the window finds it.
bool holdsCatalogue(const disc::Disc& disc);
// The same of a folder or an image file; false where it is neither.
bool holdsCatalogue(const std::filesystem::path& root);
// Where it holds no catalogue: whether it holds the catalogue's folder at least (a disc without
// its menu file, said so rather than passed over in silence).
bool holdsCatalogueFolder(const disc::Disc& disc);

// The positions of the roots that hold a catalogue, in the order given.
std::vector<size_t> rootsWithCatalogue(const std::vector<std::filesystem::path>& roots);

}  // namespace catalog
