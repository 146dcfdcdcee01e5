// make_big_disc FOLDER LINES: writes a disc whose five databases hold LINES lines in all
// (windows-1251 Cyrillic titles and descriptions, every category, 5 % copies that differ only in
// letter case, 1 % exact repeats), and beside them all_lines.txt: the same lines, LF-separated, for
// comparing with sort(1). Deterministic: the same arguments give the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "disc/cp1251.h"

namespace fs = std::filesystem;

namespace {

const char* const kWords[] = {
    "звезда", "город", "река", "дорога", "игра", "мелодия", "телефон", "программа", "картинка", "песня",
    "лес", "море", "рыцарь", "дракон", "замок", "гонка", "турнир", "остров", "поход", "тайна",
    "быстрый", "тёмный", "весёлый", "старый", "новый", "большой", "малый", "зимний", "летний", "ночной",
    "классика", "футбол", "шахматы", "карта", "книга", "словарь", "будильник", "календарь", "погода", "новости",
    "super", "mobile", "java", "pro", "lite", "3D", "2", "deluxe", "online", "classic",
};

std::string capitalised(std::string word) {
  // Only the windows-1251 bytes of the words are touched: а..я is 0xE0..0xFF, ё is 0xB8.
  unsigned char& first = reinterpret_cast<unsigned char&>(word[0]);
  // Lowercase а..я sit 0x20 above А..Я in windows-1251, so з (0xE7) becomes З (0xC7); ё and Ё are
  // the one pair outside that run.
  if (first >= 0xE0) first -= 0x20;
  else if (first == 0xB8) first = 0xA8;
  else if (first >= 'a' && first <= 'z') first -= 0x20;
  return word;
}

// Flips the case of about one byte in three, drawn from the shared generator, so each copy differs
// from its source in a different set of letters.
std::string toggledCase(std::string line, std::mt19937& random) {
  for (char& c : line) {
    auto& b = reinterpret_cast<unsigned char&>(c);
    // Two of every three draws skip the byte; bytes that are not letters, such as '@', digits and
    // '.', pass through unchanged.
    if (random() % 3 != 0) continue;
    if (b >= 0xE0) b -= 0x20;
    else if (b >= 0xC0 && b < 0xE0) b += 0x20;
    else if (b == 0xB8) b = 0xA8;
    else if (b == 0xA8) b = 0xB8;
    else if (b >= 'a' && b <= 'z') b -= 0x20;
    else if (b >= 'A' && b <= 'Z') b += 0x20;
  }
  return line;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER LINES\n", argv[0]);
    return 2;
  }
  const fs::path disc = argv[1];
  const long total = std::stol(argv[2]);
  std::vector<std::string> words;
  for (const char* w : kWords) words.push_back(disc::utf8ToCp1251(w));

  // The fixed seed, and every draw in a fixed order from this one generator, are what make equal
  // arguments give equal bytes.
  std::mt19937 random(20261215);
  auto word = [&] { return words[random() % words.size()]; };
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(total));
  for (long n = 0; n < total; ++n) {
    // A roll of 0..4 makes a case-toggled copy and 5 an exact repeat: 5 % and 1 %. While nothing
    // has been written yet, every roll falls through to a new line.
    const unsigned roll = random() % 100;
    if (roll < 5 && !lines.empty()) {
      lines.push_back(toggledCase(lines[random() % lines.size()], random));
      continue;
    }
    if (roll < 6 && !lines.empty()) {
      lines.push_back(lines[random() % lines.size()]);
      continue;
    }
    // The layout is a category code for 1..19, then '@' title, '@' folder f<n>, '@' description,
    // ending in '.'.
    std::string line(1, catalog::codeOfCategory(static_cast<int>(random() % 19) + 1));
    auto append = [&line](const std::string& part, char before) {
      line += before;
      line += part;
    };
    append(capitalised(word()), '@');
    // random() % 3 is 0..2, and the loop counts down to 0, so the title gets 1 to 3 more words.
    for (int i = random() % 3; i >= 0; --i) append(word(), ' ');
    append(std::to_string(n % 997), ' ');
    std::string folder(1, 'f');
    folder += std::to_string(n);
    append(folder, '@');
    append(capitalised(word()), '@');
    // Runs 5 to 12 times.
    for (int i = 4 + random() % 8; i >= 0; --i) append(word(), ' ');
    line += '.';
    lines.push_back(std::move(line));
  }

  fs::create_directories(disc / "DB");
  const char* databases[] = {"dbsoft.mob", "dbjava.mob", "dbinstruktion.mob", "dbMIDI.mob", "dbArticles.mob"};
  std::ofstream all(disc / "all_lines.txt", std::ios::binary);
  for (size_t d = 0; d < 5; ++d) {
    std::ofstream out(disc / "DB" / databases[d], std::ios::binary);
    // Line i goes to database i % 5. all_lines.txt follows that order, not the order of
    // generation.
    for (size_t i = d; i < lines.size(); i += 5) {
      out << lines[i] << "\r\n";
      all << lines[i] << '\n';
    }
  }
  for (const char* name : {"Menu.mob", "AboutManual.mob", "AboutMIDI.mob"}) {
    std::ofstream(disc / "DB" / name, std::ios::binary) << "text\r\n";
  }
  return 0;
}
