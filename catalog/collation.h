#pragma once
// The order of the catalogue: the user's locale, letter case ignored (ICU strength "secondary",
// so accents still count), applied to the windows-1251 lines as Unicode.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

namespace catalog {

// The ICU locale for a POSIX locale name: "ru_RU.UTF-8" and "ru_RU.CP1251@x" give "ru_RU"; an
// empty name, "C", "POSIX" and "C.<codeset>" give "root". ICU would map the C locale to
// en_US_POSIX, whose tailoring makes letter case a primary difference.
std::string icuLocaleForPosixLocale(std::string_view posix);

// The collation locale as the C library reads it from the environment: the first non-empty of
// LC_ALL, LC_COLLATE and LANG.
std::string collationLocaleFromEnvironment();

class CaseInsensitiveOrder {
 public:
  explicit CaseInsensitiveOrder(const std::string& icuLocale);
  ~CaseInsensitiveOrder();
  CaseInsensitiveOrder(const CaseInsensitiveOrder&) = delete;
  CaseInsensitiveOrder& operator=(const CaseInsensitiveOrder&) = delete;

  // < 0, 0 or > 0 as a sorts before, equal to or after b.
  int compare(std::string_view a, std::string_view b) const;

  // The positions of the distinct lines in ascending order. Two lines are the same line when they
  // are equal after case folding; of those only the first one (the lowest position) is kept.
  // Lines that compare equal but are not the same line all stay, in reading order.
  std::vector<size_t> sortDistinct(std::span<const std::string_view> lines) const;

 private:
  UCollator* collator_;
};

}  // namespace catalog
