/*
 * Names sections, tabs and a category's home from menu-file lines, taking each line number from
 * the section table; a category with no home gets empty captions.
 */
#include "catalog/captions.h"

#include "catalog/section_table.h"

namespace catalog {

std::string_view sectionCaption(const Catalogue& catalogue, int number) { return catalogue.MenuText(section(number).captionLine); }

std::string_view tabCaption(const Catalogue& catalogue, int number, int tab) {
  // A line number of 0 marks a tab the section lacks, so no menu line is read for it.
  const int line = section(number).tabLines[tab - 1];
  return line ? catalogue.MenuText(line) : std::string_view();
}

std::string HomeCaptions::joined() const {
  if (!shown) return {};
  return std::string(section) + " \x9B " + std::string(tab);
}

HomeCaptions homeCaptions(const Catalogue& catalogue, int category) {
  const CategoryPlace* home = homeOf(category);
  // With no home, shown stays false, so joined() returns an empty string.
  if (!home) return {};
  return {true, sectionCaption(catalogue, home->section), tabCaption(catalogue, home->section, home->tab)};
}

}  // namespace catalog
