#pragma once
// Copies a folder of a disc (with its subfolders) onto the host, for the desktop to open what an
// image holds; each file and folder keeps the time the disc records for it, as `cp -p` does. The copy is made beside its place and renamed into it whole: a half copy is never
// found where a whole one is expected, and whatever was copied when it fails or is stopped is
// removed again, and only that (the half copies of a process that died are swept from the cache
// by the next copy). Every
// folder below the copies' root is made and entered without following a link, and a copy is
// whole only once its mark is written.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "disc/catalogue_error.h"
#include "disc/disc.h"

namespace disc {

// A copy that failed where it writes, on the host: `error` (an errno value) says what, for the
// words a person is told (the disc full, the folder read-only, a name already there).
class CopyError : public CatalogueError {
 public:
  CopyError(int error, const std::string& message) : CatalogueError(message), error_(error) {}
  int error() const { return error_; }

 private:
  int error_;
};

struct CopyProgress {
  std::atomic<uint64_t> bytesDone{0};
  std::atomic<uint64_t> bytesTotal{0};  // known once the folders are listed
};

// What no folder of a CD comes near: a copy past these is damage, refused before anything is written.
inline constexpr size_t kMaxCopyEntries = 100000;
inline constexpr size_t kMaxCopyNameBytes = size_t{32} << 20;  // the paths of all those entries
inline constexpr int kMaxCopyDepth = 32;

// Where a copy's folders and files go, by their paths below its top.
class CopySink {
 public:
  virtual ~CopySink() = default;
  // Free bytes where the copy goes.
  virtual uint64_t room() const = 0;
  // Made in order, parents first; "" is the top itself.
  virtual void makeFolder(const std::filesystem::path& relative) = 0;
  // A new file; its bytes come by write until endFile, which gives it the disc's time.
  virtual void startFile(const std::filesystem::path& relative) = 0;
  virtual void write(const char* bytes, size_t count) = 0;
  virtual void endFile(const std::optional<timespec>& modified) = 0;
  // A folder made before gets the disc's time, once everything in it is written.
  virtual void dateFolder(const std::filesystem::path& relative, const timespec& modified) = 0;
};

// What a copy of the folder `from` holds, listed and checked against the bounds of copyOut (an
// entry it leaves out is a line of `skipped`); throws CatalogueError as copyOut does.
struct CopyPlan;
std::shared_ptr<const CopyPlan> planCopy(const Disc& disc, const DiscPath& from, std::vector<std::string>* skipped = nullptr);
// Writes the plan into `sink`, refused before the first byte when the sink has no room for it;
// false when stopped.
bool writeCopy(const Disc& disc, const CopyPlan& plan, CopySink& sink, CopyProgress& progress, std::stop_token stop);

// True when the copy at `root`/`relative` is whole: its mark is there and it is a folder reached
// without a link.
bool copyIsWhole(const std::filesystem::path& root, const std::filesystem::path& relative);

// Copies the folder `from` to `root`/`relative` (`root` is made if missing; a folder already
// there, a parent of earlier copies, is replaced; the half copy is a folder of its own, as for
// copyInto). What could not be copied (two entries of one
// name, folders too deep) is named in `skipped`, one line each; the rest is copied. Throws
// CatalogueError with a sentence saying why, before writing anything when the folder claims more
// bytes than the disc holds or the cache has room for, or more entries than any disc; returns
// false when stopped.
bool copyOut(const Disc& disc, const DiscPath& from, const std::filesystem::path& root,
             const std::filesystem::path& relative, CopyProgress& progress, std::stop_token stop,
             std::vector<std::string>* skipped = nullptr);

// Copies the folder `from` into the folder `destination` of the host as `destination`/`name`, for
// a person who asked for it: nothing already there is ever replaced (the copy is refused before
// anything is written, CopyError EEXIST), and the copy is made beside its place, in a folder of a
// name no one can foresee made for it alone, and renamed into it whole, so a failed or stopped
// copy leaves nothing behind and deletes nothing it did not make. Throws CopyError for a failure
// where it writes, CatalogueError for the disc's; false when stopped.
bool copyInto(const Disc& disc, const DiscPath& from, const std::filesystem::path& destination, const std::string& name,
              CopyProgress& progress, std::stop_token stop, std::vector<std::string>* skipped = nullptr);

}  // namespace disc
