#pragma once
// A record line of a database: fields 1..18 split at every "@", no quoting, nothing trimmed.
#include <array>
#include <string_view>

namespace catalog {

inline constexpr int kFieldCount = 18;
inline constexpr int kCategoryCount = 19;

class Record {
 public:
  explicit Record(std::string_view line);

  // Field n, 1..18; a field the line does not reach, or n outside 1..18, is empty.
  std::string_view field(int n) const;

  std::string_view code() const { return field(1); }
  std::string_view title() const { return field(2); }
  std::string_view folder() const { return field(3); }
  std::string_view description() const { return field(4); }

 private:
  std::array<std::string_view, kFieldCount> fields_{};
};

// The category 1..19 whose one-character code ("1".."9", "A".."I", "K") field 1 equals
// byte for byte; 0 for anything else.
int categoryOfCode(std::string_view code);

// The code character of category 1..19.
char codeOfCategory(int category);

}  // namespace catalog
