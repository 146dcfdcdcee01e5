/*
 * Turns descriptor bytes into Attributes: descriptorText makes them UTF-8, linesOf cuts them at
 * any line end, and addLine splits each line at its first colon. readJad takes every line, while
 * readManifest first joins continuation lines and stops at the first empty line. midletsOf then
 * reads the numbered MIDlet attributes out of either.
 */
#include "java/descriptor.h"

#include <algorithm>
#include <utility>

#include "disc/cp1251.h"

namespace java {
namespace {

// The lines of `text`, whatever ends them.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one end and gives no empty line; two ends in a row give an empty line, which
    // readManifest takes as its section's end.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line with no line end is kept; a final line end adds no empty line after it.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

void addLine(Attributes& attributes, std::string_view line) {
  const size_t colon = line.find(':');
  // The first colon splits, so a value may itself hold colons, as a URL does.
  if (colon == std::string_view::npos || colon == 0) return;
  const std::string_view key = trimmed(line.substr(0, colon));
  if (key.empty()) return;
  attributes.add(std::string(key), std::string(trimmed(line.substr(colon + 1))));
}

}  // namespace

std::optional<std::string_view> Attributes::get(std::string_view key) const {
  const auto found = index_.find(key);
  if (found == index_.end()) return std::nullopt;
  return std::string_view(pairs_[found->second].second);
}

void Attributes::add(std::string key, std::string value) {
  // The repeat test comes before the bound, so a repeated key met past the bound does not set
  // overBound.
  if (index_.contains(key)) return;  // the first of a repeated key holds
  if (pairs_.size() == kMaxAttributes) {
    overBound_ = true;
    return;
  }
  index_.emplace(key, pairs_.size());
  pairs_.emplace_back(std::move(key), std::move(value));
}

std::string descriptorText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // Valid UTF-8 is kept as it is; anything else is converted from windows-1251.
  if (disc::isUtf8(bytes)) return std::string(bytes);
  return disc::cp1251ToUtf8(bytes);
}

Attributes readJad(std::string_view bytes) {
  const std::string text = descriptorText(bytes);
  Attributes attributes;
  for (const std::string_view line : linesOf(text)) addLine(attributes, line);
  return attributes;
}

Attributes readManifest(std::string_view bytes) {
  const std::string text = descriptorText(bytes);
  Attributes attributes;
  std::string logical;
  bool any = false;
  for (const std::string_view line : linesOf(text)) {
    if (line.empty()) break;  // the main section ends
    // One leading space is dropped and the rest appended: "MIDlet-1: Game, /i" then " con.png,
    // Main" give "MIDlet-1: Game, /icon.png, Main". A spaced first line has nothing to continue
    // and starts a logical line.
    if (line.front() == ' ' && any) {
      logical.append(line.substr(1));
      continue;
    }
    // A logical line is only complete when the next one starts, so it is added here, and the last
    // one after the loop.
    if (any) addLine(attributes, logical);
    logical.assign(line);
    any = true;
  }
  if (any) addLine(attributes, logical);
  return attributes;
}

std::vector<MidletEntry> midletsOf(const Attributes& attributes) {
  std::vector<MidletEntry> midlets;
  // Numbers run from 1 and stop at the first missing one: with MIDlet-1 and MIDlet-3, only the
  // first is read.
  for (int n = 1;; ++n) {
    const std::optional<std::string_view> value = attributes.get("MIDlet-" + std::to_string(n));
    if (!value) break;
    MidletEntry entry;
    std::string* fields[] = {&entry.name, &entry.icon, &entry.className};
    size_t start = 0;
    for (int k = 0; k < 3; ++k) {
      // Only the first two commas split: "Chess, /c.png, a.Main" gives name, icon and class, the
      // class keeping any further commas; fewer commas leave the later fields empty.
      const size_t comma = k < 2 ? value->find(',', start) : std::string_view::npos;
      *fields[k] = std::string(trimmed(value->substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    midlets.push_back(std::move(entry));
  }
  return midlets;
}

}  // namespace java
