// Discs made to exhaust the reader: whatever their records claim, reading them takes bounded
// memory and time and ends in a clear answer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "catalog/catalogue.h"
#include "catalog/catalogue_audit.h"
#include "disc/catalogue_error.h"
#include "disc/disc.h"
#include "disc/disc_copy.h"
#include "disc/disc_names.h"
#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "image_fixture.h"

namespace {

namespace fs = std::filesystem;
using disc::DiscPath;

// A folder whose record points back at the root: every path through it goes round for ever. A
// path deeper than any disc's names nothing, and is answered without walking it.
TEST(HostileDiscs, AFolderThatHoldsItselfIsNotWalkedForEver) {
  testing_disc::TempDisc disc;
  disc.writeCatalogue({{"Menu.mob", "Java\r\n"}});
  disc.write("Data/x.txt", "x");
  const fs::path iso = disc.root() / "loop.iso";
  testing_images::makeIso(disc.root(), iso, testing_images::kPlainLevel1);
  const fs::path looped = testing_images::patched(iso, [](std::string& b) {
    const uint32_t root = static_cast<uint8_t>(b[16 * 2048 + 156 + 2]) | static_cast<uint8_t>(b[16 * 2048 + 156 + 3]) << 8;
    testing_images::put733(b, testing_images::recordOf(b, "DATA") + 2, root);
  });
  const std::unique_ptr<disc::Disc> image = disc::openDisc(looped);
  EXPECT_TRUE(image->fileExists(".\\Data\\Data\\Data\\DB\\MENU.MOB"));  // the loop is real

  std::string deep = ".";
  for (int i = 0; i < 60000; ++i) deep += "\\Data";
  EXPECT_EQ(image->resolve(deep + "\\DB\\MENU.MOB").state, DiscPath::State::FolderMissing);
  std::string shallow = ".";
  for (size_t i = 0; i + 2 < disc::kMaxPathComponents; ++i) shallow += "\\Data";
  EXPECT_TRUE(image->fileExists(shallow + "\\DB\\MENU.MOB"));
  // Its listing, asked through any of its paths, is the root's.
  EXPECT_EQ(image->list(image->resolve(shallow)).size(), image->list(image->resolve(".")).size());
}

// A catalogue file of a million empty lines is refused as too large, not read into memory; the
// other files still load.
TEST(HostileDiscs, ACatalogueFileOfAbsurdSizeIsRefused) {
  testing_disc::TempDisc disc;
  disc.writeCatalogue({{"dbsoft.mob", std::string(catalog::kMaxCatalogueFileLines, '\n')},
                       {"dbjava.mob", "2@Tetris@Tetris@A game\r\n"}});
  const disc::FolderDisc folder(disc.root());
  catalog::Catalogue catalogue;
  catalog::LoadTrace trace;
  EXPECT_EQ(catalogue.LoadCatalogue(folder, "root", &trace), std::vector<std::string>{"File too large"});
  int items = 0;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) items += catalogue.ItemCount(c);
  EXPECT_EQ(items, 1);
  const auto faults = catalog::auditCatalogueFiles(trace);
  const auto soft = std::find_if(faults.begin(), faults.end(), [](const auto& f) { return f.file == ".\\DB\\dbsoft.mob"; });
  ASSERT_NE(soft, faults.end());
  EXPECT_EQ(soft->kind, "file-unreadable");
  EXPECT_EQ(soft->message.substr(0, 14), "File too large");
  EXPECT_EQ(std::count_if(faults.begin(), faults.end(), [](const auto& f) { return f.kind.starts_with("line-"); }), 0);
}

}  // namespace

namespace {

// The small disc of the copy cases: Data/Game with three files and a folder, as a plain ISO
// (names as its records spell them), then changed by `change`.
std::unique_ptr<disc::Disc> gameImage(const testing_disc::TempDisc& scratch, const std::function<void(std::string&)>& change) {
  testing_disc::TempDisc disc;
  disc.writeCatalogue({{"Menu.mob", "Java\r\n"}});
  disc.write("Data/Game/A.TXT", "a");
  disc.write("Data/Game/B.TXT", "b");
  disc.write("Data/Game/C.TXT", "c");
  disc.write("Data/Game/Inner/D.TXT", "d");
  const fs::path iso = scratch.root() / "game.iso";
  testing_images::makeIso(disc.root(), iso, testing_images::kPlainLevel1);
  return disc::openDisc(testing_images::patched(iso, change));
}

// Fails to open the file named so; everything else as the disc it wraps.
class FailingDisc : public disc::Disc {
 public:
  FailingDisc(std::unique_ptr<disc::Disc> inner, std::string failing) : inner_(std::move(inner)), failing_(std::move(failing)) {}
  DiscPath resolve(std::string_view path) const override { return inner_->resolve(path); }
  std::unique_ptr<disc::DiscFile> open(const DiscPath& path) const override {
    if (path.found.ends_with(failing_)) throw disc::CatalogueError("I/O error 5");
    return inner_->open(path);
  }
  std::vector<disc::DiscEntry> list(const DiscPath& folder) const override { return inner_->list(folder); }
  std::string identity() const override { return inner_->identity(); }
  bool onHost() const override { return false; }

