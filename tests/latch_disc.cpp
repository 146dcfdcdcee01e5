/*
 * Wraps another disc so a test can stall file opens. open records the path, marks it waiting and
 * blocks while any held part is a substring of it; release and releaseAll drop parts and wake
 * every blocked open, and the destructor calls releaseAll so no open stays blocked. resolve
 * records each looked-up path. opens and lookups count recorded paths containing a substring. All
 * sets share one mutex, and heldAt expects the caller to hold it.
 */
#include "latch_disc.h"

#include <algorithm>
#include <chrono>

namespace testing_disc {

void LatchDisc::hold(const std::string& part) {
  const std::lock_guard lock(mutex_);
  held_.insert(part);
}

void LatchDisc::release(const std::string& part) {
  {
    const std::lock_guard lock(mutex_);
    held_.erase(part);
  }
  // notify_all rather than notify_one because each blocked open rechecks its own path and any of
  // them may now be free.
  changed_.notify_all();
}

void LatchDisc::releaseAll() {
  {
    const std::lock_guard lock(mutex_);
    held_.clear();
  }
  changed_.notify_all();
}

disc::DiscPath LatchDisc::resolve(std::string_view windowsPath) const {
  {
    const std::lock_guard lock(mutex_);
    looked_.insert(std::string(windowsPath));
  }
  return inner_->resolve(windowsPath);
}

int LatchDisc::lookups(const std::string& part) const {
  const std::lock_guard lock(mutex_);
  // looked_ is a multiset, so resolving the same path twice counts 2.
  return static_cast<int>(std::count_if(looked_.begin(), looked_.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; }));
}

int LatchDisc::opens(const std::string& part) const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(opened_.begin(), opened_.end(),
                                        [&](const std::string& p) { return p.find(part) != std::string::npos; }));
}

bool LatchDisc::waitUntilHeld(const std::string& part) const {
  std::unique_lock lock(mutex_);
  // Gives up and returns false after 5 seconds.
  return changed_.wait_for(lock, std::chrono::seconds(5), [&] {
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; });
  });
}

bool LatchDisc::heldAt(const std::string& path) const {
  // Substring match: holding "F001" stalls every path that contains it.
  return std::any_of(held_.begin(), held_.end(), [&](const std::string& part) { return path.find(part) != std::string::npos; });
}

std::unique_ptr<disc::DiscFile> LatchDisc::open(const disc::DiscPath& path) const {
  {
    std::unique_lock lock(mutex_);
    // Recorded before the wait, so opens() also counts reads that are still held.
    opened_.insert(path.found);
    const auto waiting = waiting_.insert(path.found);
    changed_.notify_all();
    // The predicate is checked before the lock is released, so an open that is not held never
    // unlocks here and never shows up in waiting_ for waitUntilHeld.
    changed_.wait(lock, [&] { return !heldAt(path.found); });
    waiting_.erase(waiting);
  }
  // The inner read runs outside the lock, so a slow read does not block other opens or the
  // counters.
  return inner_->open(path);
}

}  // namespace testing_disc
