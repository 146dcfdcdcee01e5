#pragma once
// What the sample disc holds: its items, menu and about texts, all in UTF-8 here.
#include <string>
#include <vector>

namespace sample {

enum class Art { None, JavaScreen, SoftCard, MidiPortrait, ManualCover, ArticleCard };

struct Entry {
  std::string database;  // file name under DB/
  char code;             // the category code
  std::string title;
  std::string folder;    // as the database names it
  std::string description;
  std::string hostFolder;  // where the folder lies below the disc root (may differ in case)
  Art art;
  std::string extraFields;  // fields past the fourth, "@"-joined, or empty
};

struct Disc {
  std::vector<std::string> lines[5];  // raw database lines, per database in reading order
  std::vector<Entry> entries;         // every item that has a folder on the disc
  std::vector<std::string> menu;
  std::vector<std::string> aboutManual;
  std::vector<std::string> aboutMidi;
};

extern const char* const kDatabases[5];

Disc makeDisc();

}  // namespace sample
