#pragma once
// The captions the menu file gives the sections and their tabs, and where a category is shown,
// as the window, the search and the reports name them (windows-1251, as the disc has them).
#include <string>
#include <string_view>

#include "catalog/catalogue.h"

namespace catalog {

// Section `section`'s caption (1..7).
std::string_view sectionCaption(const Catalogue& catalogue, int section);
// Its tab `tab`'s caption (1..4); empty for a tab the section does not have.
std::string_view tabCaption(const Catalogue& catalogue, int section, int tab);

// Where category `category` is shown: its section's caption and its tab's; both empty where the
// category is shown nowhere.
struct HomeCaptions {
  bool shown = false;
  std::string_view section, tab;
  // "Section › Tab" (the "›" of windows-1251); empty where it is shown nowhere.
  std::string joined() const;
};
HomeCaptions homeCaptions(const Catalogue& catalogue, int category);

}  // namespace catalog
