#include "disc/folder_disc.h"

#include "disc/catalogue_error.h"
#include "disc/disc_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace catalog {
namespace {

namespace fs = std::filesystem;

bool isLink(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The real location of a path, links resolved; empty when it cannot be resolved (a dangling link).
std::string realLocation(const fs::path& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out(real);
  std::free(real);
  return out;
}

bool entryExists(const fs::path& path, bool* isDirectory, uint64_t* size = nullptr) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  *isDirectory = S_ISDIR(info.st_mode);
  if (size) *size = static_cast<uint64_t>(info.st_size);
  return true;
}

struct Lookup {
  std::optional<std::string> name;
  bool denied = false;  // the folder cannot be searched or listed
};

Lookup findEntry(const fs::path& folder, const std::string& name) {
  bool isDirectory = false;
  if (entryExists(folder / name, &isDirectory)) return {name};
  if (errno == EACCES) return {std::nullopt, true};

  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {std::nullopt, errno == EACCES};
  NameMatch match(name);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    match.offer(candidate);
  }
  ::closedir(dir);
  return {match.best()};
}

class HostFile : public DiscFile {
 public:
  explicit HostFile(const fs::path& path)
      // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
    if (fd_ < 0) failWithErrno(errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) failClosing(errno);
    if (S_ISDIR(info.st_mode)) failClosing(EISDIR);
    // A device or a pipe could feed us forever; a disc holds only folders and regular files.
    if (!S_ISREG(info.st_mode)) failClosing(EACCES);
    size_ = static_cast<uint64_t>(info.st_size);
  }
  ~HostFile() override { ::close(fd_); }
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  uint64_t sizeHint() const override { return size_; }
  size_t read(char* into, size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, into, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) failWithErrno(errno);
    }
  }

 private:
  [[noreturn]] void failClosing(int error) {
    ::close(fd_);
    failWithErrno(error);
  }

  int fd_;
  uint64_t size_ = 0;
};

}  // namespace

FolderDisc::FolderDisc(fs::path root) : root_(std::move(root)), realRoot_(realLocation(root_)) {
  if (realRoot_.empty()) realRoot_ = fs::absolute(root_).lexically_normal().string();
}

bool FolderDisc::leadsInside(const fs::path& link) const {
  const std::string real = realLocation(link);
  if (real.empty() || !real.starts_with(realRoot_)) return false;
  // "/disc2/x" starts with the text of "/disc" but is not inside it.
  return real.size() == realRoot_.size() || realRoot_.back() == '/' || real[realRoot_.size()] == '/';
}

DiscPath FolderDisc::resolve(std::string_view windowsPath) const {
  const auto parts = confinedComponents(windowsPath);
  if (!parts) return {};
  if (beyondAnyDisc(*parts)) return DiscPath::none(DiscPath::State::FolderMissing);

  DiscPath out;
  fs::path host = root_;
  auto unfound = [&](size_t from, DiscPath::State state) {
    for (size_t rest = from; rest < parts->size(); ++rest) {
      host /= (*parts)[rest];
      out.found += (out.found.empty() ? "" : "/") + (*parts)[rest];
    }
    out.state = state;
    out.host = host;
    return out;
  };
  for (size_t i = 0; i < parts->size(); ++i) {
    const bool last = i + 1 == parts->size();
    const Lookup found = findEntry(host, (*parts)[i]);
    if (!found.name) {
      if (found.denied) return unfound(i, DiscPath::State::NoAccess);
      return unfound(i, last ? DiscPath::State::Missing : DiscPath::State::FolderMissing);
    }
    host /= *found.name;
    if (!out.found.empty()) out.found += '/';
    out.found += *found.name;
    // Names are confined by their text above; a link is confined by where it really leads.
    if (isLink(host) && !leadsInside(host)) return {};
    bool isDirectory = false;
    const bool exists = entryExists(host, &isDirectory, &out.size);
    if (!last && (!exists || !isDirectory)) return unfound(i + 1, DiscPath::State::FolderMissing);
    if (last && !exists) return unfound(i + 1, DiscPath::State::Missing);
    out.folder = isDirectory;
  }
  if (parts->empty()) out.folder = true;
  out.state = DiscPath::State::Exists;
  out.host = host;
  return out;
}

std::unique_ptr<DiscFile> FolderDisc::open(const DiscPath& path) const {
  if (!path.exists() || path.host.empty()) failWithErrno(ENOENT);
  return std::make_unique<HostFile>(path.host);
}

std::vector<DiscEntry> FolderDisc::list(const DiscPath& folder) const {
  std::vector<DiscEntry> entries;
  if (!folder.exists() || !folder.folder) return entries;
  DIR* dir = ::opendir(folder.host.c_str());
  if (!dir) failWithErrno(errno);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const fs::path path = folder.host / entry->d_name;
    if (isLink(path) && !leadsInside(path)) continue;
    DiscEntry out;
    out.name = std::string(name);
    if (!entryExists(path, &out.folder, &out.size)) continue;
    out.path.state = DiscPath::State::Exists;
    out.path.folder = out.folder;
    out.path.size = out.size;
    out.path.host = path;
    out.path.found = folder.found.empty() ? out.name : folder.found + '/' + out.name;
    entries.push_back(std::move(out));
  }
  ::closedir(dir);
  return entries;
}

}  // namespace catalog
