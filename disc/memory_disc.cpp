/*
 * Serves a disc from a map of paths to bytes. The constructor derives a table of folders from the
 * paths once, and step, open and list then answer from the two maps alone. A MemoryFile views
 * bytes owned by files_, so the disc must outlive the files it opens.
 */
#include "disc/memory_disc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "disc/catalogue_error.h"
#include "disc/disc_names.h"

namespace disc {

size_t MemoryFile::read(char* into, size_t size) {
  // seek clamps position_ to the size and read never moves past it, so at the end n is 0 and the
  // read reports end of file.
  const size_t n = std::min(size, bytes_.size() - position_);
  std::memcpy(into, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

MemoryDisc::MemoryDisc(std::map<std::string, std::string> files) : files_(std::move(files)) {
  // The root gets a table even when there are no files.
  folders_[""];
  for (const auto& [path, bytes] : files_) {
    std::string folder;
    size_t start = 0;
    // For example, "DB/dbsoft.mob" marks "DB" as a folder in the root, creates DB's own table, and
    // then marks "dbsoft.mob" as a file in it.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
      const std::string name = path.substr(start, slash - start);
      folders_[folder][name] = true;
      folder = foundBelow(folder, name);
      folders_[folder];
      start = slash + 1;
    }
    folders_[folder][path.substr(start)] = false;
  }
}

DiscPath MemoryDisc::rootPath() const {
  DiscPath root;
  root.state = DiscPath::State::Exists;
  root.folder = true;
  return root;
}

Disc::Step MemoryDisc::step(const DiscPath& folder, const std::string& name) const {
  const auto entries = folders_.find(folder.found);
  NameMatch match(name);
  for (const auto& [candidate, isFolder] : entries->second) {
    // When offer returns true the scan stops early; otherwise the best match over every entry is
    // kept.
    if (match.offer(candidate)) break;
  }
  Step step;
  // With no match the Step keeps its default kind.
  if (!match.best()) return step;
  step.kind = Step::Kind::Found;
  step.entry.state = DiscPath::State::Exists;
  step.entry.found = foundBelow(folder.found, *match.best());
  step.entry.folder = entries->second.at(*match.best());
  if (!step.entry.folder) step.entry.size = files_.at(step.entry.found).size();
  return step;
}

std::unique_ptr<DiscFile> MemoryDisc::open(const DiscPath& path) const {
  const auto file = files_.find(path.found);
  // A folder, or a path that was not found, throws with the errno message for that case.
  if (!path.exists() || file == files_.end()) throw CatalogueError(messageForErrno(path.folder ? EISDIR : ENOENT));
  return std::make_unique<MemoryFile>(file->second);
}

std::vector<DiscEntry> MemoryDisc::list(const DiscPath& folder) const {
  std::vector<DiscEntry> out;
  const auto found = folders_.find(folder.found);
  // A path that is absent or is not a folder lists nothing.
  if (!folder.exists() || !folder.folder || found == folders_.end()) return out;
  for (const auto& [name, isFolder] : found->second) {
    DiscPath child;
    child.state = DiscPath::State::Exists;
    child.folder = isFolder;
    child.found = foundBelow(folder.found, name);
    child.size = isFolder ? 0 : files_.at(child.found).size();
    out.push_back({name, isFolder, child.size, child});
  }
  return out;
}

}  // namespace disc
