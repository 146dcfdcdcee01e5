#pragma once
// The name rules every kind of disc shares: a Windows path cut into the components it names, and
// the lookup of one component among a folder's entries, letter case ignored where the exact name
// is missing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

// The components of a relative Windows path, in UTF-8, with "." and ".." applied; nullopt when
// the path is not confined to the root.
std::optional<std::vector<std::string>> confinedComponents(std::string_view windowsPath);

// Offered a folder's entries one by one, keeps the one that names `wanted`: the exact name if
// there is one, else the first entry in byte order that equals it under case folding. Names that
// are not UTF-8 are read as windows-1251 (a disc mounted without name conversion).
class NameMatch {
 public:
  explicit NameMatch(std::string_view wanted);
  // True once the exact name was offered.
  bool offer(std::string_view candidate);
  const std::optional<std::string>& best() const { return best_; }

 private:
  std::string wanted_;
  std::u16string folded_;  // computed on the first candidate that is not the exact name
  std::optional<std::string> best_;
  bool exact_ = false;
};

}  // namespace catalog
