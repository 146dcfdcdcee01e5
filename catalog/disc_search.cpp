/*
 * Decides whether a disc, folder or image holds a catalogue by asking the disc for its menu file,
 * and reduces a list of roots to the positions that do.
 */
#include "catalog/disc_search.h"

#include "catalog/catalogue.h"
#include "disc/catalogue_error.h"
#include "disc/disc.h"

namespace catalog {

bool holdsCatalogue(const disc::Disc& disc) { return disc.fileExists(kMenuFile); }

bool holdsCatalogueFolder(const disc::Disc& disc) {
  const std::string_view menu = kMenuFile;
  // The folder is the menu path up to its last backslash, and it must exist as a folder.
  const disc::DiscPath folder = disc.resolve(menu.substr(0, menu.rfind('\\')));  // .\DB
  return folder.exists() && folder.folder;
}

bool holdsCatalogue(const std::filesystem::path& root) {
  try {
    // A root that cannot be opened as a disc throws and counts as no catalogue.
    return holdsCatalogue(*disc::openDisc(root));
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
