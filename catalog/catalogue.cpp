#include "catalog/catalogue.h"

#include "catalog/collation.h"
#include "catalog/line_reader.h"
#include "disc/catalogue_error.h"
#include "disc/file_bytes.h"

#include <algorithm>
#include <cerrno>

namespace catalog {
namespace {

constexpr std::string_view kDbFolder = ".\\DB";

}  // namespace

disc::FileBytes readCatalogueFile(const disc::Disc& disc, std::string_view path) {
  disc::FileBytes bytes = disc::readDiscFile(disc, path, kMaxCatalogueFileBytes);
  if (static_cast<size_t>(std::count(bytes.data(), bytes.data() + bytes.size(), '\n')) >= kMaxCatalogueFileLines) {
    throw disc::CatalogueError(disc::messageForErrno(EFBIG));
  }
  return bytes;
}

LineList Catalogue::readLines(const disc::Disc& disc, size_t file, std::vector<std::string>& failures, LoadTrace* trace) {
  try {
    files_.push_back(readCatalogueFile(disc, kCatalogueFiles[file]));
  } catch (const disc::CatalogueError& e) {
    failures.emplace_back(e.what());
    if (trace) trace->unreadable[file] = e.what();
    return {};
  }
  disc::FileBytes& bytes = files_.back();
  LineList lines = splitLinesInPlace(bytes.data(), bytes.size());
  if (trace) trace->lines[file] = lines.size();
  return lines;
}

std::vector<std::string> Catalogue::LoadCatalogue(const disc::Disc& disc, const std::string& collationLocale, LoadTrace* trace) {
  const disc::DiscPath db = disc.resolve(kDbFolder);
  // A DB behind a link off the disc is as missing as its files would be.
  if (db.state == disc::DiscPath::State::Outside) throw disc::CatalogueError(disc::messageForErrno(ENOENT));
  if (!db.exists() || !db.folder) throw disc::CatalogueError(disc::messageForErrno(ENOTDIR));
  std::vector<std::string> failures;

  // 1. Merge the five databases into one run of lines.
  LineList lineBuffer;
  for (size_t f = 0; f < kRecordDatabaseCount; ++f) {
    const LineList lines = readLines(disc, f, failures, trace);
    lineBuffer.insert(lineBuffer.end(), lines.begin(), lines.end());
    lineCount_ += lines.size();
  }

  // 2. The menu: line n captions MenuText(n).
  const LineList menu = readLines(disc, kRecordDatabaseCount, failures, trace);
  menuText_.assign(menu.begin(), menu.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(menu.size(), kMenuLines)));

  // 3. The about texts: each keeps the last line of its file.
  auto lastLine = [](const LineList& lines) {
    return lines.empty() ? std::string_view{} : lines.back();
  };
  aboutManualText_ = lastLine(readLines(disc, kRecordDatabaseCount + 1, failures, trace));
  aboutMidiText_ = lastLine(readLines(disc, kRecordDatabaseCount + 2, failures, trace));

  // 4. Sort, letter case ignored, keeping the first of lines that compare equal.
  const std::vector<size_t> sorted = CaseInsensitiveOrder(collationLocale).sortDistinct(lineBuffer);
  sortedLineCount_ = sorted.size();
  if (trace) {
    trace->databaseLines = lineBuffer;
    trace->kept.assign(lineBuffer.size(), false);
    for (const size_t i : sorted) trace->kept[i] = true;
  }

  // 5 and 6. Split each line into its fields and deal it into the category its code names.
  // The sorted order visits the lines at random: ask for the next ones early.
  constexpr size_t kAhead = 16;
  for (size_t r = 0; r < sorted.size(); ++r) {
    if (r + kAhead < sorted.size()) __builtin_prefetch(lineBuffer[sorted[r + kAhead]].data());
    const Record record(lineBuffer[sorted[r]]);
    if (const int category = categoryOfCode(record.code())) {
      items_[category - 1].push_back({record.title(), record.folder(), record.description()});
    }
  }
  return failures;
}

const Catalogue::Item* Catalogue::item(int category, int item) const {
  if (category < 1 || category > kCategoryCount) return nullptr;
  const auto& items = items_[category - 1];
  if (item < 1 || static_cast<size_t>(item) > items.size()) return nullptr;
  return &items[item - 1];
}

int Catalogue::ItemCount(int category) const {
  if (category < 1 || category > kCategoryCount) return 0;
  return static_cast<int>(items_[category - 1].size());
}

std::string_view Catalogue::Title(int category, int i) const {
  const Item* found = item(category, i);
  return found ? found->title : std::string_view{};
}

std::string_view Catalogue::Folder(int category, int i) const {
  const Item* found = item(category, i);
  return found ? found->folder : std::string_view{};
}

std::string_view Catalogue::Description(int category, int i) const {
  const Item* found = item(category, i);
  return found ? found->description : std::string_view{};
}

std::string_view Catalogue::MenuText(int line) const {
  if (line < 1 || static_cast<size_t>(line) > menuText_.size()) return {};
  return menuText_[line - 1];
}

}  // namespace catalog
