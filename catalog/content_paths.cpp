/*
 * Maps each category 1..19 to the folder that holds its items, and builds an item's paths by plain
 * concatenation. The folder table is indexed by category minus one, and any category outside 1..19
 * falls back to the ".\Data\" folder. Each folder ends in a backslash and each file name begins
 * with one, so the item's folder is placed between them as it stands.
 */
#include "catalog/content_paths.h"

#include <array>

#include "catalog/record.h"

namespace catalog {
namespace {

constexpr std::string_view kJava = ".\\Data\\Java\\Data\\";
constexpr std::string_view kData = ".\\Data\\";
constexpr std::string_view kClassical = ".\\Data\\MIDI\\classical midis\\";
constexpr std::string_view kFolk = ".\\Data\\MIDI\\Folk MIDI\\";
constexpr std::string_view kSoft = ".\\Data\\Soft\\";
constexpr std::string_view kManual = ".\\Data\\Manual\\";

// The order is significant: entry 0 belongs to category 1. For example, category 4 gives
// kClassical and category 12 gives kManual.
constexpr std::array<std::string_view, kCategoryCount> kContentFolders = {
    kJava, kJava, kData, kClassical, kFolk, kSoft, kData, kSoft, kData, kSoft,
    kData, kManual, kData, kSoft, kData, kSoft, kSoft, kData, kSoft,
};

bool valid(int category) { return category >= 1 && category <= kCategoryCount; }

// The path is sized once, then the parts are appended without separators.
std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string path;
  path.reserve(a.size() + b.size() + c.size());
  path.append(a).append(b).append(c);
  return path;
}

}  // namespace

std::string_view contentFolder(int category) { return valid(category) ? kContentFolders[category - 1] : kData; }

std::string itemFolderPath(int category, std::string_view folder) { return join(contentFolder(category), folder); }

std::string thumbnailPath(int category, std::string_view folder) {
  // category <= 2 also holds for 0 and negatives, which take "pic1.jpg" under the ".\Data\"
  // fallback.
  const std::string_view file = category <= 2 ? "\\pic1.jpg" : describedByAboutMidi(category) ? "\\foto.jpg"
                                                                                              : "\\Resize of foto.jpg";
  return join(contentFolder(category), folder, file);
}

std::string screenshotPath(int category, std::string_view folder) {
  return join(contentFolder(category), folder, "\\foto.jpg");
}

bool showsNoteWithoutThumbnail(int category) { return category != 12 && category != 13; }

bool describedByAboutMidi(int category) { return category == 4 || category == 5; }

bool isJavaCategory(int category) { return category == 1 || category == 2; }

}  // namespace catalog
