/*
 * Checks catalog::splitLinesInPlace, which compacts a byte buffer in place and returns views of
 * its lines. The table sets the rules. LF and CRLF end a line, a lone CR is removed and ends
 * nothing, and a final break adds no line. Ctrl+Z cuts off the rest of its line, and at the start
 * of a line it ends the file. NUL and high bytes stay text. Two more tests show that lines have no
 * length limit and that the views point into the rewritten buffer.
 */
#include "catalog/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Takes the bytes by value because the splitter rewrites them. Each view is copied into a string
// before the buffer goes out of scope.
Lines split(std::string bytes) {
  Lines out;
  for (const std::string_view line : catalog::splitLinesInPlace(bytes.data(), bytes.size())) out.emplace_back(line);
  return out;
}

struct LineCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

// Makes gtest print only the case name, not the raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineRules : public testing::TestWithParam<LineCase> {};

TEST_P(LineRules, CutsTheFileIntoLines) { EXPECT_EQ(split(GetParam().bytes), GetParam().lines); }

using namespace std::string_literals;

// The generator turns each case's name into the test's suffix, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, LineRules,
    testing::Values(
        LineCase{"lf", "one\ntwo\n", {"one", "two"}},
        LineCase{"crlf_reads_like_lf", "one\r\ntwo\r\n", {"one", "two"}},
        LineCase{"lone_cr_is_dropped_and_ends_nothing", "on\re\rtwo\nthree", {"onetwo", "three"}},
        LineCase{"cr_cr_lf", "one\r\r\ntwo", {"one", "two"}},
        LineCase{"cr_at_end_of_file", "one\r", {"one"}},
        LineCase{"last_line_without_break", "one\ntwo", {"one", "two"}},
        LineCase{"final_break_adds_no_line", "one\n", {"one"}},
        LineCase{"empty_file", "", {}},
        LineCase{"only_a_break", "\r\n", {""}},
        LineCase{"empty_lines_are_kept", "\n\none\n\n", {"", "", "one", ""}},
        LineCase{"ctrl_z_ends_the_text_of_its_line", "ab\x1A" "cd\r\nef\n", {"ab", "ef"}},
        LineCase{"ctrl_z_starting_a_line_ends_the_file", "one\ntwo\n\x1A" "three\nfour\n", {"one", "two"}},
        LineCase{"ctrl_z_first_byte", "\x1A" "one\n", {}},
        LineCase{"nul_and_high_bytes_are_text", "a\0b\xFF\x98\n"s, {"a\0b\xFF\x98"s}},
        LineCase{"at_signs_untouched", "1@a@b\n", {"1@a@b"}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(LineRules, LineHasNoLengthLimit) {
  std::string big(3'000'000, 'x');
  // 3,000,000 x's with one CR removed leaves a first line of 2,999,999.
  big[1'000'000] = '\r';  // dropped from the middle of the long line
  const Lines lines = split(big + "\r\nshort");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 2'999'999u);
  EXPECT_EQ(lines[1], "short");
}

TEST(LineRules, ViewsPointIntoTheCompactedBuffer) {
  std::string bytes = "a\rb\r\nc\x1Ax\r\nd";
  const auto lines = catalog::splitLinesInPlace(bytes.data(), bytes.size());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "ab");
  EXPECT_EQ(lines[1], "c");
  EXPECT_EQ(lines[2], "d");
  // "a\rb" is compacted to "ab" by shifting b left, so the first view still starts at the buffer's
  // first byte.
  EXPECT_EQ(lines[0].data(), bytes.data());
}

}  // namespace
