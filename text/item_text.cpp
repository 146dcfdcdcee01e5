/*
 * Finds an item's text file in its folder, then reads and decodes it. The folder overload picks
 * the file with firstTextIn and, where there is none, looks through the folder's links that leave
 * the disc to choose between Outside and NoText. Otherwise it calls the file overload with
 * kMaxTextBytes. That overload reads at most `limit` bytes with readStart, checking `stop` between
 * pieces, and hands them to decodeText. Exceptions from the disc become TextError of kind
 * Unreadable, while disc::StopAsked passes through untouched.
 */
#include "text/item_text.h"

#include "disc/disc_names.h"
#include "disc/file_bytes.h"

#include <algorithm>

namespace text {
namespace {

bool isHtmlName(const std::string& name) { return disc::hasSuffix(name, ".htm") || disc::hasSuffix(name, ".html"); }

// What is read at once: a slow disc's piece is a few tenths of a second, and then `stop` is heard.
constexpr size_t kPiece = size_t{1} << 20;

// The first `limit` bytes of the file, and whether there was more.
std::pair<std::string, bool> readStart(disc::DiscFile& file, uint64_t limit, const std::stop_token& stop) {
  std::string bytes;
  // One byte past the limit is asked for so that a longer file can be told from one exactly that
  // long. With a 10 MiB hint and a 4 MiB limit, the buffer is 4 MiB + 1, and filling it sets
  // `more`.
  bytes.resize(static_cast<size_t>(std::min<uint64_t>(file.sizeHint(), limit) + 1));
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (have > limit) break;
      // The hint may be low or zero: from a 1-byte buffer the size grows to 4096, then 8192 and so
      // on, never past limit + 1.
      bytes.resize(static_cast<size_t>(std::min<uint64_t>(std::max<size_t>(2 * have, 4096), limit + 1)));
    }
    if (stop.stop_requested()) throw disc::StopAsked();
    const size_t n = file.read(bytes.data() + have, std::min(kPiece, bytes.size() - have));
    if (n == 0) break;
    have += n;
  }
  const bool more = have > limit;
  bytes.resize(more ? static_cast<size_t>(limit) : have);
  return {std::move(bytes), more};
}

}  // namespace

// Unreadable, and any value outside the listed kinds, fall through to the word after the switch.
std::string faultWord(TextError::Kind kind) {
  switch (kind) {
    case TextError::Kind::NoText:
      return "Нет текста";
    case TextError::Kind::NotText:
      return "Не текст";
    case TextError::Kind::Outside:
      return "Текст вне диска";
    case TextError::Kind::Unreadable:
      break;
  }
  return "Текст не читается";
}

std::optional<disc::DiscEntry> firstTextAmong(const std::vector<disc::DiscEntry>& entries) {
  std::optional<disc::DiscEntry> text = disc::firstFileEndingIn(entries, {".txt"});
  // A .txt wins over any .htm or .html, wherever each stands in the list.
  return text ? text : disc::firstFileEndingIn(entries, {".htm", ".html"});
}

std::optional<disc::DiscEntry> firstTextIn(const disc::Disc& disc, const disc::DiscPath& folder) {
  if (!folder.exists() || !folder.folder) return std::nullopt;
  return firstTextAmong(disc.list(folder));
}

ItemText readItemText(const disc::Disc& disc, const disc::DiscEntry& file, uint64_t limit, std::stop_token stop) {
  ItemText item;
  item.name = file.name;
  item.html = isHtmlName(file.name);
  std::string bytes;
  try {
    std::tie(bytes, item.cut) = readStart(*disc.open(file.path), limit, stop);
  } catch (const disc::StopAsked&) {
    throw;
  } catch (const std::exception& e) {
    throw TextError(TextError::Kind::Unreadable, e.what());
  }
  std::optional<DecodedText> decoded = decodeText(bytes, {.html = item.html, .cutShort = item.cut});
  // decodeText gives nothing only for NUL bytes that do not read as UTF-16.
  if (!decoded) throw TextError(TextError::Kind::NotText, "В файле «" + file.name + "» есть нулевые байты: это не текст");
  item.encoding = decoded->encoding;
  item.text = std::move(decoded->text);
  return item;
}

ItemText readItemText(const disc::Disc& disc, const disc::DiscPath& folder, std::stop_token stop) {
  std::optional<disc::DiscEntry> file;
  try {
    file = firstTextIn(disc, folder);
  } catch (const std::exception& e) {
    throw TextError(TextError::Kind::Unreadable, e.what());
  }
  if (!file) {
    // A text a person sees in the folder, passed over because it leads elsewhere, is said so:
    // the one the same rule would have chosen.
    if (const std::optional<disc::DiscEntry> passed = firstTextAmong(disc.linksLeaving(folder))) {
      throw TextError(TextError::Kind::Outside, "Файл «" + passed->name + "» — ссылка за пределы диска: он не читается");
    }
    throw TextError(TextError::Kind::NoText, "В папке нет файла .txt, .htm или .html");
  }
  return readItemText(disc, *file, kMaxTextBytes, stop);
}

}  // namespace text
