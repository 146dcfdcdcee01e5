/*
 * Tests how Catalogue::LoadCatalogue reads a disc's DB folder of .mob files into numbered
 * categories, menu lines and about texts, through a FolderDisc over a TempDisc or through a
 * MemoryDisc. The LoadCatalogue fixture writes the named files, loads them with the "root"
 * collation locale and reads the tables back through ItemCount, Title, Folder, Description,
 * MenuText and the about-text getters, which the tests index from 1. A file that cannot be read
 * adds a message to the returned vector, in file order, while a missing or non-folder DB makes the
 * load throw CatalogueError. Lines from all databases are pooled, sorted without regard to letter
 * case and stripped of letter-case repeats, and LineCount and SortedLineCount give the counts
 * before and after that step.
 */
#include "catalog/catalogue.h"
#include "disc/folder_disc.h"
#include "disc/memory_disc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "disc/catalogue_error.h"
#include "disc_fixture.h"

namespace {

using catalog::Catalogue;
using testing_disc::cp;
using testing_disc::TempDisc;

// Puts end (CRLF unless given) after every line, the last included, so an empty list gives an
// empty string and a trailing "" adds one more line break.
std::string lines(std::initializer_list<std::string_view> list, const char* end = "\r\n") {
  std::string out;
  for (const std::string_view line : list) (out += line) += end;
  return out;
}

class LoadCatalogue : public testing::Test {
 protected:
  std::vector<std::string> load(const std::map<std::string, std::string>& files) {
    disc.writeCatalogue(files);
    return catalogue.LoadCatalogue(disc::FolderDisc(disc.root()), "root");
  }
  // The messages of the files that could not be read, joined by "; ".
  std::string loadError(const std::map<std::string, std::string>& files) {
    std::string joined;
    for (const std::string& message : load(files)) joined += (joined.empty() ? "" : "; ") + message;
    // "(no error)" stands for an empty list, so a failing expectation prints a readable value
    // instead of an empty string.
    return joined.empty() ? "(no error)" : joined;
  }
  std::vector<std::string> titles(int category) const {
    std::vector<std::string> out;
    // Titles in stored order, using 1-based indices up to ItemCount; a category with no items
    // gives an empty vector.
    for (int i = 1; i <= catalogue.ItemCount(category); ++i) out.emplace_back(catalogue.Title(category, i));
    return out;
  }

