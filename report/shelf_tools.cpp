// --check and --list over one disc or a shelf of them. Whatever cannot be read is one line on
// `err` and the rest goes on; the status then says so (grep's convention: 2 where anything could
// not be read, whatever else was printed).
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>

#include "catalog/collation.h"
#include "disc/catalogue_error.h"
#include "report/disc_check.h"
#include "report/report_text.h"
#include "report/shelf.h"

namespace report {
namespace {

// The disc, or nothing when the location is none: then a refusal on `err`, as for the window.
std::unique_ptr<disc::Disc> openForTool(const std::string& location, std::FILE* err) {
  try {
    return disc::openDisc(location);
  } catch (const disc::CatalogueError& e) {
    std::fprintf(err, "disc-catalog: %s. Try 'disc-catalog --help'.\n", terminalText(e.what()).c_str());
    return nullptr;
  }
}

// Runs a tool's body: whatever it throws (a damaged disc too large for memory, say) is one line
// on `err` and status 2, never an abort.
template <typename Body>
int guarded(const std::string& location, std::FILE* err, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    sayPassedOver(err, location, "not enough memory to read the disc");
  } catch (const std::exception& e) {
    sayPassedOver(err, location, e.what());
  }
  return 2;
}

bool anyFault(const std::vector<catalog::DiscFault>& faults) {
  return std::any_of(faults.begin(), faults.end(), [](const catalog::DiscFault& f) { return !f.note; });
}

// The report of one disc, opened already, into `report`; 0 clean, 1 with faults.
int checkOne(const disc::Disc& disc, const std::string& location, ReportFormat format, std::string& report, std::FILE* err) {
  catalog::Catalogue catalogue;
  const auto faults = checkDisc(disc, catalog::collationLocaleFromEnvironment(), catalogue, ::isatty(::fileno(err)) ? err : nullptr);
  report = checkReport(location, catalogue, faults, format);
  return anyFault(faults) ? 1 : 0;
}

// A single location that is a disc, or that holds none: it is read as one disc, as it always was.
bool oneDisc(const std::vector<std::string>& locations, const Shelf* shelf) {
  if (locations.size() != 1) return false;
  const std::string& first = locations.front();
  if (!std::filesystem::is_directory(first) || isDiscFolder(first)) return true;
  return shelf && shelf->discs.empty() && shelf->passedOver == 0;
}

int listOneDisc(const std::string& location, ReportFormat format, std::FILE* out, std::FILE* err) {
  const std::unique_ptr<disc::Disc> disc = openForTool(location, err);
  if (!disc) return 2;
  std::string text;
  try {
    text = listing(*disc, format);
  } catch (const disc::CatalogueError& e) {
    // A folder without the catalogue is no disc: refused, as a file that is no image is.
    std::fprintf(err, "disc-catalog: %s: not a disc (%s: no catalogue folder DB). Try 'disc-catalog --help'.\n",
                 terminalText(location).c_str(), terminalText(e.what()).c_str());
    return 2;
  }
  writeOut(text, out);
  return 0;
}

}  // namespace

int runCheck(const std::vector<std::string>& locations, ReportFormat format, std::FILE* out, std::FILE* err) {
  const auto checkAlone = [&](const std::string& location) {
    return guarded(location, err, [&] {
      const std::unique_ptr<disc::Disc> disc = openForTool(location, err);
      if (!disc) return 2;
      std::string report;
      const int status = checkOne(*disc, location, format, report, err);
      std::fwrite(report.data(), 1, report.size(), out);
      return status;
    });
  };
  if (oneDisc(locations, nullptr)) return checkAlone(locations.front());
  const Shelf shelf = discsOnShelf(locations, err);
  if (oneDisc(locations, &shelf)) return checkAlone(locations.front());

  // One report a disc, in the shelf's order; JSON as an array of them.
  size_t clean = 0, withFaults = 0, unreadable = 0;
  if (format == ReportFormat::Json) std::fputs("[\n", out);
  for (const std::string& location : shelf.discs) {
    std::string report;
    const int status = guarded(location, err, [&] { return checkOne(*disc::openDisc(location), location, format, report, err); });
    if (status == 2) {
      ++unreadable;
      continue;
    }
    if (clean + withFaults) std::fputs(format == ReportFormat::Json ? ",\n" : "\n", out);
    if (format == ReportFormat::Json) report.pop_back();  // its line's end: the array's comma comes first
    std::fwrite(report.data(), 1, report.size(), out);
    (status == 0 ? clean : withFaults) += 1;
  }
  if (format == ReportFormat::Json) std::fputs(clean + withFaults ? "\n]\n" : "]\n", out);
  unreadable += shelf.passedOver;
  if (format == ReportFormat::Text) {
    std::fprintf(out, "%sshelf: %zu discs checked: %zu clean, %zu with faults; %zu could not be read\n",
                 clean + withFaults ? "\n" : "", clean + withFaults, clean, withFaults, unreadable);
  }
  if (shelf.discs.empty() && shelf.passedOver == 0) std::fprintf(err, "disc-catalog: no disc found\n");
  return unreadable || clean + withFaults == 0 ? 2 : withFaults ? 1 : 0;
}

int runList(const std::vector<std::string>& locations, ReportFormat format, std::FILE* out, std::FILE* err) {
  const std::string& first = locations.front();
  if (oneDisc(locations, nullptr)) return guarded(first, err, [&] { return listOneDisc(first, format, out, err); });
  const Shelf shelf = discsOnShelf(locations, err);
  if (shelf.discs.empty() && shelf.passedOver == 0) {
    std::fprintf(err, "disc-catalog: %s: not a disc, nor a folder of discs (no catalogue folder DB found). Try "
                 "'disc-catalog --help'.\n", locations.size() == 1 ? terminalText(first).c_str() : "the folders given");
    return 2;
  }
  // One document: each disc's records as soon as it is read; a disc that cannot be is one line.
  std::fputs(listingStart(format, true).c_str(), out);
  bool none = true;
  size_t unreadable = shelf.passedOver;
  for (const std::string& location : shelf.discs) {
    const int status = guarded(location, err, [&] {
      const std::unique_ptr<disc::Disc> disc = disc::openDisc(location);
      const std::string records = listingRecords(*disc, format, &location, none);
      writeOut(records, out);
      return 0;
    });
    if (status != 0) ++unreadable;
  }
  std::fputs(listingEnd(format, !none).c_str(), out);
  return unreadable ? 2 : 0;
}

}  // namespace report
