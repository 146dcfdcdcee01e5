// --check and --list: each kind of fault on a small disc gives its exact report line and JSON
// kind, a clean disc is clean, the sample disc's deliberate oddities are reported, and the
// listing reads back as the catalogue.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>

#include "catalog/catalogue.h"
#include "catalog/content_paths.h"
#include "catalog/record.h"
#include "catalog/section_table.h"
#include "disc/cp1251.h"
#include "disc/folder_disc.h"
#include "csv_reader.h"
#include "disc_fixture.h"
#include "report/disc_check.h"
#include "window_fixture.h"

namespace {

using testing_csv::parseCsv;

namespace fs = std::filesystem;
using report::ReportFormat;
using testing_disc::TempDisc;

// One item in every category a tab shows, each with its folder, thumbnail, screenshot and
// description; the menu file has every caption; nothing to report.
void writeCleanDisc(const TempDisc& disc) {
  // Each line reads code@title@folder@description and ends in CRLF; category 2, for example, gives
  // its code letter followed by "@Item 2@F2@About". Every line goes into dbsoft.mob, whatever its
  // category.
  std::string lines;
  for (const catalog::CategoryPlace& place : catalog::categoryPlaces()) {
    const int c = place.category;
    const std::string folder = "F" + std::to_string(c);
    lines += std::string(1, catalog::codeOfCategory(c)) + "@Item " + std::to_string(c) + "@" + folder + "@About\r\n";
    // Turns a disc path into one under the disc's root by dropping the leading ".\" and flipping
    // the backslashes, so ".\Data\Java\Data\F2\pic1.jpg" becomes "Data/Java/Data/F2/pic1.jpg".
    auto host = [](std::string path) {
      std::string out;
      for (const char ch : path.substr(2)) out += ch == '\\' ? '/' : ch;
      return out;
    };
    // Real JPEGs of small sizes, so neither picture check finds a fault.
    disc.write(host(catalog::thumbnailPath(c, folder)), window_fixture::jpeg({60, 40}));
    disc.write(host(catalog::screenshotPath(c, folder)), window_fixture::jpeg({120, 80}));
  }
  disc.writeCatalogue({{"dbsoft.mob", lines}});
  window_fixture::writeMenuAndAbout(disc);
}

// Runs the check and splits the printed report into lines; the catalogue the check loaded is what
// the report is built from.
std::vector<std::string> reportLines(const TempDisc& disc, ReportFormat format = ReportFormat::Text) {
  const disc::FolderDisc folder(disc.root());
  catalog::Catalogue catalogue;
  const auto faults = report::checkDisc(folder, "root", catalogue);
  std::istringstream text(report::checkReport("disc", catalogue, faults, format));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Matches whole lines only, so a report line must agree to the character, including its two
// leading spaces.
bool contains(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// For failure messages: the whole report, one line after another.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(DiscCheck, ACleanDiscIsClean) {
  TempDisc disc;
  writeCleanDisc(disc);
  const auto lines = reportLines(disc);
  // The summary comes last, and every count in it is zero.
  EXPECT_EQ(lines.back(), "summary: 0 faults (0 in files, 0 in lines, 0 in categories, 0 in items), 0 notes; the disc is clean")
      << joined(lines);
  // runCheck's status is 0 for a clean disc; temporary files take its output and errors in place
  // of the console.
  EXPECT_EQ(report::runCheck({disc.root().string()}, ReportFormat::Text, std::tmpfile(), std::tmpfile()), 0);
}

// Notes are what the window shows by design: a disc with notes only is clean.
TEST(DiscCheck, ADiscWithOnlyNotesIsClean) {
  TempDisc disc;
  writeCleanDisc(disc);
  // Removing category 2's screenshot leaves one note and no fault.
  fs::remove(disc.root() / "Data/Java/Data/F2/foto.jpg");
  const auto lines = reportLines(disc);
  EXPECT_EQ(lines.back(), "summary: 0 faults (0 in files, 0 in lines, 0 in categories, 0 in items), 1 notes; the disc is clean")
      << joined(lines);
  EXPECT_EQ(report::runCheck({disc.root().string()}, ReportFormat::Text, std::tmpfile(), std::tmpfile()), 0);
}

// A file that is a link leading off the disc is passed over by the window, as if it were not there:
// a note says it is there all the same, and the disc stays clean.
TEST(DiscCheck, ALinkLeadingOffTheDiscIsANote) {
  TempDisc disc, elsewhere;
  writeCleanDisc(disc);
  elsewhere.write("Game.jar", "PK");
  // A link inside an item's folder that points to a file in another temporary folder, off the
  // disc.
  fs::create_symlink(elsewhere.root() / "Game.jar", disc.root() / "Data/Java/Data/F2/Game.jar");
  const auto lines = reportLines(disc);
  EXPECT_EQ(lines.back(), "summary: 0 faults (0 in files, 0 in lines, 0 in categories, 0 in items), 1 notes; the disc is clean")
      << joined(lines);
  EXPECT_NE(joined(lines).find("Game.jar: a link leading off the disc: it is passed over, never read"), std::string::npos)
      << joined(lines);
}

// One way to spoil the clean disc, with the line the text report must hold and the kind a JSON
// finding must carry.
struct FaultCase {
  const char* name;
  std::function<void(const TempDisc&)> spoil;
  const char* line;  // the exact report line
  const char* kind;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class DiscFaults : public testing::TestWithParam<FaultCase> {};

// The same fault is looked for in three ways: as the exact text line with a faulty summary, as a
// JSON kind in an unclean report, and as runCheck's status 1.
TEST_P(DiscFaults, GiveTheirReportLineAndKind) {
  TempDisc disc;
  writeCleanDisc(disc);
  GetParam().spoil(disc);
  const auto lines = reportLines(disc);
  EXPECT_TRUE(contains(lines, GetParam().line)) << joined(lines);
  EXPECT_NE(lines.back().find("the disc has faults"), std::string::npos) << lines.back();
  const std::string json = joined(reportLines(disc, ReportFormat::Json));
  const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  EXPECT_FALSE(report["clean"].toBool());
  bool kindFound = false;
  // Any one finding of the kind is enough.
  for (const QJsonValue finding : report["findings"].toArray()) kindFound |= finding["kind"].toString() == GetParam().kind;
  EXPECT_TRUE(kindFound) << json;
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(report::runCheck({disc.root().string()}, ReportFormat::Text, out, std::tmpfile()), 1);
}

void append(const TempDisc& disc, const std::string& relative, const std::string& bytes) {
  std::ifstream in(disc.root() / relative, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), {});
  disc.write(relative, before + bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Check, DiscFaults,
    testing::Values(
        FaultCase{"missing_about_midi", [](const TempDisc& d) { fs::remove(d.root() / "DB/AboutMIDI.mob"); },
                  "  .\\DB\\AboutMIDI.mob: File not found: taken as empty, so the melodies show no description",
                  "file-unreadable"},
        FaultCase{"empty_about_manual", [](const TempDisc& d) { d.write("DB/AboutManual.mob", ""); },
                  "  .\\DB\\AboutManual.mob: empty, so the manuals section shows no text", "file-empty"},
        FaultCase{"short_menu", [](const TempDisc& d) { d.write("DB/Menu.mob", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\n"); },
                  "  .\\DB\\Menu.mob, line 13: no caption for section 3: the menu file is shorter, or the line is empty",
                  "menu-caption-missing"},
        FaultCase{"unknown_code", [](const TempDisc& d) { append(d, "DB/dbjava.mob", "1@a@b@c\r\nZ@x@y@z\r\n"); },
                  "  .\\DB\\dbjava.mob, line 2: unknown code \"Z\": the line gives no item", "line-unknown-code"},
        FaultCase{"case_copy", [](const TempDisc& d) { append(d, "DB/dbArticles.mob", "1@ITEM 1@F1@ABOUT\r\n"); },
                  "  .\\DB\\dbArticles.mob, line 1: repeats an earlier line (letter case ignored): one item for both",
                  "line-repeat"},
        FaultCase{"too_few_fields", [](const TempDisc& d) { append(d, "DB/dbMIDI.mob", "4@Only a title\r\n"); },
                  "  .\\DB\\dbMIDI.mob, line 1: no folder (fields are code@title@folder@description)", "line-too-few-fields"},
        FaultCase{"folder_missing", [](const TempDisc& d) { fs::remove_all(d.root() / "Data/Java/Data/F1"); },
                  "  item 1 \"Item 1\", .\\Data\\Java\\Data\\F1: the item's folder is missing: Enter opens nothing",
                  "folder-missing"},
        // The folder is on the disc; its thumbnail is a link off it: not a missing thumbnail's note.
        FaultCase{"thumbnail_off_the_disc",
                  [](const TempDisc& d) {
                    // The file is removed first, because a symlink cannot be made over an existing
                    // file.
                    fs::remove(d.root() / "Data/Java/Data/F2/pic1.jpg");
                    fs::create_symlink("/etc/hostname", d.root() / "Data/Java/Data/F2/pic1.jpg");
                  },
                  "  item 1 \"Item 2\", .\\Data\\Java\\Data\\F2\\pic1.jpg: the thumbnail's path leaves the disc", "path-outside"},
        FaultCase{"broken_thumbnail", [](const TempDisc& d) { d.write("Data/Java/Data/F2/pic1.jpg", "not a picture"); },
                  "  item 1 \"Item 2\", .\\Data\\Java\\Data\\F2\\pic1.jpg: the thumbnail cannot be shown: Not a JPEG "
                  "file: starts with 0x6e 0x6f: Data/Java/Data/F2/pic1.jpg",
                  "thumbnail-broken"},
        FaultCase{"screenshot_too_large", [](const TempDisc& d) {
                    // Starts from a valid 16 × 16 JPEG, so only the size fields are wrong.
                    std::string bomb = window_fixture::jpeg({16, 16});
                    // The frame header's height and width, set to 65500 x 65500.
                    const size_t sof = bomb.find("\xFF\xC0");
                    bomb[sof + 5] = bomb[sof + 7] = static_cast<char>(0xFF);
                    // 0xFF followed by 0xDC is 255 × 256 + 220 = 65500 for each side.
                    bomb[sof + 6] = bomb[sof + 8] = static_cast<char>(0xDC);
                    d.write("Data/Soft/F6/foto.jpg", bomb);
                  },
                  "  item 1 \"Item 6\", .\\Data\\Soft\\F6\\foto.jpg: the screenshot cannot be shown: the picture is 65500 "
                  "× 65500 pixels, more than this program shows: Data/Soft/F6/foto.jpg",
                  "screenshot-broken"},
        FaultCase{"folder_off_the_disc", [](const TempDisc& d) { append(d, "DB/dbjava.mob", "2@Away@..\\..\\..\\..\\etc@About\r\n"); },
                  "  item 1 \"Away\", .\\Data\\Java\\Data\\..\\..\\..\\..\\etc: the item's folder leaves the disc: Enter opens nothing",
                  "path-outside"},
        FaultCase{"empty_category", [](const TempDisc& d) {
                    // The line beginning with "9@" is cut out from its start through its CRLF (the
                    // +2), which leaves category 9 without items.
                    std::ifstream in(d.root() / "DB/dbsoft.mob", std::ios::binary);
                    std::string lines((std::istreambuf_iterator<char>(in)), {});
                    lines.erase(lines.find("9@"), lines.find("\r\n", lines.find("9@")) + 2 - lines.find("9@"));
                    d.write("DB/dbsoft.mob", lines);
                  },
                  "  category 9: the category has no items: its list is empty", "category-empty"},
        FaultCase{"no_catalogue_folder", [](const TempDisc& d) { fs::remove_all(d.root() / "DB"); },
                  "  .\\DB: Invalid filename: no catalogue folder, the window stays in its layout state", "no-catalogue"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The sample disc is made to show the loader's edge cases: those, and only those, are its faults.
TEST(DiscCheck, TheSampleDiscsDeliberateOddities) {
  // SAMPLE_DISC_DIR comes from the build; the faults are compared in the order checkDisc returns
  // them.
  const disc::FolderDisc sample(SAMPLE_DISC_DIR);
  catalog::Catalogue catalogue;
  const auto faults = report::checkDisc(sample, "ru_RU", catalogue);
  std::vector<std::string> found;
  for (const auto& f : faults) {
    // Notes are left out; each fault becomes "kind file:line category", with 0 standing for
    // whichever of line and category the fault lacks.
    if (!f.note) found.push_back(f.kind + " " + f.file + ":" + std::to_string(f.line) + " " + std::to_string(f.category));
  }
  EXPECT_EQ(found, (std::vector<std::string>{
                       "line-empty .\\DB\\dbsoft.mob:45 0", "line-repeat .\\DB\\dbjava.mob:153 0",
                       "line-unknown-code .\\DB\\dbinstruktion.mob:19 0", "line-repeat .\\DB\\dbMIDI.mob:43 0",
                       "line-repeat .\\DB\\dbArticles.mob:33 0", "line-repeat .\\DB\\dbArticles.mob:34 0",
                       "line-unknown-code .\\DB\\dbArticles.mob:35 0", "line-unknown-code .\\DB\\dbArticles.mob:36 0",
                       "line-empty .\\DB\\dbArticles.mob:37 0", "category-empty :0 17",
                       // and five Java suites a phone would refuse, one of each kind
                       "jad-jar-size .\\Data\\Java\\Data\\Notes\\Notes.jad:0 1",
                       "jar-entry-crc .\\Data\\Java\\Data\\Passwords\\Passwords.jar:0 1",
                       "jar-icon-missing .\\Data\\Java\\Data\\game009\\game009.jar:0 2",
                       "jad-jar-version .\\Data\\Java\\Data\\game003\\game003.jad:0 2",
                       "jar-not-zip .\\Data\\Java\\Data\\game013\\game013.jar:0 2"}));
  // Items without a thumbnail show the pane's note by design: notes, not faults.
  EXPECT_GT(std::count_if(faults.begin(), faults.end(), [](const auto& f) { return f.kind == "thumbnail-missing"; }), 10);
}

TEST(DiscList, ReadsBackAsTheCatalogue) {
  const disc::FolderDisc sample(SAMPLE_DISC_DIR);
  catalog::Catalogue catalogue;
  // The catalogue is loaded directly, and its item counts set how many rows and objects the
  // listings must hold.
  catalogue.LoadCatalogue(sample, "root");
  int items = 0;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) items += catalogue.ItemCount(c);

  const auto rows = parseCsv(report::listing(sample, ReportFormat::Csv));
  // A header row, then one row per item.
  ASSERT_EQ(rows.size(), static_cast<size_t>(items) + 1);
  EXPECT_EQ(rows[0].front(), "section");
  EXPECT_EQ(rows[0].back(), "files");
  const QJsonArray json = QJsonDocument::fromJson(QByteArray::fromStdString(report::listing(sample, ReportFormat::Json))).array();
  // One JSON object per item, with no header.
  ASSERT_EQ(json.size(), items);
  size_t row = 1;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) {
    // Rows run category by category, with items in catalogue order, so `row` walks them in step.
    for (int i = 1; i <= catalogue.ItemCount(c); ++i, ++row) {
      const std::vector<std::string>& r = rows[row];
      ASSERT_EQ(r.size(), rows[0].size());
      // Column 4 is the category, 6 the title, 7 the description, 8 the folder as the disc names
      // it, and 9 the folder as found; the catalogue's CP1251 texts appear as UTF-8.
      EXPECT_EQ(r[4], std::to_string(c));
      EXPECT_EQ(r[6], disc::cp1251ToUtf8(catalogue.Title(c, i)));
      EXPECT_EQ(r[7], disc::cp1251ToUtf8(catalogue.Description(c, i)));
      EXPECT_EQ(r[8], disc::cp1251ToUtf8(catalog::itemFolderPath(c, catalogue.Folder(c, i))));
      // The JSON array has no header, so the item on CSV row n sits at index n − 1.
      const QJsonObject o = json[static_cast<qsizetype>(row - 1)].toObject();
      EXPECT_EQ(o["title"].toString().toStdString(), r[6]);
      EXPECT_EQ(o["category"].toInt(), c);
      EXPECT_EQ(o["folder_found"].toString().toStdString(), r[9]);
    }
  }
  // The first item's folder, with its files and their sizes.
  EXPECT_EQ(rows[1][9], "Data/Java/Data/Alarm");
  // The files column gives each file's name followed by its size.
  EXPECT_NE(rows[1].back().find("pic1.jpg 3706"), std::string::npos) << rows[1].back();
}

// A Java item's suite in the listing: its facts as columns before the files, and as an object.
TEST(DiscList, JavaSuitesFacts) {
  const disc::FolderDisc sample(SAMPLE_DISC_DIR);
  const auto rows = parseCsv(report::listing(sample, ReportFormat::Csv));
  // Returns the index of a header, or the header count where there is none, which the ASSERT below
  // rules out for jar_sha1.
  const auto column = [&](const char* name) {
    return static_cast<size_t>(std::find(rows[0].begin(), rows[0].end(), name) - rows[0].begin());
  };
  ASSERT_LT(column("jar_sha1"), rows[0].size());
  EXPECT_EQ(rows[0].back(), "files");
  const std::vector<std::string>& alarm = rows[1];  // Data/Java/Data/Alarm
  EXPECT_EQ(alarm[column("jar")], "Alarm.jar");
  EXPECT_EQ(alarm[column("midlet_vendor")], "Sample Disc");
  // The size must be the JAR's byte count on the host.
  EXPECT_EQ(alarm[column("jar_size")], std::to_string(fs::file_size(fs::path(SAMPLE_DISC_DIR) / "Data/Java/Data/Alarm/Alarm.jar")));
  // A SHA-1 written in hex is 40 characters long.
  EXPECT_EQ(alarm[column("jar_sha1")].size(), 40u);
  // Alarm's suite has no faults, so the column is empty.
  EXPECT_EQ(alarm[column("java_faults")], "");
  const QJsonArray json = QJsonDocument::fromJson(QByteArray::fromStdString(report::listing(sample, ReportFormat::Json))).array();
  const QJsonObject java = json[0].toObject()["java"].toObject();
  EXPECT_EQ(java["jar_sha1"].toString().toStdString(), alarm[column("jar_sha1")]);
  // The JSON size is an integer equal to the CSV text.
  EXPECT_EQ(java["jar_size"].toInteger(), std::stoll(alarm[column("jar_size")]));
  // Items of other kinds have no suite: empty columns, no object.
  const auto melody = std::find_if(rows.begin() + 1, rows.end(), [](const auto& r) { return r[4] == "4"; });
  ASSERT_NE(melody, rows.end());
  EXPECT_EQ((*melody)[column("jar")], "");
  EXPECT_FALSE(json[static_cast<qsizetype>(melody - rows.begin() - 1)].toObject().contains("java"));
}

// An item's folder that cannot be read is a value of its record; the listing goes on.
TEST(DiscList, AFolderThatCannotBeReadIsAValue) {
  TempDisc disc;
  writeCleanDisc(disc);
  const disc::FolderDisc folder(disc.root());
  catalog::Catalogue catalogue;
  catalogue.LoadCatalogue(folder, "root");
  // The host path of category 1's first item folder; resolve gives it relative to the disc's root.
  const fs::path locked = disc.root() / folder.resolve(catalog::itemFolderPath(1, catalogue.Folder(1, 1))).found;
  // With no permissions at all, the folder cannot be listed by anyone but root, so the listing
  // runs unprivileged.
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const int result = testing_disc::runUnprivileged([&] {
    const auto rows = parseCsv(report::listing(folder, ReportFormat::Csv));
    const QJsonArray json =
        QJsonDocument::fromJson(QByteArray::fromStdString(report::listing(folder, ReportFormat::Json))).array();
    const std::string reason = "the item's folder cannot be read: File access denied";
    // Each check returns its own nonzero number, since only the lambda's result comes back: 1 for
    // the CSV shape or the first row's reason, 2 for the JSON reason, 3 where the second item lost
    // its files.
    if (rows.size() < 3 || rows[1].back() != reason || json.size() + 1 != static_cast<qsizetype>(rows.size())) return 1;
    if (json[0].toObject()["files"].toString().toStdString() != reason) return 2;
    return rows[2].back().find("pic1.jpg") == std::string::npos ? 3 : 0;  // the next item as ever
  });
  ::chmod(locked.c_str(), 0755);
  // The permissions were given back before this check, so the temporary disc can still be removed.
  EXPECT_EQ(result, 0);
}

// A folder that is no disc is refused by both tools alike: --list with one line and status 2.
TEST(DiscList, AFolderThatIsNoDiscIsRefused) {
  TempDisc folder;
  folder.write("Music/a.mid", "x");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // 2 is the status for a refusal, as it is for the command line's own errors.
  EXPECT_EQ(report::runList({folder.root().string()}, ReportFormat::Csv, out, err), 2);
  // Nothing reached the listing's output.
  EXPECT_EQ(std::ftell(out), 0);
  std::rewind(err);
  char line[512] = {};
  ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
  EXPECT_NE(std::string(line).find("not a disc"), std::string::npos) << line;
  // After the first line, the error stream must be at its end.
  EXPECT_EQ(std::fgetc(err), EOF);  // one line
  std::fclose(out);
  std::fclose(err);
}

// A disc whose reading runs out of memory on one item, on any of the check's workers.
class ExhaustingDisc : public disc::FolderDisc {
 public:
  using FolderDisc::FolderDisc;
  // Any path holding "F12" throws, as the folder writeCleanDisc names for category 12 does; every
  // other path resolves as on a plain folder.
  disc::DiscPath resolve(std::string_view path) const override {
    if (path.find("F12") != std::string_view::npos) throw std::bad_alloc();
    return FolderDisc::resolve(path);
  }
};

TEST(DiscCheck, AWorkersFailureReachesTheCaller) {
  TempDisc disc;
  writeCleanDisc(disc);
  const ExhaustingDisc exhausting(disc.root());
  catalog::Catalogue catalogue;
  // The bad_alloc thrown where the item is read comes out of checkDisc with its type unchanged.
  EXPECT_THROW(report::checkDisc(exhausting, "root", catalogue), std::bad_alloc);
}

}  // namespace