  // Each test gets a fresh temporary disc and an empty catalogue, so loads never mix between
  // tests.
  TempDisc disc;
  Catalogue catalogue;
};

TEST_F(LoadCatalogue, DealsLinesIntoCategories) {
  // The expectations map code 6 and code K to categories 6 and 19, leave missing fields empty and
  // ignore fields past the fourth ("x@y").
  load({{"dbsoft.mob", lines({"6@Prog@ProgDir@About prog@x@y", "K@Util@UtilDir@About util"})},
        {"dbMIDI.mob", lines({"5@Song@@"})},
        {"dbArticles.mob", lines({"3"})}});
  EXPECT_EQ(catalogue.ItemCount(6), 1);
  EXPECT_EQ(catalogue.Title(6, 1), "Prog");
  EXPECT_EQ(catalogue.Folder(6, 1), "ProgDir");
  EXPECT_EQ(catalogue.Description(6, 1), "About prog");
  EXPECT_EQ(catalogue.Title(19, 1), "Util");
  EXPECT_EQ(catalogue.Folder(5, 1), "");
  EXPECT_EQ(catalogue.Description(5, 1), "");
  ASSERT_EQ(catalogue.ItemCount(3), 1);  // a line of just the code: an item with three empty texts
  EXPECT_EQ(catalogue.Title(3, 1), "");
  // No line used code 1, so category 1 stays empty.
  EXPECT_EQ(catalogue.ItemCount(1), 0);
}

TEST_F(LoadCatalogue, MergesSortsAndDropsRepeatsAcrossDatabases) {
  // "beta"/"BETA" and "Zeta"/"zeta" differ only in case and "Same" appears twice letter for
  // letter, so these 8 lines make 5 items.
  load({{"dbsoft.mob", lines({"1@Zeta@z@", "1@beta@b1@from soft", "1@Same@s@"})},
        {"dbjava.mob", lines({"1@Same@s@", "1@BETA@B1@FROM SOFT", "1@alpha@a@"})},
        {"dbArticles.mob", lines({"1@Gamma@g@", "1@zeta@Z@"})}});
  EXPECT_EQ(titles(1), (std::vector<std::string>{"alpha", "beta", "Gamma", "Same", "Zeta"}));
  // Of two lines equal but for letter case, the one read first stays.
  EXPECT_EQ(catalogue.Folder(1, 2), "b1");
  // "Zeta" from dbsoft outlives "zeta" from dbArticles, so dbsoft is read before dbArticles and
  // its folder "z" stays.
  EXPECT_EQ(catalogue.Folder(1, 5), "z");
  // LineCount counts every line read (3 + 3 + 2 = 8), SortedLineCount only those left after the
  // repeats are dropped.
  EXPECT_EQ(catalogue.LineCount(), 8u);
  EXPECT_EQ(catalogue.SortedLineCount(), 5u);
}

TEST_F(LoadCatalogue, CaseDuplicateWithinOneFileKeepsTheEarlierLine) {
  // Within a single file, two Cyrillic lines that differ only in case still collapse to the first
  // one read.
  load({{"dbjava.mob", lines({cp("2@Шахматы@Chess@Игра"), cp("2@ШАХМАТЫ@CHESS@ИГРА")})}});
  ASSERT_EQ(catalogue.ItemCount(2), 1);
  EXPECT_EQ(catalogue.Title(2, 1), cp("Шахматы"));
}

TEST_F(LoadCatalogue, LinesEqualButForSignsAreTwoItems) {
  // "No" and "№" are not case forms of each other, so both titles stay, while "TRACK NO1@A@" only
  // repeats "Track No1@a@" from dbsoft in capitals and is dropped.
  load({{"dbsoft.mob", lines({"1@Track No1@a@"})}, {"dbMIDI.mob", lines({cp("1@Track №1@a@"), "1@TRACK NO1@A@"})}});
  EXPECT_EQ(titles(1), (std::vector<std::string>{"Track No1", cp("Track №1")}));
}

TEST_F(LoadCatalogue, EmptyAndForeignLinesGiveNoItem) {
  // Only "1@real@r@" makes an item: the empty lines, the lower-case code, the code followed by a
  // space and the unknown code J give none, yet all six lines count in LineCount.
  load({{"dbsoft.mob", lines({"", "a@lower case code@x@", "1 @code and space@x@", "J@no such code@x@", "1@real@r@", ""})}});
  EXPECT_EQ(catalogue.LineCount(), 6u);
  EXPECT_EQ(titles(1), std::vector<std::string>{"real"});
  // The foreign lines must not land in any other category either; the streamed c names the
  // category that failed.
  for (int c = 2; c <= 19; ++c) EXPECT_EQ(catalogue.ItemCount(c), 0) << c;
}

TEST_F(LoadCatalogue, ReadAccessOutsideTheTablesIsEmpty) {
  load({{"dbsoft.mob", lines({"1@only@o@d"})}, {"Menu.mob", lines({"m1"})}});
  // Indices past the item count, zero and negative ones, and categories 0 and 20 read as empty
  // text or a count of 0 instead of failing.
  EXPECT_EQ(catalogue.Title(1, 2), "");
  EXPECT_EQ(catalogue.Folder(1, 0), "");
  EXPECT_EQ(catalogue.Description(1, -1), "");
  EXPECT_EQ(catalogue.Title(0, 1), "");
  EXPECT_EQ(catalogue.Title(20, 1), "");
  EXPECT_EQ(catalogue.ItemCount(20), 0);
  // Menu.mob holds one line, so index 2 is past its end, and 0 and 101 lie outside the 1 to 100
  // range.
  EXPECT_EQ(catalogue.MenuText(0), "");
  EXPECT_EQ(catalogue.MenuText(2), "");
  EXPECT_EQ(catalogue.MenuText(101), "");
}

TEST_F(LoadCatalogue, CtrlZStartingALineEndsOnlyItsFile) {
  // The 0x1A byte at the start of a line ends dbsoft.mob there, so "three" and "four" are never
  // read, while dbjava.mob is still read in full.
  load({{"dbsoft.mob", "1@one@a@\r\n1@two@b@\r\n\x1A" "1@three@c@\r\n1@four@d@\r\n"},
        {"dbjava.mob", lines({"1@five@e@"})}});
  EXPECT_EQ(titles(1), (std::vector<std::string>{"five", "one", "two"}));
  // 3 = two lines from dbsoft plus one from dbjava, so lines after the stop byte are not even
  // counted.
  EXPECT_EQ(catalogue.LineCount(), 3u);
}

TEST_F(LoadCatalogue, LineEndsDoNotMatter) {
  // A second disc and catalogue load the same two lines with LF endings, so the two loads can be
  // compared field by field.
  TempDisc other;
  load({{"dbsoft.mob", lines({"1@a@x@d", "2@b@y@e"}, "\r\n")}});
  Catalogue lf;
  other.writeCatalogue({{"dbsoft.mob", lines({"1@a@x@d", "2@b@y@e"}, "\n")}});
  lf.LoadCatalogue(disc::FolderDisc(other.root()), "root");
  // Descriptions are the last field on each line, so a carriage return left behind by CRLF would
  // show up there.
  for (int c : {1, 2}) {
    EXPECT_EQ(catalogue.Title(c, 1), lf.Title(c, 1));
    EXPECT_EQ(catalogue.Description(c, 1), lf.Description(c, 1));
  }
}

TEST_F(LoadCatalogue, MenuLines) {
  std::vector<std::string> menu;
  // 37 menu lines; the sampled indices step by 6 from the first line to the last, and 38 to 40 lie
  // past the end of the file.
  for (int n = 1; n <= 37; ++n) menu.push_back("line " + std::to_string(n));
  std::string text;
  for (const auto& line : menu) text += line + "\r\n";
  load({{"Menu.mob", text}});
  for (int n : {1, 7, 13, 19, 25, 31, 37}) EXPECT_EQ(catalogue.MenuText(n), "line " + std::to_string(n));
  for (int n : {38, 39, 40}) EXPECT_EQ(catalogue.MenuText(n), "");
}

TEST_F(LoadCatalogue, MenuLinesPastTheHundredthAreIgnored) {
  std::string text;
  // 150 LF-ended lines, of which only the first 100 are kept.
  for (int n = 1; n <= 150; ++n) text += "line " + std::to_string(n) + "\n";
  load({{"Menu.mob", text}});
  EXPECT_EQ(catalogue.MenuText(100), "line 100");
  EXPECT_EQ(catalogue.MenuText(101), "");
}

TEST_F(LoadCatalogue, AboutTextsKeepTheLastLine) {
  // Each about text is the file's last line; AboutMIDI ends in an empty line because the trailing
  // "" adds one more line break after "second".
  load({{"AboutManual.mob", lines({"first", cp("Инструкции к телефонам")})},
        {"AboutMIDI.mob", lines({"first", "second", ""})}});
  EXPECT_EQ(catalogue.AboutManualText(), cp("Инструкции к телефонам"));
  EXPECT_EQ(catalogue.AboutMidiText(), "");  // the file ends with two line breaks
}

// The tables grow with the disc: no limit on lines, items per category or line length.
TEST_F(LoadCatalogue, NoFixedLimits) {
  // Six-digit numbers make text order match numeric order, so the last of the 3000 sorted items is
  // "item 102999".
  std::string soft, java;
  for (int i = 0; i < 3000; ++i) soft += "1@item " + std::to_string(100000 + i) + "@f@d\r\n";
  for (int i = 0; i < 3000; ++i) java += "2@game " + std::to_string(100000 + i) + "@f@d\r\n";
  // A 2,000,000-byte title sorts after every "game …" title because 'w' follows 'g', so it becomes
  // item 3001 of category 2.
  const std::string longTitle(2'000'000, 'w');
  java += "2@" + longTitle + "@f@d\r\n";
  std::string wide = "3@t@f@d";
  // f runs from 5 to 40, so the article line has 36 extra fields past the four read and still
  // yields description "d".
  for (int f = 5; f <= 40; ++f) wide += "@extra";
  load({{"dbsoft.mob", soft}, {"dbjava.mob", java}, {"dbArticles.mob", wide}});
  // 6002 = 3000 + 3001 + 1 lines across the three files.
  EXPECT_EQ(catalogue.LineCount(), 6002u);
  EXPECT_EQ(catalogue.ItemCount(1), 3000);
  EXPECT_EQ(catalogue.Title(1, 3000), "item 102999");
  EXPECT_EQ(catalogue.ItemCount(2), 3001);
  EXPECT_EQ(catalogue.Title(2, 3001), longTitle);
  EXPECT_EQ(catalogue.Description(3, 1), "d");
}

TEST_F(LoadCatalogue, FileNamesInOtherLetterCase) {
  // The database is written under an upper-case name, and the load still finds it.
  disc.write("db/DBSOFT.MOB", lines({"1@found@f@"}));
  for (const char* name : {"db/dbjava.mob", "db/DBINSTRUKTION.MOB", "db/dbmidi.mob", "db/DBARTICLES.mob",
                           "db/menu.MOB", "db/aboutmanual.mob", "db/ABOUTMIDI.MOB"}) {
    // The other files exist, empty, under other case forms of their names.
    disc.write(name, "");
  }
  catalogue.LoadCatalogue(disc::FolderDisc(disc.root()), "root");
  EXPECT_EQ(catalogue.Title(1, 1), "found");
}

struct FailureCase {
  const char* name;
  std::map<std::string, std::string> files;
  const char* message;
};

// gtest prints only the case name for a failing parameter, not the bytes of the file map.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Uses the LoadCatalogue fixture's disc, catalogue and helpers, with parameters taken from
// FailureCase.
class LoadFailures : public LoadCatalogue, public testing::WithParamInterface<FailureCase> {};

// A file that cannot be read is reported and taken as empty; everything else is read.
TEST_P(LoadFailures, AreReportedAndTheRestIsRead) {
  std::map<std::string, std::string> files = {{"dbsoft.mob", lines({"1@soft@F@d"})},
                                              {"dbArticles.mob", lines({"2@article@F@d"})},
                                              {"Menu.mob", lines({"Java", "Apps"})},
                                              {"AboutManual.mob", lines({"manual"})},
                                              {"AboutMIDI.mob", lines({"midi"})}};
  // The case's files replace the defaults by name, so each case can remove one or two of them.
  for (const auto& [name, bytes] : GetParam().files) files[name] = bytes;
  EXPECT_EQ(loadError(files), GetParam().message);
  // Only removed files may lose their content; no case removes AboutManual.mob or dbArticles.mob,
  // so their texts are always expected.
  const bool softRead = files["dbsoft.mob"] != "<none>";
  EXPECT_EQ(titles(1), softRead ? std::vector<std::string>{"soft"} : std::vector<std::string>{});
  EXPECT_EQ(titles(2), std::vector<std::string>{"article"});
  EXPECT_EQ(catalogue.MenuText(1), files["Menu.mob"] == "<none>" ? "" : "Java");
  EXPECT_EQ(catalogue.AboutManualText(), "manual");
  EXPECT_EQ(catalogue.AboutMidiText(), files["AboutMIDI.mob"] == "<none>" ? "" : "midi");
}

// The last lambda names each generated test after the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, LoadFailures,
    testing::Values(FailureCase{"missing_first_database", {{"dbsoft.mob", "<none>"}}, "File not found"},
                    FailureCase{"missing_menu", {{"Menu.mob", "<none>"}}, "File not found"},
                    FailureCase{"missing_about_midi", {{"AboutMIDI.mob", "<none>"}}, "File not found"},
                    FailureCase{"two_missing_in_file_order",
                                {{"AboutMIDI.mob", "<none>"}, {"dbsoft.mob", "<none>"}},
                                "File not found; File not found"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(LoadCatalogue, FailuresComeInTheOrderOfTheFiles) {
  // A folder in place of dbinstruktion.mob and the deleted dbjava.mob give two different messages,
  // so their order in the result can be checked.
  disc.writeCatalogue({{"dbinstruktion.mob", "<none>"}});
  disc.makeFolder("DB/dbinstruktion.mob");  // "File access denied", after dbjava's "File not found"
  std::filesystem::remove(disc.root() / "DB/dbjava.mob");
  EXPECT_EQ(catalogue.LoadCatalogue(disc::FolderDisc(disc.root()), "root"),
            (std::vector<std::string>{"File not found", "File access denied"}));
}

// The message of loading the disc as it stands, without writing the catalogue files first.
std::string messageOfLoading(const TempDisc& disc) {
  // A DB folder that cannot be used makes LoadCatalogue throw; messages about single files come
  // back in its return value, which this helper ignores.
  try {
    Catalogue().LoadCatalogue(disc::FolderDisc(disc.root()), "root");
  } catch (const disc::CatalogueError& e) {
    return e.what();
  }
  return "(no error)";
}

// No DB folder at all: no disc, one error and nothing loaded.
TEST(CatalogueFolders, NoDbFolderOrAFileInItsPlace) {
  // An empty disc and a plain file named DB both give "Invalid filename".
  TempDisc empty;
  EXPECT_EQ(messageOfLoading(empty), "Invalid filename");
  TempDisc withFile;
  withFile.write("DB", "not a folder");
  EXPECT_EQ(messageOfLoading(withFile), "Invalid filename");
}

TEST_F(LoadCatalogue, DatabaseThatIsAFolder) {
  disc.writeCatalogue({{"dbjava.mob", "<none>"}});
  // Reading a folder as if it were a database file gives "File access denied".
  disc.makeFolder("DB/dbjava.mob");
  EXPECT_EQ(loadError({{"dbjava.mob", "<none>"}}), "File access denied");
}

TEST_F(LoadCatalogue, UnreadableDatabase) {
  disc.writeCatalogue({});
  ::chmod((disc.root() / "DB/dbinstruktion.mob").c_str(), 0);
  const int result = testing_disc::runUnprivileged([&] {
    Catalogue c;
    const auto failures = c.LoadCatalogue(disc::FolderDisc(disc.root()), "root");
    // The outcome is reduced to 0 or 1, which runUnprivileged returns so that it can be checked
    // here.
    return failures == std::vector<std::string>{"File access denied"} ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
}

TEST_F(LoadCatalogue, FifoIsRefusedWithoutWaiting) {
  disc.writeCatalogue({{"dbsoft.mob", "<none>"}});
  // Opening a FIFO with no writer for reading would block; the loader is expected to refuse it
  // with "File access denied" and go on.
  ASSERT_EQ(::mkfifo((disc.root() / "DB/dbsoft.mob").c_str(), 0644), 0);
  EXPECT_EQ(loadError({{"dbsoft.mob", "<none>"}}), "File access denied");
}

TEST_F(LoadCatalogue, LinksOffTheDiscAreNotFound) {
  TempDisc elsewhere;
  elsewhere.write("dbsoft.mob", "1@Outside@F@d\r\n");
  disc.writeCatalogue({{"dbsoft.mob", "<none>"}});
  // A link from DB/dbsoft.mob to a file on another disc reads as a missing file.
  std::filesystem::create_symlink(elsewhere.root() / "dbsoft.mob", disc.root() / "DB/dbsoft.mob");
  EXPECT_EQ(loadError({{"dbsoft.mob", "<none>"}}), "File not found");

  TempDisc linkedDb;
  elsewhere.writeCatalogue({{"dbsoft.mob", "1@Outside@F@d\r\n"}});
  // When the DB folder itself is a link off the disc, the whole load fails with "File not found".
  std::filesystem::create_directory_symlink(elsewhere.root() / "DB", linkedDb.root() / "DB");
  EXPECT_EQ(messageOfLoading(linkedDb), "File not found");
}

TEST_F(LoadCatalogue, LinksOnTheDiscAreFollowed) {
  disc.write("Store/databases/soft.mob", "1@Inside@F@d\r\n");
  disc.writeCatalogue({{"dbsoft.mob", "<none>"}});
  // A relative link that stays inside the disc root is followed, so the database may live
  // elsewhere on the disc.
  std::filesystem::create_symlink("../Store/databases/soft.mob", disc.root() / "DB/dbsoft.mob");
  catalogue.LoadCatalogue(disc::FolderDisc(disc.root()), "root");
  EXPECT_EQ(titles(1), std::vector<std::string>{"Inside"});
}

TEST(CatalogueMessages, ErrnoMapping) {
  EXPECT_EQ(disc::messageForErrno(ENOENT), "File not found");
  EXPECT_EQ(disc::messageForErrno(ENOTDIR), "Invalid filename");
  EXPECT_EQ(disc::messageForErrno(EMFILE), "Too many open files");
  EXPECT_EQ(disc::messageForErrno(EACCES), "File access denied");
  // Errno values without a text of their own become "I/O error" followed by the number, here 5 and
  // 30.
  EXPECT_EQ(disc::messageForErrno(EIO), "I/O error 5");
  EXPECT_EQ(disc::messageForErrno(EROFS), "I/O error 30");
}

}  // namespace

namespace {

// The disc in memory that the fuzzer loads from reads as a folder does.
TEST(MemoryDiscs, LoadAsTheSameFolderDoes) {
  // One line with code A is mixed in with two category-1 lines in reverse order; categories 1 and
  // 10 are compared between the two loads.
  const std::map<std::string, std::string> files = {
      {"dbsoft.mob", "1@b@F2@d\r\n1@a@F1@d\r\nA@x@F@d\r\n"}, {"Menu.mob", "Java\r\nApps\r\n"}, {"AboutMIDI.mob", "midi\r\n"}};
  TempDisc folder;
  folder.writeCatalogue(files);
  std::map<std::string, std::string> inMemory;
  // The copy in memory lives under db/ and spells dbsoft.mob in capitals, so the two loads only
  // agree if the memory disc ignores letter case as the folder does.
  for (const auto& [name, bytes] : files) inMemory["db/" + std::string(name == "dbsoft.mob" ? "DBSOFT.MOB" : name)] = bytes;
  Catalogue fromFolder, fromMemory;
  const auto folderFailures = fromFolder.LoadCatalogue(disc::FolderDisc(folder.root()), "root");
  const auto memoryFailures = fromMemory.LoadCatalogue(disc::MemoryDisc(inMemory), "root");
  EXPECT_EQ(folderFailures, std::vector<std::string>{});
  EXPECT_EQ(memoryFailures, (std::vector<std::string>(5, "File not found")));  // the five files it leaves out
  for (int c : {1, 10}) {
    ASSERT_EQ(fromMemory.ItemCount(c), fromFolder.ItemCount(c));
    // Same items, in the same order, from both discs.
    for (int i = 1; i <= fromMemory.ItemCount(c); ++i) EXPECT_EQ(fromMemory.Title(c, i), fromFolder.Title(c, i));
  }
  EXPECT_EQ(fromMemory.MenuText(2), "Apps");
  EXPECT_EQ(fromMemory.AboutMidiText(), "midi");
}

}  // namespace
