// --search and --list over a shelf made at test time: a disc's folder, ISO and BIN/CUE images, a
// damaged image, a note that is no disc, and links into and out of the shelf.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "catalog/record.h"
#include "csv_reader.h"
#include "disc_fixture.h"
#include "image_fixture.h"
#include "report/disc_check.h"
#include "report/report_text.h"
#include "report/shelf.h"
#include "report/shelf_search.h"

namespace {

namespace fs = std::filesystem;
using report::ReportFormat;
using testing_csv::parseCsv;
using testing_disc::cp;
using testing_disc::TempDisc;

void writeDisc(const TempDisc& where, const std::string& folder, const std::string& soft) {
  std::string menu;
  for (int n = 1; n <= 42; ++n) menu += "Caption " + std::to_string(n) + "\r\n";
  where.write(folder + "/DB/Menu.mob", menu);
  where.write(folder + "/DB/dbsoft.mob", soft);
}

std::string record(int category, const char* title, const char* folder) {
  return std::string(1, catalog::codeOfCategory(category)) + "@" + cp(title) + "@" + folder + "@" + cp("описание") + "\r\n";
}

struct ToolRun {
  int status;
  std::string out, err;
};

template <typename Tool>
ToolRun capture(Tool tool) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ToolRun run{tool(out, err), {}, {}};
  for (auto [file, text] : {std::pair{out, &run.out}, std::pair{err, &run.err}}) {
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) *text += static_cast<char>(c);
    std::fclose(file);
  }
  return run;
}

class Shelf : public testing::Test {
 protected:
  void SetUp() override {
    writeDisc(shelf, "Folder disc", record(1, "Тетрис", "T") + record(1, "Змейка", "S"));
    writeDisc(staging, "iso", record(2, "Тетрис 3D", "T3") + record(2, "Гонки", "R"));
    writeDisc(staging, "raw", record(14, "Будильник", "A") + record(14, "Марш тетриса", "M"));
    writeDisc(outside, "disc", record(1, "Тетрис снаружи", "X"));
    shelf.makeFolder("images/raw");
    testing_images::makeIso(staging.root() / "iso", shelf.root() / "images/game.iso", testing_images::kJolietAndRockRidge);
    const fs::path rawIso = shelf.root() / "images/raw/melodies.iso";
    testing_images::makeIso(staging.root() / "raw", rawIso, testing_images::kJolietAndRockRidge);
    testing_images::makeRaw(rawIso, 1);
    fs::remove(rawIso);
    shelf.write("images/damaged.iso", std::string(40000, '\x55'));
    shelf.write("notes.txt", "not a disc");
    fs::create_directory_symlink(outside.root() / "disc", shelf.root() / "link out");
    fs::create_directory_symlink(shelf.root() / "Folder disc", shelf.root() / "images/link in");
  }
  ToolRun search(const char* words, ReportFormat format) {
    return capture([&](std::FILE* out, std::FILE* err) {
      return report::runSearch(words, {shelf.root().string()}, format, out, err);
    });
  }
  std::string disc(const char* relative) const { return (shelf.root() / relative).string(); }

  TempDisc shelf, staging, outside;
};

TEST_F(Shelf, SearchFindsOnEveryKindOfDiscInTheShelfAlone) {
  const ToolRun text = search("ТЕТРИС", ReportFormat::Text);
  // In the order of the shelf's names; the link out of the shelf is not followed, the link in
  // leads to a disc already found.
  EXPECT_EQ(text.out, disc("Folder disc") + ": Caption 1 › Caption 2, category 1, item 2: Тетрис [.\\Data\\Java\\Data\\T]\n" +
                          disc("images/game.iso") + ": Caption 1 › Caption 3, category 2, item 2: Тетрис 3D [.\\Data\\Java\\Data\\T3]\n" +
                          disc("images/raw/melodies.mode1.cue") +
                          ": Caption 31 › Caption 32, category 14, item 2: Марш тетриса [.\\Data\\Soft\\M]\n");
  // The damaged image and the link out are a line each, the path said once, and the rest went
  // on; as grep, what could not be read makes the status 2 though there were finds.
  EXPECT_EQ(text.err, "disc-catalog: " + disc("link out") + ": a link leading out of " + shelf.root().string() +
                          ": not followed\n" + "disc-catalog: " + disc("images/damaged.iso") +
                          ": not a disc image (no ISO 9660 file system found)\n");
  EXPECT_EQ(text.status, 2);
}

