/*
 * Tests the collation layer: turning POSIX locale names and the environment into ICU locale names,
 * and CaseInsensitiveOrder, whose compare ignores letter case and whose sortDistinct returns the
 * indices of input lines in sorted order with letter-case repeats removed. The Environment guard
 * changes variables and restores them, so the locale tests leave the process as they found it. The
 * expected results treat lines as repeats only when disc::caseFoldedCp1251 folds them to the same
 * bytes, even where the collator ties more lines. A large random input is checked against a plain
 * stable sort built from compare alone.
 */
#include "catalog/collation.h"

#include "disc/case_fold.h"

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
  // Suffixes such as .UTF-8, .CP1251 and @euro are stripped, and empty, C, POSIX and C.UTF-8 all
  // map to root.
  const std::pair<const char*, const char*> cases[] = {
      {"", "root"},           {"C", "root"},         {"POSIX", "root"},          {"C.UTF-8", "root"},
      {"ru_RU.UTF-8", "ru_RU"}, {"ru_RU.CP1251", "ru_RU"}, {"de_DE@euro", "de_DE"}, {"uk_UA", "uk_UA"},
  };
  for (const auto& [posix, icu] : cases) EXPECT_EQ(catalog::icuLocaleForPosixLocale(posix), icu) << posix;
}

// Saves each variable's value, or its absence, only before its first change, so the destructor
// restores the value from before the test however often the name is set.
class Environment {
 public:
  ~Environment() {
    // A saved nullopt means the variable was unset, so it is removed instead of being set to an
    // empty value.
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
  // With nothing set the result is root; then LANG, LC_COLLATE and LC_ALL each take precedence
  // over the ones before them.
  EXPECT_EQ(catalog::collationLocaleFromEnvironment(), "root");
  env.set("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(catalog::collationLocaleFromEnvironment(), "ru_RU");
  env.set("LC_COLLATE", "uk_UA.UTF-8");
  EXPECT_EQ(catalog::collationLocaleFromEnvironment(), "uk_UA");
  // LC_ALL=C wins over LC_COLLATE and maps to root.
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
    // е and ё stay different letters, so the two words compare unequal.
    EXPECT_NE(order.compare(cp("елка"), cp("ёлка")), 0) << locale;
    // Order is alphabetic, not by case: lower-case арбуз comes before capital Банан.
    EXPECT_LT(order.compare(cp("арбуз"), cp("Банан")), 0) << locale;
    EXPECT_LT(order.compare("", "1"), 0) << locale;
  }
}

// Maps the returned indices back to the input strings, so the result shows which of several equal
// lines was kept.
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
  // Exact duplicates, the upper-case ГРУША and the second empty line collapse into their first
  // occurrence; "1@Груша@x" stays because its extra field makes it a different line.
  EXPECT_EQ(sortedDistinct(lines), expected);
}

// The collator equates more than letter case; only letter case makes two lines one.
TEST(Collation, SortDistinctDropsOnlyLetterCaseRepeats) {
  const std::string shy = "\xAD", nbsp = "\xA0";
  const std::vector<std::string> lines = {
      cp("1@Track №1"), "1@Track No1",  cp("1@TRACK №1"), cp("1@Wait…"), "1@Wait...", "1@Ca" + shy + "t",
      "1@Cat",          "1@a" + nbsp + "b", "1@a b",     cp("1@ЁЛКА"),  cp("1@ёлка"),  cp("1@Елка"),
      cp("1@Brand™"),   "1@BrandTM",    "1@brandtm"};
  std::vector<std::string> kept = sortedDistinct(lines);
  // Both lists are sorted bytewise before comparing, so only which lines survive matters, not
  // their order among lines the collator ties.
  std::sort(kept.begin(), kept.end());
  // Of the 15 lines only "1@TRACK №1", "1@ёлка" and "1@brandtm" go: each repeats an earlier line
  // but for letter case.
  std::vector<std::string> expected = {cp("1@Track №1"), "1@Track No1", cp("1@Wait…"), "1@Wait...", "1@Ca" + shy + "t",
                                       "1@Cat",          "1@a" + nbsp + "b", "1@a b",  cp("1@ЁЛКА"),  cp("1@Елка"),
                                       cp("1@Brand™"),   "1@BrandTM"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);

  // Lines equal to the collator stay in reading order beside each other.
  const std::vector<std::string> run = sortedDistinct({"1@Track No1", cp("1@Track №1"), "1@track no1"});
  // "1@track no1" is dropped as a letter-case repeat of the first line, even though "№1" sits
  // between them.
  EXPECT_EQ(run, (std::vector<std::string>{"1@Track No1", cp("1@Track №1")}));
}

TEST(Collation, SortDistinctOfNothing) { EXPECT_TRUE(sortedDistinct({}).empty()); }

// Enough lines to be split over threads and merged: the result must equal a plain stable sort
// with one comparison per pair, followed by dropping equal neighbours.
TEST(Collation, LargeInputMatchesPairwiseSort) {
  // The words mix case forms, ё and е, and signs the collator may tie, so the sorted lines form
  // many runs of equal lines.
  const char* words[] = {"мир", "Мир", "МИР", "мир!", "ёж", "Ёж", "еж", "apple", "Apple", "zebra", "Зебра", "1", "10", "9",
                         "№1", "No1", "NO1", "…", "..."};
  // A fixed seed gives the same 60000 lines on every run.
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
  // stable_sort keeps reading order among tied lines, the order sortDistinct must reproduce.
  std::stable_sort(expected.begin(), expected.end(), [&](size_t a, size_t b) { return order.compare(lines[a], lines[b]) < 0; });
  // Within each run of lines the collator finds equal, keep the first of each letter-case form.
  std::vector<size_t> distinct;
  for (size_t begin = 0, end = 0; begin < expected.size(); begin = end) {
    end = begin + 1;
    while (end < expected.size() && order.compare(lines[expected[end - 1]], lines[expected[end]]) == 0) ++end;
    for (size_t i = begin; i < end; ++i) {
      bool repeat = false;
      for (size_t j = begin; j < i && !repeat; ++j) {
        // A line is a repeat only if an earlier line in the same run folds to the same bytes.
        repeat = disc::caseFoldedCp1251(lines[expected[j]]) == disc::caseFoldedCp1251(lines[expected[i]]);
      }
      if (!repeat) distinct.push_back(expected[i]);
    }
  }
  expected = distinct;

  const std::vector<std::string_view> views(lines.begin(), lines.end());
  EXPECT_EQ(order.sortDistinct(views), expected);
}

}  // namespace
