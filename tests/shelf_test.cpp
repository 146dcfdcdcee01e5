// --search and --list over a shelf made at test time: a disc's folder, ISO and BIN/CUE images, a
// damaged image, a note that is no disc, and links into and out of the shelf.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>
#include <set>

#include "catalog/record.h"
#include "csv_reader.h"
#include "disc_fixture.h"
#include "image_fixture.h"
#include "report/disc_check.h"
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
  EXPECT_EQ(text.status, 0) << text.err;
  // In the order of the shelf's names; the link out of the shelf is not followed, the link in
  // leads to a disc already found.
  EXPECT_EQ(text.out, disc("Folder disc") + ": Caption 1 › Caption 2, category 1, item 2: Тетрис [.\\Data\\Java\\Data\\T]\n" +
                          disc("images/game.iso") + ": Caption 1 › Caption 3, category 2, item 2: Тетрис 3D [.\\Data\\Java\\Data\\T3]\n" +
                          disc("images/raw/melodies.mode1.cue") +
                          ": Caption 31 › Caption 32, category 14, item 2: Марш тетриса [.\\Data\\Soft\\M]\n");
  // The damaged image is one line, and the rest went on.
  EXPECT_EQ(text.err, "disc-catalog: " + disc("images/damaged.iso") +
                          ": " + disc("images/damaged.iso") + ": not a disc image (no ISO 9660 file system found)\n");
}

TEST_F(Shelf, SearchFormatsReadBack) {
  const ToolRun csv = search("тетрис", ReportFormat::Csv);
  ASSERT_EQ(csv.status, 0);
  const auto rows = parseCsv(csv.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"disc", "section", "section_caption", "tab", "tab_caption", "category", "item",
                                               "title", "found_in", "folder"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{disc("images/game.iso"), "1", "Caption 1", "2", "Caption 3", "2", "2",
                                               "Тетрис 3D", "title", ".\\Data\\Java\\Data\\T3"}));
  // Every item's description holds it, no title does.
  const ToolRun json = search("ОПИСАНИЕ", ReportFormat::Json);
  ASSERT_EQ(json.status, 0);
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

TEST_F(Shelf, ExitStatusSaysWhatWasFound) {
  const ToolRun none = search("zzzz", ReportFormat::Text);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  const ToolRun punctuation = search("«—» !?", ReportFormat::Text);
  EXPECT_EQ(punctuation.status, 1);
  EXPECT_NE(punctuation.err.find("nothing to search for"), std::string::npos) << punctuation.err;
  const ToolRun unreadable = capture([&](std::FILE* out, std::FILE* err) {
    return report::runSearch("тетрис", {disc("images/damaged.iso"), disc("notes.txt")}, ReportFormat::Text, out, err);
  });
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(std::count(unreadable.err.begin(), unreadable.err.end(), '\n'), 2) << unreadable.err;
}

TEST_F(Shelf, ListPutsTheDiscFirst) {
  const ToolRun csv = capture([&](std::FILE* out, std::FILE* err) {
    return report::runList({shelf.root().string()}, ReportFormat::Csv, out, err);
  });
  ASSERT_EQ(csv.status, 0) << csv.err;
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

}  // namespace
