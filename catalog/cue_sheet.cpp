/*
 * Decides whether a file is a cue sheet and whether every data file it names is a regular file in
 * the sheet's own folder. readSheet loads the whole text only for a regular file of at most 64 KiB
 * and gives an empty string otherwise, so an unreadable, oversized or special file counts as no
 * sheet. cueSheetFiles pulls the name out of each FILE line, and cueSheetNamesFilesBesideIt checks
 * every name with lstat.
 */
#include "catalog/cue_sheet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace catalog {
namespace {

// Sheets are a few lines; anything larger is no sheet.
constexpr std::streamsize kMaxSheetBytes = 64 * 1024;

std::string readSheet(const std::filesystem::path& file) {
  struct stat info {};
  // stat comes before opening, so a FIFO or device is refused without being opened, and the size
  // check bounds the allocation below.
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxSheetBytes) return {};
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(info.st_size), '\0');
  // If fewer bytes arrive than stat reported, the result is empty, the same as no sheet.
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return {};
  return text;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r");
  const size_t last = line.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

}  // namespace

bool looksLikeCueSheet(const std::filesystem::path& file) {
  const std::string text = readSheet(file);
  // A NUL byte marks binary data rather than sheet text.
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  const std::string words = upper(text);
  // The words are matched anywhere and in any case: "file "a.bin" binary" with "track 01
  // mode1/2352" passes.
  return words.find("FILE") != std::string::npos && words.find("TRACK") != std::string::npos;
}

std::vector<std::string> cueSheetFiles(const std::filesystem::path& file) {
  std::vector<std::string> names;
  std::istringstream lines(readSheet(file));
  for (std::string line; std::getline(lines, line);) {
    line = trimmed(line);
    if (upper(line.substr(0, 5)) != "FILE " && upper(line.substr(0, 5)) != "FILE\t") continue;
    std::string rest = trimmed(line.substr(5));
    std::string name;
    if (!rest.empty() && rest.front() == '"') {
      const size_t close = rest.find('"', 1);
      // An unclosed quote drops every name, so the caller sees an empty list.
      if (close == std::string::npos) return {};
      name = rest.substr(1, close - 1);
    } else {
      // Without quotes the type word after the last space or tab is cut off: "FILE disc.bin
      // BINARY" gives "disc.bin", and a rest without spaces is taken whole.
      const size_t space = rest.find_last_of(" \t");  // FILE name.bin BINARY
      name = space == std::string::npos ? rest : trimmed(rest.substr(0, space));
    }
    names.push_back(name);
  }
  return names;
}

bool cueSheetNamesFilesBesideIt(const std::filesystem::path& file) {
  const std::vector<std::string> names = cueSheetFiles(file);
  // A sheet without FILE lines is refused.
  if (names.empty()) return false;
  for (const std::string& name : names) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos) {
      return false;
    }
    struct stat info {};
    // lstat does not follow links, so a link is refused even when it leads to a regular file.
    if (::lstat((file.parent_path() / name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  }
  return true;
}

}  // namespace catalog