 private:
  std::unique_ptr<disc::Disc> inner_;
  std::string failing_;
};

std::vector<std::string> tree(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

class HostileCopies : public testing::Test {
 protected:
  bool copy(const disc::Disc& disc, const std::string& path, const fs::path& relative) {
    disc::CopyProgress progress;
    return disc::copyOut(disc, disc.resolve(path), cache, relative, progress, {}, &skipped);
  }
  testing_disc::TempDisc scratch;
  fs::path cache = scratch.root() / "cache";
  std::vector<std::string> skipped;
};

// Three records naming one extent the size of the image claim three times what it holds.
TEST_F(HostileCopies, FilesClaimingMoreThanTheImageAreRefusedBeforeWriting) {
  const auto image = gameImage(scratch, [](std::string& b) {
    for (const char* name : {"A.TXT;1", "B.TXT;1", "C.TXT;1"}) {
      const size_t record = testing_images::recordOf(b, name);
      testing_images::put733(b, record + 2, 0);
      testing_images::put733(b, record + 10, static_cast<uint32_t>(b.size() - 2048));
    }
  });
  try {
    copy(*image, ".\\Data\\Game", "id/Data/Game");
    ADD_FAILURE() << "copied";
  } catch (const disc::CatalogueError& e) {
    EXPECT_NE(std::string(e.what()).find("more than the image holds"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(cache)) << testing::PrintToString(tree(cache));  // nothing written
}

// A: one read fails midway, the half copy goes; B: A.TXT;1 beside A.TXT;2, the second named and
// the rest copied.
TEST_F(HostileCopies, AFailureLeavesNothingAndAnOddEntryOnlyItself) {
  const FailingDisc failing(gameImage(scratch, [](std::string&) {}), "C.TXT");
  EXPECT_THROW(copy(failing, ".\\Data\\Game", "id/Game"), disc::CatalogueError);
  EXPECT_EQ(tree(cache), std::vector<std::string>{"id"});
  EXPECT_FALSE(disc::copyIsWhole(cache, "id/Game"));

  const auto twice = gameImage(scratch, [](std::string& b) {
    b.replace(testing_images::recordOf(b, "B.TXT;1") + 33, 7, "A.TXT;2");
  });
  EXPECT_TRUE(copy(*twice, ".\\Data\\Game", "id/Game"));
  EXPECT_EQ(tree(cache / "id/Game"), (std::vector<std::string>{"A.TXT", "C.TXT", "INNER", "INNER/D.TXT"}));
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0].find("a second entry of the same name"), std::string::npos) << skipped[0];
}

// A folder whose record leads back to the root is copied once, where it is first met.
TEST_F(HostileCopies, AFolderLoopingToTheRootIsCopiedOnce) {
  const auto image = gameImage(scratch, [](std::string& b) {
    const uint32_t root = static_cast<uint8_t>(b[16 * 2048 + 156 + 2]) | static_cast<uint8_t>(b[16 * 2048 + 156 + 3]) << 8;
    testing_images::put733(b, testing_images::recordOf(b, "INNER") + 2, root);
  });
  EXPECT_TRUE(copy(*image, ".\\", "id"));
  EXPECT_TRUE(fs::exists(cache / "id/DATA/GAME/A.TXT"));
  EXPECT_FALSE(fs::exists(cache / "id/DATA/GAME/INNER"));

  // A folder at sector 0, where the system area is, holds nothing (it was taken for the root).
  const auto atZero = gameImage(scratch, [](std::string& b) { testing_images::put733(b, testing_images::recordOf(b, "INNER") + 2, 0); });
  EXPECT_TRUE(copy(*atZero, ".\\", "zero"));
  EXPECT_TRUE(fs::is_directory(cache / "zero/DATA/GAME/INNER"));
  EXPECT_TRUE(fs::is_empty(cache / "zero/DATA/GAME/INNER"));
}

// A copy inside a folder makes the folder, which is no copy until it is copied itself; then it
// holds everything, the inner copy too.
TEST_F(HostileCopies, AFolderHoldingAnEarlierCopyIsNotTakenForItsOwn) {
  const auto image = gameImage(scratch, [](std::string&) {});
  EXPECT_TRUE(copy(*image, ".\\Data\\Game\\Inner", "id/DATA/GAME/INNER"));
  EXPECT_FALSE(disc::copyIsWhole(cache, "id/DATA/GAME"));
  EXPECT_TRUE(copy(*image, ".\\Data\\Game", "id/DATA/GAME"));
  EXPECT_TRUE(disc::copyIsWhole(cache, "id/DATA/GAME"));
  EXPECT_TRUE(disc::copyIsWhole(cache, "id/DATA/GAME/INNER"));
  EXPECT_EQ(tree(cache / "id/DATA/GAME"), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT", "INNER", "INNER/D.TXT"}));
}

// A link planted in the cache is never followed; a half copy of a process that is gone is swept.
TEST_F(HostileCopies, LinksInTheCacheAreNotFollowedAndDeadHalvesAreSwept) {
  const auto image = gameImage(scratch, [](std::string&) {});
  const fs::path elsewhere = scratch.root() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(cache / "id");
  fs::create_directory_symlink(elsewhere, cache / "id/DATA");
  EXPECT_THROW(copy(*image, ".\\Data\\Game", "id/DATA/GAME"), disc::CatalogueError);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  fs::remove(cache / "id/DATA");

  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path half = cache / "id/DATA" / ("GAME.part-" + std::to_string(gone));
  const fs::path other = cache / "id" / ("OTHER.old-" + std::to_string(gone));
  const fs::path living = cache / "id" / ("OTHER.part-" + std::to_string(::getpid()));
  for (const fs::path& folder : {half / "inner", other, living}) fs::create_directories(folder);
  EXPECT_TRUE(copy(*image, ".\\Data\\Game", "id/DATA/GAME"));
  EXPECT_FALSE(fs::exists(half));
  EXPECT_FALSE(fs::exists(other));
  EXPECT_TRUE(fs::exists(living));  // a copy under way is left alone
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// Folders deeper than any disc's are named, not dropped unsaid; an image's long name still
// leaves room for the names of its copies.
TEST_F(HostileCopies, DeepFoldersAreNamedAndLongImageNamesFit) {
  testing_disc::TempDisc disc;
  disc.writeCatalogue({{"Menu.mob", "Java\r\n"}});
  std::string deep = "Data";
  for (int i = 0; i <= disc::kMaxCopyDepth; ++i) deep += "/d";
  disc.write(deep + "/x.txt", "x");
  disc.write("Data/top.txt", "t");
  const fs::path iso = scratch.root() / (std::string(240, 'i') + ".iso");
  testing_images::makeIso(disc.root(), iso, testing_images::kJolietAndRockRidge);
  const auto image = disc::openDisc(iso);
  EXPECT_LE(image->identity().size(), 120u);
  EXPECT_TRUE(copy(*image, ".\\Data", fs::path(image->identity()) / "Data"));
  EXPECT_TRUE(fs::exists(cache / image->identity() / "Data/top.txt"));
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0].find("deeper than 32 folders"), std::string::npos) << skipped[0];
}

// An image is known by what it holds: the same bytes moved are the same disc; another image put
// in its place with the same size and time is not.
TEST_F(HostileCopies, AnImageIsKnownByItsContent) {
  const std::string first = gameImage(scratch, [](std::string&) {})->identity();
  const fs::path place = scratch.root() / "game.damaged.iso", moved = scratch.root() / "moved.iso";
  const auto time = fs::last_write_time(place);
  fs::rename(place, moved);
  const std::string again = disc::openDisc(moved)->identity();
  EXPECT_EQ(again.substr(again.size() - 16), first.substr(first.size() - 16));  // after the file's name
  std::ifstream in(moved, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  bytes[16 * 2048 + 40] = 'X';  // the volume's name
  std::ofstream(place, std::ios::binary) << bytes;
  fs::last_write_time(place, time);
  EXPECT_NE(disc::openDisc(place)->identity(), first);
}

// A BIN/CUE pair is known by its track file too: another disc of the same size put in place of
// the .bin, under a sheet left as it was, is another disc, and so is the same .bin touched.
TEST_F(HostileCopies, ABinUnderAnUntouchedCueSheetCounts) {
  gameImage(scratch, [](std::string&) {});
  const fs::path sheet = testing_images::makeRaw(scratch.root() / "game.damaged.iso", 1);
  const fs::path bin = fs::path(sheet).replace_extension(".bin");
  ASSERT_TRUE(fs::exists(bin));
  const auto sheetTime = fs::last_write_time(sheet);
  const std::string first = disc::openDisc(sheet)->identity();
  EXPECT_EQ(disc::openDisc(sheet)->identity(), first);

  std::string bytes;
  {
    std::ifstream in(bin, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = bytes.rfind('a');  // A.TXT's one byte, in the last sectors
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'z';
  std::ofstream(bin, std::ios::binary | std::ios::trunc) << bytes;
  fs::last_write_time(bin, fs::last_write_time(bin) + std::chrono::seconds(2));
  fs::last_write_time(sheet, sheetTime);
  EXPECT_NE(disc::openDisc(sheet)->identity(), first);
}

}  // namespace
