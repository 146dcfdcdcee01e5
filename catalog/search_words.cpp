/*
 * Folds windows-1251 text for searching and finds typed words in it. The folding table is built
 * once from the code page and Unicode case folding, and the letter-bit table and each word's
 * search keys are derived from it. SearchWords folds the typed UTF-8 into words, sorts them
 * longest first and keeps, for each word, the bytes its first two letters may appear as. heldBy
 * then scans sixteen places at a time per word, and falls back to a byte-by-byte scan for short
 * texts or for letters with too many keys.
 */
#include "catalog/search_words.h"

#include <algorithm>
#include <cstring>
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
  // Scans the code page for the byte that decodes to `unit`; -1 where windows-1251 has none, and
  // the letter then folds to itself.
  auto byteOf = [](char16_t unit) -> int {
    for (int b = 0; b < 256; ++b) {
      if (disc::cp1251ToUnicode(static_cast<unsigned char>(b)) == unit) return b;
    }
    return -1;
  };
  for (int b = 0; b < 256; ++b) {
    const char16_t unit = disc::cp1251ToUnicode(static_cast<unsigned char>(b));
    if (!u_isalnum(unit)) {
      folding[b] = kBreak;
      continue;
    }
    std::u16string folded = disc::caseFolded(std::u16string_view(&unit, 1));
    if (folded == u"ё") folded = u"е";
    // A folding longer than one unit, or one that the code page lacks, leaves the byte unchanged.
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
    // Cyrillic bytes 0xE0..0xFF take bits 0..31 and Latin bits 32..57. Digits take 58..62, so '0'
    // and '5' share bit 58, and any other letter falls to bit 63.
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

// The bytes that fold to `letter`, with 0x20 set: up to three, else none.
SearchKeys keysOf(unsigned char letter) {
  const std::array<unsigned char, 256>& folding = searchFolding();
  SearchKeys keys;
  for (int b = 0; b < 256; ++b) {
    if (folding[b] != letter) continue;
    // Setting 0x20 merges bytes that differ only in that bit, as the two cases do in ASCII and in
    // the Cyrillic block. A merged key may also match a byte that folds elsewhere, and wordAt
    // rejects that place later.
    const unsigned char key = static_cast<unsigned char>(b | 0x20);
    if (std::find(keys.keys, keys.keys + keys.count, key) != keys.keys + keys.count) continue;
    // A fourth distinct key gives up: count 0 makes standsIn scan every place through the folding.
    if (keys.count == 3) return {};
    keys.keys[keys.count++] = key;
  }
  return keys;
}

int cp1251ByteOf(UChar32 c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int b = 0x80; b < 256; ++b) {
    if (disc::cp1251ToUnicode(static_cast<unsigned char>(b)) == c) return b;
  }
  return -1;
}

using Bytes16 = unsigned char __attribute__((vector_size(16)));

bool wordAt(const unsigned char* t, std::string_view word, const std::array<unsigned char, 256>& folding) {
  for (size_t j = 0; j < word.size(); ++j) {
    if (folding[t[j]] != static_cast<unsigned char>(word[j])) return false;
  }
  return true;
}

// The lanes of the sixteen bytes at `at` that may be the letter of `keys`.
Bytes16 mayBe(const unsigned char* at, const SearchKeys& keys) {
  Bytes16 block;
  std::memcpy(&block, at, 16);
  // The text gets the same 0x20 as the keys, so one compare per key covers both cases; a matching
  // lane becomes all ones.
  block |= 0x20;
  Bytes16 hits = block == keys.keys[0];
  for (int k = 1; k < keys.count; ++k) hits |= block == keys.keys[k];
  return hits;
}

