#pragma once
// Maps the disc's relative Windows paths (".\Data\Soft\" + folder + "\foto.jpg", windows-1251,
// any letter case) onto the host's file system below the disc root.
//
// - "\" and "/" separate components; "." and empty components are skipped; trailing spaces and
//   dots of a component are dropped, as Windows does.
// - A component is first looked up as its UTF-8 form; if no entry has exactly that name, the
//   directory is searched for one that equals it under Unicode case folding (Cyrillic included),
//   the first such entry in byte order winning.
// - A path that would leave the root (rooted, a drive letter or any ":", ".." above the root, a NUL
//   byte) does not exist: it is never opened and is reported as outside. So does a path through a
//   symbolic link whose real location lies outside the root's real location (or that dangles);
//   links that stay on the disc are followed.
#include <filesystem>
#include <string>
#include <string_view>

namespace catalog {

struct DiscPath {
  enum class State {
    Exists,         // every component found; `host` names it
    Missing,        // the folders exist, the last component does not
    FolderMissing,  // a folder on the way is missing or is not a folder
    NoAccess,       // a folder on the way may not be searched
    Outside,        // the path leaves the disc, by its text or through a link; `host` is empty
  };
  State state = State::Outside;
  // The host path: the found part as it is on disk, the rest as given (in UTF-8).
  std::filesystem::path host;

  bool exists() const { return state == State::Exists; }
  // Exists and is a regular file (not a folder).
  bool isFile() const;
};

class DiscRoot {
 public:
  explicit DiscRoot(std::filesystem::path root);

  DiscPath resolve(std::string_view windowsPath) const;

  // True when the path names a regular file (not a folder) on the disc.
  bool fileExists(std::string_view windowsPath) const;

 private:
  bool leadsInside(const std::filesystem::path& link) const;

  std::filesystem::path root_;
  std::string realRoot_;  // the root with every link resolved
};

}  // namespace catalog
