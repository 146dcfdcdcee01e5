/*
 * Each piece runs in a wrapper that catches whatever it throws and keeps only the first, under a
 * mutex; the threads are jthreads held in an inner scope, so leaving that scope joins them all
 * before the kept exception is rethrown.
 */
#include "disc/fork_join.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace disc {

unsigned usefulCores() {
  // A function-local static, so hardware_concurrency is asked once; its zero, meaning unknown,
  // becomes one.
  static const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  return cores;
}

void forkJoin(size_t parts, const std::function<void(size_t part)>& work) {
  std::exception_ptr first;
  std::mutex lock;
  auto piece = [&](size_t part) {
    try {
      work(part);
    } catch (...) {
      const std::lock_guard guard(lock);
      if (!first) first = std::current_exception();
    }
  };
  std::vector<size_t> leftOver;  // pieces whose thread could not be started
  {
    std::vector<std::jthread> threads;
    threads.reserve(parts > 1 ? parts - 1 : 0);
    for (size_t part = 1; part < parts; ++part) {
      try {
        threads.emplace_back(piece, part);
      } catch (const std::system_error&) {
        leftOver.push_back(part);
      }
    }
    if (parts > 0) piece(0);
    for (const size_t part : leftOver) piece(part);
  }  // joined here
  if (first) std::rethrow_exception(first);
}

}  // namespace disc
