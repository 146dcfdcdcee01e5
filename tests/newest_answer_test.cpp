// The window's way off its thread: answers come on the window thread by value, and only the
// newest ask's; an overtaken ask is told to stop; going away waits for the work under way.
#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <latch>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include "controls/newest_answer.h"

namespace {

TEST(NewestAnswer, OnlyTheNewestAskIsAnsweredOnTheAskingThread) {
  std::vector<int> answers;
  QThread* deliveredOn = nullptr;
  controls::NewestAnswer<int> answer([&](int value) {
    answers.push_back(value);
    deliveredOn = QThread::currentThread();
  });
  std::binary_semaphore started(0), go(0);
  std::atomic<bool> firstToldToStop{false};
  answer.ask([&](std::stop_token stop) {
    started.release();
    go.acquire();  // still working when the second ask comes
    firstToldToStop = stop.stop_requested();
    return 1;
  });
  started.acquire();
  answer.ask([](std::stop_token) { return 2; });
  EXPECT_TRUE(answer.awaiting());
  go.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 5000));
  QTest::qWait(50);  // room for a late answer of the first ask, which must not come
  EXPECT_EQ(answers, std::vector<int>{2});
  EXPECT_TRUE(firstToldToStop);
  EXPECT_EQ(deliveredOn, QThread::currentThread());
  EXPECT_FALSE(answer.awaiting());
}

TEST(NewestAnswer, CancelledAskIsNeverAnswered) {
  int answers = 0;
  controls::NewestAnswer<int> answer([&](int) { ++answers; });
  std::atomic<bool> done{false};
  std::binary_semaphore started(0), go(0);
  answer.ask([&](std::stop_token) {
    started.release();
    go.acquire();  // cancelled while it works: its work ends, its answer is dropped
    done = true;
    return 1;
  });
  started.acquire();
  answer.cancel();
  go.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(answer.awaiting());
}

TEST(NewestAnswer, AsksOvertakenBeforeTheirTurnAreNotWorkedOn) {
  QThreadPool pool;
  pool.setMaxThreadCount(1);
  std::vector<int> answers;
  std::atomic<int> worked{0};
  controls::NewestAnswer<int> answer([&](int value) { answers.push_back(value); }, &pool);
  std::binary_semaphore started(0), go(0);
  answer.ask([&](std::stop_token) {
    ++worked;
    started.release();
    go.acquire();  // the pool's one thread is busy while five more asks come
    return 1;
  });
  started.acquire();
  for (int n = 2; n <= 6; ++n) {
    answer.ask([&, n](std::stop_token) {
      ++worked;
      return n;
    });
  }
  go.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 5000));
  pool.waitForDone();
  QTest::qWait(50);
  EXPECT_EQ(answers, std::vector<int>{6});
  EXPECT_EQ(worked.load(), 2) << "the one under way and the newest; the four between were overtaken in the queue";
}

TEST(NewestAnswer, WorkThatThrowsEndsItsAsk) {
  int answers = 0;
  controls::NewestAnswer<int> answer([&](int) { ++answers; });
  answer.ask([](std::stop_token) -> int { throw std::runtime_error("no answer"); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.awaiting(); }, 5000)) << "a feature waiting for it would wait for ever";
  EXPECT_EQ(answers, 0);
}

TEST(NewestAnswer, GoingAwayStopsAndWaitsForTheWork) {
  std::atomic<bool> finished{false};
  int answers = 0;
  std::latch started(1);
  {
    controls::NewestAnswer<int> answer([&](int) { ++answers; });
    answer.ask([&](std::stop_token stop) {
      started.count_down();
      while (!stop.stop_requested()) QThread::msleep(1);
      QThread::msleep(20);  // what the work still needs of its owner
      finished = true;
      return 1;
    });
    started.wait();
  }
  EXPECT_TRUE(finished);  // waited for
  QTest::qWait(20);
  EXPECT_EQ(answers, 0);  // and never answered
}

TEST(NewestAnswer, GoingAwayDropsAnAskStillQueued) {
  QThreadPool pool;
  pool.setMaxThreadCount(1);
  std::binary_semaphore started(0), go(0);
  pool.start([&] {
    started.release();
    go.acquire();  // the pool's one thread is taken while the ask waits its turn
  });
  started.acquire();
  std::atomic<bool> worked{false};
  std::jthread letGo([&] {
    QThread::msleep(30);  // the destructor is waiting by then
    go.release();
  });
  {
    controls::NewestAnswer<int> answer([](int) {}, &pool);
    answer.ask([&](std::stop_token) {
      worked = true;  // the window it was for is gone: a whole JAR read for nobody
      return 1;
    });
  }
  EXPECT_FALSE(worked) << "an ask queued when its owner went away was worked on all the same";
  pool.waitForDone();
}

}  // namespace
