#include "disc/disc_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <set>
#include <utility>

#include "disc/catalogue_error.h"
#include "disc/fnv_hash.h"

namespace disc {
namespace {

namespace fs = std::filesystem;

// A descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// A write on the host that failed: its errno kept for the words the window says it in.
[[noreturn]] void failCopy(int error) { throw CopyError(error, messageForErrno(error)); }

// The folder `name` in `parent`, made where missing, entered without following a link.
Fd folderIn(int parent, const std::string& name, bool make) {
  if (make && ::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) failCopy(errno);
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) failCopy(errno == ELOOP ? ENOTDIR : errno);
  return Fd(fd);
}

// The folder at `relative` below `from`, level by level.
Fd folderBelow(Fd from, const fs::path& relative, bool make) {
  for (const fs::path& name : relative) {
    if (name.empty() || name == "." || name == "..") failWithErrno(ENOENT);
    from = folderIn(from.get(), name.string(), make);
  }
  return from;
}

Fd openRoot(const fs::path& root, bool make) {
  std::error_code ignored;
  if (make) fs::create_directories(root, ignored);
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failCopy(errno);
  return Fd(fd);
}

// The marks of whole copies: one empty file each under the root, named by a hash of the copy's place.
constexpr const char* kMarks = ".whole";
std::string markOf(const fs::path& relative) {
  Fnv1a hash;
  hash.add(relative.lexically_normal().string());
  return hash.hex();
}

struct Item {
  DiscPath from;
  std::string to;  // below the half copy, "/"-separated: a path object a level is many times dearer
};

}  // namespace

struct CopyPlan {
  std::vector<Item> folders, files;
  std::set<uint64_t> seen;  // the folders' nodes: a damaged image's folders can hold themselves
  uint64_t bytes = 0;
  size_t listed = 1;     // the folder copied and the entries of the folders listed so far
  size_t nameBytes = 0;  // and the bytes of their paths
  std::vector<std::string>* skipped = nullptr;
};

namespace {

void collect(const Disc& disc, const DiscPath& from, const std::string& to, int depth, CopyPlan& plan) {
  if (!from.folder) {
    plan.files.push_back({from, to});
    plan.bytes += from.size;
    return;
  }
  if (from.node && !plan.seen.insert(from.node).second) return;  // copied once, where first met
  if (depth > kMaxCopyDepth) {
    if (plan.skipped) plan.skipped->push_back(from.found + ": deeper than " + std::to_string(kMaxCopyDepth) + " folders");
    return;
  }
  plan.folders.push_back({from, to});
  const std::vector<DiscEntry> entries = disc.list(from);
  // Every entry listed counts, copied or not: folders that list the same ones again and again
  // (a damaged image's) are as much work as a disc of them. What is copied is among them.
  plan.listed += entries.size();
  for (const DiscEntry& entry : entries) plan.nameBytes += entry.path.found.size();
  if (plan.listed > kMaxCopyEntries || plan.nameBytes > kMaxCopyNameBytes) {
    throw CatalogueError("the folder holds more than " + std::to_string(kMaxCopyEntries) +
                         " files and folders: the image is damaged, nothing was copied");
  }
  std::set<std::string> names;
  for (const DiscEntry& entry : entries) {
    if (!names.insert(entry.name).second) {
      if (plan.skipped) plan.skipped->push_back(entry.path.found + ": a second entry of the same name");
      continue;
    }
    collect(disc, entry.path, to.empty() ? entry.name : to + '/' + entry.name, depth + 1, plan);
  }
}

// A folder made now in `parent` under a name no one can foresee: `stem` and six random letters,
// as mkdtemp makes them. A name already there is never taken over, whoever made it. Its name.
std::string makeWorkingFolder(int parent, const std::string& stem) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (int k = 0; k < 6; ++k) name += kLetters[pick(random)];
    if (::mkdirat(parent, name.c_str(), 0755) == 0) return name;
    if (errno != EEXIST) failCopy(errno);
  }
  failCopy(EEXIST);
}

