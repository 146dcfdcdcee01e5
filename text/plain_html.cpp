#include "text/plain_html.h"

namespace text {
namespace {

// A control character's visible sign (U+2400 and on; DEL U+2421; C1 as the replacement sign),
// or the character itself.
char16_t visible(char16_t c) {
  if (c < 0x20) return static_cast<char16_t>(0x2400 + c);
  if (c == 0x7F) return u'\u2421';
  if (c >= 0x80 && c <= 0x9F) return u'\uFFFD';
  return c;
}

}  // namespace

void makeControlsVisible(std::u16string& text) {
  for (char16_t& c : text) {
    if (c != u'\t' && c != u'\n') c = visible(c);
  }
}

std::u16string visibleControls(std::u16string_view text) {
  std::u16string shown(text);
  makeControlsVisible(shown);
  return shown;
}

std::u16string plainAsHtml(std::u16string_view text) {
  std::u16string html = u"<p style=\"white-space:pre\">";
  html.reserve(html.size() + text.size() + text.size() / 8 + 8);
  for (const char16_t c : text) {
    switch (c) {
      case u'<': html += u"&lt;"; break;
      case u'>': html += u"&gt;"; break;
      case u'&': html += u"&amp;"; break;
      case u'"': html += u"&quot;"; break;
      case u'\n': html += u"<br>"; break;
      case u'\t': html += c; break;
      default:
        html += visible(c);
    }
  }
  html += u"</p>";
  return html;
}

}  // namespace text
