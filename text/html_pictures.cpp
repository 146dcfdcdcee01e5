/*
 * Collects the `src` values of a page's `img` tags, in page order, each value once and at most
 * kMaxPictures of them. `pictureSources` finds each '<' followed by the name `img`, compared
 * case-insensitively. `attribute` then reads that tag's attributes up to its '>', taking quoted or
 * bare values, and returns the first one whose name matches. Values are returned as written, with
 * no entity decoding.
 */
#include "text/html_pictures.h"

#include <algorithm>

namespace text {
namespace {

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool nameAt(std::u16string_view html, size_t at, std::u16string_view name) {
  // `name` must be lowercase. Callers pass `at` no greater than the size, so the subtraction
  // cannot wrap.
  if (html.size() - at < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (lower(html[at + i]) != name[i]) return false;
  }
  return true;
}

// The attributes of the tag whose name ends before `at`, up to its '>': the value of `wanted`.
std::u16string attribute(std::u16string_view html, size_t at, std::u16string_view wanted) {
  while (at < html.size() && html[at] != u'>') {
    while (at < html.size() && (space(html[at]) || html[at] == u'/')) ++at;
    const size_t name = at;
    while (at < html.size() && !space(html[at]) && html[at] != u'=' && html[at] != u'>' && html[at] != u'/') ++at;
    const size_t nameEnd = at;
    while (at < html.size() && space(html[at])) ++at;
    std::u16string value;
    if (at < html.size() && html[at] == u'=') {
      ++at;
      while (at < html.size() && space(html[at])) ++at;
      if (at < html.size() && (html[at] == u'"' || html[at] == u'\'')) {
        const char16_t quote = html[at++];
        // An unclosed quote takes the rest of the text; `at` then passes the end and the loop
        // stops.
        const size_t end = std::min(html.find(quote, at), html.size());
        value = html.substr(at, end - at);
        at = end + 1;
      } else {
        const size_t start = at;
        while (at < html.size() && !space(html[at]) && html[at] != u'>') ++at;
        value = html.substr(start, at - start);
      }
    }
    // The first attribute with that name wins. A name with no '=' gives an empty value.
    if (nameEnd - name == wanted.size() && nameAt(html, name, wanted)) return value;
    // A character that starts no name (a lone '=' or quote) is stepped over, so the loop always
    // moves on.
    if (nameEnd == name && at < html.size() && html[at] != u'>') ++at;  // a stray character
  }
  return {};
}

}  // namespace

std::vector<std::u16string> pictureSources(std::u16string_view html) {
  std::vector<std::u16string> sources;
  for (size_t at = html.find(u'<'); at != std::u16string_view::npos && sources.size() < kMaxPictures;
       at = html.find(u'<', at + 1)) {
    // The name must be followed by a space or '/', so "<image" and "<imgx" are passed over, as is
    // "<img" at the very end.
    if (!nameAt(html, at + 1, u"img") || at + 4 >= html.size() || !(space(html[at + 4]) || html[at + 4] == u'/')) continue;
    std::u16string source = attribute(html, at + 4, u"src");
    // An empty `src` is dropped; a repeated one is kept only where it first appears.
    if (!source.empty() && std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(std::move(source));
  }
  return sources;
}

}  // namespace text
