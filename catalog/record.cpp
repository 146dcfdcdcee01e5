/*
 * Splits a record line into its eighteen "@"-separated fields and converts between one-character
 * category codes and category numbers 1..19, both through the one code string.
 */
#include "catalog/record.h"

namespace catalog {
namespace {
constexpr std::string_view kCodes = "123456789ABCDEFGHIK";
}

Record::Record(std::string_view line) {
  size_t start = 0;
  for (int f = 0; f < kFieldCount; ++f) {
    const size_t at = line.find('@', start);
    fields_[f] = line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  // Whatever follows the 18th field's end is beyond the table and is ignored.
}

std::string_view Record::field(int n) const {
  return (n >= 1 && n <= kFieldCount) ? fields_[n - 1] : std::string_view{};
}

int categoryOfCode(std::string_view code) {
  if (code.size() != 1) return 0;
  const size_t at = kCodes.find(code[0]);
  // A code's category is its index in kCodes plus one. For example, "A" sits at index 9, so it is
  // category 10, and codeOfCategory(10) gives 'A' back.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

char codeOfCategory(int category) {
  return (category >= 1 && category <= kCategoryCount) ? kCodes[category - 1] : '\0';
}

}  // namespace catalog
