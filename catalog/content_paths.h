#pragma once
// Where each category keeps its items on the disc, and the paths built from an item's folder:
// plain joins, as the disc's authors wrote them, with nothing added or normalised.
#include <string>
#include <string_view>

namespace catalog {

// The folder below which the items of a category (1..19) lie: ".\Data\Java\Data\" and so on.
std::string_view contentFolder(int category);

// What the desktop opens for an item: the content folder followed by the item's folder.
std::string itemFolderPath(int category, std::string_view folder);

// The item's thumbnail: "pic1.jpg" for the Java categories 1 and 2, the melody's own
// "foto.jpg" for categories 4 and 5, "Resize of foto.jpg" for all others.
std::string thumbnailPath(int category, std::string_view folder);

// The item's full-size screenshot, "foto.jpg" beside its thumbnail.
std::string screenshotPath(int category, std::string_view folder);

// Categories 12 and 13 show no note in the thumbnail pane when an item has no thumbnail.
bool showsNoteWithoutThumbnail(int category);

// Categories 1 and 2: Java applications and games, each folder a MIDlet suite (its JAD and JAR).
bool isJavaCategory(int category);

// Categories 4 and 5 (melodies) show the melodies' about text in the description pane.
bool describedByAboutMidi(int category);

}  // namespace catalog
