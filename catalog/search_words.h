#pragma once
// What a search matches: the typed words against a title or a description, both seen through
// one folding of windows-1251 text: letter case ignored (Cyrillic too), "ё" taken as "е", and
// every character that is neither letter nor digit (punctuation, quotes, spaces) a mere break
// between words. A text holds the words when each of them stands somewhere in it, in any order,
// as the whole or a part of one of its words.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

// The folding of the 256 windows-1251 bytes: a letter or a digit to its folded byte, anything
// else to the break ' '.
const std::array<unsigned char, 256>& searchFolding();

// The bytes of a text that may be one folded letter, seen with 0x20 set (which makes "Т" and
// "т", "P" and "p" one byte): up to three of them; none where more are needed.
struct SearchKeys {
  unsigned char keys[3] = {};
  int count = 0;
};

class SearchWords {
 public:
  // From what the person typed (UTF-8). A letter that windows-1251 cannot hold is kept as one
  // that no text holds: the word finds nothing.
  explicit SearchWords(std::string_view typedUtf8);

  // No letter or digit was typed: nothing is searched for, and nothing found.
  bool empty() const { return words_.empty(); }
  // The folded words, longest first (the one least likely to be held is tried first).
  const std::vector<std::string>& words() const { return words_; }
  // The letters the words need, as letterMask() gives them for a text.
  uint64_t letters() const { return letters_; }

  // Every word is one letter with a bit of its own in letterMask(): the mask alone tells whether
  // a text holds the words.
  bool lettersDecide() const { return lettersDecide_; }
  // Every word stands in `text` (windows-1251).
  bool heldBy(std::string_view text) const;
  // Every word stands in `text` at the start of one of its words: «ода» in «Ода к радости», not
  // in «Погода».
  bool beginWordsOf(std::string_view text) const;
  // Every text that holds these words holds `wider`'s too: a search for these may look among
  // the finds of `wider` alone.
  bool narrows(const SearchWords& wider) const;

 private:
  std::vector<std::string> words_;
  std::vector<std::array<SearchKeys, 2>> keys_;  // per word: its first two letters
  uint64_t letters_ = 0;
  bool lettersDecide_ = false;
};

// A bit for each folded letter or digit of `text` (several share a bit): a text whose mask lacks
// a bit of SearchWords::letters() cannot hold the words.
uint64_t letterMask(std::string_view text);

}  // namespace catalog
