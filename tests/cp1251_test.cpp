#include "disc/cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, ConvertsBothWays) {
  const std::string bytes = "\xCD\xE5\xF2 \xF1\xEA\xF0\xE8\xED\xF8\xEE\xF2\xE0";
  EXPECT_EQ(disc::cp1251ToUtf8(bytes), "Нет скриншота");
  EXPECT_EQ(disc::utf8ToCp1251("Нет скриншота"), bytes);
  EXPECT_EQ(disc::cp1251ToUtf16(bytes), u"Нет скриншота");
}

TEST(Cp1251, SingleBytes) {
  EXPECT_EQ(disc::cp1251ToUnicode('A'), u'A');
  EXPECT_EQ(disc::cp1251ToUnicode(0xA8), u'Ё');
  EXPECT_EQ(disc::cp1251ToUnicode(0xB8), u'ё');
  EXPECT_EQ(disc::cp1251ToUnicode(0x88), u'€');
  EXPECT_EQ(disc::cp1251ToUnicode(0xB9), u'№');
  EXPECT_EQ(disc::cp1251ToUnicode(0xFF), u'я');
  EXPECT_EQ(disc::cp1251ToUnicode(0x98), u'\uFFFD');  // the one byte the code page leaves undefined
}

TEST(Cp1251, EveryDefinedByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    // Skipped because 0x98 becomes U+FFFD, which has no byte of its own and so comes back as "?"
    // rather than as 0x98.
    if (b == 0x98) continue;
    EXPECT_EQ(disc::utf8ToCp1251(disc::cp1251ToUtf8(byte)), byte) << b;
  }
}

TEST(Cp1251, UnmappableBecomesQuestionMark) {
  EXPECT_EQ(disc::utf8ToCp1251("a日b😀c"), "a?b?c");
  EXPECT_EQ(disc::utf8ToCp1251("\xFF\xFE"), "??");
}

}  // namespace
