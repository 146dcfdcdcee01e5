// Fuzzes LoadCatalogue over a disc in memory made from the input: the input is cut at the bytes
// "\xFE\xFD" into the eight catalogue files in their reading order (missing ones stay absent).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "catalog/catalogue.h"
#include "disc/catalogue_error.h"
#include "disc/memory_disc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* names[] = {"dbsoft.mob", "dbjava.mob", "dbinstruktion.mob", "dbMIDI.mob", "dbArticles.mob",
                                "Menu.mob", "AboutManual.mob", "AboutMIDI.mob"};
  std::map<std::string, std::string> files{{"DB/.keep", ""}};
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* name : names) {
    if (rest.empty()) break;
    const size_t cut = rest.find("\xFE\xFD");
    files[std::string("DB/") + name] = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 2);
  }
  catalog::Catalogue catalogue;
  try {
    catalogue.LoadCatalogue(disc::MemoryDisc(std::move(files)), "root");
  } catch (const disc::CatalogueError&) {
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
