#pragma once
// A cue sheet, as far as opening one safely needs it: is the file one, and does every data file
// it names lie beside it as a regular file. A sheet could name any file of the host (a device, a
// FIFO that never answers, another user's file): such a sheet is refused.
#include <filesystem>
#include <string>
#include <vector>

namespace catalog {

bool looksLikeCueSheet(const std::filesystem::path& file);

// The names of the sheet's FILE lines, in order; empty when it has none or cannot be read.
std::vector<std::string> cueSheetFiles(const std::filesystem::path& file);

bool cueSheetNamesFilesBesideIt(const std::filesystem::path& file);

}  // namespace catalog
