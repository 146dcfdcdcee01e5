// Discs made to exhaust the reader: whatever their records claim, reading them takes bounded
// memory and time and ends in a clear answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalog/catalogue.h"
#include "catalog/catalogue_audit.h"
#include "catalog/disc.h"
#include "catalog/disc_names.h"
#include "catalog/folder_disc.h"
#include "disc_fixture.h"
#include "image_fixture.h"

namespace {

namespace fs = std::filesystem;
using catalog::DiscPath;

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
  const std::unique_ptr<catalog::Disc> image = catalog::openDisc(looped);
  EXPECT_TRUE(image->fileExists(".\\Data\\Data\\Data\\DB\\MENU.MOB"));  // the loop is real

  std::string deep = ".";
  for (int i = 0; i < 60000; ++i) deep += "\\Data";
  EXPECT_EQ(image->resolve(deep + "\\DB\\MENU.MOB").state, DiscPath::State::FolderMissing);
  std::string shallow = ".";
  for (size_t i = 0; i + 2 < catalog::kMaxPathComponents; ++i) shallow += "\\Data";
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
  const catalog::FolderDisc folder(disc.root());
  catalog::Catalogue catalogue;
  EXPECT_EQ(catalogue.LoadCatalogue(folder, "root"), std::vector<std::string>{"File too large"});
  int items = 0;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) items += catalogue.ItemCount(c);
  EXPECT_EQ(items, 1);
  const auto faults = catalog::auditCatalogueFiles(folder, "root");
  const auto soft = std::find_if(faults.begin(), faults.end(), [](const auto& f) { return f.file == ".\\DB\\dbsoft.mob"; });
  ASSERT_NE(soft, faults.end());
  EXPECT_EQ(soft->kind, "file-unreadable");
  EXPECT_EQ(soft->message.substr(0, 14), "File too large");
  EXPECT_EQ(std::count_if(faults.begin(), faults.end(), [](const auto& f) { return f.kind.starts_with("line-"); }), 0);
}

}  // namespace
