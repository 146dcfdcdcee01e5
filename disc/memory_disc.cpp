#include "disc/memory_disc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "disc/catalogue_error.h"
#include "disc/disc_names.h"

namespace catalog {
namespace {

class MemoryFile : public DiscFile {
 public:
  explicit MemoryFile(const std::string& bytes) : bytes_(bytes) {}
  uint64_t sizeHint() const override { return bytes_.size(); }
  size_t read(char* into, size_t size) override {
    const size_t n = std::min(size, bytes_.size() - position_);
    std::memcpy(into, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }

 private:
  const std::string& bytes_;
  size_t position_ = 0;
};

std::string joined(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + '/' + name; }

}  // namespace

MemoryDisc::MemoryDisc(std::map<std::string, std::string> files) : files_(std::move(files)) {
  folders_[""];
  for (const auto& [path, bytes] : files_) {
    std::string folder;
    size_t start = 0;
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
      const std::string name = path.substr(start, slash - start);
      folders_[folder][name] = true;
      folder = joined(folder, name);
      folders_[folder];
      start = slash + 1;
    }
    folders_[folder][path.substr(start)] = false;
  }
}

DiscPath MemoryDisc::resolve(std::string_view windowsPath) const {
  const auto parts = confinedComponents(windowsPath);
  if (!parts) return {};
  if (beyondAnyDisc(*parts)) return DiscPath::none(DiscPath::State::FolderMissing);
  DiscPath out;
  out.folder = true;
  for (size_t i = 0; i < parts->size(); ++i) {
    const auto folder = folders_.find(out.found);
    NameMatch match((*parts)[i]);
    for (const auto& [name, isFolder] : folder->second) {
      if (match.offer(name)) break;
    }
    if (!match.best()) {
      DiscPath missing;
      missing.state = i + 1 == parts->size() ? DiscPath::State::Missing : DiscPath::State::FolderMissing;
      return missing;
    }
    out.found = joined(out.found, *match.best());
    out.folder = folder->second.at(*match.best());
    if (!out.folder && i + 1 < parts->size()) {
      DiscPath missing;
      missing.state = DiscPath::State::FolderMissing;
      return missing;
    }
  }
  if (!out.folder) out.size = files_.at(out.found).size();
  out.state = DiscPath::State::Exists;
  return out;
}

std::unique_ptr<DiscFile> MemoryDisc::open(const DiscPath& path) const {
  const auto file = files_.find(path.found);
  if (!path.exists() || file == files_.end()) throw CatalogueError(messageForErrno(path.folder ? EISDIR : ENOENT));
  return std::make_unique<MemoryFile>(file->second);
}

std::vector<DiscEntry> MemoryDisc::list(const DiscPath& folder) const {
  std::vector<DiscEntry> out;
  const auto found = folders_.find(folder.found);
  if (!folder.exists() || !folder.folder || found == folders_.end()) return out;
  for (const auto& [name, isFolder] : found->second) {
    DiscPath child;
    child.state = DiscPath::State::Exists;
    child.folder = isFolder;
    child.found = joined(folder.found, name);
    child.size = isFolder ? 0 : files_.at(child.found).size();
    out.push_back({name, isFolder, child.size, child});
  }
  return out;
}

}  // namespace catalog
