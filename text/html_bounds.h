#pragma once
// An HTML text made fit to be laid out: however it is written, what reaches the reader's layout is
// nested at most kMaxNesting elements deep and kMaxTableNesting tables deep (a table's layout lays
// out the tables within it more than once, so its cost doubles with each level), holds at most
// kMaxBlocks blocks, and no run of text longer than kMaxRun without a paragraph break. Elements past the nesting are left out (their text
// stays), text past the blocks is cut; what was left out is said by the flags. Tags are copied as
// they are written: the result is still the page's own HTML, and no entity is decoded here.
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr size_t kMaxNesting = 32;
inline constexpr size_t kMaxTableNesting = 4;
inline constexpr size_t kMaxBlocks = 8192;
inline constexpr size_t kMaxRun = 8192;

struct BoundedHtml {
  std::u16string html;
  bool nestingCut = false;  // elements deeper than kMaxNesting were left out
  bool lengthCut = false;   // the text ends early, after kMaxBlocks blocks
};

BoundedHtml boundedHtml(std::u16string_view html);

}  // namespace text
