#include "report/shelf.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "disc/cue_sheet.h"

namespace report {
namespace fs = std::filesystem;
namespace {

bool mayBeImage(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".iso" || extension == ".bin" || extension == ".img" || extension == ".mdf" ||
         extension == ".nrg" || extension == ".cue";
}

bool inside(const fs::path& path, const fs::path& root) {
  const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

class ShelfWalk {
 public:
  ShelfWalk(std::vector<std::string>& discs, std::FILE* err) : discs_(discs), err_(err) {}

  void walk(const fs::path& folder, const fs::path& root) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error || !inside(real, root) || !walked_.insert(real).second) return;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end; !error && it != end;
         it.increment(error)) {
      entries.push_back(it->path());
    }
    if (error) {
      std::fprintf(err_, "disc-catalog: %s: %s\n", folder.c_str(), error.message().c_str());
      return;
    }
    std::sort(entries.begin(), entries.end());
    // The images the cue sheets here read: they are not discs of their own.
    std::set<fs::path> throughSheets;
    for (const fs::path& entry : entries) {
      if (!mayBeImage(entry) || !catalog::looksLikeCueSheet(entry)) continue;
      if (const auto track = catalog::cueSheetDataTrack(entry)) throughSheets.insert(folder / track->file);
    }
    for (const fs::path& entry : entries) {
      std::error_code statError;
      const fs::file_status status = fs::status(entry, statError);  // through a link
      const fs::path target = fs::canonical(entry, statError);
      if (statError || !inside(target, root)) continue;
      if (fs::is_directory(status)) {
        if (isDiscFolder(entry.string())) {
          if (discsSeen_.insert(target).second) discs_.push_back(entry.string());
        } else {
          walk(entry, root);
        }
      } else if (fs::is_regular_file(status) && mayBeImage(entry) && !throughSheets.count(entry) &&
                 discsSeen_.insert(target).second) {
        discs_.push_back(entry.string());
      }
    }
  }

 private:
  std::vector<std::string>& discs_;
  std::FILE* err_;
  std::set<fs::path> walked_;
  std::set<fs::path> discsSeen_;  // a disc reached through a link as well is one disc
};

}  // namespace

bool isDiscFolder(const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "db" && it->is_directory(error)) return true;
  }
  return false;
}

std::vector<std::string> discsOnShelf(const std::vector<std::string>& locations, std::FILE* err) {
  std::vector<std::string> discs;
  ShelfWalk walk(discs, err);
  for (const std::string& location : locations) {
    std::error_code error;
    const fs::file_status status = fs::status(location, error);
    if (error) {
      std::fprintf(err, "disc-catalog: %s: %s\n", location.c_str(), error.message().c_str());
    } else if (!fs::is_directory(status) || isDiscFolder(location)) {
      discs.push_back(location);  // a disc, or a file read as an image whatever its name
    } else {
      walk.walk(location, fs::canonical(location, error));
    }
  }
  return discs;
}

}  // namespace report
