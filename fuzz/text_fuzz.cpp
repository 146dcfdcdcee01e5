// Fuzzes an item's text with any bytes: decoded as a plain text and as an HTML file (whole, and
// as if cut by the bound), read through the disc layer from an item's folder, bounded for the
// reader's layout, taken as a picture's name and as a tool-tip's text. Decoded text holds no NUL
// and no CR; a file with a NUL and no UTF-16 mark is no text; the bounded HTML is no longer than
// it may be; a picture's path never leads up or out; a tool-tip's text holds no tag of its own and
// no control character.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "disc/memory_disc.h"
#include "text/html_bounds.h"
#include "text/item_text.h"
#include "text/picture_names.h"
#include "text/plain_html.h"
#include "text/text_decoding.h"

namespace {

// The bounded page is the page less what was left out, and a paragraph break where a run of text
// was too long: never longer than that.
void checkBounds(const std::u16string& html) {
  const text::BoundedHtml bounded = text::boundedHtml(html);
  if (bounded.html.size() > html.size() + 3 * (html.size() / text::kMaxRun + 1)) __builtin_trap();
}

// A tool-tip's text is never markup: the only tags are the wrapper's and its line breaks.
void checkPlainHtml(std::u16string_view text) {
  const std::u16string html = text::plainAsHtml(text);
  for (size_t at = html.find(u'<'); at != std::u16string::npos; at = html.find(u'<', at + 1)) {
    const std::u16string_view rest = std::u16string_view(html).substr(at);
    if (!rest.starts_with(u"<br>") && !rest.starts_with(u"</p>") && !(at == 0 && rest.starts_with(u"<p style="))) __builtin_trap();
  }
  for (const char16_t c : html) {
    if ((c < 0x20 && c != u'\t') || c == 0x7F) __builtin_trap();
  }
}

void checkPictureName(std::u16string_view name) {
  const std::optional<std::string> path = text::folderPicturePath(name);
  if (!path) return;
  if (path->empty() || path->front() == '/' || path->find(':') != std::string::npos || path->find('\\') != std::string::npos ||
      path->find('\0') != std::string::npos) {
    __builtin_trap();
  }
  for (size_t start = 0; start <= path->size();) {
    const size_t slash = std::min(path->find('/', start), path->size());
    const std::string_view part = std::string_view(*path).substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") __builtin_trap();
    start = slash + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool html : {false, true}) {
    for (const bool cutShort : {false, true}) {
      const std::optional<text::DecodedText> decoded = text::decodeText(bytes, {.html = html, .cutShort = cutShort});
      if (!decoded) {
        if (!std::memchr(bytes.data(), 0, bytes.size())) __builtin_trap();  // only NUL bytes make it no text
        continue;
      }
      if (decoded->text.find(u'\r') != std::u16string::npos) __builtin_trap();
      if (decoded->encoding != text::Encoding::Utf16LE && decoded->encoding != text::Encoding::Utf16BE &&
          decoded->text.size() > bytes.size() + 1) {
        __builtin_trap();  // a byte gives at most one character (and a cut letter one U+FFFD)
      }
      if (html) checkBounds(decoded->text);
      checkPictureName(decoded->text.substr(0, 2048));
      checkPlainHtml(decoded->text);
    }
  }
  const disc::MemoryDisc disc({{"Item/a.htm", std::string(bytes)}});
  try {
    const text::ItemText item = text::readItemText(disc, disc.resolve(".\\Item"));
    if (!item.html || item.cut) __builtin_trap();
  } catch (const text::TextError& e) {
    if (e.kind() != text::TextError::Kind::NotText) __builtin_trap();
  }
  return 0;
}
