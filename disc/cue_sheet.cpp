#include "disc/cue_sheet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace disc {
namespace {

// Sheets are a few lines; anything larger is no sheet.
constexpr std::streamsize kMaxSheetBytes = 64 * 1024;

std::string readSheet(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxSheetBytes) return {};
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(info.st_size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return {};
  return text;
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A line's words, as libcdio takes them: split at any white space, "\r" too, a quoted word whole.
// Empty when a quote is not closed.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  for (size_t at = 0; at < line.size();) {
    if (space(line[at])) {
      ++at;
      continue;
    }
    if (line[at] == '"') {
      const size_t close = line.find('"', at + 1);
      if (close == std::string::npos) return {};
      words.push_back(line.substr(at + 1, close - at - 1));
      at = close + 1;
      continue;
    }
    size_t end = at;
    while (end < line.size() && !space(line[end])) ++end;
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The bytes of a frame of a TRACK line's mode; 0 for audio and what we do not read.
uint32_t frameBytesOf(const std::string& mode) {
  if (mode == "MODE1/2048" || mode == "MODE2/2048") return 2048;
  if (mode == "MODE1/2352" || mode == "MODE2/2352") return 2352;
  if (mode == "MODE2/2336") return 2336;
  return 0;
}

// "mm:ss:ff", 75 frames a second; nullopt when malformed.
std::optional<uint64_t> framesOf(const std::string& time) {
  unsigned minutes = 0, seconds = 0, frames = 0;
  char end = 0;
  if (std::sscanf(time.c_str(), "%u:%u:%u%c", &minutes, &seconds, &frames, &end) != 3 || seconds >= 60 || frames >= 75) {
    return std::nullopt;
  }
  return (uint64_t{minutes} * 60 + seconds) * 75 + frames;
}

bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

bool looksLikeCueSheet(const std::filesystem::path& file) {
  const std::string text = readSheet(file);
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  const std::string words = upper(text);
  return words.find("FILE") != std::string::npos && words.find("TRACK") != std::string::npos;
}

std::optional<CueTrack> cueSheetDataTrack(const std::filesystem::path& sheet) {
  std::istringstream lines(readSheet(sheet));
  std::optional<std::string> file;  // the FILE the lines below belong to
  std::optional<CueTrack> track;    // the data track being read, until its INDEX 01
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) continue;
    const std::string keyword = upper(words[0]);
    if (keyword == "FILE" && words.size() >= 2) {
      if (!plainName(words[1])) return std::nullopt;
      file = words[1];
      track.reset();
    } else if (keyword == "TRACK" && words.size() >= 3 && file) {
      track.reset();
      if (const uint32_t bytes = frameBytesOf(upper(words[2]))) track = CueTrack{*file, bytes, 0};
    } else if (keyword == "INDEX" && words.size() >= 3 && track && words[1] == "01") {
      const std::optional<uint64_t> start = framesOf(words[2]);
      if (!start) return std::nullopt;
      track->startFrame = *start;
      return track;
    }
  }
  return std::nullopt;
}

}  // namespace disc
