// decode_text FILE: decodes FILE's bytes as an item's text would be (text::decodeText) ten times
// and prints the best rate in MB/s and the encoding found.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "text/text_decoding.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  double best = 1e9;
  size_t characters = 0;
  const char* encodings[] = {"UTF-8", "UTF-16LE", "UTF-16BE", "windows-1251", "KOI8-R"};
  const char* encoding = "no text";
  for (int run = 0; run < 10; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<text::DecodedText> decoded = text::decodeText(bytes);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (decoded) {
      characters = decoded->text.size();
      encoding = encodings[static_cast<int>(decoded->encoding)];
    }
  }
  std::printf("bytes %zu characters %zu encoding %s mb_per_s %.0f\n", bytes.size(), characters, encoding, bytes.size() / best / 1e6);
  return 0;
}
