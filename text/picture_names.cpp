#include "text/picture_names.h"

#include <unicode/ustring.h>

#include <vector>

namespace text {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> folderPicturePath(std::u16string_view name) {
  // What follows a '?' or '#' asks a server or a place in the picture: not part of the file's name.
  name = name.substr(0, name.find_first_of(u"?#"));
  if (name.empty() || name.size() > 1024) return std::nullopt;
  std::string utf8(name.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, name.data(), static_cast<int32_t>(name.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  utf8.resize(static_cast<size_t>(length));

  std::string path;  // percent escapes decoded, '\' taken as '/'
  for (size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    if (c == '%' && i + 2 < utf8.size() && hexDigit(utf8[i + 1]) >= 0 && hexDigit(utf8[i + 2]) >= 0) {
      c = static_cast<char>(hexDigit(utf8[i + 1]) * 16 + hexDigit(utf8[i + 2]));
      i += 2;
    }
    if (c == '\0' || c == ':') return std::nullopt;  // a scheme, a drive, or no name at all
    path += c == '\\' ? '/' : c;
  }
  if (path.front() == '/') return std::nullopt;  // an absolute path, or a host (//server/…)
  std::string confined;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = std::string_view(path).substr(start, slash - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!confined.empty()) confined += '/';
      confined += part;
    }
    start = slash + 1;
  }
  if (confined.empty()) return std::nullopt;
  return confined;
}

}  // namespace text
