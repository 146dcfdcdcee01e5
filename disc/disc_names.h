#pragma once
// The name rules every kind of disc shares: a Windows path cut into the components it names, and
// the lookup of one component among a folder's entries, letter case ignored where the exact name
// is missing.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disc/disc.h"

namespace disc {

// The components of a relative Windows path, in UTF-8, with "." and ".." applied; nullopt when
// the path is not confined to the root.
std::optional<std::vector<std::string>> confinedComponents(std::string_view windowsPath);

// Deeper or longer than a path of any disc (Windows itself stops at 260 characters): such a path
// names nothing and is not walked, so a folder that holds itself cannot be followed for ever.
inline constexpr size_t kMaxPathComponents = 128;
inline constexpr size_t kMaxPathBytes = 4096;
bool beyondAnyDisc(const std::vector<std::string>& components);

// A name with its letter case folded as the lookup folds it: the key two names are the same by.
std::u16string foldedName(std::string_view name);

// Name order as a person sees it: letter case aside (folded as the lookup folds it), then byte by
// byte. The order an item's folder is searched in for its melody or its text.
bool nameBefore(std::string_view a, std::string_view b);

// Whether `name` ends in `suffix` (ASCII, as ".mid"), letter case aside.
bool hasSuffix(std::string_view name, std::string_view suffix);

// Of a folder's `entries`, the first file in name order (nameBefore) whose name ends in one of
// `suffixes`: how an item's melody, its text and its Java suite's files are chosen.
std::optional<DiscEntry> firstFileEndingIn(const std::vector<DiscEntry>& entries, std::initializer_list<std::string_view> suffixes);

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

}  // namespace disc
