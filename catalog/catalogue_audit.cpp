/*
 * Turns the trace of the catalogue's load into a list of faults for disc authors, without reading
 * any file again. A first pass over the catalogue files reports files it could not read, and menu
 * or about files that were empty. The same pass builds a table giving the file and 1-based line
 * number of every database line. The second pass takes the trace's database lines in that same
 * order and reports at most one fault per line, trying the checks in a fixed order. So the trace
 * must list the databases' lines file by file, trace.lines[f] of them for each readable file.
 */
#include "catalog/catalogue_audit.h"

#include <algorithm>

#include "catalog/catalogue.h"
#include "catalog/record.h"
#include "disc/cp1251.h"

namespace catalog {
namespace {

DiscFault fault(std::string kind, const std::string& file, size_t line, std::string message) {
  DiscFault f;
  f.kind = std::move(kind);
  f.file = file;
  f.line = line;
  f.message = std::move(message);
  return f;
}

// What the window misses without the catalogue file `f` (kCatalogueFiles' order: the record
// databases, the menu, the two about files).
std::string consequence(size_t f) {
  if (f < kRecordDatabaseCount) return "its items are missing";
  if (f == kRecordDatabaseCount) return "the sections and tabs have no captions";
  // Beyond the menu, the next file is the manuals' about file and any later one the melodies'
  // about file; with two about files, f is never larger than kRecordDatabaseCount + 2.
  return f == kRecordDatabaseCount + 1 ? "the manuals section shows no text" : "the melodies show no description";
}

}  // namespace

std::vector<DiscFault> auditCatalogueFiles(const LoadTrace& trace) {
  std::vector<DiscFault> faults;
  std::vector<std::pair<size_t, size_t>> origin;  // of each database line: file, line number
  for (size_t f = 0; f < kCatalogueFiles.size(); ++f) {
    const std::string file(kCatalogueFiles[f]);
    if (!trace.unreadable[f].empty()) {
      faults.push_back(fault("file-unreadable", file, 0, trace.unreadable[f] + ": taken as empty, so " + consequence(f)));
      continue;
    }
    // An empty database is a category left for later; an empty menu or about file shows as a fault.
    if (trace.lines[f] == 0 && f >= kRecordDatabaseCount) faults.push_back(fault("file-empty", file, 0, "empty, so " + consequence(f)));
    if (f >= kRecordDatabaseCount) continue;
    // Line numbers start at 1; a database of three lines adds (f, 1), (f, 2) and (f, 3).
    for (size_t n = 0; n < trace.lines[f]; ++n) origin.emplace_back(f, n + 1);
  }
  const LineList& lines = trace.databaseLines;
  const std::vector<bool>& isKept = trace.kept;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string file(kCatalogueFiles[origin[i].first]);
    const size_t number = origin[i].second;
    const Record record(lines[i]);
    // Only the first matching case is reported: an empty line is never also reported as an unknown
    // code, and a repeated line is never checked for missing fields.
    if (lines[i].empty()) {
      faults.push_back(fault("line-empty", file, number, "an empty line gives no item"));
    } else if (!categoryOfCode(record.code())) {
      faults.push_back(fault("line-unknown-code", file, number,
                             "unknown code \"" + disc::cp1251ToUtf8(record.code().substr(0, 20)) + "\": the line gives no item"));
    } else if (!isKept[i]) {
      // A false entry in trace.kept marks a line the load merged with an earlier one that differs
      // only in letter case.
      faults.push_back(fault("line-repeat", file, number, "repeats an earlier line (letter case ignored): one item for both"));
    } else if (record.title().empty() || record.folder().empty() || record.description().empty()) {
      // Only the first empty field is named: with both title and folder empty, the message says
      // "no title".
      const char* missing = record.title().empty() ? "title" : record.folder().empty() ? "folder" : "description";
      faults.push_back(fault("line-too-few-fields", file, number,
                             std::string("no ") + missing + " (fields are code@title@folder@description)"));
    }
  }
  return faults;
}

}  // namespace catalog
