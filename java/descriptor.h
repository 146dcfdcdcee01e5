#pragma once
// The text of a MIDlet's descriptors: the JAD beside the JAR and the JAR's manifest
// (META-INF/MANIFEST.MF). Both are "Key: value" lines; the manifest's lines are at most 72 bytes,
// a longer value going on in lines that start with one space. Both are UTF-8 as the platform
// says, but these discs often wrote them in windows-1251: text that is not valid UTF-8 is read as
// windows-1251. A UTF-8 byte-order mark is skipped; CR LF, LF and CR all end a line.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace java {

class Attributes {
 public:
  // The value of `key` (names are matched exactly, as the platform matches them), UTF-8; the
  // first where a key is repeated.
  std::optional<std::string_view> get(std::string_view key) const;
  std::string value(std::string_view key) const { return std::string(get(key).value_or(std::string_view())); }
  const std::vector<std::pair<std::string, std::string>>& all() const { return pairs_; }
  // Keys given more than once.
  const std::vector<std::string>& repeated() const { return repeated_; }
  void add(std::string key, std::string value);

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::vector<std::string> repeated_;
};

// The bytes as UTF-8 text: a byte-order mark dropped, windows-1251 converted.
std::string descriptorText(std::string_view bytes);

// A JAD: every "Key: value" line; lines without a colon are passed over.
Attributes readJad(std::string_view bytes);
// A manifest's main section (up to its first empty line), continuation lines joined.
Attributes readManifest(std::string_view bytes);

// One MIDlet of a suite, from "MIDlet-<n>: name, icon, class".
struct MidletEntry {
  std::string name, icon, className;
};
std::vector<MidletEntry> midletsOf(const Attributes& attributes);

}  // namespace java
