/*
 * Searches every disc on the shelf for the words and prints the finds in shelf order. Worker parts
 * take disc indices from a shared counter, search those discs, and park the results in a map keyed
 * by index. The printing part takes the results in index order, searching itself any disc no
 * worker has taken yet. How far searching may run ahead of printing is capped at kAheadPerWorker
 * times the worker count, and the exit status follows grep's rule.
 */
#include "report/shelf_search.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

#include "catalog/captions.h"
#include "catalog/catalogue.h"
#include "catalog/catalogue_search.h"
#include "catalog/collation.h"
#include "catalog/content_paths.h"
#include "catalog/section_table.h"
#include "disc/catalogue_error.h"
#include "disc/cp1251.h"
#include "disc/fork_join.h"
#include "report/report_text.h"
#include "report/shelf.h"

namespace report {
namespace {

// How many discs may be read ahead of the one printed next, per worker: memory stays the same
// however long the shelf.
constexpr size_t kAheadPerWorker = 2;

// The finds of one disc. A non-empty `error` means the disc could not be read, and its text is
// then not printed.
struct DiscFinds {
  std::string text;   // the finds, formatted
  size_t finds = 0;
  std::string error;  // why the disc could not be read
};

std::string utf8(std::string_view cp1251) { return disc::cp1251ToUtf8(cp1251); }

// Only CatalogueError and bad_alloc become the disc's error; any other exception leaves the part,
// which then stops every part.
DiscFinds searchDisc(const std::string& location, const catalog::SearchWords& words, ReportFormat format) {
  DiscFinds result;
  try {
    const std::unique_ptr<disc::Disc> disc = disc::openDisc(location);
    catalog::Catalogue catalogue;
    catalogue.LoadCatalogue(*disc, catalog::collationLocaleFromEnvironment());
    const catalog::CatalogueSearch search(catalogue, 1);
    const catalog::SearchFinds finds = *search.find(words);
    result.finds = finds.places.size();
    for (size_t k = 0; k < finds.places.size(); ++k) {
      const auto [category, item] = search.hit(finds.places[k]);
      const catalog::CategoryPlace* place = catalog::homeOf(category);
      const catalog::HomeCaptions home = catalog::homeCaptions(catalogue, category);
      const std::string sectionCaption = utf8(home.section), tabCaption = utf8(home.tab);
      const std::string title = utf8(catalogue.Title(category, item));
      const std::string folder = utf8(catalog::itemFolderPath(category, catalogue.Folder(category, item)));
      // The first `titleHits` places are title finds; the rest are description finds.
      const char* foundIn = k < finds.titleHits ? "title" : "description";
      const std::string s = std::to_string(place ? place->section : 0), t = std::to_string(place ? place->tab : 0);
      switch (format) {
        case ReportFormat::Text:
          // The whole line goes through terminalText, so disc texts cannot break or forge lines.
          result.text += terminalText(location + ": " + utf8(home.joined()) + ", category " +
                                      std::to_string(category) + ", item " + std::to_string(item) + ": " + title + " [" +
                                      folder + "]") + "\n";
          break;
        case ReportFormat::Csv:
          result.text += csvField(location) + "," + s + "," + csvField(sectionCaption) + "," + t + "," + csvField(tabCaption) +
                         "," + std::to_string(category) + "," + std::to_string(item) + "," + csvField(title) + "," + foundIn +
                         "," + csvField(folder) + "\r\n";
          break;
        case ReportFormat::Json:
          // Each JSON record ends in '\n' with no comma; print adds the separators.
          result.text += "{\"disc\": " + jsonString(location) + ", \"section\": " + s + ", \"section_caption\": " +
                         jsonString(sectionCaption) + ", \"tab\": " + t + ", \"tab_caption\": " + jsonString(tabCaption) +
                         ", \"category\": " + std::to_string(category) + ", \"item\": " + std::to_string(item) +
                         ", \"title\": " + jsonString(title) + ", \"found_in\": \"" + foundIn + "\", \"folder\": " +
                         jsonString(folder) + "}\n";
          break;
      }
    }
  } catch (const disc::CatalogueError& e) {
    result.error = e.what();
  } catch (const std::bad_alloc&) {
    result.error = "not enough memory";
  }
  return result;
}

}  // namespace

int runSearch(const std::string& wordsUtf8, const std::vector<std::string>& locations, ReportFormat format,
              std::FILE* out, std::FILE* err) {
  const catalog::SearchWords words(wordsUtf8);
  // With no searchable words the command ends with status 1 before any disc is read.
  if (words.empty()) {
    std::fprintf(err, "disc-catalog: nothing to search for: \"%s\" holds no letter or digit\n", terminalText(wordsUtf8).c_str());
    return 1;
  }
  const Shelf shelf = discsOnShelf(locations, err);
  const std::vector<std::string>& discs = shelf.discs;
  // Progress is shown only when `err` is a terminal and there is more than one disc.
  const bool progress = ::isatty(::fileno(err)) && discs.size() > 1;
  const unsigned workers = disc::usefulCores();

  // Workers take the discs in turn; the calling thread prints each disc's finds in order. Where any
  // of them throws (memory running out), the others are let go and the exception reaches the caller.
  std::mutex lock;
  std::condition_variable changed;
  std::map<size_t, DiscFinds> done;  // under lock: searched, not yet printed
  size_t printed = 0;                // under lock
  size_t next = 0;                   // under lock
  bool failed = false;               // under lock: a part threw, and all end
  auto work = [&] {
    for (;;) {
      size_t index;
      {
        std::unique_lock guard(lock);
        // A worker waits until the next index falls inside the window. For example, with 4 workers
        // and 3 discs printed, indices below 3 + 2 × 4 = 11 may be taken.
        changed.wait(guard, [&] { return failed || next >= discs.size() || next < printed + kAheadPerWorker * workers; });
        if (failed || next >= discs.size()) return;
        index = next++;
      }
      // The search runs outside the lock, and its result is parked under its own index.
      DiscFinds finds = searchDisc(discs[index], words, format);
      const std::lock_guard guard(lock);
      done.emplace(index, std::move(finds));
      changed.notify_all();
    }
  };

  if (format == ReportFormat::Csv) {
    std::fputs("disc,section,section_caption,tab,tab_caption,category,item,title,found_in,folder\r\n", out);
  }
  if (format == ReportFormat::Json) std::fputs("[", out);
  size_t finds = 0, readable = 0;
  bool firstRecord = true;
  auto print = [&] {
    for (size_t index = 0; index < discs.size(); ++index) {
      DiscFinds result;
      {
        std::unique_lock guard(lock);
        // The disc is searched here, unlocked, when it is still the next one to be taken; every
        // index is then waited for in order.
        if (!failed && next == index) {
          // No worker has taken it (they are all busy, or none could be started): searched here.
          ++next;
          guard.unlock();
          DiscFinds own = searchDisc(discs[index], words, format);
          guard.lock();
          done.emplace(index, std::move(own));
        }
        changed.wait(guard, [&] { return failed || done.count(index) > 0; });
        if (failed) return;
        result = std::move(done.at(index));
        done.erase(index);
        // Moving `printed` forward and waking everyone lets workers held back by the window carry
        // on.
        printed = index + 1;
        changed.notify_all();
      }
      if (progress) std::fprintf(err, "\rsearched %zu of %zu discs", index + 1, discs.size());
      if (!result.error.empty()) {
        // The progress line is rewritten in place with '\r'; a newline is written first so a
        // passed-over message is not appended to it.
        if (progress) std::fputc('\n', err);
        sayPassedOver(err, discs[index], result.error);
        continue;
      }
      ++readable;
      finds += result.finds;
      if (format == ReportFormat::Json) {
        // One record a line; the records after the first are set apart by commas.
        for (size_t at = 0; at < result.text.size();) {
          const size_t end = result.text.find('\n', at);
          std::fputs(firstRecord ? "\n " : ",\n ", out);
          writeOut(std::string_view(result.text).substr(at, end - at), out);
          firstRecord = false;
          at = end + 1;
        }
      } else {
        writeOut(result.text, out);
      }
    }
  };
  // Part 0 prints and the others search. When a part throws, `failed` is set and every waiter is
  // woken so all parts end; then the exception is rethrown.
  disc::forkJoin(workers + 1, [&](size_t part) {
    try {
      part == 0 ? print() : work();
    } catch (...) {
      const std::lock_guard guard(lock);
      failed = true;
      changed.notify_all();
      throw;
    }
  });
  if (format == ReportFormat::Json) std::fputs(firstRecord ? "]\n" : "\n]\n", out);
  if (progress) std::fputc('\n', err);
  // "No disc found" is said only when nothing was passed over, because every passed-over location
  // has already had its own line.
  if (discs.empty() && shelf.passedOver == 0) std::fprintf(err, "disc-catalog: no disc found\n");
  // As grep: anything that could not be read makes it 2, whatever was found elsewhere.
  if (readable < discs.size() || shelf.passedOver || discs.empty()) return 2;
  return finds ? 0 : 1;
}

}  // namespace report
