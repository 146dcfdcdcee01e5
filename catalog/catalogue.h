#pragma once
// The in-memory catalogue: 19 categories of items, the menu captions and the two about texts,
// read once from the eight files of the disc's DB folder.
//
// Texts are the disc's own windows-1251 bytes. The tables grow with the disc: any number of lines
// and of items per category; fields past the 18th and menu lines past the 100th are ignored.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/line_reader.h"
#include "catalog/record.h"
#include "disc/disc.h"
#include "disc/file_bytes.h"

namespace catalog {

inline constexpr int kMenuLines = 100;

// The menu file: a folder (or an image) that holds it is a disc.
inline constexpr const char* kMenuFile = ".\\DB\\Menu.mob";

// The eight files of the DB folder in the order they are read: the five record databases, the
// menu file and the two about files.
inline constexpr std::array<std::string_view, 8> kCatalogueFiles = {
    ".\\DB\\dbsoft.mob",  ".\\DB\\dbjava.mob", ".\\DB\\dbinstruktion.mob",    ".\\DB\\dbMIDI.mob",
    ".\\DB\\dbArticles.mob", kMenuFile, ".\\DB\\AboutManual.mob", ".\\DB\\AboutMIDI.mob"};
inline constexpr size_t kRecordDatabaseCount = 5;

// A disc of a thousand items has catalogue files of a hundred kilobytes; a file past either bound
// is damage (say, gigabytes of empty lines), refused as too large before it fills the memory.
inline constexpr uint64_t kMaxCatalogueFileBytes = uint64_t{64} << 20;
inline constexpr size_t kMaxCatalogueFileLines = size_t{1} << 20;

// One catalogue file's bytes, for the loader and the audit alike. Throws CatalogueError.
disc::FileBytes readCatalogueFile(const disc::Disc& disc, std::string_view path);

// What a load met, file by file and line by line, for the audit of a disc's catalogue files. Its
// lines are views into the catalogue's own files: it lives no longer than the catalogue.
struct LoadTrace {
  std::array<std::string, kCatalogueFiles.size()> unreadable;  // per file: why it could not be read
  std::array<size_t, kCatalogueFiles.size()> lines{};          // per file: its lines
  LineList databaseLines;  // the five databases' lines, file after file, empty and repeated ones included
  std::vector<bool> kept;  // per database line: the first of the lines equal to it but for letter case
};

class Catalogue {
 public:
  // Reads the databases, the menu file and the about files in that order, then sorts the
  // database lines, drops the repeated ones and deals them into the categories. A file that
  // cannot be read is taken as empty and the loading goes on: the messages of such files come
  // back in the order of the files, so that a scratched disc still shows all that could be read.
  // A disc with no DB folder at all is no disc: CatalogueError, and nothing is filled. `trace`,
  // where given, is filled for the audit.
  std::vector<std::string> LoadCatalogue(const disc::Disc& disc, const std::string& collationLocale, LoadTrace* trace = nullptr);

  // Read access. Categories are 1..19, items 1..ItemCount, menu lines 1..100; anything outside
  // gives 0 or the empty string.
  int ItemCount(int category) const;
  std::string_view Title(int category, int item) const;
  std::string_view Folder(int category, int item) const;
  std::string_view Description(int category, int item) const;
  std::string_view MenuText(int line) const;
  std::string_view AboutManualText() const { return aboutManualText_; }
  std::string_view AboutMidiText() const { return aboutMidiText_; }

  // Lines read from the five databases, empty and repeated ones included.
  size_t LineCount() const { return lineCount_; }
  // The distinct lines among them, whether or not they name a category.
  size_t SortedLineCount() const { return sortedLineCount_; }

 private:
  struct Item {
    std::string_view title, folder, description;
  };

  const Item* item(int category, int item) const;
  LineList readLines(const disc::Disc& disc, size_t file, std::vector<std::string>& failures, LoadTrace* trace);

  // The file contents; every text of the tables is a view into them.
  std::vector<disc::FileBytes> files_;
  size_t lineCount_ = 0;
  size_t sortedLineCount_ = 0;
  std::array<std::vector<Item>, kCategoryCount> items_;
  std::vector<std::string_view> menuText_;
  std::string_view aboutManualText_;
  std::string_view aboutMidiText_;
};

}  // namespace catalog
