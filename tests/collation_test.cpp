#include "catalog/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>

#include "disc_fixture.h"

namespace {

using catalog::CaseInsensitiveOrder;
using testing_disc::cp;

TEST(Collation, PosixLocaleNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "root"},           {"C", "root"},         {"POSIX", "root"},          {"C.UTF-8", "root"},
      {"ru_RU.UTF-8", "ru_RU"}, {"ru_RU.CP1251", "ru_RU"}, {"de_DE@euro", "de_DE"}, {"uk_UA", "uk_UA"},
  };
  for (const auto& [posix, icu] : cases) EXPECT_EQ(catalog::icuLocaleForPosixLocale(posix), icu) << posix;
}

class Environment {
 public:
  ~Environment() {
    for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  void set(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Collation, LocaleFromTheEnvironmentAsTheCLibraryReadsIt) {
  Environment env;
  env.set("LC_ALL", nullptr);
  env.set("LC_COLLATE", nullptr);
  env.set("LANG", nullptr);
  EXPECT_EQ(catalog::collationLocaleFromEnvironment(), "root");
  env.set("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(catalog::collationLocaleFromEnvironment(), "ru_RU");
  env.set("LC_COLLATE", "uk_UA.UTF-8");
  EXPECT_EQ(catalog::collationLocaleFromEnvironment(), "uk_UA");
  env.set("LC_ALL", "C");
  EXPECT_EQ(catalog::collationLocaleFromEnvironment(), "root");
  env.set("LC_ALL", "");  // empty counts as unset
  EXPECT_EQ(catalog::collationLocaleFromEnvironment(), "uk_UA");
}

TEST(Collation, LetterCaseIsIgnoredAccentsAreNot) {
  for (const char* locale : {"root", "ru_RU", "en_US"}) {
    const CaseInsensitiveOrder order(locale);
    EXPECT_EQ(order.compare("abc", "ABC"), 0) << locale;
    EXPECT_EQ(order.compare(cp("Привет, мир"), cp("ПРИВЕТ, МИР")), 0) << locale;
    EXPECT_EQ(order.compare(cp("ёлка"), cp("ЁЛКА")), 0) << locale;
    EXPECT_NE(order.compare(cp("елка"), cp("ёлка")), 0) << locale;
    EXPECT_LT(order.compare(cp("арбуз"), cp("Банан")), 0) << locale;
    EXPECT_LT(order.compare("", "1"), 0) << locale;
  }
}

std::vector<std::string> sortedDistinct(const std::vector<std::string>& lines, const char* locale = "root") {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  std::vector<std::string> out;
  for (const size_t i : CaseInsensitiveOrder(locale).sortDistinct(views)) out.push_back(lines[i]);
  return out;
}

TEST(Collation, SortDistinctKeepsTheFirstOfEqualLines) {
  const std::vector<std::string> lines = {cp("2@Яблоко"), cp("1@груша"), "", cp("1@ГРУША"), cp("2@Яблоко"),
                                          cp("1@Груша@x"), "", cp("1@апельсин")};
  const std::vector<std::string> expected = {"", cp("1@апельсин"), cp("1@груша"), cp("1@Груша@x"), cp("2@Яблоко")};
  EXPECT_EQ(sortedDistinct(lines), expected);
}

TEST(Collation, SortDistinctOfNothing) { EXPECT_TRUE(sortedDistinct({}).empty()); }

// Enough lines to be split over threads and merged: the result must equal a plain stable sort
// with one comparison per pair, followed by dropping equal neighbours.
TEST(Collation, LargeInputMatchesPairwiseSort) {
  const char* words[] = {"мир", "Мир", "МИР", "мир!", "ёж", "Ёж", "еж", "apple", "Apple", "zebra", "Зебра", "1", "10", "9"};
  std::mt19937 random(42);
  std::vector<std::string> lines;
  for (int i = 0; i < 60000; ++i) {
    std::string line = std::to_string(random() % 19) + "@" + words[random() % std::size(words)] + " " +
                       words[random() % std::size(words)] + " " + std::to_string(random() % 300);
    lines.push_back(cp(line));
  }

  const CaseInsensitiveOrder order("ru_RU");
  std::vector<size_t> expected(lines.size());
  std::iota(expected.begin(), expected.end(), 0);
  std::stable_sort(expected.begin(), expected.end(), [&](size_t a, size_t b) { return order.compare(lines[a], lines[b]) < 0; });
  expected.erase(std::unique(expected.begin(), expected.end(),
                             [&](size_t a, size_t b) { return order.compare(lines[a], lines[b]) == 0; }),
                 expected.end());

  const std::vector<std::string_view> views(lines.begin(), lines.end());
  EXPECT_EQ(order.sortDistinct(views), expected);
}

}  // namespace
