/*
 * Runs the path walk that every Disc shares. resolve confines the Windows path to components, then
 * walk asks the subclass's step for each component in turn. A link restarts the walk from the
 * root, using the link's target followed by the components still unread, and at most kMaxLinks
 * links are followed along one path. openDisc picks a FolderDisc or an ImageDisc from what stat
 * reports, and namedAsImage tests a file name against image suffixes.
 */
#include "disc/disc.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include <cerrno>
#include <cstring>

#include "disc/catalogue_error.h"
#include "disc/disc_names.h"
#include "disc/folder_disc.h"
#include "disc/image_disc.h"

namespace disc {
namespace {

// How many links one path may pass through: more is a loop.
constexpr int kMaxLinks = 8;

}  // namespace

DiscPath Disc::resolve(std::string_view windowsPath) const {
  auto parts = confinedComponents(windowsPath);
  // A default DiscPath has the state Outside, which is the answer for a path whose text leaves the
  // root.
  if (!parts) return {};
  return walk(std::move(*parts), kMaxLinks);
}

DiscPath Disc::walk(std::vector<std::string> parts, int linksLeft) const {
  // Where beyondAnyDisc holds, the walk takes no step and the path is FolderMissing.
  if (beyondAnyDisc(parts)) return DiscPath::none(DiscPath::State::FolderMissing);
  // The path names nothing from part `from` on, below `base`: the rest as given.
  const auto unfound = [&](DiscPath base, size_t from, DiscPath::State state) {
    for (size_t k = from; k < parts.size(); ++k) {
      base.place = placeBelow(base, parts[k]);
      base.found = foundBelow(base.found, parts[k]);
    }
    base.state = state;
    base.folder = false;
    base.size = 0;
    base.node = 0;
    return base;
  };
  DiscPath at = rootPath();
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // An unmatched last component means only the file is missing; an unmatched earlier component
    // means a folder on the way is missing.
    const DiscPath::State missing = last ? DiscPath::State::Missing : DiscPath::State::FolderMissing;
    Step step = this->step(at, parts[i]);
    switch (step.kind) {
      case Step::Kind::Missing: return unfound(std::move(at), i, missing);
      case Step::Kind::NoAccess: return unfound(std::move(at), i, DiscPath::State::NoAccess);
      case Step::Kind::Unreadable: return unfound(std::move(at), i, DiscPath::State::FolderMissing);
      // The dangling entry's own name and place are kept, so the unread rest starts after it.
      case Step::Kind::Dangling: return unfound(std::move(step.entry), i + 1, missing);
      case Step::Kind::Outside: return {};
      case Step::Kind::Link: {
        // A link with no target counts as Missing, and so does a ninth link along one path, since
        // linksLeft starts at 8.
        if (!step.target || linksLeft == 0) return unfound(std::move(at), i, DiscPath::State::Missing);
        std::vector<std::string> target = std::move(*step.target);
        // For example, a link at "a" with the target {"x","y"}, on the path a/b, continues the
        // walk as x/y/b.
        target.insert(target.end(), parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end());
        return walk(std::move(target), linksLeft - 1);
      }
      case Step::Kind::Found:
        // A file in the middle of the path can hold nothing, so the rest is reported under it as
        // FolderMissing.
        if (!last && !step.entry.folder) return unfound(std::move(step.entry), i + 1, DiscPath::State::FolderMissing);
        at = std::move(step.entry);
        break;
    }
  }
  return at;
}

std::unique_ptr<Disc> openDisc(const std::filesystem::path& location) {
  struct stat info {};
  if (::stat(location.c_str(), &info) != 0) {
    // errno is read immediately after stat fails, before any other call can change it.
    throw CatalogueError(location.string() + ": " + (errno == ENOENT ? "no such file or folder" : std::strerror(errno)));
  }
  // A folder is read as a FolderDisc, and any other kind of entry is rejected before any read.
  if (S_ISDIR(info.st_mode)) return std::make_unique<FolderDisc>(location);
  // A device or a pipe is no image we read: it could feed us forever or never answer.
  if (!S_ISREG(info.st_mode)) throw CatalogueError(location.string() + ": not a folder nor a disc image");
  return std::make_unique<ImageDisc>(location);
}

bool namedAsImage(std::string_view name) {
  // One of these six suffixes marks a name as an image; hasSuffix makes the comparison.
  constexpr std::array<std::string_view, 6> kImageSuffixes{".iso", ".bin", ".img", ".mdf", ".nrg", ".cue"};
  return std::any_of(kImageSuffixes.begin(), kImageSuffixes.end(), [&](std::string_view suffix) { return hasSuffix(name, suffix); });
}

}  // namespace disc
