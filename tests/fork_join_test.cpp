// Work on several cores: every piece runs, on threads of its own but the first, and an exception
// thrown in any of them reaches the caller once all have ended, where it used to end the program.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

#include "disc/fork_join.h"

namespace {

TEST(ForkJoin, EveryPieceRunsAndTheFirstOnTheCaller) {
  std::atomic<int> ran{0};
  std::thread::id first;
  disc::forkJoin(5, [&](size_t part) {
    if (part == 0) first = std::this_thread::get_id();
    ++ran;
  });
  EXPECT_EQ(ran.load(), 5);
  EXPECT_EQ(first, std::this_thread::get_id());
  disc::forkJoin(0, [&](size_t) { ++ran; });
  EXPECT_EQ(ran.load(), 5);
  EXPECT_GE(disc::usefulCores(), 1u);
  EXPECT_LE(disc::usefulCores(), 8u);
}

TEST(ForkJoin, AThreadsExceptionReachesTheCallerOnceAllHaveEnded) {
  for (const size_t thrower : {size_t{0}, size_t{3}}) {
    std::atomic<int> ended{0};
    EXPECT_THROW(disc::forkJoin(4,
                                [&](size_t part) {
                                  if (part == thrower) throw std::bad_alloc();
                                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                  ++ended;
                                }),
                 std::bad_alloc)
        << thrower;
    EXPECT_EQ(ended.load(), 3) << "the others ran to their end before the caller heard of it";
  }
  // Two that throw: one of them is heard, and nothing ends the program.
  EXPECT_THROW(disc::forkJoin(3, [](size_t part) {
                 if (part) throw std::runtime_error("part " + std::to_string(part));
               }),
               std::runtime_error);
}

}  // namespace