TEST_F(Shelf, SearchFormatsReadBack) {
  const ToolRun csv = search("тетрис", ReportFormat::Csv);
  ASSERT_EQ(csv.status, 2);  // the damaged image
  const auto rows = parseCsv(csv.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"disc", "section", "section_caption", "tab", "tab_caption", "category", "item",
                                               "title", "found_in", "folder"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{disc("images/game.iso"), "1", "Caption 1", "2", "Caption 3", "2", "2",
                                               "Тетрис 3D", "title", ".\\Data\\Java\\Data\\T3"}));
  // Every item's description holds it, no title does.
  const ToolRun json = search("ОПИСАНИЕ", ReportFormat::Json);
  ASSERT_EQ(json.status, 2);
  const QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
  ASSERT_EQ(records.size(), 6) << json.out;
  const QJsonObject find = records[0].toObject();
  EXPECT_EQ(find["disc"].toString().toStdString(), disc("Folder disc"));
  EXPECT_EQ(find["title"].toString(), "Змейка");
  EXPECT_EQ(find["found_in"].toString(), "description");
  EXPECT_EQ(find["section"].toInt(), 1);
  EXPECT_EQ(find["tab"].toInt(), 1);
  EXPECT_EQ(find["item"].toInt(), 1);
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(search("zzzz", ReportFormat::Json).out)).array().size(), 0);
}

// grep's convention, wherever the fault is: among the arguments or inside a folder.
TEST_F(Shelf, ExitStatusSaysWhatWasFound) {
  const auto searchIn = [&](const char* words, std::vector<std::string> locations) {
    return capture([&](std::FILE* out, std::FILE* err) { return report::runSearch(words, locations, ReportFormat::Text, out, err); });
  };
  const std::vector<std::string> readable = {disc("Folder disc"), disc("images/game.iso")};
  EXPECT_EQ(searchIn("тетрис", readable).status, 0);
  const ToolRun none = searchIn("zzzz", readable);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "");
  const ToolRun punctuation = search("«—» !?", ReportFormat::Text);
  EXPECT_EQ(punctuation.status, 1);
  EXPECT_NE(punctuation.err.find("nothing to search for"), std::string::npos) << punctuation.err;
  const ToolRun unreadable = searchIn("тетрис", {disc("images/damaged.iso"), disc("notes.txt")});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(std::count(unreadable.err.begin(), unreadable.err.end(), '\n'), 2) << unreadable.err;
  // A location that is not there is one line; the disc after it is still searched.
  const ToolRun missing = searchIn("тетрис", {disc("nonexistent"), disc("Folder disc")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "disc-catalog: " + disc("nonexistent") + ": no such file or folder\n");
  EXPECT_NE(missing.out.find("Тетрис"), std::string::npos) << missing.out;
  const ToolRun missingList = capture([&](std::FILE* out, std::FILE* err) {
    return report::runList({disc("nonexistent"), disc("Folder disc")}, ReportFormat::Csv, out, err);
  });
  EXPECT_EQ(missingList.status, 2);
  EXPECT_EQ(parseCsv(missingList.out).size(), 3u) << missingList.out;
}

