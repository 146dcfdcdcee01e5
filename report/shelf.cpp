/*
 * Collects the discs named by, or found under, the command line's locations. discsOnShelf takes a
 * location itself as a disc when it is a file or a disc folder; otherwise it opens the folder and
 * hands it to ShelfWalk. ShelfWalk reads each folder through its handle in name order, leaves out
 * images that a cue sheet beside them reads, follows links only inside the canonical root, and
 * records folders and discs by device and inode so none is walked or listed twice. Whatever is
 * left out goes through passOver, which prints one line and counts it in the Shelf.
 */
#include "report/shelf.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "catalog/catalogue.h"
#include "catalog/disc_search.h"
#include "disc/cue_sheet.h"
#include "disc/disc_names.h"
#include "disc/folder_disc.h"
#include "report/report_text.h"

namespace report {
namespace fs = std::filesystem;
namespace {

// True when root's path components are a prefix of path's. So "/a/b" and "/a" are inside "/a", but
// "/ab" is not; callers pass canonical paths.
bool inside(const fs::path& path, const fs::path& root) {
  const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

// A folder's handle, closed when it goes.
class Folder {
 public:
  // The Folder owns `fd`. If fdopendir fails, the descriptor is closed at once; otherwise closedir
  // closes it later. A negative fd makes a false Folder.
  explicit Folder(int fd) : dir_(fd >= 0 ? ::fdopendir(fd) : nullptr) {
    if (fd >= 0 && !dir_) ::close(fd);
  }
  ~Folder() {
    if (dir_) ::closedir(dir_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  explicit operator bool() const { return dir_ != nullptr; }
  int fd() const { return ::dirfd(dir_); }
  // The names in it, "." and ".." aside; false when it could not be read to its end.
  bool names(std::vector<std::string>& out) {
    // readdir returns null both at the end and on an error, so errno is cleared before each call
    // and read afterwards to tell the two apart.
    errno = 0;
    while (const dirent* entry = ::readdir(dir_)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") out.emplace_back(name);
      errno = 0;
    }
    return errno == 0;
  }

 private:
  DIR* dir_;
};

// Without followLink, O_NOFOLLOW makes the open fail when `name` is a link.
int openFolderAt(int parent, const char* name, bool followLink) {
  return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
}

// What a folder is to the shelf: a disc holds DB\Menu.mob, found as the window finds it
// (catalog::holdsCatalogue); a folder with DB but no Menu.mob in it is a disc without its catalogue.
enum class Holds { Nothing, Disc, DiscWithoutCatalogue };

Holds whatItHolds(const std::string& folder) {
  try {
    const disc::FolderDisc disc(folder);
    if (catalog::holdsCatalogue(disc)) return Holds::Disc;
    return catalog::holdsCatalogueFolder(disc) ? Holds::DiscWithoutCatalogue : Holds::Nothing;
  } catch (const std::exception&) {
    // A folder judged to hold nothing is still an ordinary folder, so the walk goes on into it.
    return Holds::Nothing;  // a folder that cannot be read holds no disc to report
  }
}

class ShelfWalk {
 public:
  ShelfWalk(Shelf& shelf, std::FILE* err) : shelf_(shelf), err_(err) {}

  // The folder `fd` at `path`, inside `root` (a real path), `depth` levels below it.
  void walk(Folder& folder, const std::string& path, const fs::path& root, int depth) {
    struct stat self {};
    // A folder already walked, whether reached through a link or named twice, is returned from
    // silently.
    if (::fstat(folder.fd(), &self) != 0 || !walked_.insert({self.st_dev, self.st_ino}).second) return;
    std::vector<std::string> names;
    if (!folder.names(names)) return passOver(path, std::strerror(errno));
    std::sort(names.begin(), names.end());
    // The images the cue sheets here read: they are not discs of their own.
    std::set<std::string> throughSheets;
    for (const std::string& name : names) {
      if (!disc::namedAsImage(name) || !disc::looksLikeCueSheet(fs::path(path) / name)) continue;
      if (const auto track = disc::cueSheetDataTrack(fs::path(path) / name)) throughSheets.insert(track->file);
    }
    for (const std::string& name : names) {
      const std::string entry = (fs::path(path) / name).string();
      struct stat info {};
      // The entry is first examined as itself, so a link is seen as a link.
      if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        passOver(entry, std::strerror(errno));
        continue;
      }
      const bool link = S_ISLNK(info.st_mode);
      if (link) {
        std::error_code error;
        // A link is resolved in full: one that leads nowhere or out of the root is passed over. It
        // is then stat'ed again with the link followed, so what it leads to decides how it is
        // treated; if that stat fails, the entry is skipped silently.
        const fs::path target = fs::canonical(entry, error);
        if (error) {
          passOver(entry, "a link that leads nowhere: " + error.message());
          continue;
        }
        if (!inside(target, root)) {
          passOver(entry, "a link leading out of " + root.string() + ": not followed");
          continue;
        }
        if (::fstatat(folder.fd(), name.c_str(), &info, 0) != 0) continue;
      }
      if (S_ISDIR(info.st_mode)) {
        Folder inner(openFolderAt(folder.fd(), name.c_str(), link));
        if (!inner) {
          passOver(entry, std::strerror(errno));
        } else if (const Holds holds = whatItHolds(entry); holds == Holds::Disc) {
          // A disc folder is not looked into further, and it is recorded once per device and
          // inode.
          if (discsSeen_.insert({info.st_dev, info.st_ino}).second) shelf_.discs.push_back(entry);
        } else if (holds == Holds::DiscWithoutCatalogue) {
          passOver(entry, std::string("not a disc: ") + catalog::kMenuFile + ": File not found");
        } else if (depth + 1 > kMaxShelfDepth) {
          // Only the first too-deep folder is said and counted; later ones are skipped silently.
          if (!deepSaid_) passOver(entry, "folders deeper than " + std::to_string(kMaxShelfDepth) + " are not looked into");
          deepSaid_ = true;
        } else {
          walk(inner, entry, root, depth + 1);
        }
      } else if (disc::namedAsImage(name) && !throughSheets.count(name)) {
        if (!S_ISREG(info.st_mode)) {
          passOver(entry, "not a regular file: not read as a disc image");
        } else if (discsSeen_.insert({info.st_dev, info.st_ino}).second) {
          shelf_.discs.push_back(entry);
        }
      }
    }
  }

  void passOver(const std::string& location, const std::string& why) {
    sayPassedOver(err_, location, why);
    ++shelf_.passedOver;
  }

 private:
  Shelf& shelf_;
  std::FILE* err_;
  std::set<std::pair<dev_t, ino_t>> walked_;
  std::set<std::pair<dev_t, ino_t>> discsSeen_;  // a disc reached through a link as well is one disc
  bool deepSaid_ = false;
};

}  // namespace

bool isDiscFolder(const std::string& folder) {
  return whatItHolds(folder) == Holds::Disc;
}

void sayPassedOver(std::FILE* err, std::string_view location, std::string_view why) {
  // Removes a leading "location: " from the reason so the location is not said twice; for example,
  // location x with reason "x: Permission denied" prints just "Permission denied".
  if (why.size() > location.size() + 2 && why.substr(0, location.size()) == location && why.substr(location.size(), 2) == ": ") {
    why.remove_prefix(location.size() + 2);
  }
  std::fprintf(err, "disc-catalog: %s: %s\n", terminalText(location).c_str(), terminalText(why).c_str());
}

Shelf discsOnShelf(const std::vector<std::string>& locations, std::FILE* err) {
  Shelf shelf;
  ShelfWalk walk(shelf, err);
  for (const std::string& location : locations) {
    struct stat info {};
    // stat follows links, so a link named on the command line is judged by what it leads to.
    if (::stat(location.c_str(), &info) != 0) {
      walk.passOver(location, errno == ENOENT ? "no such file or folder" : std::strerror(errno));
      continue;
    }
    // A non-folder is taken as a disc image whatever its name, and a disc folder is taken as it is
    // without being walked.
    if (!S_ISDIR(info.st_mode) || isDiscFolder(location)) {
      shelf.discs.push_back(location);  // a disc, or a file read as an image whatever its name
      continue;
    }
    Folder folder(::open(location.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    std::error_code error;
    // The root is canonical so that link targets are compared against real paths; the walk itself
    // starts at depth 0 with the location as given.
    const fs::path root = fs::canonical(location, error);
    if (!folder || error) {
      walk.passOver(location, error ? error.message() : std::strerror(errno));
      continue;
    }
    walk.walk(folder, location, root, 0);
  }
  return shelf;
}

}  // namespace report