// The search of one word, sixteen places at a time: the places whose byte may be the word's
// first letter and whose next byte its second are compared through the folding; a text's last
// places are a block that overlaps the one before.
bool standsIn(std::string_view text, std::string_view word, const SearchKeys (&keys)[2],
              const std::array<unsigned char, 256>& folding) {
  const size_t m = word.size();
  const size_t n = text.size();
  if (m > n) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const size_t last = n - m;  // the last place a word may start
  const bool second = keys[1].count > 0;
  const size_t reach = second ? 17 : 16;  // the bytes a block reads from its first place
  // A word with no first-letter keys, or a text shorter than one block's read, is tried at every
  // place.
  if (keys[0].count == 0 || n < reach) {
    for (size_t i = 0; i <= last; ++i) {
      if (wordAt(t + i, word, folding)) return true;
    }
    return false;
  }
  auto blockHolds = [&](size_t start, size_t skip) {
    Bytes16 hits = mayBe(t + start, keys[0]);
    if (second) hits &= mayBe(t + start + 1, keys[1]);
    uint64_t halves[2];
    std::memcpy(halves, &hits, 16);
    // `skip` clears the lanes of places that an earlier block already tried; each lane is one
    // byte, so a lane is 8 bits of its half.
    if (skip >= 8) {
      halves[0] = 0;
      if (skip > 8) halves[1] &= ~uint64_t{0} << (8 * (skip - 8));
    } else if (skip > 0) {
      halves[0] &= ~uint64_t{0} << (8 * skip);
    }
    for (int h = 0; h < 2; ++h) {
      for (uint64_t bits = halves[h]; bits; bits &= bits - 1) {
        const size_t at = start + static_cast<size_t>(h * 8 + __builtin_ctzll(bits) / 8);
        // Lanes come in rising order, so the first one past `last` ends the block: no later place
        // has room for the word.
        if (at > last) return false;
        if (wordAt(t + at, word, folding)) return true;
      }
    }
    return false;
  };
  size_t i = 0;
  for (; i + reach <= n; i += 16) {
    if (blockHolds(i, 0)) return true;
  }
  // Example: with n = 40 and reach 16, the loop reads blocks at 0 and 16 and leaves i = 32. The
  // last block then starts at 24 and skips its first 8 places, which were already tried.
  return i <= last && blockHolds(n - reach, i - (n - reach));
}

}  // namespace

const std::array<unsigned char, 256>& searchFolding() {
  static const std::array<unsigned char, 256> folding = makeFolding();
  return folding;
}

uint64_t letterMask(std::string_view text) {
  const std::array<uint64_t, 256>& bits = letterBits();
  uint64_t mask = 0;
  // Bytes that fold to a break have no bit, so punctuation and spaces add nothing to the mask.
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
  // U8_NEXT works with int32_t offsets, so input beyond INT32_MAX bytes is not read.
  const int32_t length = static_cast<int32_t>(std::min<size_t>(typedUtf8.size(), INT32_MAX));
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    // A malformed sequence gives c < 0 and ends the word, as punctuation would.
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
  lettersDecide_ = !words_.empty();
  for (const std::string& w : words_) {
    letters_ |= letterMask(w);
    const unsigned char first = static_cast<unsigned char>(w[0]);
    // The mask decides alone only when every word is a single Cyrillic or Latin letter, since each
    // of those has a bit of its own.
    lettersDecide_ = lettersDecide_ && w.size() == 1 && (first >= 0xE0 || (first >= 'a' && first <= 'z'));
    // Which bytes fold to the word's first two letters, and whether a few keys find them all.
    std::array<SearchKeys, 2> keys{};
    for (size_t k = 0; k < std::min<size_t>(2, w.size()); ++k) keys[k] = keysOf(static_cast<unsigned char>(w[k]));
    // A word keeps second-letter keys only when it also has first-letter keys.
    if (keys[0].count == 0) keys[1] = {};
    keys_.push_back(keys);
  }
}

bool SearchWords::heldBy(std::string_view text) const {
  if (words_.empty()) return false;
  const std::array<unsigned char, 256>& folding = searchFolding();
  for (size_t k = 0; k < words_.size(); ++k) {
    const SearchKeys(&keys)[2] = reinterpret_cast<const SearchKeys(&)[2]>(*keys_[k].data());
    // Words are tried longest first, and the first one missing ends the search.
    if (!standsIn(text, words_[k], keys, folding)) return false;
  }
  return true;
}

bool SearchWords::beginWordsOf(std::string_view text) const {
  if (words_.empty()) return false;
  const std::array<unsigned char, 256>& folding = searchFolding();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  return std::all_of(words_.begin(), words_.end(), [&](const std::string& word) {
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
      // A place counts only at the very start of the text or right after a byte that folds to a
      // break.
      if ((i == 0 || folding[t[i - 1]] == kBreak) && wordAt(t + i, word, folding)) return true;
    }
    return false;
  });
}

bool SearchWords::narrows(const SearchWords& wider) const {
  if (wider.empty() || empty()) return false;
  return std::all_of(wider.words_.begin(), wider.words_.end(), [&](const std::string& w) {
    // Each of `wider`'s words must lie inside one of these folded words, so any text holding that
    // word holds it too: "радост" narrows "рад".
    return std::any_of(words_.begin(), words_.end(), [&](const std::string& mine) { return mine.find(w) != std::string::npos; });
  });
}

}  // namespace catalog
