#include "catalog/search_words.h"

#include <algorithm>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "disc/case_fold.h"
#include "disc/cp1251.h"

namespace catalog {
namespace {

constexpr unsigned char kBreak = ' ';
// Stands for a typed letter that windows-1251 cannot hold: folding never gives it.
constexpr unsigned char kHeldByNoText = 0x01;

std::array<unsigned char, 256> makeFolding() {
  std::array<unsigned char, 256> folding{};
  auto byteOf = [](char16_t unit) -> int {
    for (int b = 0; b < 256; ++b) {
      if (cp1251ToUnicode(static_cast<unsigned char>(b)) == unit) return b;
    }
    return -1;
  };
  for (int b = 0; b < 256; ++b) {
    const char16_t unit = cp1251ToUnicode(static_cast<unsigned char>(b));
    if (!u_isalnum(unit)) {
      folding[b] = kBreak;
      continue;
    }
    std::u16string folded = caseFolded(std::u16string_view(&unit, 1));
    if (folded == u"ё") folded = u"е";
    const int to = folded.size() == 1 ? byteOf(folded[0]) : -1;
    folding[b] = static_cast<unsigned char>(to >= 0 ? to : b);
  }
  return folding;
}

// The bit of each folded letter or digit: а..я, a..z, digits five to a bit, the rest one bit.
std::array<uint64_t, 256> makeLetterBits() {
  const std::array<unsigned char, 256>& folding = searchFolding();
  std::array<uint64_t, 256> bits{};
  for (int b = 0; b < 256; ++b) {
    const unsigned char f = folding[b];
    int bit = 63;
    if (f == kBreak) continue;
    if (f >= 0xE0) bit = f - 0xE0;
    else if (f >= 'a' && f <= 'z') bit = 32 + (f - 'a');
    else if (f >= '0' && f <= '9') bit = 58 + (f - '0') % 5;
    bits[b] = uint64_t{1} << bit;
  }
  return bits;
}

const std::array<uint64_t, 256>& letterBits() {
  static const std::array<uint64_t, 256> bits = makeLetterBits();
  return bits;
}

int cp1251ByteOf(UChar32 c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int b = 0x80; b < 256; ++b) {
    if (cp1251ToUnicode(static_cast<unsigned char>(b)) == c) return b;
  }
  return -1;
}

bool standsIn(std::string_view text, std::string_view word, const std::array<unsigned char, 256>& folding) {
  const size_t m = word.size();
  if (m > text.size()) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const auto* w = reinterpret_cast<const unsigned char*>(word.data());
  const size_t last = text.size() - m;
  for (size_t i = 0; i <= last; ++i) {
    if (folding[t[i]] != w[0]) continue;
    size_t j = 1;
    while (j < m && folding[t[i + j]] == w[j]) ++j;
    if (j == m) return true;
  }
  return false;
}

}  // namespace

const std::array<unsigned char, 256>& searchFolding() {
  static const std::array<unsigned char, 256> folding = makeFolding();
  return folding;
}

uint64_t letterMask(std::string_view text) {
  const std::array<uint64_t, 256>& bits = letterBits();
  uint64_t mask = 0;
  for (const char c : text) mask |= bits[static_cast<unsigned char>(c)];
  return mask;
}

SearchWords::SearchWords(std::string_view typedUtf8) {
  const std::array<unsigned char, 256>& folding = searchFolding();
  std::string word;
  auto endWord = [&] {
    if (!word.empty()) words_.push_back(std::exchange(word, {}));
  };
  const auto* s = reinterpret_cast<const uint8_t*>(typedUtf8.data());
  const int32_t length = static_cast<int32_t>(std::min<size_t>(typedUtf8.size(), INT32_MAX));
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    const int byte = c < 0 ? -1 : cp1251ByteOf(c);
    if (byte >= 0 && folding[byte] != kBreak) {
      word += static_cast<char>(folding[byte]);
    } else if (byte < 0 && c >= 0 && u_isalnum(c)) {
      word += static_cast<char>(kHeldByNoText);
    } else {
      endWord();
    }
  }
  endWord();
  std::stable_sort(words_.begin(), words_.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& w : words_) letters_ |= letterMask(w);
}

bool SearchWords::heldBy(std::string_view text) const {
  if (words_.empty()) return false;
  const std::array<unsigned char, 256>& folding = searchFolding();
  return std::all_of(words_.begin(), words_.end(), [&](const std::string& w) { return standsIn(text, w, folding); });
}

bool SearchWords::narrows(const SearchWords& wider) const {
  if (wider.empty() || empty()) return false;
  return std::all_of(wider.words_.begin(), wider.words_.end(), [&](const std::string& w) {
    return std::any_of(words_.begin(), words_.end(), [&](const std::string& mine) { return mine.find(w) != std::string::npos; });
  });
}

}  // namespace catalog
