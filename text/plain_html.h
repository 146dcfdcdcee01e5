#pragma once
// A disc's words put where rich text is taken (a tool-tip): shown exactly as written, never read
// as markup. '<', '>', '&' and '"' are escaped, line ends become line breaks, spaces are kept, and
// a control character shows as its visible sign (U+2400 and on: ␛ for ESC) rather than reaching
// the text engine.
#include <string>
#include <string_view>

namespace text {

std::u16string plainAsHtml(std::u16string_view text);

}  // namespace text
