#include "text/html_bounds.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace text {
namespace {

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool among(std::u16string_view name, std::initializer_list<std::u16string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that hold nothing and are never closed.
bool isVoid(std::u16string_view name) {
  return among(name, {u"br", u"img", u"hr", u"meta", u"link", u"input", u"area", u"base", u"col", u"embed", u"param", u"source",
                      u"wbr", u"basefont", u"frame", u"keygen", u"track", u"spacer"});
}

// Elements whose content is text up to their end tag, never markup.
bool isRawText(std::u16string_view name) { return among(name, {u"script", u"style", u"textarea", u"title", u"xmp", u"plaintext"}); }

// Elements that begin a block of the layout.
bool isBlock(std::u16string_view name) {
  return among(name, {u"p", u"div", u"br", u"li", u"tr", u"td", u"th", u"table", u"hr", u"blockquote", u"pre", u"dt", u"dd", u"h1",
                      u"h2", u"h3", u"h4", u"h5", u"h6", u"ul", u"ol", u"dl", u"center", u"address"});
}

// An element a later one of its kind closes by itself (`<li>a<li>b`), and the elements within which
// it is looked for.
bool closesItsKind(std::u16string_view name, std::u16string_view& scope1, std::u16string_view& scope2) {
  if (name == u"li") return scope1 = u"ul", scope2 = u"ol", true;
  if (name == u"dt" || name == u"dd") return scope1 = u"dl", scope2 = u"dl", true;
  if (name == u"tr" || name == u"td" || name == u"th" || name == u"thead" || name == u"tbody" || name == u"tfoot") {
    return scope1 = u"table", scope2 = u"table", true;
  }
  if (name == u"option") return scope1 = u"select", scope2 = u"select", true;
  if (name == u"p") return scope1 = u"div", scope2 = u"td", true;
  return false;
}

// Elements that close one another (`<td>a<th>b`, `<dt>a<dd>b`).
bool sameKind(std::u16string_view a, std::u16string_view b) {
  if (a == b) return true;
  auto pair = [&](std::u16string_view x, std::u16string_view y) { return (a == x && b == y) || (a == y && b == x); };
  return pair(u"td", u"th") || pair(u"dt", u"dd") || pair(u"thead", u"tbody") || pair(u"tbody", u"tfoot") || pair(u"thead", u"tfoot");
}

class Bounder {
 public:
  explicit Bounder(std::u16string_view html) : in_(html) { out_.html.reserve(html.size() + html.size() / 64); }

  BoundedHtml run() {
    while (at_ < in_.size() && !out_.lengthCut) {
      const size_t lt = in_.find(u'<', at_);
      text(std::min(lt, in_.size()));
      if (lt == std::u16string_view::npos) break;
      markup();
    }
    return std::move(out_);
  }

 private:
  // Text up to `end`, with a paragraph begun where a run grows past kMaxRun.
  void text(size_t end) {
    while (at_ < end) {
      const size_t room = kMaxRun - std::min(run_, kMaxRun);
      if (end - at_ <= room) {
        out_.html.append(in_.substr(at_, end - at_));
        run_ += end - at_;
        at_ = end;
        return;
      }
      // Break at the last space before the bound, else at the bound itself.
      size_t cut = at_ + room;
      for (size_t k = cut; k > at_ && cut - k < 256; --k) {
        if (space(in_[k - 1])) {
          cut = k;
          break;
        }
      }
      if (cut == at_) cut = at_ + std::max<size_t>(room, 1);
      if (cut < end && in_[cut] >= 0xDC00 && in_[cut] <= 0xDFFF && cut - 1 > at_) --cut;  // not inside a letter
      out_.html.append(in_.substr(at_, cut - at_));
      at_ = cut;
      if (!block()) return;
      out_.html.append(u"<p>");
    }
  }

  // A new block: false where the blocks are spent (the text ends here).
  bool block() {
    run_ = 0;
    if (++blocks_ <= kMaxBlocks) return true;
    out_.lengthCut = true;
    at_ = in_.size();
    return false;
  }

  // What begins with '<' at at_.
  void markup() {
    const std::u16string_view rest = in_.substr(at_);
    if (rest.starts_with(u"<!--")) return copyThrough(u"-->", 4);
    if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?')) return copyThrough(u">", 2);
    const bool closing = rest.size() > 1 && rest[1] == u'/';
    const size_t nameAt = at_ + (closing ? 2 : 1);
    if (nameAt >= in_.size() || !letter(in_[nameAt])) {  // a '<' of the text
      out_.html += u'<';
      ++at_;
      return;
    }
    size_t nameEnd = nameAt;
    while (nameEnd < in_.size() && !space(in_[nameEnd]) && in_[nameEnd] != u'>' && in_[nameEnd] != u'/') ++nameEnd;
    std::u16string name(in_.substr(nameAt, std::min<size_t>(nameEnd - nameAt, 16)));
    for (char16_t& c : name) c = lower(c);
    const size_t end = tagEnd(nameEnd);
    const std::u16string_view tag = in_.substr(at_, end - at_);
    at_ = end;
    if (closing) return endTag(name, tag);
    const bool selfClosing = tag.size() >= 2 && tag[tag.size() - 2] == u'/';
    startTag(name, tag, selfClosing || isVoid(name));
    if (isRawText(name) && !selfClosing) rawText(name);
  }

  // Past the '>' that ends the tag whose name ends at `from`, quoted values read as values.
  size_t tagEnd(size_t from) const {
    char16_t quote = 0;
    for (size_t k = from; k < in_.size(); ++k) {
      const char16_t c = in_[k];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'>') {
        return k + 1;
      }
    }
    return in_.size();
  }

  void copyThrough(std::u16string_view ending, size_t skip) {
    const size_t found = in_.find(ending, at_ + skip);
    const size_t end = found == std::u16string_view::npos ? in_.size() : found + ending.size();
    out_.html.append(in_.substr(at_, end - at_));
    at_ = end;
  }

  // The content of a script, a style sheet or a title, as it is, to its end tag.
  void rawText(std::u16string_view name) {
    size_t k = at_;
    for (; (k = in_.find(u"</", k)) != std::u16string_view::npos; k += 2) {
      bool same = k + 2 + name.size() <= in_.size();
      for (size_t i = 0; same && i < name.size(); ++i) same = lower(in_[k + 2 + i]) == name[i];
      if (same) break;
    }
    const size_t end = std::min(k, in_.size());
    out_.html.append(in_.substr(at_, end - at_));
    at_ = end;
  }

  void startTag(const std::u16string& name, std::u16string_view tag, bool empty) {
    const bool tablePart = among(name, {u"table", u"tr", u"td", u"th", u"thead", u"tbody", u"tfoot", u"caption", u"col", u"colgroup"});
    if ((!empty && open_.size() >= kMaxNesting) || (tablePart && tables_ >= kMaxTableNesting && (name == u"table" || tablesLeftOut_))) {
      // Past the bound nothing is opened, nor closed by its kind: the page stays as deep as it is.
      ++leftOut_[name];  // and its end tag with it
      if (name == u"table") ++tablesLeftOut_;
      out_.nestingCut = true;
      return;
    }
    std::u16string_view scope1, scope2;
    if (closesItsKind(name, scope1, scope2)) {
      for (size_t k = open_.size(); k-- > 0;) {
        if (open_[k] == scope1 || open_[k] == scope2) break;
        if (sameKind(open_[k], name)) {
          tables_ -= static_cast<size_t>(std::count(open_.begin() + static_cast<std::ptrdiff_t>(k), open_.end(), u"table"));
          open_.resize(k);
          break;
        }
      }
    }
    if (isBlock(name) && !block()) return;
    out_.html.append(tag);
    if (!empty) {
      open_.push_back(name);
      if (name == u"table") ++tables_;
    }
  }

  void endTag(const std::u16string& name, std::u16string_view tag) {
    if (const auto left = leftOut_.find(name); left != leftOut_.end() && left->second > 0) {
      --left->second;
      if (name == u"table") --tablesLeftOut_;
      return;
    }
    for (size_t k = open_.size(); k-- > 0;) {
      if (open_[k] == name) {
        tables_ -= static_cast<size_t>(std::count(open_.begin() + static_cast<std::ptrdiff_t>(k), open_.end(), u"table"));
        open_.resize(k);
        out_.html.append(tag);
        if (isBlock(name)) run_ = 0;
        return;
      }
    }
    // An end tag with nothing open to end: passed over, as a browser passes it over.
  }

  std::u16string_view in_;
  size_t at_ = 0;
  BoundedHtml out_;
  std::vector<std::u16string> open_;                 // the elements open now, outermost first
  std::unordered_map<std::u16string, size_t> leftOut_;  // elements left out and not yet ended, by name
  size_t tables_ = 0;         // tables open now
  size_t tablesLeftOut_ = 0;  // tables left out and not yet ended: their rows and cells go too
  size_t blocks_ = 0;
  size_t run_ = 0;  // text since the last block began
};

}  // namespace

BoundedHtml boundedHtml(std::u16string_view html) { return Bounder(html).run(); }

}  // namespace text
