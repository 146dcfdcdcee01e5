#pragma once
// The pictures an HTML text shows: the src of each <img> tag, as written (entities aside), in the
// order they come, each once. The window reads those of them that lie in the item's own folder
// before the text is shown, so showing it reads nothing.
#include <string>
#include <string_view>
#include <vector>

namespace text {

inline constexpr size_t kMaxPictures = 64;

std::vector<std::u16string> pictureSources(std::u16string_view html);

}  // namespace text
