#include "text/plain_html.h"

namespace text {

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
        if (c < 0x20) {
          html += static_cast<char16_t>(0x2400 + c);
        } else if (c == 0x7F) {
          html += u'\u2421';
        } else {
          html += c;
        }
    }
  }
  html += u"</p>";
  return html;
}

}  // namespace text
