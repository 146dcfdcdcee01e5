/*
 * Checks how FolderDisc turns catalogue paths in Windows style into files under a host folder,
 * using trees built in a temporary folder. Each component is matched without regard to letter
 * case, and names given through cp are matched the same way. Separators, trailing dots and spaces,
 * and ".." that stays inside the disc are all handled. Each result carries a state: Exists,
 * Missing, FolderMissing, Outside or NoAccess. Every case except Outside also carries the host
 * path where the file is or would be. Links are followed only while they stay under the root.
 */
#include "disc/folder_disc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "disc_fixture.h"

namespace {

using disc::DiscPath;
using State = disc::DiscPath::State;
using testing_disc::cp;

// Data/file is a plain file so that a path going through it can show FolderMissing, and the empty
// Bach folder is reached only through a name containing a space.
class DiscPaths : public testing::Test {
 protected:
  void SetUp() override {
    disc.write("DB/DBMIDI.MOB", "x");
    disc.write("Data/Soft/Prog/foto.jpg", "x");
    disc.write("Data/Java/Data/Шахматы/pic1.jpg", "x");
    disc.write("Data/file", "x");
    disc.makeFolder("Data/MIDI/classical midis/Bach");
  }
  // A new FolderDisc is built on every call, so no state is carried from one call to the next, and
  // folders, links or permission changes a test adds after SetUp are in place for the next call.
  DiscPath resolve(std::string_view path) const { return disc::FolderDisc(disc.root()).resolve(path); }
  // hostPath returns an optional, and a path without a host place becomes an empty path, which the
  // Outside checks expect.
  std::filesystem::path host(const DiscPath& p) const { return disc::FolderDisc(disc.root()).hostPath(p).value_or(""); }
  // A path equal to the root comes out as ".", the value the root_itself case expects.
  std::string relative(const DiscPath& p) const { return host(p).lexically_relative(disc.root()).string(); }

