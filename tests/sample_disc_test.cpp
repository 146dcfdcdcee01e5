// The bundled sample disc: it loads, it has what the window needs, and it is what its generator
// makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "catalog/catalogue.h"
#include "catalog/record.h"
#include "disc/folder_disc.h"
#include "disc_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_disc::cp;

// The catalogue is loaded once for the whole suite, from the sample disc folder with the ru_RU
// locale, and deleted after the last test.
class SampleDisc : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogue = new catalog::Catalogue;
    catalogue->LoadCatalogue(disc::FolderDisc(SAMPLE_DISC_DIR), "ru_RU");
  }
  static void TearDownTestSuite() { delete catalogue; }
  static catalog::Catalogue* catalogue;
};
catalog::Catalogue* SampleDisc::catalogue = nullptr;

TEST_F(SampleDisc, HasTheCategorySizesTheListNeeds) {
  // Each category counts towards one size class; the sample must have at least one of each and
  // exactly one empty category, which is 17.
  int over100 = 0, exactly25 = 0, under25 = 0, empty = 0;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) {
    const int n = catalogue->ItemCount(c);
    over100 += n > 100;
    exactly25 += n == 25;
    under25 += n > 0 && n < 25;
    empty += n == 0;
  }
  EXPECT_GE(over100, 1);
  EXPECT_GE(exactly25, 1);
  EXPECT_GE(under25, 1);
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(catalogue->ItemCount(1), 25);
  EXPECT_EQ(catalogue->ItemCount(17), 0);
  // Repeated lines and case-differing copies were read but give no further items.
  int items = 0;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) items += catalogue->ItemCount(c);
  EXPECT_LT(static_cast<size_t>(items), catalogue->LineCount());
}

TEST_F(SampleDisc, HasEverySectionAndTabCaption) {
  // The captions a section uses: its own line, then its tab lines.
  const std::vector<std::vector<int>> used = {{1, 2, 3, 4, 5},     {7, 8, 9, 10, 11},  {13, 14, 15, 16},
                                              {19, 20, 21, 22, 23}, {25, 26, 27},       {31, 32, 33, 34},
                                              {37, 38, 39, 40}};
  for (const auto& section : used) {
    for (const int line : section) EXPECT_FALSE(catalogue->MenuText(line).empty()) << line;
  }
  EXPECT_EQ(catalogue->MenuText(1), cp("Java"));
  EXPECT_FALSE(catalogue->AboutManualText().empty());
  EXPECT_FALSE(catalogue->AboutMidiText().empty());
}

TEST_F(SampleDisc, EveryItemFolderIsOnTheDisc) {
  const disc::FolderDisc disc(SAMPLE_DISC_DIR);
  // Indexed by category number, so index 0 is unused; each item's folder is appended to its
  // category's prefix, for categories 1 and 2 the Java data folder.
  const char* contentFolders[] = {"", ".\\Data\\Java\\Data\\", ".\\Data\\Java\\Data\\", ".\\Data\\",
                                  ".\\Data\\MIDI\\classical midis\\", ".\\Data\\MIDI\\Folk MIDI\\", ".\\Data\\Soft\\",
                                  ".\\Data\\", ".\\Data\\Soft\\", ".\\Data\\", ".\\Data\\Soft\\", ".\\Data\\",
                                  ".\\Data\\Manual\\", ".\\Data\\", ".\\Data\\Soft\\", ".\\Data\\", ".\\Data\\Soft\\",
                                  ".\\Data\\Soft\\", ".\\Data\\", ".\\Data\\Soft\\"};
  int withPicture = 0, without = 0;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) {
    for (int i = 1; i <= catalogue->ItemCount(c); ++i) {
      const std::string folder = contentFolders[c] + std::string(catalogue->Folder(c, i));
      EXPECT_TRUE(disc.resolve(folder).exists()) << c << " " << i;
      // The thumbnail name depends on the category: pic1.jpg for 1 and 2, foto.jpg for 4 and 5,
      // and «Resize of foto.jpg» for the rest.
      const char* thumbnail = c <= 2 ? "\\pic1.jpg" : (c == 4 || c == 5) ? "\\foto.jpg" : "\\Resize of foto.jpg";
      (disc.fileExists(folder + thumbnail) ? withPicture : without)++;
    }
  }
  EXPECT_GT(withPicture, 2 * without);  // most items have a picture, some show the note
  EXPECT_GT(without, 0);
  EXPECT_TRUE(disc.resolve(".\\Data\\Pictures\\").exists());
  EXPECT_TRUE(disc.resolve(".\\Data\\Video\\").exists());
}

// Every file in the DB folder must be non-empty, end with CRLF, contain no LF without a CR before
// it, and hold no byte pair of UTF-8 text.
TEST_F(SampleDisc, TextFilesAreWindows1251WithCrLf) {
  for (const auto& entry : fs::directory_iterator(fs::path(SAMPLE_DISC_DIR) / "DB")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty()) << entry.path();
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << entry.path();
    size_t bareLf = 0;
    // An LF counts as bare when it is the first byte or follows any byte other than CR.
    for (size_t i = 0; i < bytes.size(); ++i) bareLf += bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
    EXPECT_EQ(bareLf, 0u) << entry.path();
    EXPECT_EQ(bytes.find("\xD0\x9D"), std::string::npos) << "UTF-8 text in " << entry.path();
  }
}

// Runs the sample disc generator into a temporary folder under Qt's offscreen platform, then
// requires each committed database file to equal, byte for byte, the generated file of the same
// name.
TEST(SampleDiscGenerator, MakesTheCommittedDatabases) {
  testing_disc::TempDisc out;
  // Paths are single-quoted for the shell; the generator's error output is discarded, so only its
  // exit status decides.
  const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + MAKE_SAMPLE_DISC + "' '" +
                              out.root().string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(SAMPLE_DISC_DIR) / "DB")) {
    ++files;
    EXPECT_EQ(read(entry.path()), read(out.root() / "DB" / entry.path().filename())) << entry.path().filename();
  }
  // Exactly eight database files are committed in the sample's DB folder.
  EXPECT_EQ(files, 8u);
}

}  // namespace
