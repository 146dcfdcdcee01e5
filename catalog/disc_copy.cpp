/*
 * Copies a disc file or folder tree onto the host. copyOut first walks the whole tree with
 * collect, which retargets every item into a sibling "<name>.part-<pid>" path and sums file sizes.
 * It then creates the folders and copies each file with copyFile, which adds to the progress
 * counters. Only on full success is the partial tree renamed onto `to`; an exception or a stop
 * request removes it.
 */
#include "catalog/disc_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include "catalog/catalogue_error.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;

// Deeper than any disc's folders; a damaged image's folders can lead back into themselves.
constexpr int kMaxDepth = 32;

// Turns an errno value into a CatalogueError carrying its message.
[[noreturn]] void fail(int error) { throw CatalogueError(messageForErrno(error)); }

struct Item {
  DiscPath from;
  fs::path to;
};

// Every file and folder below `from`, folders first; each folder of an image visited once.
void collect(const Disc& disc, const DiscPath& from, const fs::path& to, int depth, std::set<uint32_t>& seen,
             std::vector<Item>& folders, std::vector<Item>& files, uint64_t& bytes) {
  // Files are leaves: each one is recorded with its target and adds its size to the total.
  if (!from.folder) {
    files.push_back({from, to});
    bytes += from.size;
    return;
  }
  // Loop guard: a folder extent met a second time is skipped, and the depth cap is the only guard
  // for folders whose extent is 0.
  if (depth > kMaxDepth || (from.extent && !seen.insert(from.extent).second)) return;
  // Pushed before its children, so every folder precedes its subfolders, as the create_directory
  // calls in copyOut need.
  folders.push_back({from, to});
  for (const DiscEntry& entry : disc.list(from)) {
    collect(disc, entry.path, to / entry.name, depth + 1, seen, folders, files, bytes);
  }
}

void copyFile(const Disc& disc, const Item& item, CopyProgress& progress, std::stop_token stop) {
  const std::unique_ptr<DiscFile> in = disc.open(item.from);
  // O_EXCL makes the open fail rather than overwrite an existing file.
  const int out = ::open(item.to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) fail(errno);
  std::vector<char> buffer(1 << 20);
  try {
    for (;;) {
      // Checked once per 1 MiB chunk; the partial file left behind is removed by copyOut.
      if (stop.stop_requested()) break;
      const size_t n = in->read(buffer.data(), buffer.size());
      if (n == 0) break;
      for (size_t written = 0; written < n;) {
        const ssize_t w = ::write(out, buffer.data() + written, n - written);
        // A write interrupted by a signal is retried, and a short write continues with the
        // remaining bytes.
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) fail(errno);
        written += static_cast<size_t>(w);
      }
      progress.bytesDone += n;
    }
  } catch (...) {
    ::close(out);
    // The descriptor is closed before the error moves on.
    throw;
  }
  // A failing close is reported too, since it can carry a delayed write error.
  if (::close(out) != 0) fail(errno);
}

}  // namespace

bool copyOut(const Disc& disc, const DiscPath& from, const fs::path& to, CopyProgress& progress, std::stop_token stop) {
  if (!from.exists()) fail(ENOENT);
  std::vector<Item> folders, files;
  std::set<uint32_t> seen;
  uint64_t bytes = 0;
  // For example, `to` "/tmp/x/Foto" with pid 4242 gives "/tmp/x/Foto.part-4242".
  const fs::path partial = to.parent_path() / (to.filename().string() + ".part-" + std::to_string(::getpid()));
  fs::create_directories(to.parent_path());
  std::error_code ignored;
  // Clearing any existing tree here gives create_directory and the O_EXCL opens an empty place.
  fs::remove_all(partial, ignored);
  // Listing finishes before copying starts, so bytesTotal is set before bytesDone rises.
  collect(disc, from, partial, 0, seen, folders, files, bytes);
  progress.bytesTotal = bytes;
  try {
    for (const Item& folder : folders) fs::create_directory(folder.to);
    for (const Item& file : files) {
      if (stop.stop_requested()) break;
      copyFile(disc, file, progress, stop);
    }
  } catch (...) {
    fs::remove_all(partial, ignored);
    throw;
  }
  if (stop.stop_requested()) {
    fs::remove_all(partial, ignored);
    return false;
  }
  fs::rename(partial, to);
  return true;
}

}  // namespace catalog
