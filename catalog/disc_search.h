#pragma once
// Finding discs: which of a list of folders (the roots of the mounted volumes) or image files hold
// a catalogue, that is a DB folder with a menu file, letter case ignored as everywhere on the disc.
#include <filesystem>
#include <vector>

namespace catalog {

bool holdsCatalogue(const std::filesystem::path& root);

// The positions of the roots that hold a catalogue, in the order given.
std::vector<size_t> rootsWithCatalogue(const std::vector<std::filesystem::path>& roots);

}  // namespace catalog
