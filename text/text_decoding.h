#pragma once
// A text file's bytes as the characters they were written as. A byte-order mark decides (UTF-8,
// UTF-16 LE or BE); else an HTML file's own charset where it names UTF-8, windows-1251, KOI8-R or
// IBM866; else bytes that are valid UTF-8 and hold more than ASCII are UTF-8; else the text itself
// tells UTF-16 without its mark, KOI8-R or IBM866 (text/code_page_guess.h), and anything short or
// ambiguous is windows-1251, the code page the discs were written in. Line ends (CR LF, CR, LF)
// become LF.
#include <optional>
#include <string>
#include <string_view>

namespace text {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1251, Koi8R, Ibm866 };

struct DecodedText {
  std::u16string text;
  Encoding encoding = Encoding::Windows1251;
};

struct DecodeOptions {
  bool html = false;      // the file's own charset is looked for
  bool cutShort = false;  // the bytes stop before the file's end: a letter cut there is dropped
};

// Nothing where the bytes are no text: NUL bytes in a file that does not read as UTF-16. A UTF-8 letter cut
// at the file's end, or a byte sequence that is no UTF-8 in a file that says it is, shows as
// U+FFFD; a DOS end-of-file mark (Ctrl+Z) at the end is dropped.
std::optional<DecodedText> decodeText(std::string_view bytes, DecodeOptions options = {});

// The encoding an HTML file's charset names (in its first 4 KiB), where it is one of ours.
std::optional<Encoding> declaredCharset(std::string_view html);

}  // namespace text
