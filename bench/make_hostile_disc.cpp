// make_hostile_disc FOLDER: turns the copy of a disc at FOLDER into one whose Java category 1 holds
// the hostile items the reader and the Java facts must bear, in this order: a page of 100,000
// nested <div>s, one of 100,000 nested tables, a 4 MiB page of short paragraphs, a 4.5 MiB text
// with no line break, a suite whose JAD gives 1 MiB of distinct keys, and one whose JAR is 16 MiB
// of stored entries (its CRC pass reads all of it).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "jar_maker.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string noise(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  unsigned state = seed * 2654435761u + 1;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path disc = argv[1];
  const fs::path data = disc / "Data" / "Java" / "Data";
  const char* names[] = {"Deep divs", "Deep tables", "Paragraphs", "One line", "Big JAD", "Big JAR"};
  std::string db;
  for (int i = 0; i < 6; ++i) db += "1@" + std::string(names[i]) + "@H00" + std::to_string(i + 1) + "@Hostile item " + std::to_string(i + 1) + ".\r\n";
  write(disc / "DB" / "dbjava.mob", db);

  std::string divs, tables, paragraphs, line;
  for (int k = 0; k < 100000; ++k) divs += "<div>";
  divs += "middle";
  for (int k = 0; k < 100000; ++k) divs += "</div>";
  for (int k = 0; k < 100000; ++k) tables += "<table><tr><td>";
  tables += "cell";
  while (paragraphs.size() < (size_t{4} << 20) - 64) paragraphs += "<p>A paragraph.</p>\n";
  while (line.size() < (size_t{9} << 19)) line += "word ";
  write(data / "H001" / "article.htm", divs);
  write(data / "H002" / "article.htm", tables);
  write(data / "H003" / "article.htm", paragraphs);
  write(data / "H004" / "readme.txt", line);

  std::string jad = "MIDlet-Name: Big JAD\r\nMIDlet-Vendor: Bench\r\nMIDlet-Version: 1.0\r\n";
  for (int k = 0; jad.size() < (size_t{1} << 20) - 16; ++k) {
    jad += '!';
    jad += std::to_string(k);
    jad += ": v\r\n";
  }
  write(data / "H005" / "H005.jad", jad);

  std::vector<jar_maker::Entry> entries = {
      {"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-Name", "Big JAR"}, {"MIDlet-Vendor", "Bench"}, {"MIDlet-Version", "1.0"},
                                                    {"MIDlet-1", "Big, , g.Main"}})}};
  for (int k = 0; k < 15; ++k) entries.push_back({"g/Data" + std::to_string(k) + ".bin", noise(size_t{1} << 20, static_cast<unsigned>(k)), true});
  write(data / "H006" / "H006.jar", jar_maker::makeJar(entries));
  return 0;
}
