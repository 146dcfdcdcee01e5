#pragma once
// The code page of a text that declares none, told from the text itself. The discs' texts came
// from Windows (windows-1251), from Unix mail and news (KOI8-R), from DOS (IBM866) and from
// Notepad's "Unicode" (UTF-16 LE, its mark sometimes lost on the way). Debian's uchardet tells
// the single-byte pages apart; UTF-16 without its mark is told by the rule below, which uchardet
// does not know.
#include <optional>
#include <string_view>

namespace text {

enum class Encoding;

// UTF-16 LE or BE without a byte-order mark: nearly every unit's high byte is 0 (Latin, digits,
// punctuation) or 4 (Cyrillic), while the low bytes are not NUL, and the other order does not
// read so. Nothing where the bytes do not read as UTF-16 of those alphabets.
std::optional<Encoding> unmarkedUtf16(std::string_view bytes);

// KOI8-R or IBM866 where uchardet says so of a text with enough letters outside ASCII; else
// windows-1251, the discs' own code page, for anything short or ambiguous.
Encoding singleByteCodePage(std::string_view bytes);

}  // namespace text
