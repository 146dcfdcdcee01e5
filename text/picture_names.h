#pragma once
// Which pictures an HTML text may show: those of the item's own folder, named by a relative
// address with no scheme, host, drive, query or `..`. Anything else (an absolute path, `file:`,
// `http:`, a way up and out) is shown as nothing and never looked for.
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The path of the picture named `name` (as the HTML gives it, entities decoded) under the item's
// folder, in UTF-8 with '/' between its parts; nothing where it is not one of the folder's.
std::optional<std::string> folderPicturePath(std::u16string_view name);

}  // namespace text
