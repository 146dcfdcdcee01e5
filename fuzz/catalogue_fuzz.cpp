// Fuzzes LoadCatalogue over a disc folder made from the input: the input is cut at the bytes
// "\xFE\xFD" into the eight catalogue files in their reading order (missing ones stay absent).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "catalog/catalogue.h"
#include "catalog/folder_disc.h"
#include "catalog/catalogue_error.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path disc = fs::temp_directory_path() / ("catalogue-fuzz-" + std::to_string(::getpid()));
  static const char* names[] = {"dbsoft.mob", "dbjava.mob", "dbinstruktion.mob", "dbMIDI.mob", "dbArticles.mob",
                                "Menu.mob", "AboutManual.mob", "AboutMIDI.mob"};
  fs::remove_all(disc);
  fs::create_directories(disc / "DB");
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* name : names) {
    if (rest.empty()) break;
    const size_t cut = rest.find("\xFE\xFD");
    std::ofstream(disc / "DB" / name, std::ios::binary) << rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 2);
  }
  catalog::Catalogue catalogue;
  try {
    catalogue.LoadCatalogue(catalog::FolderDisc(disc), "root");
  } catch (const catalog::CatalogueError&) {
    return 0;
  }
  size_t items = 0;
  for (int c = 1; c <= 19; ++c) {
    const int n = catalogue.ItemCount(c);
    items += static_cast<size_t>(n);
    if (n > 0 && catalogue.Title(c, n + 1).size() != 0) __builtin_trap();
    catalogue.Folder(c, 1);
    catalogue.Description(c, n);
  }
  if (items > catalogue.SortedLineCount() || catalogue.SortedLineCount() > catalogue.LineCount()) __builtin_trap();
  for (int n = 0; n <= 101; ++n) catalogue.MenuText(n);
  return 0;
}
