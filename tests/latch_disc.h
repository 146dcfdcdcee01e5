#pragma once
// A disc whose file reads the test holds and lets go: an open of a file whose path contains a
// held part waits until the test releases that part. Everything else is the inner disc's.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "disc/disc.h"

namespace testing_disc {

class LatchDisc : public disc::Disc {
 public:
  explicit LatchDisc(std::shared_ptr<const disc::Disc> inner) : inner_(std::move(inner)) {}
  ~LatchDisc() override { releaseAll(); }

  void hold(const std::string& part);
  void release(const std::string& part);
  void releaseAll();
  // Reads of files whose path contains `part` opened so far (held ones included).
  int opens(const std::string& part) const;
  // True once a read of `part` is waiting, within a few seconds.
  bool waitUntilHeld(const std::string& part) const;

  // Paths looked up so far whose text contains `part`: a lookup is a read of the disc's folders too.
  int lookups(const std::string& part) const;

  disc::DiscPath resolve(std::string_view windowsPath) const override;
  std::unique_ptr<disc::DiscFile> open(const disc::DiscPath& path) const override;
  std::vector<disc::DiscEntry> list(const disc::DiscPath& folder) const override { return inner_->list(folder); }
  std::vector<disc::DiscEntry> linksLeaving(const disc::DiscPath& folder) const override { return inner_->linksLeaving(folder); }
  std::string identity() const override { return inner_->identity(); }
  bool onHost() const override { return inner_->onHost(); }
  std::optional<std::filesystem::path> hostPath(const disc::DiscPath& path) const override { return inner_->hostPath(path); }
  uint64_t capacity() const override { return inner_->capacity(); }

 private:
  bool heldAt(const std::string& path) const;  // with mutex_ held

  std::shared_ptr<const disc::Disc> inner_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::set<std::string> held_;
  mutable std::multiset<std::string> opened_;
  mutable std::multiset<std::string> looked_;
  mutable std::multiset<std::string> waiting_;
};

}  // namespace testing_disc