// Writes below a folder the copy made itself, each level entered without following a link, and
// keeps the names of what it made: a failed or stopped copy removes those and nothing else (what
// someone else put there meanwhile stays, and so does the folder that holds it).
class FolderSink : public CopySink {
 public:
  FolderSink(int parent, std::string name) : parent_(parent), name_(std::move(name)), top_(folderIn(parent, name_, false)) {}
  uint64_t room() const override {
    struct statvfs space {};
    return ::fstatvfs(top_.get(), &space) == 0 ? uint64_t{space.f_bavail} * space.f_frsize : UINT64_MAX;
  }
  void makeFolder(const fs::path& relative) override {
    if (relative.empty()) return;
    const Fd parent = folderOf(relative);
    if (::mkdirat(parent.get(), relative.filename().c_str(), 0755) != 0) failCopy(errno);
    made_.push_back({relative, true});
  }
  void startFile(const fs::path& relative) override {
    file_ = Fd(::openat(folderOf(relative).get(), relative.filename().c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file_.get() < 0) failCopy(errno);
    made_.push_back({relative, false});
  }
  void write(const char* bytes, size_t count) override {
    for (size_t written = 0; written < count;) {
      const ssize_t w = ::write(file_.get(), bytes + written, count - written);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) failCopy(errno);
      written += static_cast<size_t>(w);
    }
  }
  void endFile(const std::optional<timespec>& modified) override {
    const int fd = std::exchange(file_, Fd()).release();
    if (modified) setTime(fd, *modified);
    if (::close(fd) != 0) failCopy(errno);
  }
  void dateFolder(const fs::path& relative, const timespec& modified) override {
    setTime(relative.empty() ? top_.get() : folderBelow(Fd(::dup(top_.get())), relative, false).get(), modified);
  }
  const std::string& name() const { return name_; }
  // The copy stands in its place now: nothing of it is the half's to remove any more.
  void placed() { placed_ = true; }

  // Removes what the copy made, the last made first, and its top folder; nothing once placed.
  void discard() noexcept {
    file_ = Fd();
    if (placed_) return;
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
      try {
        ::unlinkat(folderOf(made->relative).get(), made->relative.filename().c_str(), made->folder ? AT_REMOVEDIR : 0);
      } catch (const CatalogueError&) {
        // a folder on its way was replaced: what is below it is not the copy's
      }
    }
    made_.clear();
    ::unlinkat(parent_, name_.c_str(), AT_REMOVEDIR);
  }

 private:
  struct Made {
    fs::path relative;
    bool folder;
  };
  // A time the host cannot keep (before 1970 on some file systems) leaves the copy's own.
  static void setTime(int fd, const timespec& modified) {
    const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_NOW}, modified};
    ::futimens(fd, times);
  }
  Fd folderOf(const fs::path& relative) const { return folderBelow(Fd(::dup(top_.get())), relative.parent_path(), false); }
  int parent_;
  std::string name_;
  Fd top_;
  Fd file_;
  std::vector<Made> made_;
  bool placed_ = false;
};

// A copy's half, beside its place, made under a name of its own: `tag` says whose it is. The name
// stays within 255 bytes however long the folder's.
FolderSink workingFolder(int parent, const std::string& leaf, const std::string& prefix, const std::string& tag) {
  return FolderSink(parent, makeWorkingFolder(parent, prefix + leaf.substr(0, 200) + tag));
}

// Half copies and replaced copies left by processes that are gone, in `folder` (named
// "<leaf>.part-<pid>" or "<leaf>.part-<pid>-<letters>"; ".old-" by earlier versions).
void sweep(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) {
    const std::string name = e.path().filename().string();
    for (const std::string suffix : {".part-", ".old-"}) {
      const size_t at = name.rfind(suffix);
      if (at == std::string::npos || at == 0) continue;
      const std::string tail = name.substr(at + suffix.size());
      const std::string pid = tail.substr(0, tail.find('-'));
      if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
      if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), error);
    }
  }
}

}  // namespace

