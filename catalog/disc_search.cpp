#include "catalog/disc_search.h"

#include "catalog/catalogue.h"
#include "disc/catalogue_error.h"
#include "disc/disc.h"

namespace catalog {

bool holdsCatalogue(const std::filesystem::path& root) {
  try {
    return disc::openDisc(root)->fileExists(kMenuFile);
  } catch (const disc::CatalogueError&) {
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
