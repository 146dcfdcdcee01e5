/*
 * Escapes text for three outputs: JSON string literals, CSV fields and terminal display.
 * terminalText passes bytes unchanged except C0 controls, DEL, UTF-8 C1 pairs and a set of U+20xx
 * separator and direction characters, which become visible escapes. terminalLines applies it to
 * each '\n'-ended line, and writeOut applies it line by line only when the stream is a terminal.
 */
#include "report/report_text.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace report {

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast keeps bytes from 0x80 up, and so the UTF-8 text, out of this branch; they are
        // copied as they are. DEL is not escaped here.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

std::string csvField(std::string_view utf8) {
  // A field is quoted only when it holds a comma, quote, CR or LF, and quotes inside it are
  // doubled; for example, a"b,c becomes "a""b,c".
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
  std::string out = "\"";
  for (const char c : utf8) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + '"';
}

std::string terminalText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t k = 0; k < utf8.size(); ++k) {
    const auto c = static_cast<unsigned char>(utf8[k]);
    // 0xC2 followed by 0x80 to 0x9F is the UTF-8 form of U+0080 to U+009F.
    const bool c1 = c == 0xC2 && k + 1 < utf8.size() && static_cast<unsigned char>(utf8[k + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[k + 1]) <= 0x9F;
    // The line and paragraph separators (U+2028, U+2029), which break a terminal's line, and the
    // bidirectional embeddings, overrides and isolates (U+202A–U+202E, U+2066–U+2069), which turn
    // the rest of a line round.
    if (c == 0xE2 && k + 2 < utf8.size()) {
      const auto b1 = static_cast<unsigned char>(utf8[k + 1]), b2 = static_cast<unsigned char>(utf8[k + 2]);
      const unsigned code = 0x2000u + ((b1 & 0x3Fu) << 6) + (b2 & 0x3Fu);
      // With b1 0x80 and b2 0xA8 to 0xAE, `code` is U+2028 to U+202E; with b1 0x81 and b2 0xA6 to
      // 0xA9, it is 0x2000 + 0x40 + 0x26 = U+2066 through U+2069.
      if ((b1 == 0x80 && b2 >= 0xA8 && b2 <= 0xAE) || (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9)) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
        out += escaped;
        k += 2;
        continue;
      }
    }
    if (c >= 0x20 && c != 0x7F && !c1) {
      out += static_cast<char>(c);
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case 0x1B: out += "\\e"; break;
      default: {
        char escaped[8];
        if (c1) {
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(utf8[++k])));
        } else {
          std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(c));
        }
        out += escaped;
      }
    }
  }
  return out;
}

std::string terminalLines(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    // A final piece without a '\n' is escaped too, but no newline is added after it.
    const size_t end = std::min(utf8.find('\n', at), utf8.size());
    out += terminalText(utf8.substr(at, end - at));
    if (end < utf8.size()) out += '\n';
    at = end + 1;
  }
  return out;
}

void writeOut(std::string_view text, std::FILE* out) {
  if (!::isatty(::fileno(out))) {
    std::fwrite(text.data(), 1, text.size(), out);
    return;
  }
  for (size_t at = 0; at < text.size();) {
    const size_t lf = std::min(text.find('\n', at), text.size());
    // A CR just before the LF is kept out of the escaping, so CR LF endings are written raw, while
    // a lone CR anywhere else in the line is escaped.
    const size_t end = lf > at && text[lf - 1] == '\r' ? lf - 1 : lf;
    const std::string line = terminalText(text.substr(at, end - at));
    std::fwrite(line.data(), 1, line.size(), out);
    // Writes the line's own ending: "\r\n", "\n", or nothing for an unterminated last piece.
    std::fwrite(text.data() + end, 1, std::min(lf + 1, text.size()) - end, out);
    at = lf + 1;
  }
}

}  // namespace report