TEST_F(Shelf, ListPutsTheDiscFirst) {
  const ToolRun csv = capture([&](std::FILE* out, std::FILE* err) {
    return report::runList({shelf.root().string()}, ReportFormat::Csv, out, err);
  });
  ASSERT_EQ(csv.status, 2) << csv.err;  // the damaged image and the link out, each a line
  EXPECT_EQ(std::count(csv.err.begin(), csv.err.end(), '\n'), 2) << csv.err;
  const auto rows = parseCsv(csv.out);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0][0], "disc");
  EXPECT_EQ(rows[0][1], "section");
  std::set<std::string> discs;
  for (size_t r = 1; r < rows.size(); ++r) discs.insert(rows[r][0]);
  EXPECT_EQ(discs, (std::set<std::string>{disc("Folder disc"), disc("images/game.iso"), disc("images/raw/melodies.mode1.cue")}));
  const ToolRun json = capture([&](std::FILE* out, std::FILE* err) {
    return report::runList({disc("Folder disc"), disc("images/game.iso")}, ReportFormat::Json, out, err);
  });
  ASSERT_EQ(json.status, 0);
  const QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
  ASSERT_EQ(records.size(), 4) << json.out;
  EXPECT_EQ(records[3].toObject()["disc"].toString().toStdString(), disc("images/game.iso"));
  EXPECT_EQ(records[3].toObject()["title"].toString(), "Тетрис 3D");
  // One disc alone lists as it always did, with no disc column.
  const ToolRun one = capture([&](std::FILE* out, std::FILE* err) {
    return report::runList({disc("Folder disc")}, ReportFormat::Csv, out, err);
  });
  EXPECT_EQ(parseCsv(one.out)[0][0], "section");
}

// Everything a walk passes over is said, a line each; loops and links back in are walked once.
TEST(ShelfWalk, SaysWhatItPassesOverAndWalksEachFolderOnce) {
  TempDisc shelf, outside;
  writeDisc(shelf, "a/Disc", record(1, "Тетрис", "T"));
  writeDisc(shelf, "staging", record(2, "Тетрис 3D", "T3"));
  shelf.makeFolder("b");
  testing_images::makeIso(shelf.root() / "staging", shelf.root() / "b/GAME.ISO", testing_images::kJolietAndRockRidge);
  testing_images::makeRaw(shelf.root() / "b/GAME.ISO", 1);
  fs::remove_all(shelf.root() / "staging");
  shelf.write("a/NoCatalogue/DB/dbsoft.mob", record(1, "Тетрис без меню", "T"));
  fs::create_directory_symlink(shelf.root(), shelf.root() / "a/back to the root");
  fs::create_directory_symlink(shelf.root().parent_path(), shelf.root() / "a/up");
  ASSERT_EQ(::mkfifo((shelf.root() / "b/pipe.iso").c_str(), 0600), 0);
  const ToolRun run = capture([&](std::FILE* out, std::FILE* err) {
    return report::runSearch("тетрис", {shelf.root().string()}, ReportFormat::Csv, out, err);
  });
  EXPECT_EQ(run.status, 2);
  const auto rows = parseCsv(run.out);
  ASSERT_EQ(rows.size(), 4u) << run.out;  // a disc once, however reached; GAME.ISO and its .CUE as one
  EXPECT_EQ(rows[1][0], (shelf.root() / "a/Disc").string());
  EXPECT_EQ(rows[2][0], (shelf.root() / "b/GAME.ISO").string());
  EXPECT_EQ(rows[3][0], (shelf.root() / "b/GAME.mode1.cue").string());
  EXPECT_EQ(run.err, "disc-catalog: " + (shelf.root() / "a/NoCatalogue").string() + ": not a disc: .\\DB\\Menu.mob: File not found\n" +
                         "disc-catalog: " + (shelf.root() / "a/up").string() + ": a link leading out of " + shelf.root().string() +
                         ": not followed\ndisc-catalog: " + (shelf.root() / "b/pipe.iso").string() +
                         ": not a regular file: not read as a disc image\n");

  // A folder that cannot be read is said (tried as an unprivileged user: root reads anything).
  shelf.makeFolder("c");
  fs::permissions(shelf.root() / "c", fs::perms::none);
  std::string lockedErr;
  const int status = testing_disc::runUnprivileged([&] {
    const ToolRun locked = capture([&](std::FILE* out, std::FILE* err) {
      return report::runList({shelf.root().string()}, ReportFormat::Csv, out, err);
    });
    return locked.err.find((shelf.root() / "c").string() + ": Permission denied") != std::string::npos ? locked.status : 100;
  });
  fs::permissions(shelf.root() / "c", fs::perms::owner_all);
  EXPECT_EQ(status, 2);
}

