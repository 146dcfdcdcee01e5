#pragma once
// Cuts the bytes of a catalogue file into lines:
// - a line ends at LF; a CR right before the LF belongs to the line break, any other CR is dropped;
// - 0x1A ends the text of its line (the rest up to the LF is skipped), and as the first byte of a
//   line it ends the file;
// - a last line without a break is a line, a break at the very end adds no empty line, an empty
//   file has no lines, empty lines inside the file are kept; lines have no length limit.
#include <cstddef>
#include <string_view>
#include <vector>

#include "disc/large_pages.h"

namespace catalog {

using LineList = std::vector<std::string_view, disc::LargePageAllocator<std::string_view>>;

// Dropped bytes are squeezed out of each line in place, so the views point into `bytes` and live
// as long as it does.
LineList splitLinesInPlace(char* bytes, size_t size);

}  // namespace catalog
