#pragma once
// A disc's words put where rich text is taken (a tool-tip): shown exactly as written, never read
// as markup. '<', '>', '&' and '"' are escaped, line ends become line breaks, spaces are kept, and
// a control character shows as its visible sign (U+2400 and on: ␛ for ESC; a C1 control as �)
// rather than reaching the text engine.
#include <string>
#include <string_view>

namespace text {

std::u16string plainAsHtml(std::u16string_view text);

// The same text with each control character (C0 but tab and line feed, DEL, C1) as its visible
// sign, for a label or a screen reader: what it shows and says is harmless and can be seen.
std::u16string visibleControls(std::u16string_view text);
// The same, in place: a text of megabytes is not copied for it.
void makeControlsVisible(std::u16string& text);

}  // namespace text
