// The copy of an image's folder for the desktop: asked again while it runs (its read held by the
// test), no second copy starts, and the window thread never waited for it; once whole, it is
// reused without a read.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "controls/image_copy.h"
#include "disc/disc.h"
#include "disc_fixture.h"
#include "image_fixture.h"
#include "latch_disc.h"

namespace {

namespace fs = std::filesystem;

TEST(ImageCopy, OneCopyPerFolderWhileItRuns) {
  QTemporaryDir cache;
  const QByteArray before = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
  testing_disc::TempDisc disc;
  disc.write("Data/Game/a.txt", "a");
  disc.write("Data/Game/b.txt", "b");
  testing_images::makeIso(disc.root(), disc.root() / "game.iso", testing_images::kJolietAndRockRidge);
  testing_disc::LatchDisc latch(std::shared_ptr<const disc::Disc>(disc::openDisc(disc.root() / "game.iso")));
  const disc::DiscPath game = latch.resolve(".\\Data\\Game");
  latch.hold("a.txt");

  auto shared = std::shared_ptr<const disc::Disc>(&latch, [](const disc::Disc*) {});
  controls::ImageCopies copies;
  std::vector<fs::path> opened;
  auto open = [&](const fs::path& copy) { opened.push_back(copy); };
  EXPECT_EQ(copies.copyOf(shared, game, open), controls::ImageCopies::Ask::Started);
  // The copy's read of a.txt is held: the window is live, and a second ask is refused by the
  // running copy, not by timing.
  ASSERT_TRUE(latch.waitUntilHeld("a.txt"));
  EXPECT_EQ(copies.copyOf(shared, game, open), controls::ImageCopies::Ask::Running);
  EXPECT_TRUE(opened.empty());
  latch.release("a.txt");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 20000));
  ASSERT_EQ(opened.size(), 1u);  // the running copy went on; no second one
  const fs::path first = opened[0];
  EXPECT_FALSE(copies.copying());
  EXPECT_EQ(latch.opens("a.txt"), 1);
  EXPECT_TRUE(fs::exists(first / "b.txt"));
  EXPECT_EQ(copies.copyOf(shared, game, open), controls::ImageCopies::Ask::Whole);  // whole: reused
  EXPECT_EQ(opened, (std::vector<fs::path>{first, first}));
  EXPECT_EQ(latch.opens("a.txt"), 1);
  // A file is never a folder to open.
  EXPECT_EQ(copies.copyOf(shared, latch.resolve(".\\Data\\Game\\a.txt"), open), controls::ImageCopies::Ask::NoFolder);
  qputenv("XDG_CACHE_HOME", before);
}

}  // namespace
