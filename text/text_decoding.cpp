/*
 * Turns a text file's bytes into UTF-16 with LF line ends. decodeText tries the encodings in a
 * fixed order: a byte-order mark, then NUL bytes (UTF-16 without a mark, or no text at all), then
 * an HTML charset, then UTF-8 validity, then singleByteCodePage's guess. decodeAs converts by the
 * chosen encoding, and finished unifies line ends and drops a final Ctrl+Z. `cutShort` flows
 * through all of them: it drops a letter split by the cut and keeps a Ctrl+Z that is not the
 * file's real end.
 */
#include "text/text_decoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "disc/cp1251.h"
#include "text/code_page_guess.h"

namespace text {
namespace {

constexpr size_t kCharsetWindow = 4096;
constexpr size_t kOpening = 64 * 1024;  // what is tried as UTF-8 before the whole is

bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

const std::array<char16_t, 256>& koi8rTable() {
  static const std::array<char16_t, 256> table = disc::singleByteTable("KOI8-R");
  return table;
}

const std::array<char16_t, 256>& ibm866Table() {
  static const std::array<char16_t, 256> table = disc::singleByteTable("IBM866");
  return table;
}

std::u16string utf16(std::string_view bytes, bool littleEndian) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const auto lo = static_cast<unsigned char>(bytes[2 * i + (littleEndian ? 0 : 1)]);
    const auto hi = static_cast<unsigned char>(bytes[2 * i + (littleEndian ? 1 : 0)]);
    out[i] = static_cast<char16_t>(hi << 8 | lo);
  }
  // An odd last byte is left out by the halved size, and U+0000 characters are erased.
  std::erase(out, u'\0');
  return out;
}

