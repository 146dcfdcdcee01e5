#include "disc/folder_disc.h"

#include "disc/catalogue_error.h"
#include "disc/disc_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace disc {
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

// What `path` is, where it leads once its links are followed; false where nothing is there.
bool entryExists(const fs::path& path, DiscPath& entry) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  entry.folder = S_ISDIR(info.st_mode);
  entry.size = static_cast<uint64_t>(info.st_size);
  entry.modified = info.st_mtim;
  return true;
}

struct Lookup {
  std::optional<std::string> name;
  bool denied = false;  // the folder cannot be searched or listed
};

// The names in the host folder `folder`, "." and ".." left out, in the order it gives them;
// nothing where it cannot be read, with errno saying why.
std::optional<std::vector<std::string>> namesIn(const fs::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

Lookup findEntry(const fs::path& folder, const std::string& name) {
  DiscPath found;
  if (entryExists(folder / name, found)) return {name};
  if (errno == EACCES) return {std::nullopt, true};

  const std::optional<std::vector<std::string>> names = namesIn(folder);
  if (!names) return {std::nullopt, errno == EACCES};
  NameMatch match(name);
  for (const std::string& candidate : *names) match.offer(candidate);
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
  void seek(uint64_t offset) override {
    if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) failWithErrno(EINVAL);
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) failWithErrno(errno);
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

DiscPath FolderDisc::rootPath() const {
  DiscPath root;
  root.state = DiscPath::State::Exists;
  root.folder = true;
  root.place = root_;
  return root;
}

Disc::Step FolderDisc::step(const DiscPath& folder, const std::string& name) const {
  const fs::path& in = hostOf(folder);
  const Lookup found = findEntry(in, name);
  Step step;
  if (!found.name) {
    step.kind = found.denied ? Step::Kind::NoAccess : Step::Kind::Missing;
    return step;
  }
  DiscPath& entry = step.entry;
  const fs::path host = in / *found.name;
  entry.found = foundBelow(folder.found, *found.name);
  entry.place = host;
  // Names are confined by their text; a link is confined by where it really leads, and followed
  // by the host.
  if (isLink(host) && !leadsInside(host)) {
    step.kind = Step::Kind::Outside;
    return step;
  }
  step.kind = entryExists(host, entry) ? Step::Kind::Found : Step::Kind::Dangling;
  if (step.kind == Step::Kind::Found) entry.state = DiscPath::State::Exists;
  return step;
}

std::any FolderDisc::placeBelow(const DiscPath& at, const std::string& name) const {
  const fs::path* host = std::any_cast<fs::path>(&at.place);
  return host ? std::any(*host / name) : std::any();
}

std::optional<fs::path> FolderDisc::hostPath(const DiscPath& path) const {
  const fs::path& host = hostOf(path);  // a path outside the disc has no place
  if (host.empty()) return std::nullopt;
  return host;
}

const fs::path& FolderDisc::hostOf(const DiscPath& path) const {
  static const fs::path none;
  const fs::path* host = std::any_cast<fs::path>(&path.place);
  return host ? *host : none;
}

std::unique_ptr<DiscFile> FolderDisc::open(const DiscPath& path) const {
  if (!path.exists() || hostOf(path).empty()) failWithErrno(ENOENT);
  return std::make_unique<HostFile>(hostOf(path));
}

std::vector<DiscEntry> FolderDisc::linksLeaving(const DiscPath& folder) const {
  std::vector<DiscEntry> leaving;
  if (!folder.exists() || !folder.folder) return leaving;
  std::vector<std::string> names = namesIn(hostOf(folder)).value_or(std::vector<std::string>());
  std::sort(names.begin(), names.end());
  for (std::string& name : names) {
    const fs::path path = hostOf(folder) / name;
    if (!isLink(path) || leadsInside(path)) continue;
    DiscPath outside = DiscPath::none(DiscPath::State::Outside);
    outside.found = foundBelow(folder.found, name);
    leaving.push_back({.name = std::move(name), .folder = false, .size = 0, .path = std::move(outside)});
  }
  return leaving;
}

std::vector<DiscEntry> FolderDisc::list(const DiscPath& folder) const {
  std::vector<DiscEntry> entries;
  if (!folder.exists() || !folder.folder) return entries;
  const fs::path& host = hostOf(folder);
  std::optional<std::vector<std::string>> names = namesIn(host);
  if (!names) failWithErrno(errno);
  for (std::string& name : *names) {
    const fs::path path = host / name;
    if (isLink(path) && !leadsInside(path)) continue;
    DiscEntry out;
    out.name = std::move(name);
    if (!entryExists(path, out.path)) continue;
    out.path.state = DiscPath::State::Exists;
    out.folder = out.path.folder;
    out.size = out.path.size;
    out.path.place = path;
    out.path.found = foundBelow(folder.found, out.name);
    entries.push_back(std::move(out));
  }
  return entries;
}

}  // namespace disc
