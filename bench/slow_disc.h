#pragma once
// A slow disc: the first open of each file waits 100 ms, as a seek does on a CD (and the first
// read of a file on a network share); later opens of it are as quick as the disc below.
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "disc/disc.h"

class SlowDisc : public disc::Disc {
 public:
  explicit SlowDisc(std::shared_ptr<const disc::Disc> inner, std::chrono::milliseconds firstOpen = std::chrono::milliseconds(100))
      : inner_(std::move(inner)), firstOpen_(firstOpen) {}

  disc::DiscPath resolve(std::string_view path) const override { return inner_->resolve(path); }
  std::unique_ptr<disc::DiscFile> open(const disc::DiscPath& path) const override {
    bool first;
    {
      const std::lock_guard lock(mutex_);
      first = opened_.insert(path.found).second;
    }
    if (first) std::this_thread::sleep_for(firstOpen_);
    return inner_->open(path);
  }
  std::vector<disc::DiscEntry> list(const disc::DiscPath& folder) const override { return inner_->list(folder); }
  std::vector<disc::DiscEntry> linksLeaving(const disc::DiscPath& folder) const override { return inner_->linksLeaving(folder); }
  std::string identity() const override { return inner_->identity(); }
  bool onHost() const override { return inner_->onHost(); }
  std::optional<std::filesystem::path> hostPath(const disc::DiscPath& path) const override { return inner_->hostPath(path); }
  uint64_t capacity() const override { return inner_->capacity(); }

 private:
  std::shared_ptr<const disc::Disc> inner_;
  std::chrono::milliseconds firstOpen_;
  mutable std::mutex mutex_;
  mutable std::set<std::string> opened_;
};
