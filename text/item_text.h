#pragma once
// An item's own text: the first .txt file of its folder, else the first .htm or .html, in name
// order (letter case aside, as the melody is chosen), read through the disc layer from a folder
// disc and an image alike, at most its first kMaxTextBytes, and decoded (text_decoding.h).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "disc/disc.h"
#include "text/text_decoding.h"

namespace text {

// Past it only the first so many bytes are shown, and a line says the rest is not.
inline constexpr uint64_t kMaxTextBytes = uint64_t{4} << 20;

// Its message is what the window's badge says of it to whoever points at it, in Russian.
class TextError : public std::runtime_error {
 public:
  enum class Kind {
    NoText,      // the folder holds no text file (or is not there)
    NotText,     // the file is no text (NUL bytes)
    Unreadable,  // the disc could not read it
    Outside,     // the folder's only text is a link leading off the disc
  };
  TextError(Kind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The word the window shows for it.
std::string faultWord(TextError::Kind kind);

// The folder's text file, or nothing where it holds none.
std::optional<disc::DiscEntry> firstTextIn(const disc::Disc& disc, const disc::DiscPath& folder);
// The same among a folder's entries, listed already.
std::optional<disc::DiscEntry> firstTextAmong(const std::vector<disc::DiscEntry>& entries);

struct ItemText {
  std::string name;  // the file's name, as the disc spells it
  bool html = false;
  Encoding encoding = Encoding::Windows1251;
  std::u16string text;  // LF line ends
  bool cut = false;     // only the first kMaxTextBytes are in it
};

// The text of the file `file` (firstTextIn's answer). Throws TextError; where `stop` is asked
// while the file is read, disc::StopAsked.
ItemText readItemText(const disc::Disc& disc, const disc::DiscEntry& file, uint64_t limit = kMaxTextBytes, std::stop_token stop = {});
// The text of the folder. Throws TextError, or disc::StopAsked.
ItemText readItemText(const disc::Disc& disc, const disc::DiscPath& folder, std::stop_token stop = {});

}  // namespace text
