/*
 * Holds the fixed table of seven sections with four tabs each, and derives from it where each
 * category is first shown. categoryPlaces walks the categories in order and, for each one, the
 * sections and then their tabs, keeping the first tab that chooses the category; homeOf looks a
 * category up in that list.
 */
#include "catalog/section_table.h"

#include "catalog/record.h"

namespace catalog {
namespace {

using M = PictureMode;
using N = Note;

const std::array<SectionEntry, kSectionCount> kSections = {{
    // 1: Java applications and games
    {1, {2, 3, 4, 5}, 1, false,
     {{{.category = 1}, {.category = 2}, {.category = 3, .wide = true}, {.category = 3}}}},
    // 2: melodies
    {7, {8, 9, 10, 11}, 1, false,
     {{{.category = 4, .mode = M::Fit, .note = N::NoImage}, {.category = 5, .note = N::NoImage}, {.category = 6},
       {.category = 7, .wide = true}}}},
    // 3: pictures
    {13, {14, 15, 16, 17}, 2, true,
     {{{.openFolder = ".\\Data\\Pictures\\"}, {.category = 8}, {.category = 9, .wide = true}, {.category = 9}}}},
    // 4: video
    {19, {20, 21, 22, 23}, 2, false,
     {{{.openFolder = ".\\Data\\Video\\"}, {.category = 10}, {.category = 11, .wide = true}, {.category = 11}}}},
    // 5: manuals. The first tab hides the note as it runs; whether an item shows it afterwards is
    // the details pane's rule for categories 12 and 13 (showsNoteWithoutThumbnail).
    {25, {26, 27, 0, 0}, 1, false,
     {{{.category = 12, .note = N::Hidden}, {.category = 13}, TabAction{}, {.category = 13}}}},
    // 6: programs
    {31, {32, 33, 34, 0}, 1, false,
     {{{.category = 14}, {.category = 19}, {.category = 15, .wide = true}, {.category = 15}}}},
    // 7: the last section
    {37, {38, 39, 40, 0}, 1, false,
     {{{.category = 16}, {.category = 17}, {.category = 18, .wide = true}, {.category = 18}}}},
}};

}  // namespace

// at() throws std::out_of_range for a number outside 1..7.
const SectionEntry& section(int number) { return kSections.at(static_cast<size_t>(number - 1)); }

const std::vector<CategoryPlace>& categoryPlaces() {
  // Built on the first call only; the pointers that homeOf returns point into this list.
  static const std::vector<CategoryPlace> places = [] {
    std::vector<CategoryPlace> out;
    for (int c = 1; c <= kCategoryCount; ++c) {
      // The section loop stops once category c has a place, so a category chosen by several tabs
      // keeps only the first. Category 3, chosen by tabs 3 and 4 of section 1, is placed at tab 3.
      for (int s = 1; s <= kSectionCount && (out.empty() || out.back().category != c); ++s) {
        for (int t = 1; t <= kTabCount; ++t) {
          if (section(s).tabs[t - 1].category == c) {
            out.push_back({c, s, t});
            break;
          }
        }
      }
    }
    return out;
  }();
  return places;
}

const CategoryPlace* homeOf(int category) {
  for (const CategoryPlace& place : categoryPlaces()) {
    if (place.category == category) return &place;
  }
  return nullptr;
}

}  // namespace catalog
