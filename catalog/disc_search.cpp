#include "catalog/disc_search.h"

#include "disc/catalogue_error.h"
#include "disc/disc.h"

namespace catalog {

bool holdsCatalogue(const std::filesystem::path& root) {
  try {
    return openDisc(root)->fileExists(".\\DB\\Menu.mob");
  } catch (const CatalogueError&) {
    return false;  // neither a folder nor a disc image
  }
}

std::vector<size_t> rootsWithCatalogue(const std::vector<std::filesystem::path>& roots) {
  std::vector<size_t> found;
  for (size_t i = 0; i < roots.size(); ++i) {
    if (holdsCatalogue(roots[i])) found.push_back(i);
  }
  return found;
}

}  // namespace catalog
