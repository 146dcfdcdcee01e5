#pragma once
// `disc-catalog --check [DISC]`: reads the disc as the window would (the same loader, paths and
// picture decoder; no display, no window) and reports every fault a person browsing it would meet,
// one line each, grouped by section and category, then a summary; or all of it as one JSON
// document. And `--list`: the catalogue as CSV or JSON, one record per item.
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalogue.h"
#include "catalog/disc_fault.h"
#include "disc/disc.h"

namespace report {

enum class ReportFormat { Text, Json, Csv };

// Every fault and note of the disc, the disc as a whole first, then by category and item; the
// catalogue it loaded goes to `loaded` for the report's captions and titles.
std::vector<catalog::DiscFault> checkDisc(const disc::Disc& disc, const std::string& collationLocale,
                                          catalog::Catalogue& loaded, std::FILE* progress = nullptr);

// Exit status: 0 clean, 1 faults found, 2 it could not run (the message on `err`). Several discs,
// or a folder of discs (a shelf), give one report a disc (a JSON array of them) and, as text, a
// line for the shelf; 2 where any disc or location could not be read, else 1 where any disc has
// a fault.
int runCheck(const std::vector<std::string>& locations, ReportFormat format, std::FILE* out, std::FILE* err);
// One disc as before; several, or a folder of discs, as one document with the disc first in
// each record; 2 where any disc or location could not be read.
int runList(const std::vector<std::string>& locations, ReportFormat format, std::FILE* out, std::FILE* err);

// The report as printed, for tests.
std::string checkReport(const std::string& location, const catalog::Catalogue& catalogue,
                        const std::vector<catalog::DiscFault>& faults, ReportFormat format);
// Throws CatalogueError when the disc has no catalogue folder; an item's folder that cannot be
// listed has the reason in place of its files.
std::string listing(const disc::Disc& disc, ReportFormat format);
// The parts of a listing of many discs: its start, each disc's records (`first` says whether a
// record came before, and is cleared by the first one), its end.
std::string listingStart(ReportFormat format, bool withDisc);
std::string listingRecords(const disc::Disc& disc, ReportFormat format, const std::string* discName, bool& first);
std::string listingEnd(ReportFormat format, bool anyRecord);

}  // namespace report