  testing_disc::TempDisc disc;
};

struct PathCase {
  const char* name;
  std::string windowsPath;
  State state;
  const char* host;  // relative to the root, as found (or as it would be)
};

// Makes gtest print a failing parameter by its case name instead of the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class DiscPathTable : public DiscPaths, public testing::WithParamInterface<PathCase> {};

// Missing and FolderMissing paths are still compared with a host path: the place the file would
// have.
TEST_P(DiscPathTable, MapsOntoTheHost) {
  const DiscPath p = resolve(GetParam().windowsPath);
  EXPECT_EQ(p.state, GetParam().state);
  if (p.state == State::Outside) {
    EXPECT_TRUE(host(p).empty());
  } else {
    EXPECT_EQ(relative(p), GetParam().host);
  }
}

// The last argument names each test after its case's name, so those names must be unique
// identifiers. The nul_byte path is built with an explicit length of 10 so that the embedded NUL,
// and the b after it, stay in the string.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, DiscPathTable,
    testing::Values(
        PathCase{"exact", ".\\Data\\Soft\\Prog\\foto.jpg", State::Exists, "Data/Soft/Prog/foto.jpg"},
        PathCase{"other_letter_case", ".\\DB\\dbMIDI.mob", State::Exists, "DB/DBMIDI.MOB"},
        PathCase{"every_component_in_other_case", ".\\data\\SOFT\\prog\\FOTO.JPG", State::Exists, "Data/Soft/Prog/foto.jpg"},
        PathCase{"cyrillic_name_in_windows_1251", cp(".\\Data\\Java\\Data\\Шахматы\\pic1.jpg"), State::Exists,
                 "Data/Java/Data/Шахматы/pic1.jpg"},
        PathCase{"cyrillic_in_other_case", cp(".\\Data\\Java\\Data\\шАХМАТЫ\\PIC1.JPG"), State::Exists,
                 "Data/Java/Data/Шахматы/pic1.jpg"},
        PathCase{"forward_slashes", "Data/Soft/Prog", State::Exists, "Data/Soft/Prog"},
        PathCase{"folder_with_trailing_separator", ".\\Data\\MIDI\\classical midis\\", State::Exists, "Data/MIDI/classical midis"},
        PathCase{"space_inside_a_name", ".\\Data\\MIDI\\Classical MIDIs\\bach", State::Exists, "Data/MIDI/classical midis/Bach"},
        PathCase{"trailing_dots_and_spaces_dropped", ".\\Data\\Soft\\Prog. \\foto.jpg", State::Exists, "Data/Soft/Prog/foto.jpg"},
        PathCase{"dot_dot_inside_the_disc", ".\\Data\\Soft\\..\\Soft\\Prog\\foto.jpg", State::Exists, "Data/Soft/Prog/foto.jpg"},
        PathCase{"root_itself", ".\\", State::Exists, "."},
        PathCase{"missing_file", ".\\Data\\Soft\\Prog\\Resize of foto.jpg", State::Missing, "Data/Soft/Prog/Resize of foto.jpg"},
        PathCase{"empty_folder_entry", ".\\Data\\Soft\\\\Resize of foto.jpg", State::Missing, "Data/Soft/Resize of foto.jpg"},
        PathCase{"missing_folder_on_the_way", ".\\Nowhere\\Menu.mob", State::FolderMissing, "Nowhere/Menu.mob"},
        PathCase{"file_where_a_folder_is_expected", ".\\Data\\file\\foto.jpg", State::FolderMissing, "Data/file/foto.jpg"},
        PathCase{"missing_name_kept_as_utf8", cp(".\\Data\\Новая\\x"), State::FolderMissing, "Data/Новая/x"},
        PathCase{"dot_dot_above_the_root", "..\\..\\etc\\passwd", State::Outside, ""},
        PathCase{"dot_dot_later_above_the_root", ".\\Data\\..\\..\\etc", State::Outside, ""},
        PathCase{"rooted", "\\etc\\passwd", State::Outside, ""},
        PathCase{"rooted_with_slash", "/etc/passwd", State::Outside, ""},
        PathCase{"unc", "\\\\server\\share", State::Outside, ""},
        PathCase{"drive_letter", "C:\\Windows\\win.ini", State::Outside, ""},
        PathCase{"drive_relative", "C:Windows", State::Outside, ""},
        PathCase{"colon_later", ".\\Data\\a:b", State::Outside, ""},
        PathCase{"nul_byte", std::string(".\\Data\\a\0b", 10), State::Outside, ""}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// True only for a regular file: a folder, a missing name and a path leaving the disc all give
// false.
TEST_F(DiscPaths, FileExistsMeansARegularFile) {
  const disc::FolderDisc root(disc.root());
  EXPECT_TRUE(root.fileExists(".\\Data\\Soft\\Prog\\foto.jpg"));
  EXPECT_FALSE(root.fileExists(".\\Data\\Soft\\Prog"));  // a folder
  EXPECT_FALSE(root.fileExists(".\\Data\\Soft\\Prog\\none.jpg"));
  EXPECT_FALSE(root.fileExists("..\\x"));
}

TEST_F(DiscPaths, RawWindows1251NamesOnTheHostAreFound) {
  // A disc mounted without name conversion shows the authoring bytes themselves.
  disc.makeFolder(cp("Data/Игры"));
  // The query and the name on the host both go through cp, so case folding has to work on those
  // bytes: ИГРЫ finds Игры.
  const DiscPath p = resolve(cp(".\\Data\\ИГРЫ"));
  EXPECT_EQ(p.state, State::Exists);
  EXPECT_EQ(host(p).filename().string(), cp("Игры"));
}

// When two names differ only in case, an exact match wins. Otherwise the first in byte order is
// taken: "Soft" sorts before "soft" because 'S' is 0x53 and 's' is 0x73.
TEST_F(DiscPaths, ExactNameWinsOverCaseFoldedOnes) {
  disc.makeFolder("Data/soft");  // beside Data/Soft
  EXPECT_EQ(relative(resolve(".\\Data\\soft")), "Data/soft");
  EXPECT_EQ(relative(resolve(".\\Data\\Soft")), "Data/Soft");
  // Neither matches exactly: the first in byte order.
  EXPECT_EQ(relative(resolve(".\\Data\\SOFT")), "Data/Soft");
}

TEST_F(DiscPaths, FolderThatMayNotBeSearched) {
  disc.makeFolder("Locked/inner");
  ::chmod((disc.root() / "Locked").c_str(), 0);
  // Mode 0 stops the folder from being searched, but a privileged process would still get through,
  // so resolve runs unprivileged and hands its state back as an int.
  const int state = testing_disc::runUnprivileged([&] { return static_cast<int>(resolve(".\\Locked\\inner\\x").state); });
  ::chmod((disc.root() / "Locked").c_str(), 0755);
  EXPECT_EQ(state, static_cast<int>(State::NoAccess));
}

// Links are followed where they stay on the disc; one that leads off it (or nowhere) is as
// absent as a "..\..\" path.
TEST_F(DiscPaths, LinksLeadingOffTheDiscDoNotExist) {
  testing_disc::TempDisc elsewhere;
  elsewhere.write("secret/foto.jpg", "x");
  namespace fs = std::filesystem;
  const fs::path data = disc.root() / "Data";
  // Relative and near.jpg point inside the disc. Up, with the target "../.." taken from Data,
  // reaches the root's parent. Away and away.jpg lead to another temporary tree, and dangling.jpg
  // points at a name that does not exist.
  fs::create_directory_symlink("Soft", data / "Relative");
  fs::create_directory_symlink(data / "Soft", data / "Absolute");
  fs::create_directory_symlink("../..", data / "Up");
  fs::create_directory_symlink(elsewhere.root() / "secret", data / "Away");
  fs::create_symlink(elsewhere.root() / "secret/foto.jpg", data / "Soft/Prog/away.jpg");
  fs::create_symlink("foto.jpg", data / "Soft/Prog/near.jpg");
  fs::create_symlink("nowhere.jpg", data / "Soft/Prog/dangling.jpg");

  // The result keeps the name of the link as it was walked, not the name of its target.
  EXPECT_EQ(relative(resolve(".\\Data\\Relative\\Prog\\foto.jpg")), "Data/Relative/Prog/foto.jpg");
  EXPECT_TRUE(resolve(".\\Data\\absolute\\PROG\\foto.jpg").isFile());
  EXPECT_TRUE(resolve(".\\Data\\Soft\\Prog\\near.jpg").isFile());
  for (const char* off : {".\\Data\\Up", ".\\Data\\Up\\x", ".\\Data\\Away\\foto.jpg", ".\\Data\\away",
                          ".\\Data\\Soft\\Prog\\away.jpg", ".\\Data\\Soft\\Prog\\dangling.jpg"}) {
    const DiscPath p = resolve(off);
    EXPECT_EQ(p.state, State::Outside) << off;
    EXPECT_TRUE(host(p).empty()) << off;
  }

  // A disc root reached through a link of its own is still the disc.
  const fs::path viaLink = elsewhere.root() / "disc";
  // The root is given through a link, so the checks for staying on the disc must compare against
  // the folder the root resolves to. With that comparison, Relative stays inside and Away stays
  // outside.
  fs::create_directory_symlink(disc.root(), viaLink);
  EXPECT_TRUE(disc::FolderDisc(viaLink).resolve(".\\Data\\Relative\\Prog\\foto.jpg").isFile());
  EXPECT_EQ(disc::FolderDisc(viaLink).resolve(".\\Data\\Away\\foto.jpg").state, State::Outside);
}

// A sibling whose path begins with the root's own text ("…/disc" and "…/disc2") is another
// folder: a link into it leads off the disc.
TEST(DiscRootText, ASiblingWithTheRootsNameAsPrefixIsOutside) {
  namespace fs = std::filesystem;
  testing_disc::TempDisc parent;
  parent.write("disc/Data/Soft/Prog/foto.jpg", "x");
  parent.write("disc2/secret/foto.jpg", "secret");
  // From disc/Data, the target "../../disc2/secret" climbs to the parent and goes into disc2. A
  // plain check on text prefixes would count ".../disc2" as lying under ".../disc".
  fs::create_directory_symlink("../../disc2/secret", parent.root() / "disc/Data/Sibling");
  fs::create_symlink(parent.root() / "disc2/secret/foto.jpg", parent.root() / "disc/Data/Soft/Prog/sibling.jpg");
  const disc::FolderDisc disc(parent.root() / "disc");
  EXPECT_TRUE(disc.resolve(".\\Data\\Soft\\Prog\\foto.jpg").isFile());
  EXPECT_EQ(disc.resolve(".\\Data\\Sibling\\foto.jpg").state, State::Outside);
  EXPECT_EQ(disc.resolve(".\\Data\\Soft\\Prog\\sibling.jpg").state, State::Outside);
}

}  // namespace
