#include "text/code_page_guess.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "text/text_decoding.h"

namespace text {
namespace {

// What is looked at: enough to know the language, little enough to cost nothing beside decoding.
constexpr size_t kSample = 64 * 1024;
// Fewer letters outside ASCII than this and the text is the disc's own code page. Below it
// uchardet takes a few KOI8-R words for Greek; at it and above, no windows-1251 text of the
// sample disc is ever taken for KOI8-R or IBM866.
constexpr size_t kEnoughLetters = 16;

size_t lettersBeyondAscii(std::string_view bytes) {
  return static_cast<size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

}  // namespace

std::optional<Encoding> unmarkedUtf16(std::string_view bytes) {
  const std::string_view sample = bytes.substr(0, kSample & ~size_t{1});
  const size_t units = sample.size() / 2;
  if (units < 2) return std::nullopt;
  size_t readsAs[2] = {0, 0};  // [0]: little-endian, [1]: big-endian
  for (size_t i = 0; i < units; ++i) {
    const auto a = static_cast<unsigned char>(sample[2 * i]);
    const auto b = static_cast<unsigned char>(sample[2 * i + 1]);
    readsAs[0] += a != 0 && (b == 0 || b == 4);
    readsAs[1] += b != 0 && (a == 0 || a == 4);
  }
  // 95 % of the units: room for the odd typographic quote or dash (U+2014, U+00AB) of a real text.
  for (int order = 0; order < 2; ++order) {
    if (readsAs[order] * 20 >= units * 19 && readsAs[order] > readsAs[1 - order]) {
      return order == 0 ? Encoding::Utf16LE : Encoding::Utf16BE;
    }
  }
  return std::nullopt;
}

Encoding singleByteCodePage(std::string_view bytes) {
  const std::string_view sample = bytes.substr(0, kSample);
  if (lettersBeyondAscii(sample) < kEnoughLetters) return Encoding::Windows1251;
  const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(uchardet_new(), uchardet_delete);
  if (!detector || uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) return Encoding::Windows1251;
  uchardet_data_end(detector.get());
  const char* name = uchardet_get_charset(detector.get());
  if (name && std::strcmp(name, "KOI8-R") == 0) return Encoding::Koi8R;
  if (name && std::strcmp(name, "IBM866") == 0) return Encoding::Ibm866;
  return Encoding::Windows1251;
}

}  // namespace text
