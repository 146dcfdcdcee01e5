#include "catalog/disc_search.h"

#include "catalog/folder_disc.h"

namespace catalog {

bool holdsCatalogue(const std::filesystem::path& root) {
  return FolderDisc(root).resolve(".\\DB\\Menu.mob").isFile();
}

std::vector<size_t> rootsWithCatalogue(const std::vector<std::filesystem::path>& roots) {
  std::vector<size_t> found;
  for (size_t i = 0; i < roots.size(); ++i) {
    if (holdsCatalogue(roots[i])) found.push_back(i);
  }
  return found;
}

}  // namespace catalog
