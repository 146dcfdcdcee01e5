#pragma once
// What the sections and their tabs show: which menu lines caption a section and its tabs, and
// what each tab does. Plain data; the window and the disc report read it.
#include <array>
#include <string_view>
#include <vector>

namespace catalog {

inline constexpr int kSectionCount = 7;
inline constexpr int kTabCount = 4;
// The details pane's thumbnail, which thumbnails are decoded for, and the note it shows where an
// item has none.
inline constexpr int kThumbnailPaneWidth = 292;
inline constexpr int kThumbnailPaneHeight = 217;
inline constexpr const char* kNoScreenshotNote = "Нет скриншота";

enum class PictureMode { Unchanged, Natural, Fit };
enum class Note { Unchanged, NoImage, Hidden };

struct TabAction {
  int category = 0;              // 0: the category stays as it is
  std::string_view openFolder{};  // instead of a category: this disc folder goes to the desktop
  bool wide = false;             // the wide list layout after the category is set
  PictureMode mode = PictureMode::Unchanged;
  Note note = Note::Unchanged;
};

struct SectionEntry {
  int captionLine;                    // menu line of the section's caption
  std::array<int, kTabCount> tabLines;  // menu lines of tabs 1..4; 0: the tab has no caption
  int entryTab;                       // the tab run when the section is chosen
  bool lastTabEmptiedAfterPlacing;    // the caption of tab 4 goes once the tabs are placed
  std::array<TabAction, kTabCount> tabs;
};

// Sections 1..7.
const SectionEntry& section(int number);

// Where each category is shown: the first section and tab whose tab chooses it, in the order of
// the categories.
struct CategoryPlace {
  int category, section, tab;
};
const std::vector<CategoryPlace>& categoryPlaces();
// The place of `category` among them; null for a category no tab chooses.
const CategoryPlace* homeOf(int category);

}  // namespace catalog
