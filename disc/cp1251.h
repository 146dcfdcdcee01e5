#pragma once
// The disc's text is windows-1251: here it meets Unicode, for display, for collation and for
// looking file names up on a host that shows them as UTF-8. The tables of the other single-byte
// code pages an item's text may be in are made here too, and every conversion from UTF-8.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace disc {

// The code points of the 256 windows-1251 bytes; the one byte the code page leaves undefined
// (0x98) gives U+FFFD.
std::array<char16_t, 256> makeCp1251Table();

// The code points of the 256 bytes of a single-byte code page ICU knows by `icuName`
// ("KOI8-R"); a byte the code page leaves undefined gives U+FFFD. Throws where ICU has none.
std::array<char16_t, 256> singleByteTable(const char* icuName);

inline const std::array<char16_t, 256>& cp1251Table() {
  static const std::array<char16_t, 256> table = makeCp1251Table();
  return table;
}

inline char16_t cp1251ToUnicode(unsigned char byte) { return cp1251Table()[byte]; }

// Bytes of a single-byte code page as UTF-16, through its table; with `unifyLineEnds`, CR LF and a
// lone CR become LF in the same pass (the byte CR is CR in every such code page).
std::u16string singleByteToUtf16(std::string_view text, const std::array<char16_t, 256>& table, bool unifyLineEnds = false);
std::u16string cp1251ToUtf16(std::string_view text);
std::string cp1251ToUtf8(std::string_view text);

// Whether `text` is UTF-8 throughout (no overlong forms, no surrogates): the test by which text
// that is not is taken for windows-1251.
bool isUtf8(std::string_view text);
// `text` as UTF-16 where it is UTF-8 throughout; nothing where it is not.
std::optional<std::u16string> utf8ToUtf16(std::string_view text);
// `text` as UTF-16, each sequence that is not UTF-8 as `substitute`.
std::u16string utf8ToUtf16(std::string_view text, char16_t substitute);

// Characters windows-1251 cannot hold become '?'. Invalid UTF-8 becomes '?' too.
std::string utf8ToCp1251(std::string_view utf8);

}  // namespace disc
