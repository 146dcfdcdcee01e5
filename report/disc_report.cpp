// The reports of --check and --list, as text, JSON and CSV.
#include <algorithm>
#include <utility>
#include <map>

#include "catalog/captions.h"
#include "catalog/catalogue.h"
#include "catalog/collation.h"
#include "catalog/content_paths.h"
#include "catalog/section_table.h"
#include "disc/catalogue_error.h"
#include "disc/cp1251.h"
#include "java/midlet.h"
#include "report/disc_check.h"
#include "report/report_text.h"

namespace report {

using catalog::CategoryPlace;
using catalog::categoryPlaces;
namespace {

using catalog::DiscFault;

// Turns a disc's windows-1251 text into UTF-8; every caption, title and description goes through
// it before it is escaped for JSON, CSV or a terminal.
std::string utf8(std::string_view cp1251) { return disc::cp1251ToUtf8(cp1251); }

// Fetches section and tab captions by number, already in UTF-8. It holds a reference, so it must
// not outlive the catalogue it was made from.
struct Captions {
  const catalog::Catalogue& catalogue;
  std::string section(int s) const { return utf8(catalog::sectionCaption(catalogue, s)); }
  std::string tab(int s, int t) const { return utf8(catalog::tabCaption(catalogue, s, t)); }
};

// Picks the most specific subject, testing item before category. An item fault names the item
// number, its quoted title and the file; a category fault names only the category; anything else
// names the file, plus its line when that is non-zero. For example, item 3 titled Chess with file
// a.jpg gives `item 3 "Chess", a.jpg`.
std::string subject(const DiscFault& f, const catalog::Catalogue& catalogue) {
  if (f.item) return "item " + std::to_string(f.item) + " \"" + utf8(catalogue.Title(f.category, f.item)) + "\", " + f.file;
  if (f.category) return "category " + std::to_string(f.category);
  return f.line ? f.file + ", line " + std::to_string(f.line) : f.file;
}

// The std::map orders the headings by ascending category number, so category 0 (the disc as a
// whole) comes first. Within a heading, findings keep the order they were given in, and only
// categories with at least one finding get a heading.
std::string textReport(const std::string& location, const std::vector<DiscFault>& faults, const catalog::Catalogue& catalogue) {
  const Captions captions{catalogue};
  std::string out = "disc: " + location + "\n";
  std::map<int, std::vector<const DiscFault*>> byCategory;
  // These pointers point into `faults` and are valid only while it lives.
  for (const DiscFault& f : faults) byCategory[f.category].push_back(&f);
  for (const auto& [category, list] : byCategory) {
    if (category == 0) {
      out += "the disc:\n";
    } else if (const CategoryPlace* p = catalog::homeOf(category)) {
      out += "section " + std::to_string(p->section) + " \"" + captions.section(p->section) + "\", tab " +
             std::to_string(p->tab) + " \"" + captions.tab(p->section, p->tab) + "\", category " + std::to_string(category) + ":\n";
    } else {
      out += "category " + std::to_string(category) + ":\n";
    }
    // Each finding is indented two spaces, and notes are marked "note: ".
    for (const DiscFault* f : list) out += std::string("  ") + (f->note ? "note: " : "") + subject(*f, catalogue) + ": " + f->message + "\n";
  }
  // Counts the findings, notes included, that `pick` accepts; each predicate below leaves notes
  // out itself.
  const auto count = [&](auto pick) { return std::count_if(faults.begin(), faults.end(), pick); };
  const long faultCount = count([](const DiscFault& f) { return !f.note; });
  const long inFiles = count([](const DiscFault& f) { return !f.note && !f.category && !f.line; });
  const long inLines = count([](const DiscFault& f) { return !f.note && !f.category && f.line; });
  const long inCategories = count([](const DiscFault& f) { return !f.note && f.category && !f.item; });
  const long inItems = count([](const DiscFault& f) { return !f.note && f.item; });
  // The note count is the total minus the faults. The verdict depends on faults alone, so a disc
  // with only notes is still "clean". For example, 5 findings of which 2 are notes give "3 faults
  // (...), 2 notes; the disc has faults"; the singular "fault" appears only for exactly 1.
  out += "summary: " + std::to_string(faultCount) + (faultCount == 1 ? " fault" : " faults") + " (" +
         std::to_string(inFiles) + " in files, " + std::to_string(inLines) + " in lines, " + std::to_string(inCategories) +
         " in categories, " + std::to_string(inItems) + " in items), " + std::to_string(faults.size() - static_cast<size_t>(faultCount)) +
         " notes; " + (faultCount ? "the disc has faults" : "the disc is clean") + "\n";
  return out;
}

// Unlike the text report, findings stay in their given order, one per line. Section and tab are 0
// when a finding has no category or its category has no home, and the title is empty unless the
// finding names an item.
std::string jsonReport(const std::string& location, const std::vector<DiscFault>& faults, const catalog::Catalogue& catalogue) {
  const long faultCount = std::count_if(faults.begin(), faults.end(), [](const DiscFault& f) { return !f.note; });
  std::string out = "{\"disc\": " + jsonString(location) + ", \"clean\": " + (faultCount ? "false" : "true") +
                    ", \"faults\": " + std::to_string(faultCount) + ", \"notes\": " +
                    std::to_string(faults.size() - static_cast<size_t>(faultCount)) + ", \"findings\": [";
  for (size_t k = 0; k < faults.size(); ++k) {
    const DiscFault& f = faults[k];
    const CategoryPlace* p = f.category ? catalog::homeOf(f.category) : nullptr;
    out += std::string(k ? ",\n  " : "\n  ") + "{\"severity\": " + (f.note ? "\"note\"" : "\"fault\"") +
           ", \"kind\": " + jsonString(f.kind) + ", \"file\": " + jsonString(f.file) + ", \"line\": " + std::to_string(f.line) +
           ", \"section\": " + std::to_string(p ? p->section : 0) + ", \"tab\": " + std::to_string(p ? p->tab : 0) +
           ", \"category\": " + std::to_string(f.category) + ", \"item\": " + std::to_string(f.item) +
           ", \"title\": " + jsonString(f.item ? utf8(catalogue.Title(f.category, f.item)) : std::string()) +
           ", \"message\": " + jsonString(f.message) + "}";
  }
  // With no findings the array closes on the same line as "[]"; otherwise "]" goes on a line of
  // its own.
  return out + (faults.empty() ? "]}\n" : "\n]}\n");
}

// One record of a listing. `fields` follows kColumns one to one; `java` is either empty or holds
// exactly one pair per kJavaColumns entry.
struct ListedItem {
  std::vector<std::pair<std::string, std::string>> fields;  // name, UTF-8 value
  std::vector<disc::DiscEntry> files;
  std::string unreadable;  // why the folder's files could not be listed; empty when they were
  std::vector<std::pair<std::string, std::string>> java;  // a Java suite's facts, where the folder holds a JAD or JAR
};

// A Java suite's facts: columns before the files, the last column (CSV), or the "java" object
// (JSON); numbers unquoted.
const char* const kJavaColumns[] = {"jad", "jar", "midlet_name", "midlet_vendor", "midlet_version", "midlet_profile",
                                    "midlet_configuration", "midlet_screen", "midlets", "jar_size", "jar_sha1", "java_faults"};

// Returns nothing when readMidlet finds no suite, so the record gets no "java" object and the CSV
// gets blank Java columns. Midlet names and fault kinds are joined with "; ", and jar_size stays
// empty when no JAR is named. On a CatalogueError every column is empty except java_faults, which
// holds "unreadable: " and the reason.
std::vector<std::pair<std::string, std::string>> javaFields(const disc::Disc& disc, const std::vector<disc::DiscEntry>& files) {
  std::vector<std::string> values;
  try {
    const java::MidletFacts f = java::readMidlet(disc, files, {});
    if (!f.any()) return {};
    std::string midlets, faults;
    for (const std::string& m : f.midlets) midlets += (midlets.empty() ? "" : "; ") + m;
    for (const java::JavaFault& fault : f.faults) faults += (faults.empty() ? "" : "; ") + std::string(java::kindName(fault.kind));
    values = {f.jadName, f.jarName, f.name, f.vendor, f.version, f.profile, f.configuration, f.screen, midlets,
              f.jarName.empty() ? std::string() : std::to_string(f.jarBytes), f.sha1, faults};
  } catch (const disc::CatalogueError& e) {
    // Both branches must yield exactly one value per kJavaColumns entry, because the loop below
    // indexes `values` by column; the list above must be kept in step with the column names.
    values.assign(std::size(kJavaColumns), std::string());
    values.back() = std::string("unreadable: ") + e.what();
  }
  std::vector<std::pair<std::string, std::string>> fields;
  for (size_t k = 0; k < std::size(kJavaColumns); ++k) fields.emplace_back(kJavaColumns[k], values[k]);
  return fields;
}

// These are the names and order of every item record's fields: listedItems fills its values in
// this order, and listingStart writes the CSV header from it.
const char* const kColumns[] = {"section", "section_caption", "tab", "tab_caption", "category", "item", "title",
                                "description", "folder", "folder_found", "thumbnail", "thumbnail_found", "screenshot",
                                "screenshot_found"};

// Visits categories 1 to kCategoryCount and each of their items in turn, so a listing runs in
// category order, then item order. The `found` helper yields the path the disc resolved, or an
// empty string when nothing exists there; this fills the *_found columns.
std::vector<ListedItem> listedItems(const disc::Disc& disc, const catalog::Catalogue& catalogue) {
  const Captions captions{catalogue};
  std::vector<ListedItem> out;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) {
    const CategoryPlace* p = catalog::homeOf(c);
    for (int i = 1; i <= catalogue.ItemCount(c); ++i) {
      const std::string_view folder = catalogue.Folder(c, i);
      auto found = [&](const std::string& path) {
        const disc::DiscPath resolved = disc.resolve(path);
        return resolved.exists() ? resolved.found : std::string();
      };
      const std::string folderPath = catalog::itemFolderPath(c, folder);
      const std::string thumbnail = catalog::thumbnailPath(c, folder);
      const std::string screenshot = catalog::screenshotPath(c, folder);
      ListedItem item;
      // This array must line up with kColumns. For a category without a home, section and tab are
      // "0" and their captions are empty.
      const std::string values[] = {std::to_string(p ? p->section : 0), p ? captions.section(p->section) : "",
                                    std::to_string(p ? p->tab : 0), p ? captions.tab(p->section, p->tab) : "",
                                    std::to_string(c), std::to_string(i), utf8(catalogue.Title(c, i)),
                                    utf8(catalogue.Description(c, i)), utf8(folderPath), found(folderPath),
                                    utf8(thumbnail), found(thumbnail), utf8(screenshot), found(screenshot)};
      for (size_t k = 0; k < std::size(kColumns); ++k) item.fields.emplace_back(kColumns[k], values[k]);
      // Only a folder that exists gets its files listed. A missing folder, or a file where the
      // folder should be, leaves both `files` and `unreadable` empty.
      const disc::DiscPath resolved = disc.resolve(folderPath);
      if (resolved.exists() && resolved.folder) {
        try {
          item.files = disc.list(resolved);
        } catch (const disc::CatalogueError& e) {
          item.unreadable = std::string("the item's folder cannot be read: ") + e.what();
        }
        // Sorting by name in byte order also runs harmlessly on the empty vector left after a
        // failed listing. Java facts are read only when the listing succeeded.
        std::sort(item.files.begin(), item.files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        if (item.unreadable.empty()) item.java = javaFields(disc, item.files);
      }
      out.push_back(std::move(item));
    }
  }
  return out;
}

}  // namespace

// JSON is returned as built. Any other format, CSV included, takes the text branch, whose lines go
// through terminalLines so disc texts cannot carry control characters; each line keeps its
// newline.
std::string checkReport(const std::string& location, const catalog::Catalogue& catalogue,
                        const std::vector<DiscFault>& faults, ReportFormat format) {
  return format == ReportFormat::Json ? jsonReport(location, faults, catalogue)
                                      : terminalLines(textReport(location, faults, catalogue));
}

// JSON opens an array. Every other format gets a CSV header: an optional disc column, then
// kColumns, kJavaColumns and files, ended by CR LF.
std::string listingStart(ReportFormat format, bool withDisc) {
  if (format == ReportFormat::Json) return "[";
  std::string out = withDisc ? "disc," : "";
  for (const char* column : kColumns) out += std::string(column) + ",";
  for (const char* column : kJavaColumns) out += std::string(column) + ",";
  return out + "files\r\n";
}

// A newline goes before "]" only when a record was written, matching the "\n {" that
// listingRecords puts before each record. Other formats have no trailer.
std::string listingEnd(ReportFormat format, bool anyRecord) {
  return format == ReportFormat::Json ? (anyRecord ? "\n]\n" : "]\n") : std::string();
}

// Loads the disc's catalogue afresh, with the collation locale taken from the environment. `first`
// is shared by every call over a shelf, so commas between records come out right across discs.
std::string listingRecords(const disc::Disc& disc, ReportFormat format, const std::string* discName, bool& first) {
  catalog::Catalogue catalogue;
  catalogue.LoadCatalogue(disc, catalog::collationLocaleFromEnvironment());
  const std::vector<ListedItem> items = listedItems(disc, catalogue);
  std::string out;
  if (format == ReportFormat::Json) {
    for (const ListedItem& item : items) {
      // std::exchange returns the old value and clears `first`, so only the very first record goes
      // without a leading comma.
      out += std::exchange(first, false) ? "\n {" : ",\n {";
      if (discName) out += "\"disc\": " + jsonString(*discName) + ", ";
      for (const auto& [name, value] : item.fields) {
        // Only these four fields are written as bare numbers; every other field, including the
        // *_found ones, is a JSON string.
        const bool number = name == "section" || name == "tab" || name == "category" || name == "item";
        out += "\"" + name + "\": " + (number ? value : jsonString(value)) + ", ";
      }
      // For a folder that could not be listed, "files" is a string with the reason instead of an
      // array, and "java" is left out.
      if (!item.unreadable.empty()) {
        out += "\"files\": " + jsonString(item.unreadable) + "}";
        continue;
      }
      out += "\"files\": [";
      for (size_t f = 0; f < item.files.size(); ++f) {
        const disc::DiscEntry& e = item.files[f];
        out += std::string(f ? ", " : "") + "{\"name\": " + jsonString(e.name) + ", \"folder\": " + (e.folder ? "true" : "false") +
               ", \"size\": " + std::to_string(e.size) + "}";
      }
      out += "]";
      if (!item.java.empty()) {
        out += ", \"java\": {";
        for (size_t k = 0; k < item.java.size(); ++k) {
          const auto& [name, value] = item.java[k];
          // jar_size is bare only when it has a value, because an empty bare value would not be
          // valid JSON; when empty it is written as "".
          const bool number = name == "jar_size" && !value.empty();
          out += std::string(k ? ", " : "") + "\"" + name + "\": " + (number ? value : jsonString(value));
        }
        out += "}";
      }
      out += "}";
    }
    return out;
  }
  for (const ListedItem& item : items) {
    // In CSV every item clears `first`. The Java columns are blank when the item has no Java
    // facts. The files column begins with any unreadable reason; each folder is then written with
    // a trailing "/" and each file with a space and its size, for example "game.jad 512; res/".
    first = false;
    if (discName) out += csvField(*discName) + ",";
    for (const auto& field : item.fields) out += csvField(field.second) + ",";
    for (size_t k = 0; k < std::size(kJavaColumns); ++k) out += csvField(item.java.empty() ? std::string() : item.java[k].second) + ",";
    std::string files = item.unreadable;
    for (const disc::DiscEntry& e : item.files) {
      files += (files.empty() ? "" : "; ") + e.name + (e.folder ? "/" : " " + std::to_string(e.size));
    }
    out += csvField(files) + "\r\n";
  }
  return out;
}

// A single disc is listed without a disc column; `!first` tells listingEnd whether any record was
// written.
std::string listing(const disc::Disc& disc, ReportFormat format) {
  bool first = true;
  std::string out = listingStart(format, false);
  out += listingRecords(disc, format, nullptr, first);
  return out + listingEnd(format, !first);
}

}  // namespace report