bool copyIsWhole(const fs::path& root, const fs::path& relative) {
  try {
    const Fd marks = folderBelow(openRoot(root, false), kMarks, false);
    struct stat info {};
    if (::fstatat(marks.get(), markOf(relative).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return false;
    folderBelow(openRoot(root, false), relative, false);
    return true;
  } catch (const CatalogueError&) {
    return false;
  }
}

std::shared_ptr<const CopyPlan> planCopy(const Disc& disc, const DiscPath& from, std::vector<std::string>* skipped) {
  if (!from.exists() || !from.folder) failWithErrno(ENOENT);
  auto plan = std::make_shared<CopyPlan>();
  plan->skipped = skipped;
  collect(disc, from, std::string(), 0, *plan);
  if (plan->bytes > disc.capacity()) {
    throw CatalogueError("the folder's files claim " + std::to_string(plan->bytes) + " bytes, more than the image holds: " +
                         "the image is damaged, nothing was copied");
  }
  return plan;
}

bool writeCopy(const Disc& disc, const CopyPlan& plan, CopySink& sink, CopyProgress& progress, std::stop_token stop) {
  if (plan.bytes > sink.room()) {
    throw CopyError(ENOSPC, "not enough free space for the copy: " + std::to_string(plan.bytes) + " bytes needed");
  }
  progress.bytesTotal = plan.bytes;
  for (const Item& folder : plan.folders) sink.makeFolder(fs::path(folder.to));
  constexpr size_t kBufferBytes = size_t{128} << 10;
  const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);  // never zeroed: only read into
  for (const Item& file : plan.files) {
    if (stop.stop_requested()) return false;
    const std::unique_ptr<DiscFile> in = disc.open(file.from);
    sink.startFile(fs::path(file.to));
    while (!stop.stop_requested()) {
      const size_t n = in->read(buffer.get(), kBufferBytes);
      if (n == 0) break;
      sink.write(buffer.get(), n);
      progress.bytesDone += n;
    }
    sink.endFile(file.from.modified);
  }
  if (stop.stop_requested()) return false;
  // The deepest first: dating a folder is no change to the one that holds it.
  for (auto folder = plan.folders.rbegin(); folder != plan.folders.rend(); ++folder) {
    if (folder->from.modified) sink.dateFolder(fs::path(folder->to), *folder->from.modified);
  }
  return true;
}

bool copyOut(const Disc& disc, const DiscPath& from, const fs::path& root, const fs::path& relative, CopyProgress& progress,
             std::stop_token stop, std::vector<std::string>* skipped) {
  if (relative.empty()) failWithErrno(ENOENT);
  // Nothing is made before the folder's listing is known to fit the bounds.
  const std::shared_ptr<const CopyPlan> plan = planCopy(disc, from, skipped);
  const std::string leaf = relative.filename().string();
  const Fd parent = folderBelow(openRoot(root, true), relative.parent_path(), true);
  // Each folder on the way may hold the halves of copies a process that is gone left.
  fs::path level = root;
  sweep(level);
  for (const fs::path& name : relative.parent_path()) sweep(level /= name);
  FolderSink sink = workingFolder(parent.get(), leaf, "", ".part-" + std::to_string(::getpid()) + "-");
  try {
    if (!writeCopy(disc, *plan, sink, progress, stop)) {
      sink.discard();
      return false;
    }
    // A folder already in the place holds earlier copies of folders inside this one: the two
    // change places at once, and the earlier one, now under the half's name, goes.
    if (::renameat2(parent.get(), sink.name().c_str(), parent.get(), leaf.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno != EEXIST) failCopy(errno);
      if (::renameat2(parent.get(), sink.name().c_str(), parent.get(), leaf.c_str(), RENAME_EXCHANGE) != 0) failCopy(errno);
      std::error_code ignored;
      fs::remove_all(root / relative.parent_path() / sink.name(), ignored);
    }
    sink.placed();
    const Fd marks = folderBelow(openRoot(root, false), kMarks, true);
    const Fd mark(::openat(marks.get(), markOf(relative).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (mark.get() < 0) failCopy(errno);
  } catch (...) {
    sink.discard();
    throw;
  }
  return true;
}

bool copyInto(const Disc& disc, const DiscPath& from, const fs::path& destination, const std::string& name,
              CopyProgress& progress, std::stop_token stop, std::vector<std::string>* skipped) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) failWithErrno(EINVAL);
  const Fd parent = openRoot(destination, false);
  struct stat info {};
  if (::fstatat(parent.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) failCopy(EEXIST);
  const std::shared_ptr<const CopyPlan> plan = planCopy(disc, from, skipped);
  FolderSink sink = workingFolder(parent.get(), name, ".", ".part-");
  try {
    if (!writeCopy(disc, *plan, sink, progress, stop)) {
      sink.discard();
      return false;
    }
    // Something may have come in its place meanwhile: it stays, and the copy goes.
    if (::renameat2(parent.get(), sink.name().c_str(), parent.get(), name.c_str(), RENAME_NOREPLACE) != 0) failCopy(errno);
  } catch (...) {
    sink.discard();
    throw;
  }
  return true;
}

}  // namespace disc
