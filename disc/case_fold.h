#pragma once
// Full Unicode case folding: the one notion of "the same text but for letter case" that file
// names and catalogue lines share ("ЁЛКА" folds like "ёлка"; "Ё" stays apart from "Е", "№" from
// "No").
#include <string>
#include <string_view>

namespace disc {

std::u16string caseFolded(std::u16string_view text);

// The case-folded Unicode text of windows-1251 bytes.
std::u16string caseFoldedCp1251(std::string_view text);

}  // namespace disc
