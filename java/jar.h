#pragma once
// A JAR (a ZIP archive) read in place from the disc through libzip, within fixed bounds: at most
// kMaxEntries entries, a file taken out whole (the manifest, an icon) at most kMaxTakenBytes, and
// the whole archive's inflated bytes, read to check every entry's CRC, at most kMaxInflatedBytes.
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "disc/disc.h"

struct zip;

namespace java {

class JarSource;

// The number of entries the end record of the archive of `size` bytes in `file` gives (the
// ZIP64 one where it points there), or nothing where there is no end record. Throws what the
// file throws.
std::optional<uint64_t> entriesInEndRecord(disc::DiscFile& file, uint64_t size);

inline constexpr uint64_t kMaxJarBytes = uint64_t{16} << 20;
inline constexpr uint64_t kMaxEntries = 65536;
inline constexpr uint64_t kMaxTakenBytes = uint64_t{1} << 20;
inline constexpr uint64_t kMaxInflatedBytes = uint64_t{256} << 20;

class Jar {
 public:
  // Opens the archive of `size` bytes in `file`, which must outlive it. Where it is none (not a
  // ZIP, cut short, its directory damaged), `failure()` says why and the archive holds nothing.
  // An archive whose end record counts more than kMaxEntries entries is refused from that count,
  // before its directory is listed. Every step throws what the file throws (CatalogueError, and
  // StopAsked once `stop` is asked).
  Jar(disc::DiscFile& file, uint64_t size, std::stop_token stop = {});
  ~Jar();
  Jar(const Jar&) = delete;
  Jar& operator=(const Jar&) = delete;

  const std::string& failure() const { return failure_; }
  bool open() const { return archive_ != nullptr; }
  uint64_t entries() const { return entries_; }
  bool tooManyEntries() const { return entries_ > kMaxEntries; }

  enum class Taken { Whole, Missing, TooLarge, Damaged };
  // The file named `name` (an entry's exact name, else one that differs only in letter case), whole.
  Taken take(std::string_view name, std::string& into) const;

  // Reads every entry through and checks its CRC: the names of those whose bytes do not match, and
  // whether the reading stopped at the bound of inflated bytes.
  struct Check {
    std::vector<std::string> damaged;  // entries that do not inflate to their CRC and size
    bool overBound = false;
  };
  Check checkEntries() const;

 private:
  // Throws what the file threw while libzip read it.
  void rethrow() const;

  std::unique_ptr<JarSource> source_;
  std::stop_token stop_;
  ::zip* archive_ = nullptr;
  uint64_t entries_ = 0;
  std::string failure_;
};

}  // namespace java
