// make_java_disc FOLDER ITEMS JAR_KB: Java suites in category 1 of the disc at FOLDER, items
// G0001 … (the catalogue written where FOLDER has none, as make_picture_disc writes it): each a
// JAD and a JAR of about JAR_KB kilobytes (a manifest, an icon, class-like entries half of which
// deflate well), every twentieth with one entry whose CRC is wrong.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "jar_maker.h"

namespace fs = std::filesystem;

namespace {

std::string classBytes(unsigned seed, size_t size) {
  std::string bytes("\xCA\xFE\xBA\xBE", 4);
  unsigned state = seed * 2654435761u + 1;
  while (bytes.size() < size) {
    state = state * 1664525u + 1013904223u;
    // Half noise, half text: a class file deflates to about half its size.
    if ((bytes.size() / 64) % 2) {
      bytes += static_cast<char>(state >> 24);
    } else {
      bytes += "java/lang/Object"[bytes.size() % 16];
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER ITEMS JAR_KB\n", argv[0]);
    return 2;
  }
  const fs::path disc = argv[1];
  const int items = std::atoi(argv[2]);
  const size_t jarBytes = static_cast<size_t>(std::atoi(argv[3])) * 1024;
  const bool catalogue = !fs::exists(disc / "DB" / "dbjava.mob");
  fs::create_directories(disc / "DB");
  std::ofstream db;
  if (catalogue) db.open(disc / "DB" / "dbjava.mob", std::ios::binary);
  for (int i = 1; i <= items; ++i) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "G%04d", i);
    if (catalogue) db << "1@Game " << folder << "@" << folder << "@Description of game " << i << ".\r\n";
    const fs::path dir = disc / "Data" / "Java" / "Data" / folder;
    fs::create_directories(dir);
    std::vector<jar_maker::Entry> entries = {
        {"META-INF/MANIFEST.MF", jar_maker::manifest({{"MIDlet-Name", std::string("Game ") + folder}, {"MIDlet-Vendor", "Bench"},
                                                      {"MIDlet-Version", "1.0"}, {"MIDlet-1", std::string("Game, /i.png, g.Main")},
                                                      {"MicroEdition-Profile", "MIDP-2.0"}})},
        {"i.png", jar_maker::tinyPng()},
        {"g/Marker.class", "MARKER-of-" + std::string(folder), true}};
    // Deflated to about half: twice the JAR's size in class files.
    for (int k = 0; k < 20; ++k) entries.push_back({"g/C" + std::to_string(k) + ".class", classBytes(static_cast<unsigned>(i * 100 + k), jarBytes / 10)});
    std::string jar = jar_maker::makeJar(entries);
    if (i % 20 == 0) jar = jar_maker::withWrongCrc(jar, "MARKER-of-");
    std::ofstream(dir / (std::string(folder) + ".jar"), std::ios::binary) << jar;
    std::ofstream(dir / (std::string(folder) + ".jad"), std::ios::binary)
        << "MIDlet-Name: Game " << folder << "\r\nMIDlet-Vendor: Bench\r\nMIDlet-Version: 1.0\r\nMIDlet-Jar-URL: " << folder
        << ".jar\r\nMIDlet-Jar-Size: " << jar.size() << "\r\n";
  }
  if (catalogue) {
    for (const char* name : {"dbsoft.mob", "dbinstruktion.mob", "dbMIDI.mob", "dbArticles.mob", "Menu.mob", "AboutManual.mob", "AboutMIDI.mob"}) {
      std::ofstream(disc / "DB" / name, std::ios::binary) << "";
    }
  }
  return 0;
}
