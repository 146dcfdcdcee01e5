// The picture loader's own rules, driven through a disc whose reads the test holds: the newest
// wanted picture wins over one that has not started, and pictures read ahead are kept only
// within the budget.
#include <gtest/gtest.h>

#include <QTest>

#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "latch_disc.h"
#include "picture/picture_loader.h"
#include "window_fixture.h"

namespace {

using picture::PictureLoader;

class PictureLoading : public testing::Test {
 protected:
  PictureLoading() {
    for (const char* name : {"x", "a", "b", "c", "d"}) disc.write(std::string(name) + ".jpg", window_fixture::jpeg(kSize));
    latch = std::make_shared<testing_disc::LatchDisc>(std::make_shared<disc::FolderDisc>(disc.root()));
  }
  static PictureLoader::Request request(const char* name) { return {std::string(".\\") + name + ".jpg", kSize, {}, false}; }
  // A million pixels each, of 3 or 4 bytes: two fit the budget of pictures read ahead, three do not.
  static constexpr QSize kSize{1000, 1000};
  testing_disc::TempDisc disc;
  std::shared_ptr<testing_disc::LatchDisc> latch;
};

TEST_F(PictureLoading, WithEveryThreadBusyTheNewerOfTwoWantedPicturesIsTheOneLoaded) {
  PictureLoader loader(latch, 1);
  latch->hold("x.jpg");
  loader.want(request("x"));
  ASSERT_TRUE(latch->waitUntilHeld("x.jpg"));
  loader.want(request("a"));
  loader.want(request("b"));
  latch->release("x.jpg");
  EXPECT_TRUE(QTest::qWaitFor([&] { return loader.take(request("b")).has_value(); }));
  EXPECT_EQ(latch->opens("a.jpg"), 0);
}

// A want overtaken by a picture that is ready already is dropped as well: it is never read.
TEST_F(PictureLoading, AWantOvertakenByAReadyPictureIsNeverRead) {
  PictureLoader loader(latch, 2);
  loader.readAhead({request("b")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return latch->opens("b.jpg") == 1 && loader.take(request("b")).has_value(); }));
  latch->hold("x.jpg");
  latch->hold("c.jpg");
  loader.readAhead({request("b"), request("c")});  // the other thread waits on c
  loader.want(request("x"));
  ASSERT_TRUE(latch->waitUntilHeld("x.jpg"));
  ASSERT_TRUE(latch->waitUntilHeld("c.jpg"));
  loader.want(request("a"));  // both threads are busy: it waits
  loader.want(request("b"));  // ready: taken at once
  EXPECT_TRUE(loader.take(request("b")).has_value());
  latch->releaseAll();
  QTest::qWait(200);
  EXPECT_EQ(latch->opens("a.jpg"), 0);
  EXPECT_EQ(latch->lookups("a.jpg"), 0) << "not even looked up: on a slow disc that is a read of its folders";
}

TEST_F(PictureLoading, PicturesReadAheadAreKeptWithinTheBudget) {
  static_assert(3 * 3'000'000 > PictureLoader::kAheadBudgetBytes && 2 * 4'000'000 < PictureLoader::kAheadBudgetBytes);
  PictureLoader loader(latch, 2);  // one thread reads ahead, in order
  latch->hold("d.jpg");
  loader.readAhead({request("a"), request("b"), request("c"), request("d")});
  ASSERT_TRUE(latch->waitUntilHeld("d.jpg"));  // a, b and c are done
  EXPECT_TRUE(loader.take(request("a")));
  EXPECT_TRUE(loader.take(request("b")));
  EXPECT_FALSE(loader.take(request("c")));  // past the budget: read again when chosen
  latch->release("d.jpg");
}

}  // namespace
