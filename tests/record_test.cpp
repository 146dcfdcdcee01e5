/*
 * Checks catalog::Record, which splits one catalogue line at every '@' into fields numbered from 1
 * (code, title, folder, description), trims nothing, keeps at most 18 fields and reads any other
 * field number as empty, and the two-way mapping between category numbers and one-character codes.
 */
#include "catalog/record.h"

#include <gtest/gtest.h>

namespace {

using catalog::Record;

TEST(Record, SplitsAtEveryAtSign) {
  const Record r("5@Title@@");
  EXPECT_EQ(r.code(), "5");
  EXPECT_EQ(r.title(), "Title");
  EXPECT_EQ(r.folder(), "");
  EXPECT_EQ(r.description(), "");
  EXPECT_EQ(r.field(5), "");
}

TEST(Record, LineWithoutAtSignIsFieldOne) {
  const Record r("3");
  EXPECT_EQ(r.code(), "3");
  EXPECT_EQ(r.title(), "");
  EXPECT_EQ(catalog::categoryOfCode(r.code()), 3);
}

TEST(Record, NothingIsTrimmed) {
  const Record r(" 1 @ a @b ");
  EXPECT_EQ(r.code(), " 1 ");
  EXPECT_EQ(r.title(), " a ");
  EXPECT_EQ(r.folder(), "b ");
}

TEST(Record, EighteenFieldsAndNoMore) {
  std::string line = "1";
  for (int f = 2; f <= 20; ++f) line += "@f" + std::to_string(f);
  const Record r(line);
  EXPECT_EQ(r.field(18), "f18");
  EXPECT_EQ(r.field(19), "");
  EXPECT_EQ(r.field(0), "");
  // Fields past the fourth change nothing the window uses.
  const Record cut("1@f2@f3@f4");
  EXPECT_EQ(r.title(), cut.title());
  EXPECT_EQ(r.folder(), cut.folder());
  EXPECT_EQ(r.description(), cut.description());
}

TEST(Record, CategoryCodes) {
  // The code of category c is codes[c - 1]: digits, then letters with J left out, which the loop
  // below confirms is no code.
  const char* codes = "123456789ABCDEFGHIK";
  for (int c = 1; c <= catalog::kCategoryCount; ++c) {
    EXPECT_EQ(catalog::categoryOfCode(std::string(1, codes[c - 1])), c);
    EXPECT_EQ(catalog::codeOfCategory(c), codes[c - 1]);
  }
  for (const char* notACode : {"J", "a", "k", "0", "1 ", " 1", "10", "", "@"}) {
    EXPECT_EQ(catalog::categoryOfCode(notACode), 0) << '"' << notACode << '"';
  }
}

}  // namespace
