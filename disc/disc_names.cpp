/*
 * Cuts a relative Windows path into UTF-8 components and checks them against bounds no disc path
 * exceeds, and matches and orders names with letter case aside. Names are read as UTF-8 where they
 * decode, else as windows-1251, then case-folded. NameMatch keeps an exact match over a folded
 * one, and firstFileEndingIn picks by nameBefore's order.
 */
#include "disc/disc_names.h"

#include <algorithm>

#include "disc/case_fold.h"
#include "disc/cp1251.h"

namespace disc {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::u16string nameAsText(std::string_view name) {
  std::optional<std::u16string> wide = utf8ToUtf16(name);
  return wide ? std::move(*wide) : cp1251ToUtf16(name);
}

}  // namespace

std::optional<std::vector<std::string>> confinedComponents(std::string_view path) {
  if (!path.empty() && isSeparator(path.front())) return std::nullopt;  // rooted or UNC
  std::vector<std::string> out;
  size_t start = 0;
  // The `<=` also visits the part after a trailing separator: "a\" gives "a", then "", which is
  // dropped.
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    std::string_view part = path.substr(start, end - start);
    start = end + 1;

    if (part.find(':') != std::string_view::npos || part.find('\0') != std::string_view::npos)
      return std::nullopt;  // a drive letter, or a name Windows itself would refuse
    if (part == "..") {
      // A ".." with nothing left to pop would climb above the root: "a\..\.." is refused.
      if (out.empty()) return std::nullopt;
      out.pop_back();
      continue;
    }
    while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.remove_suffix(1);
    if (part.empty()) continue;  // "", "." and names of dots and spaces only
    out.push_back(cp1251ToUtf8(part));
  }
  return out;
}

bool beyondAnyDisc(const std::vector<std::string>& components) {
  if (components.size() > kMaxPathComponents) return true;
  size_t bytes = 0;
  // Each name counts one more byte for its separator: {"ab", "c"} is 5 bytes.
  for (const std::string& name : components) bytes += name.size() + 1;
  return bytes > kMaxPathBytes;
}

NameMatch::NameMatch(std::string_view wanted) : wanted_(wanted) {}

bool NameMatch::offer(std::string_view candidate) {
  if (exact_) return true;
  if (candidate == wanted_) {
    best_ = std::string(candidate);
    exact_ = true;
    return true;
  }
  // A candidate not before the kept one in byte order cannot replace it, so its fold is skipped.
  if (best_ && candidate >= *best_) return false;
  if (folded_.empty()) folded_ = foldedName(wanted_);
  if (foldedName(candidate) == folded_) best_ = std::string(candidate);
  return false;
}

std::u16string foldedName(std::string_view name) { return caseFolded(nameAsText(name)); }

bool nameBefore(std::string_view a, std::string_view b) {
  const std::u16string foldedA = foldedName(a), foldedB = foldedName(b);
  if (foldedA != foldedB) return foldedA < foldedB;
  // Folded ties go by bytes, so "A.MID" comes before "a.mid" and the order is total.
  return a < b;
}

bool hasSuffix(std::string_view name, std::string_view suffix) {
  // A name no longer than the suffix never matches: ".mid" alone is not taken.
  if (name.size() <= suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), suffix.end(), [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  });
}

std::optional<DiscEntry> firstFileEndingIn(const std::vector<DiscEntry>& entries, std::initializer_list<std::string_view> suffixes) {
  const DiscEntry* first = nullptr;
  for (const DiscEntry& entry : entries) {
    if (entry.folder || std::none_of(suffixes.begin(), suffixes.end(), [&](std::string_view s) { return hasSuffix(entry.name, s); })) {
      continue;
    }
    if (!first || nameBefore(entry.name, first->name)) first = &entry;
  }
  if (!first) return std::nullopt;
  return *first;
}

}  // namespace disc