// How many bytes at the end begin a UTF-8 letter they do not finish (0 where none).
size_t unfinishedUtf8(std::string_view bytes) {
  // Only the last three bytes can start an unfinished letter. For bytes ending in E2 82, 82 is a
  // continuation byte and E2 wants 3 bytes but has 2, so 2 is returned. For bytes ending in E2 82
  // AC, the letter is whole and 0 is returned.
  for (size_t back = 1; back <= std::min<size_t>(3, bytes.size()); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

bool onlyAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// CR LF and a lone CR become LF, in place.
void unifyLineEnds(std::u16string& text) {
  // A text without CR is left as it is. Otherwise `to` trails `from`, compacting in place:
  // "a\r\nb\rc" becomes "a\nb\nc", with the CR before an LF dropped and the lone CR turned into
  // LF.
  auto from = std::find(text.begin(), text.end(), u'\r');
  if (from == text.end()) return;
  auto to = from;
  for (; from != text.end(); ++from) {
    if (*from != u'\r') {
      *to++ = *from;
    } else if (from + 1 == text.end() || from[1] != u'\n') {
      *to++ = u'\n';
    }
  }
  text.erase(to, text.end());
}

DecodedText finished(DecodedText decoded, bool cutShort, bool lineEndsUnified = false) {
  if (!lineEndsUnified) unifyLineEnds(decoded.text);
  // A Ctrl+Z at the end of cut bytes is not the file's end, so it is kept in that case.
  if (!cutShort && !decoded.text.empty() && decoded.text.back() == u'\x1A') decoded.text.pop_back();
  return decoded;
}

DecodedText decodeAs(std::string_view bytes, Encoding encoding, bool cutShort) {
  DecodedText decoded{.text = {}, .encoding = encoding};
  switch (encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
      decoded.text = utf16(bytes, encoding == Encoding::Utf16LE);
      // Cut bytes can end between the halves of a surrogate pair, so a high surrogate left last is
      // dropped.
      if (cutShort && !decoded.text.empty() && decoded.text.back() >= 0xD800 && decoded.text.back() <= 0xDBFF) {
        decoded.text.pop_back();  // half a pair
      }
      break;
    case Encoding::Utf8: {
      const size_t unfinished = unfinishedUtf8(bytes);
      // A letter split by the cut is dropped. At the file's real end it is kept and decoded with
      // U+FFFD as the replacement.
      const std::string_view whole = bytes.substr(0, bytes.size() - (cutShort ? unfinished : 0));
      decoded.text = disc::utf8ToUtf16(whole, u'\uFFFD');
      break;
    }
    case Encoding::Windows1251:
    case Encoding::Koi8R:
    case Encoding::Ibm866: {
      const auto& table = encoding == Encoding::Koi8R    ? koi8rTable()
                          : encoding == Encoding::Ibm866 ? ibm866Table()
                                                         : disc::cp1251Table();
      decoded.text = disc::singleByteToUtf16(bytes, table, true);
      // finished is told not to unify line ends for the single-byte code pages.
      return finished(std::move(decoded), cutShort, true);
    }
  }
  return finished(std::move(decoded), cutShort);
}

}  // namespace

std::optional<Encoding> declaredCharset(std::string_view html) {
  std::string head(html.substr(0, kCharsetWindow));
  std::transform(head.begin(), head.end(), head.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  for (size_t at = head.find("charset"); at != std::string::npos; at = head.find("charset", at + 1)) {
    size_t i = at + 7;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
    // A "charset" with no '=' after it, such as one in running text, is passed over and the next
    // one is looked for.
    if (i == head.size() || head[i] != '=') continue;
    ++i;
    while (i < head.size() && (head[i] == ' ' || head[i] == '"' || head[i] == '\'')) ++i;
    size_t end = i;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_')) ++end;
    // From content="text/html; charset=windows-1251" this takes windows-1251. The first charset
    // followed by '=' decides, and an unknown name ends the search.
    const std::string name = head.substr(i, end - i);
    if (name == "utf-8" || name == "utf8") return Encoding::Utf8;
    if (name == "windows-1251" || name == "cp1251" || name == "x-cp1251" || name == "win-1251") return Encoding::Windows1251;
    if (name == "koi8-r" || name == "koi8r" || name == "koi8") return Encoding::Koi8R;
    if (name == "ibm866" || name == "cp866" || name == "866" || name == "x-cp866") return Encoding::Ibm866;
    return std::nullopt;  // a charset we do not read: the bytes decide
  }
  return std::nullopt;
}

std::optional<DecodedText> decodeText(std::string_view bytes, DecodeOptions options) {
  if (startsWith(bytes, "\xEF\xBB\xBF")) return decodeAs(bytes.substr(3), Encoding::Utf8, options.cutShort);
  if (startsWith(bytes, "\xFF\xFE")) return decodeAs(bytes.substr(2), Encoding::Utf16LE, options.cutShort);
  if (startsWith(bytes, "\xFE\xFF")) return decodeAs(bytes.substr(2), Encoding::Utf16BE, options.cutShort);
  // Any NUL byte rules out the UTF-8 and single-byte readings, so only UTF-16 without a mark
  // remains.
  if (std::memchr(bytes.data(), 0, bytes.size())) {
    const std::optional<Encoding> order = unmarkedUtf16(bytes);
    if (!order) return std::nullopt;
    return decodeAs(bytes, *order, options.cutShort);
  }
  const std::optional<Encoding> declared = options.html ? declaredCharset(bytes) : std::nullopt;
  // A declared single-byte code page is taken as it is, without checking the bytes.
  if (declared && declared != Encoding::Utf8) return decodeAs(bytes, *declared, options.cutShort);
  if (declared == Encoding::Utf8 || !onlyAscii(bytes)) {
    // UTF-8 only where it is UTF-8 through and through (a letter cut at the end aside): a file
    // that says it is but is not was written in the disc's code page all the same. Its opening
    // tells most texts that are not at once, before room is made for the whole.
    const size_t unfinished = unfinishedUtf8(bytes);
    std::string_view opening = bytes.substr(0, std::min(bytes.size() - unfinished, kOpening));
    // The 64 KiB cut can itself split a letter, which is taken off again.
    opening.remove_suffix(unfinishedUtf8(opening));
    if (disc::isUtf8(opening)) {
      // Only the opening has been checked. Where the whole does not convert, the branches below
      // decide.
      if (std::optional<std::u16string> text = disc::utf8ToUtf16(bytes.substr(0, bytes.size() - unfinished))) {
        // At the file's real end a split letter shows as U+FFFD; in cut bytes it is dropped.
        if (unfinished && !options.cutShort) text->push_back(u'\uFFFD');
        return finished(DecodedText{.text = std::move(*text), .encoding = Encoding::Utf8}, options.cutShort);
      }
    }
    // A file that names UTF-8 but is not UTF-8 is read as windows-1251, without a guess.
    if (declared) return decodeAs(bytes, Encoding::Windows1251, options.cutShort);
  }
  // Pure ASCII with no declaration also ends here, with the guess choosing among the single-byte
  // pages.
  return decodeAs(bytes, singleByteCodePage(bytes), options.cutShort);
}

}  // namespace text
