/*
 * Checks a disc the way the window would use it and lists what it finds. checkDisc loads the
 * catalogue, audits its files, checks the menu captions and the empty categories, then runs
 * checkItem for every item across the cores. Each item's folder, Java suite, links, description,
 * thumbnail and screenshot are checked in turn. Each core fills only its own items' slots in
 * found, so the faults come out in category and item order whatever the timing.
 */
#include "report/disc_check.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <new>

#include "catalog/catalogue.h"
#include "catalog/catalogue_audit.h"
#include "catalog/collation.h"
#include "catalog/content_paths.h"
#include "catalog/section_table.h"
#include "disc/catalogue_error.h"
#include "disc/cp1251.h"
#include "disc/fork_join.h"
#include "java/midlet.h"
#include "picture/jpeg_picture.h"
#include "report/report_text.h"
#include "report/shelf.h"

namespace report {

using catalog::CategoryPlace;
using catalog::categoryPlaces;
using catalog::section;
namespace {

using catalog::DiscFault;
using disc::DiscPath;

// The size the thumbnail pane decodes a picture for.
const QSize kThumbnailPane(catalog::kThumbnailPaneWidth, catalog::kThumbnailPaneHeight);

DiscFault itemFault(bool note, std::string kind, int category, int item, std::string file, std::string message) {
  DiscFault f;
  f.note = note;
  f.kind = std::move(kind);
  f.category = category;
  f.item = item;
  f.file = std::move(file);
  f.message = std::move(message);
  return f;
}

// A picture as the window loads it: its bytes, its header and the decoder's limits, and for a
// thumbnail the decode at the pane's size. Empty when it would show.
std::string pictureProblem(const disc::Disc& disc, const DiscPath& path, bool decode) {
  try {
    const QString name = QString::fromStdString(path.found);
    const picture::JpegPicture picture =
        picture::JpegPicture::fromBytes(picture::JpegPicture::readBytes(disc, path, name), name);
    // Only a thumbnail is decoded, at the pane's size, so a failure in its pixels is caught. A
    // screenshot is checked only as far as its header and scan count.
    if (decode) picture.decode(kThumbnailPane);
    return {};
  } catch (const picture::PictureError& e) {
    return e.what();
  }
}

std::vector<DiscFault> checkItem(const disc::Disc& disc, const catalog::Catalogue& catalogue, int c, int i) {
  std::vector<DiscFault> faults;
  const std::string_view folder = catalogue.Folder(c, i);
  auto add = [&](bool note, const char* kind, const std::string& file, const std::string& message) {
    // Paths are built in CP1251, like the disc's own, and turned into UTF-8 only for the report.
    faults.push_back(itemFault(note, kind, c, i, disc::cp1251ToUtf8(file), message));
  };
  const std::string folderPath = catalog::itemFolderPath(c, folder);
  const DiscPath found = disc.resolve(folderPath);
  // The three cases exclude one another: a folder that is off the disc or missing is reported
  // once, and only a present folder in a Java category has its suite read.
  if (found.state == DiscPath::State::Outside) {
    add(false, "path-outside", folderPath, "the item's folder leaves the disc: Enter opens nothing");
  } else if (!found.exists() || !found.folder) {
    add(false, "folder-missing", folderPath, "the item's folder is missing: Enter opens nothing");
  } else if (catalog::isJavaCategory(c)) {
    // What a phone would refuse the suite for; a folder with neither a JAD nor a JAR has nothing to say.
    try {
      // Reads the entries only, without the icon or the hash.
      for (const java::JavaFault& f : java::readMidlet(disc, found, {.icon = false, .entries = true, .hash = false, .stop = {}}).faults) {
        add(false, java::kindName(f.kind), folderPath + "\\" + disc::utf8ToCp1251(f.file), f.message);
      }
    } catch (const disc::CatalogueError& e) {
      add(false, "java-unreadable", folderPath, std::string("the suite's files cannot be read: ") + e.what());
    }
  }
  // Links are looked for in any folder that exists, whatever its category.
  if (found.exists() && found.folder) {
    // Passed over by the window as if it were not there (a copied disc's link to elsewhere).
    for (const disc::DiscEntry& link : disc.linksLeaving(found)) {
      add(true, "link-outside", folderPath + "\\" + disc::utf8ToCp1251(link.name), "a link leading off the disc: it is passed over, never read");
    }
  }
  if (catalogue.Description(c, i).empty() && !catalog::describedByAboutMidi(c)) {
    add(false, "description-missing", folderPath, "the item has no description: the pane stays empty");
  }
  const std::string thumbnail = catalog::thumbnailPath(c, folder);
  const DiscPath picture = disc.resolve(thumbnail);
  // Each thumbnail failure below returns at once, so a screenshot is checked only behind a
  // thumbnail that decodes.
  if (picture.state == DiscPath::State::Outside) {
    add(false, "path-outside", thumbnail, "the thumbnail's path leaves the disc");
    return faults;
  }
  if (!picture.isFile()) {
    add(true, "thumbnail-missing", thumbnail,
        catalog::showsNoteWithoutThumbnail(c) ? std::string("no thumbnail: the pane shows \"") + catalog::kNoScreenshotNote + "\""
                                               : std::string("no thumbnail"));
    return faults;  // without a thumbnail there is nothing to click for the screenshot
  }
  if (const std::string problem = pictureProblem(disc, picture, true); !problem.empty()) {
    add(false, "thumbnail-broken", thumbnail, "the thumbnail cannot be shown: " + problem);
    return faults;
  }
  const std::string screenshot = catalog::screenshotPath(c, folder);
  const DiscPath full = disc.resolve(screenshot);
  if (full.state == DiscPath::State::Outside) {
    add(false, "path-outside", screenshot, "the screenshot's path leaves the disc");
  } else if (!full.isFile()) {
    add(true, "screenshot-missing", screenshot, "no full-size screenshot: a click on the thumbnail opens nothing");
  } else if (const std::string problem = pictureProblem(disc, full, false); !problem.empty()) {
    add(false, "screenshot-broken", screenshot, "the screenshot cannot be shown: " + problem);
  }
  return faults;
}

void checkMenu(const catalog::Catalogue& catalogue, std::vector<DiscFault>& faults) {
  std::vector<int> reported;
  auto need = [&](int line, const std::string& what) {
    // A line shared by several sections or tabs is reported once; reported keeps the lines already
    // named.
    if (!catalogue.MenuText(line).empty() || std::count(reported.begin(), reported.end(), line)) return;
    reported.push_back(line);
    DiscFault f;
    f.kind = "menu-caption-missing";
    f.file = catalog::kMenuFile;
    f.line = static_cast<size_t>(line);
    f.message = "no caption for " + what + ": the menu file is shorter, or the line is empty";
    faults.push_back(f);
  };
  for (int s = 1; s <= catalog::kSectionCount; ++s) {
    need(section(s).captionLine, "section " + std::to_string(s));
    for (int t = 1; t <= catalog::kTabCount; ++t) {
      if (t == catalog::kTabCount && section(s).lastTabEmptiedAfterPlacing) continue;  // out of reach in any case
      // A zero line means the tab has no caption to check.
      if (const int line = section(s).tabLines[t - 1]) need(line, "tab " + std::to_string(t) + " of section " + std::to_string(s));
    }
  }
}

}  // namespace

std::vector<DiscFault> checkDisc(const disc::Disc& disc, const std::string& collationLocale,
                                 catalog::Catalogue& catalogue, std::FILE* progress) {
  std::vector<DiscFault> faults;
  catalog::LoadTrace trace;
  try {
    catalogue.LoadCatalogue(disc, collationLocale, &trace);
  } catch (const disc::CatalogueError& e) {
    DiscFault f;
    f.kind = "no-catalogue";
    f.file = ".\\DB";
    // Without the catalogue nothing else can be checked, so this fault is the whole list.
    f.message = std::string(e.what()) + ": no catalogue folder, the window stays in its layout state";
    return {f};
  }
  // The audit's faults come first, then the menu's, then the empty categories', then the items'.
  faults = catalog::auditCatalogueFiles(trace);
  checkMenu(catalogue, faults);
  for (const CategoryPlace& place : categoryPlaces()) {
    if (catalogue.ItemCount(place.category) == 0) {
      DiscFault f;
      f.kind = "category-empty";
      f.category = place.category;
      f.message = "the category has no items: its list is empty";
      faults.push_back(f);
    }
  }

  // Every item, on every core: most of the time goes to reading and decoding thumbnails.
  std::vector<std::pair<int, int>> items;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) {
    for (int i = 1; i <= catalogue.ItemCount(c); ++i) items.emplace_back(c, i);
  }
  std::vector<std::vector<DiscFault>> found(items.size());
  std::atomic<size_t> next{0}, done{0};
  // The first exception of any core (memory running out, say) ends the check and reaches the caller.
  disc::forkJoin(disc::usefulCores(), [&](size_t) {
    try {
      // next++ hands each index to exactly one core; k runs past the end only to stop the loop.
      for (size_t k; (k = next++) < items.size();) {
        found[k] = checkItem(disc, catalogue, items[k].first, items[k].second);
        const size_t n = ++done;
        // Progress is printed only for 200 items or more, once every 50. "\r" rewrites the same
        // line, and the line after the join ends it at the full count.
        if (progress && items.size() >= 200 && n % 50 == 0) std::fprintf(progress, "\rchecked %zu of %zu items", n, items.size());
      }
    } catch (...) {
      // With next at the end, every other core's next fetch fails the loop test, so each finishes
      // the item in hand and stops.
      next = items.size();  // the other cores stop too
      throw;
    }
  });
  if (progress && items.size() >= 200) std::fprintf(progress, "\rchecked %zu of %zu items\n", items.size(), items.size());
  // Merged in the order of the items, not the order they finished.
  for (auto& list : found) faults.insert(faults.end(), list.begin(), list.end());
  return faults;
}

}  // namespace report
