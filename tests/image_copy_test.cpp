// The copy of an image's folder for the desktop: asked again while it runs (its read held by the
// test), no second copy starts; once whole, it is reused without a read.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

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
  testing_disc::LatchDisc latch(std::shared_ptr<const catalog::Disc>(catalog::openDisc(disc.root() / "game.iso")));
  const catalog::DiscPath game = latch.resolve(".\\Data\\Game");
  latch.hold("a.txt");

  std::optional<fs::path> second = fs::path("not asked");
  QTimer::singleShot(0, [&] {
    // The first copy's loop runs, its read of a.txt held.
    EXPECT_TRUE(latch.waitUntilHeld("a.txt"));
    second = controls::copyOfImageFolder(latch, game);
    latch.release("a.txt");
  });
  const std::optional<fs::path> first = controls::copyOfImageFolder(latch, game);
  ASSERT_TRUE(first);
  EXPECT_EQ(second, std::nullopt);  // the running copy goes on; no second one
  EXPECT_EQ(latch.opens("a.txt"), 1);
  EXPECT_TRUE(fs::exists(*first / "b.txt"));
  EXPECT_EQ(controls::copyOfImageFolder(latch, game), first);  // whole: reused
  EXPECT_EQ(latch.opens("a.txt"), 1);
  // A file is never a folder to open.
  EXPECT_EQ(controls::copyOfImageFolder(latch, latch.resolve(".\\Data\\Game\\a.txt")), std::nullopt);
  qputenv("XDG_CACHE_HOME", before);
}

}  // namespace
