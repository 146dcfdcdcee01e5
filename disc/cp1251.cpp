/*
 * Converts between windows-1251 (or another single-byte code page) and UTF-16 or UTF-8. Each code
 * page's byte table is read once from ICU's converter. Decoding a byte is then a lookup in that
 * table, and encoding a character is a lookup in the reverse map that Tables builds beside it.
 * Every UTF-8 input passes through fromUtf8, which either substitutes a replacement for bad
 * sequences or rejects the whole text.
 */
#include "disc/cp1251.h"

#include "disc/large_pages.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>
#include <unicode/ustring.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace disc {
namespace {

// Filled once from ICU's windows-1251 converter; every later conversion is a table lookup,
// which matters when a million lines are collated.
struct Tables {
  // Indexed by byte value; an undefined byte holds U+FFFD.
  std::array<char16_t, 256> toUnicode{};
  // Holds only the defined bytes. Where two bytes decode to one code point, emplace keeps the
  // lower byte, because it never overwrites an existing key.
  std::unordered_map<char16_t, char> fromUnicode;

  Tables() : toUnicode(singleByteTable("windows-1251")) {
    for (int byte = 0; byte < 256; ++byte) {
      if (toUnicode[byte] != u'\uFFFD') fromUnicode.emplace(toUnicode[byte], static_cast<char>(byte));
    }
    // Microsoft's code page leaves 0x98 undefined; ICU's table passes it through as the C1
    // control U+0098, which would show as nothing at all.
    fromUnicode.erase(toUnicode[0x98]);
    // This runs after the erase, which must still see the code point ICU gave for 0x98.
    toUnicode[0x98] = u'\uFFFD';
  }
};

const Tables& tables() {
  // A function-local static, so it is built on first use and initialised once even when several
  // threads call at the same time.
  static const Tables instance;
  return instance;
}

// The input is a single UTF-16 unit, so at most three bytes come out. For example, U+0416 gives
// 0xD0 0x96: 0x416 >> 6 = 0x10, and 0x416 & 0x3F = 0x16.
void appendUtf8(std::string& out, char16_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The one conversion from UTF-8: with a substitute, what is not UTF-8 becomes it; without one,
// such text gives nothing.
std::optional<std::u16string> fromUtf8(std::string_view text, std::optional<char16_t> substitute) {
  std::u16string wide;
  // UTF-8 never needs fewer bytes than UTF-16 needs units, so text.size() units always suffice.
  reserveInLargePages(wide, text.size());
  wide.resize(text.size());
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  auto* to = reinterpret_cast<UChar*>(wide.data());
  const auto capacity = static_cast<int32_t>(wide.size());
  const auto size = static_cast<int32_t>(text.size());
  if (substitute) {
    u_strFromUTF8WithSub(to, capacity, &length, text.data(), size, *substitute, nullptr, &status);
  } else {
    u_strFromUTF8(to, capacity, &length, text.data(), size, &status);
  }
  if (U_FAILURE(status)) {
    if (!substitute) return std::nullopt;
    // On a failure with a substitute, the whole text becomes substitutes, one per input byte.
    return std::u16string(text.size(), *substitute);
  }
  wide.resize(static_cast<size_t>(length));
  return wide;
}

}  // namespace

// Filled from ICU's own converter, so the mapping is ICU's.
std::array<char16_t, 256> singleByteTable(const char* icuName) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(icuName, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU has no ") + icuName + " converter");
  // With the STOP callback, an undefined byte reports an error instead of decoding silently to a
  // substitute.
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  std::array<char16_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    UChar out[4];
    status = U_ZERO_ERROR;
    // The reset keeps state left over from one byte from affecting the next.
    ucnv_reset(converter);
    const int32_t n = ucnv_toUChars(converter, out, 4, &in, 1, &status);
    // A failed byte, or one that decodes to more than one unit, is treated as undefined.
    table[byte] = (U_SUCCESS(status) && n == 1) ? out[0] : u'\uFFFD';
  }
  ucnv_close(converter);
  return table;
}

// Copies the patched table, with 0x98 already set to U+FFFD; cp1251Table in the header keeps its
// own cached copy.
std::array<char16_t, 256> makeCp1251Table() { return tables().toUnicode; }

std::u16string singleByteToUtf16(std::string_view text, const std::array<char16_t, 256>& table, bool unifyLineEnds) {
  std::u16string out;
  reserveInLargePages(out, text.size());
  out.resize(text.size());
  char16_t* to = out.data();
  const auto* from = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = from + text.size();
  // Without unification the output is exactly one unit per byte, so no final resize is needed.
  if (!unifyLineEnds) {
    while (from != end) *to++ = table[*from++];
    return out;
  }
  while (from != end) {
    const unsigned char byte = *from++;
    if (byte != '\r') {
      *to++ = table[byte];
    } else {
      *to++ = u'\n';
      // CR LF collapses to a single LF. For example, "a\r\nb\rc" (6 bytes) becomes "a\nb\nc" (5
      // units).
      if (from != end && *from == '\n') ++from;
    }
  }
  // Shrinks the buffer by one unit for each CR LF that was merged.
  out.resize(static_cast<size_t>(to - out.data()));
  return out;
}

std::u16string cp1251ToUtf16(std::string_view text) { return singleByteToUtf16(text, cp1251Table()); }

std::string cp1251ToUtf8(std::string_view text) {
  const auto& map = cp1251Table();
  std::string out;
  // Only a reservation: Cyrillic takes two UTF-8 bytes per character, and U+FFFD takes three.
  out.reserve(text.size() * 2);
  for (const char byte : text) appendUtf8(out, map[static_cast<unsigned char>(byte)]);
  return out;
}

bool isUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int64_t length = static_cast<int64_t>(text.size());
  for (int64_t i = 0; i < length;) {
    UChar32 c;
    // U8_NEXT sets c negative on an ill-formed or overlong sequence, or on an encoded surrogate.
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text) { return fromUtf8(text, std::nullopt); }

// Dereferencing is sound here, because with a substitute fromUtf8 returns a value on every path.
std::u16string utf8ToUtf16(std::string_view text, char16_t substitute) { return *fromUtf8(text, substitute); }

std::string utf8ToCp1251(std::string_view utf8) {
  // Invalid UTF-8 already arrives here as '?', so it leaves as the byte '?'.
  const std::u16string wide = utf8ToUtf16(utf8, u'?');
  const auto& map = tables().fromUnicode;
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    // For a high surrogate followed by another unit, the loop skips that unit so the pair yields
    // one '?'.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) ++i;  // a pair is one character
    // Any surrogate, paired or lone, has no windows-1251 byte.
    const auto found = (c >= 0xD800 && c <= 0xDFFF) ? map.end() : map.find(c);
    out += found == map.end() ? '?' : found->second;
  }
  return out;
}

}  // namespace disc