// A chain of folders far deeper than any shelf's is walked to the bound and said once; a disc
// within it is found.
TEST(ShelfWalk, ADeepChainOfFoldersIsBounded) {
  TempDisc shelf;
  shelf.makeFolder("chain");
  int at = ::open((shelf.root() / "chain").c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < 1000 && at >= 0; ++level) {  // deeper than a path may name at once
    ASSERT_EQ(::mkdirat(at, "d", 0755), 0);
    const int inner = ::openat(at, "d", O_RDONLY | O_DIRECTORY);
    ::close(at);
    at = inner;
  }
  ASSERT_GE(at, 0);
  ::close(at);
  writeDisc(shelf, "chain/d/d/d/Disc", record(1, "Тетрис", "T"));
  const ToolRun run = capture([&](std::FILE* out, std::FILE* err) {
    return report::runSearch("тетрис", {shelf.root().string()}, ReportFormat::Text, out, err);
  });
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("folders deeper than 64 are not looked into"), std::string::npos) << run.err;
}

// What a terminal is given of a disc's words: every character that could move its cursor, set its
// title, break its line or turn a line round is escaped; everything else is as written.
TEST(TerminalText, EscapesWhatCouldForgeALine) {
  const std::pair<std::string, std::string> cases[] = {
      {"Тетрис 3D", "Тетрис 3D"},
      {"a\x1b[2Jb", "a\\e[2Jb"},
      {"bell\x07", "bell\\x07"},
      {"del\x7f", "del\\x7f"},
      {"c1\xc2\x9b" "2J", "c1\\u009b2J"},
      {"line\xe2\x80\xa8sep", "line\\u2028sep"},
      {"para\xe2\x80\xa9sep", "para\\u2029sep"},
      {"evil\xe2\x80\xae" "gpj.exe", "evil\\u202egpj.exe"},
      {"\xe2\x80\xaa" "embed\xe2\x80\xac", "\\u202aembed\\u202c"},
      {"iso\xe2\x81\xa6late\xe2\x81\xa9", "iso\\u2066late\\u2069"},
      {"dash \xe2\x80\x94 quote \xe2\x80\x9c", "dash \xe2\x80\x94 quote \xe2\x80\x9c"},
      {"tab\tcr\rlf\n", "tab\\tcr\\rlf\\n"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(report::terminalText(in), out) << in;
}

// CSV written to a terminal is escaped as ls escapes names; piped, it stays exact.
TEST(TerminalText, ListingToATerminalIsEscaped) {
  TempDisc shelf;
  writeDisc(shelf, "Disc", record(1, "Тетрис\x1b]0;pwned\x07", "T"));
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  std::FILE* out = ::fdopen(terminal, "w");
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(report::runList({(shelf.root() / "Disc").string()}, ReportFormat::Csv, out, err), 0);
  std::fclose(out);
  std::string shown;
  char buffer[4096];
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<size_t>(n));
  ::close(master);
  std::fclose(err);
  EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\x07'), std::string::npos) << shown;
  EXPECT_NE(shown.find("Тетрис\\e]0;pwned\\x07,"), std::string::npos) << shown;
}

// The bound exactly: folders down to depth 64 are looked into, so a disc whose folder lies in one
// of them is found, and one a level deeper is not.
TEST(ShelfWalk, FoldersDownToTheBoundAreLookedInto) {
  for (const int levels : {report::kMaxShelfDepth, report::kMaxShelfDepth + 1}) {
    TempDisc shelf;
    std::string path;
    for (int k = 0; k < levels; ++k) path += "d/";
    writeDisc(shelf, path + "Disc", record(1, "Тетрис", "T"));
    std::FILE* err = std::tmpfile();
    const report::Shelf found = report::discsOnShelf({shelf.root().string()}, err);
    std::fclose(err);
    EXPECT_EQ(found.discs.size(), levels == report::kMaxShelfDepth ? 1u : 0u) << levels << " folders above the disc";
  }
}

// Text for a terminal shows a disc's control characters escaped; CSV and JSON keep them exact.
TEST(ShelfWalk, ControlCharactersReachNoTerminal) {
  TempDisc shelf;
  const std::string forged = "Тетрис\x1b]0;pwned\x07\x1b[1A\x1b[2K";
  writeDisc(shelf, "evil\x1b[2J\nname", record(1, forged.c_str(), "T"));
  const auto run = [&](auto tool) { return capture(tool); };
  const ToolRun text = run([&](std::FILE* out, std::FILE* err) {
    return report::runSearch("тетрис", {shelf.root().string()}, ReportFormat::Text, out, err);
  });
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos) << text.out;
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 1) << text.out;
  EXPECT_NE(text.out.find("evil\\e[2J\\nname"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Тетрис\\e]0;pwned\\x07\\e[1A\\e[2K"), std::string::npos) << text.out;
  const ToolRun check = run([&](std::FILE* out, std::FILE* err) {
    return report::runCheck({shelf.root().string()}, ReportFormat::Text, out, err);
  });
  EXPECT_EQ(check.out.find('\x1b'), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find('\x07'), std::string::npos) << check.out;
  const ToolRun csv = run([&](std::FILE* out, std::FILE* err) {
    return report::runSearch("тетрис", {shelf.root().string()}, ReportFormat::Csv, out, err);
  });
  EXPECT_EQ(parseCsv(csv.out).at(1).at(7), forged);
}

// --check over a shelf: a report a disc and a line for the shelf; the status of the worst.
TEST(ShelfWalk, CheckTakesAShelf) {
  TempDisc shelf;
  writeDisc(shelf, "first", record(1, "Тетрис", "T"));
  shelf.write("first/Data/Java/Data/T/pic1.jpg", "");  // no picture: a fault
  writeDisc(shelf, "faulty", record(1, "Змейка", "S") + "Z@broken\r\n");
  const auto check = [&](std::vector<std::string> locations, ReportFormat format) {
    return capture([&](std::FILE* out, std::FILE* err) { return report::runCheck(locations, format, out, err); });
  };
  const ToolRun text = check({shelf.root().string()}, ReportFormat::Text);
  EXPECT_EQ(text.status, 1) << text.err;
  EXPECT_NE(text.out.find("disc: " + (shelf.root() / "first").string() + "\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("disc: " + (shelf.root() / "faulty").string() + "\n"), std::string::npos) << text.out;
  EXPECT_TRUE(text.out.ends_with("\nshelf: 2 discs checked: 0 clean, 2 with faults; 0 could not be read\n")) << text.out;
  const ToolRun json = check({(shelf.root() / "faulty").string(), (shelf.root() / "nonexistent").string()}, ReportFormat::Json);
  EXPECT_EQ(json.status, 2);
  const QJsonArray reports = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
  ASSERT_EQ(reports.size(), 1) << json.out;
  EXPECT_EQ(reports[0].toObject()["disc"].toString().toStdString(), (shelf.root() / "faulty").string());
  EXPECT_FALSE(reports[0].toObject()["clean"].toBool());
}

}  // namespace
