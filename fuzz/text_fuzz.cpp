// Fuzzes an item's text with any bytes: decoded as a plain text and as an HTML file (whole, and
// as if cut by the bound), read through the disc layer from an item's folder, and its pictures
// looked for. Decoded text holds no NUL and no CR; a file with a NUL and no UTF-16 mark is no text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "disc/memory_disc.h"
#include "text/html_pictures.h"
#include "text/item_text.h"
#include "text/text_decoding.h"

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
      if (html) text::pictureSources(decoded->text);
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
