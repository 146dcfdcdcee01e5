// An item's own text: which file is its text, how its bytes are decoded, the bound on what is
// read, the faults, the pictures an HTML text names, and the sample disc's texts read as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <filesystem>
#include <set>

#include "catalog/catalogue.h"
#include "catalog/content_paths.h"
#include "disc/cp1251.h"
#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "fifo_watch.h"
#include "text/html_bounds.h"
#include "text/picture_names.h"
#include "text/plain_html.h"
#include "text/item_text.h"

namespace {

using testing_disc::cp;
using text::Encoding;

// UTF-8 of decoded text, for readable expectations.
std::string utf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by another unit is joined into one code point: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate at the very end is encoded on its
    // own as three bytes.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two-byte form for U+0080..U+07FF: "П" (U+041F) becomes D0 9F.
      out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return out;
}

// Writes each UTF-16 unit as two bytes in the chosen order, with no byte-order mark, so the cases
// can add one or leave it out. The text goes through windows-1251 first, so only letters that code
// page holds survive. For example, "A" becomes 41 00 little-endian and 00 41 big-endian.
std::string utf16(std::string_view utf8Text, bool littleEndian) {
  const std::u16string wide = disc::cp1251ToUtf16(cp(utf8Text));
  std::string out;
  for (const char16_t c : wide) {
    const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

// `utf8Text` (letters windows-1251 holds) in the single-byte code page ICU knows as `icuName`.
std::string inCodePage(std::string_view utf8Text, const char* icuName) {
  // The table maps each byte to its UTF-16 unit. Looking a letter up in reverse gives its byte:
  // the first byte that maps to it, or '?' when the code page lacks the letter.
  const std::array<char16_t, 256> table = disc::singleByteTable(icuName);
  std::string out;
  for (const char16_t c : disc::cp1251ToUtf16(cp(utf8Text))) {
    const auto byte = std::find(table.begin(), table.end(), c);
    out += byte == table.end() ? '?' : static_cast<char>(byte - table.begin());
  }
  return out;
}

// Builds a long text from one sentence, so that the text itself is enough for the decoder to
// recognise its encoding.
std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// One decoding case. An empty `encoding` means decodeText must return nothing at all, and then
// `expected` is not checked.
struct DecodeCase {
  const char* what;
  std::string bytes;
  text::DecodeOptions options;
  std::optional<Encoding> encoding;  // nothing: no text
  std::string expected;              // UTF-8
};

TEST(TextDecoding, TheBytesDecideTheirCodePage) {
  const std::string privet = "Привет, мир";
  // 500 repeats of a sentence of about 40 letters: enough text for the code-page guess to tell
  // windows-1251 from KOI8-R.
  const std::string longText = repeated("Нарезка звука: выберите начало и конец. ", 500);
  const std::string sentence = "Программа для телефона, которая будит вас по утрам.";
  const std::string paragraph = "Игра «Тетрис» — классическая головоломка: складывайте фигуры, чтобы собрать ряды.";
  const std::string dosText = "Игра Тетрис: складывайте фигуры.\r\nСобирайте ряды, пока можете.";  // IBM866 has no «» or —
  // The last cases cover edge conditions. A single KOI8-R word is too short to tell and falls back
  // to windows-1251, so its expectation is those same bytes read as windows-1251. An empty file
  // still decodes, to empty windows-1251 text.
  const DecodeCase cases[] = {
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + privet, {}, Encoding::Utf8, privet},
      {"a UTF-16 LE mark", "\xFF\xFE" + utf16(privet + "\r\n", true), {}, Encoding::Utf16LE, privet + "\n"},
      {"a UTF-16 BE mark", "\xFE\xFF" + utf16(privet, false), {}, Encoding::Utf16BE, privet},
      {"UTF-16 cut in half a letter", "\xFF\xFE" + utf16(privet, true) + "A", {}, Encoding::Utf16LE, privet},
      {"short UTF-8", privet, {}, Encoding::Utf8, privet},
      {"short windows-1251", cp(privet), {}, Encoding::Windows1251, privet},
      {"long UTF-8", longText, {}, Encoding::Utf8, longText},
      {"long windows-1251", cp(longText), {}, Encoding::Windows1251, longText},
      // "РІ" in windows-1251 is D0 B2, valid UTF-8 for "в": the whole text decides, not a pair.
      {"windows-1251 that opens like UTF-8", cp("РІ Нарезка"), {}, Encoding::Windows1251, "РІ Нарезка"},
      {"plain ASCII", "readme\r\n", {}, Encoding::Windows1251, "readme\n"},
      {"CR LF, CR and LF", cp("один\r\nдва\rтри\nчетыре\r\r\n"), {}, Encoding::Windows1251, "один\nдва\nтри\nчетыре\n\n"},
      {"a DOS end-of-file mark", cp("конец\r\n\x1A"), {}, Encoding::Windows1251, "конец\n"},
      {"NUL bytes", cp("Привет") + std::string(1, '\0') + cp("мир"), {}, std::nullopt, ""},
      {"a NUL byte far into the file", cp(longText) + std::string(1, '\0'), {}, std::nullopt, ""},
      {"a picture named .txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), {}, std::nullopt, ""},
      {"UTF-8 cut in a letter at the file's end", privet.substr(0, privet.size() - 1), {}, Encoding::Utf8, "Привет, ми\xEF\xBF\xBD"},
      {"UTF-8 cut in a letter by the bound", privet.substr(0, privet.size() - 1), {.html = false, .cutShort = true}, Encoding::Utf8,
       "Привет, ми"},
      {"an empty file", "", {}, Encoding::Windows1251, ""},
      {"HTML's own charset", "<meta charset=\"windows-1251\">" + cp("Привет"), {.html = true, .cutShort = false},
       Encoding::Windows1251, "<meta charset=\"windows-1251\">Привет"},
      {"HTML saying KOI8-R", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=KOI8-R\">\xF0\xD2\xC9\xD7\xC5\xD4",
       {.html = true, .cutShort = false}, Encoding::Koi8R, "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=KOI8-R\">Привет"},
      {"HTML saying UTF-8 that is windows-1251", "<meta charset=utf-8>" + cp("Привет"), {.html = true, .cutShort = false},
       Encoding::Windows1251, "<meta charset=utf-8>Привет"},
      {"a charset in a plain text is text", "charset=koi8-r " + privet, {}, Encoding::Utf8, "charset=koi8-r " + privet},
      {"HTML saying IBM866", "<meta charset=cp866>" + inCodePage("Привет", "IBM866"), {.html = true, .cutShort = false},
       Encoding::Ibm866, "<meta charset=cp866>Привет"},
      // Nothing declares these: the text itself tells.
      {"KOI8-R", inCodePage(longText, "KOI8-R"), {}, Encoding::Koi8R, longText},
      {"IBM866 with CR LF", inCodePage(dosText, "IBM866"), {}, Encoding::Ibm866, "Игра Тетрис: складывайте фигуры.\nСобирайте ряды, пока можете."},
      {"one sentence of KOI8-R", inCodePage(sentence, "KOI8-R"), {}, Encoding::Koi8R, sentence},
      {"a word of KOI8-R is too short to tell", inCodePage("Да", "KOI8-R"), {}, Encoding::Windows1251,
       utf8(disc::cp1251ToUtf16(inCodePage("Да", "KOI8-R")))},
      {"UTF-16 LE without its mark", utf16(longText + "\r\n", true), {}, Encoding::Utf16LE, longText + "\n"},
      {"UTF-16 BE without its mark", utf16(paragraph, false), {}, Encoding::Utf16BE, paragraph},
      {"English UTF-16 without its mark", utf16("readme\r\n", true), {}, Encoding::Utf16LE, "readme\n"},
      {"one letter of UTF-16 is no text", utf16("A", true), {}, std::nullopt, ""},
  };
  // ASSERT stops the whole test at the first case whose presence of text disagrees, so the
  // encoding and text checks below never read an empty optional.
  for (const DecodeCase& c : cases) {
    const std::optional<text::DecodedText> decoded = text::decodeText(c.bytes, c.options);
    ASSERT_EQ(decoded.has_value(), c.encoding.has_value()) << c.what;
    if (!decoded) continue;
    EXPECT_EQ(decoded->encoding, *c.encoding) << c.what;
    EXPECT_EQ(utf8(decoded->text), c.expected) << c.what;
  }
}

// Within one folder, a .txt file wins over any HTML file. Name order ignores letter case:
// "index.htm" comes before "Z.html", although 'Z' sorts before 'i' byte by byte.
TEST(ItemText, TheFirstTxtElseTheFirstHtmlInNameOrder) {
  testing_disc::TempDisc disc;
  disc.write("Both/b.txt", "b");
  disc.write("Both/A.TXT", "a");
  disc.write("Both/a.htm", "<p>h</p>");
  disc.write("Html/Z.html", "z");
  disc.write("Html/index.htm", "i");
  disc.write("Html/notes.doc", "d");
  // A folder whose name ends in .txt must be skipped. Otherwise it would win over index.htm in
  // "Html".
  disc.makeFolder("Html/folder.txt");
  disc.write("None/song.mid", "MThd");
  const disc::FolderDisc folderDisc(disc.root());
  auto first = [&](const char* folder) {
    const std::optional<disc::DiscEntry> found = text::firstTextIn(folderDisc, folderDisc.resolve(folder));
    return found ? found->name : std::string("(none)");
  };
  EXPECT_EQ(first("Both"), "A.TXT");
  EXPECT_EQ(first("Html"), "index.htm");
  EXPECT_EQ(first("None"), "(none)");
  // A folder that does not exist gives no file rather than an error.
  EXPECT_EQ(first("Missing"), "(none)");

  // readItemText on a folder picks the same file as firstTextIn and marks HTML texts with `html`.
  const text::ItemText html = text::readItemText(folderDisc, folderDisc.resolve("Html"));
  EXPECT_TRUE(html.html);
  EXPECT_EQ(utf8(html.text), "i");
  // A folder holding only non-text files makes readItemText throw NoText, shown with the word
  // checked below.
  try {
    text::readItemText(folderDisc, folderDisc.resolve("None"));
    ADD_FAILURE() << "a folder without a text has no text";
  } catch (const text::TextError& e) {
    EXPECT_EQ(e.kind(), text::TextError::Kind::NoText);
    EXPECT_EQ(text::faultWord(e.kind()), "Нет текста");
  }
}

// In UTF-8, "Привет, мир" is 20 bytes: twelve for "Привет", two for ", ", then two each for "м",
// "и" and "р".
TEST(ItemText, OnlyTheFirstBytesPastTheBoundAndNoTextForBinaryFiles) {
  testing_disc::TempDisc disc;
  disc.write("Long/a.txt", "Привет, мир");  // UTF-8: the bound falls inside "и"
  disc.write("Binary/a.txt", std::string("MZ\x90\0\x03\0\0\0", 8));
  const disc::FolderDisc folderDisc(disc.root());
  const std::optional<disc::DiscEntry> file = text::firstTextIn(folderDisc, folderDisc.resolve("Long"));
  ASSERT_TRUE(file);
  // A bound of 17 ends one byte into "и". The partial letter is dropped, not shown as U+FFFD, and
  // `cut` is set.
  const text::ItemText cut = text::readItemText(folderDisc, *file, 17);
  EXPECT_TRUE(cut.cut);
  EXPECT_EQ(utf8(cut.text), "Привет, м");
  // A bound equal to the file's size reads it whole, and `cut` stays false.
  const text::ItemText whole = text::readItemText(folderDisc, *file, 20);
  EXPECT_FALSE(whole.cut);
  EXPECT_EQ(utf8(whole.text), "Привет, мир");
  try {
    // The executable header holds NUL bytes, so decoding fails and readItemText reports NotText
    // rather than showing garbage.
    text::readItemText(folderDisc, folderDisc.resolve("Binary"));
    ADD_FAILURE() << "a program named .txt is no text";
  } catch (const text::TextError& e) {
    EXPECT_EQ(e.kind(), text::TextError::Kind::NotText);
    EXPECT_EQ(text::faultWord(e.kind()), "Не текст");
  }
}

// A text that is a link leading off the disc is never read, and the person is told why nothing is.
TEST(ItemText, ALinkLeadingOffTheDiscIsSaidSo) {
  // The link points at a FIFO in a second temporary folder. If the file were ever opened for
  // reading, the test would hang instead of failing.
  testing_disc::TempDisc disc, elsewhere;
  const testing_fifo::FifoWatch fifo(elsewhere.root() / "secret.txt");  // an open would hang: it is seen instead
  disc.makeFolder("Item");
  // readme.txt is the only text in Item, so it is the file chosen and must be refused as leading
  // outside the disc root.
  std::filesystem::create_symlink(elsewhere.root() / "secret.txt", disc.root() / "Item/readme.txt");
  const disc::FolderDisc folderDisc(disc.root());
  try {
    text::readItemText(folderDisc, folderDisc.resolve("Item"));
    ADD_FAILURE() << "read a file off the disc";
  } catch (const text::TextError& e) {
    EXPECT_EQ(e.kind(), text::TextError::Kind::Outside);
    EXPECT_EQ(text::faultWord(e.kind()), "Текст вне диска");
    EXPECT_STREQ(e.what(), "Файл «readme.txt» — ссылка за пределы диска: он не читается");
  }
  // The refusal must come before any open: the FIFO's watch sees none.
  EXPECT_FALSE(fifo.opened());
}

// folderPicturePath gives, for a picture name in an HTML text, a path relative to the item's
// folder. Along the way it turns backslashes into slashes, drops a leading "./", decodes %-escapes
// and removes any query or fragment. It gives nothing for absolute, UNC, drive-letter or scheme
// paths, Qt resource paths, encoded NUL, empty names, and anything that climbs above the folder.
// Encoded ".." counts as climbing too.
TEST(HtmlPictures, OnlyNamesOfTheItemsOwnFolder) {
  struct Case {
    std::u16string name;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {u"pic.png", "pic.png"},
      {u"./img/Pic 1.jpg", "img/Pic 1.jpg"},
      {u"img\\pic.png", "img/pic.png"},
      {u"a%20b.png?size=2#top", "a b.png"},
      {u"Рис.png", "Рис.png"},
      {u"/etc/outside.png", std::nullopt},
      {u"\\\\server\\share\\a.png", std::nullopt},
      {u"//host/a.png", std::nullopt},
      {u"../outside.png", std::nullopt},
      {u"img/../../outside.png", std::nullopt},
      {u"img/%2e%2e/%2E%2E/outside.png", std::nullopt},
      {u"file:///usr/share/pixmaps/debian-logo.png", std::nullopt},
      {u"http://example.org/a.png", std::nullopt},
      {u"C:\\a.png", std::nullopt},
      {u"qrc:/a.png", std::nullopt},
      {u":/qt-project.org/a.png", std::nullopt},
      {u"a%00.png", std::nullopt},
      {u"", std::nullopt},
      {u"./", std::nullopt},
  };
  // The name is printed as UTF-8 so a failing case can be read.
  for (const Case& c : cases) EXPECT_EQ(text::folderPicturePath(c.name), c.path) << utf8(c.name);
}

// plainAsHtml escapes <, >, & and ", turns each newline into <br> and keeps spaces with
// white-space:pre. Control characters become visible: ESC as U+241B and DEL as U+2421.
TEST(PlainHtml, ADiscsWordsAreNeverMarkup) {
  EXPECT_EQ(text::plainAsHtml(u"<b>BOLD</b> & \"q\"\n  two\x1b[2J\x7f"),
            u"<p style=\"white-space:pre\">&lt;b&gt;BOLD&lt;/b&gt; &amp; &quot;q&quot;<br>  two\u241b[2J\u2421</p>");
  // Tab, newline and U+2028 stay as they are. The C1 control 0x9B, which has no picture of its
  // own, becomes U+FFFD.
  EXPECT_EQ(text::visibleControls(u"a\x1b[2J\tb\nc\x7f\x9b\u2028"), u"a\u241b[2J\tb\nc\u2421\uFFFD\u2028");
}

TEST(HtmlBounds, NestingBlocksAndRunsAreBounded) {
  std::u16string deep;
  // 100000 nested divs, far past kMaxNesting.
  for (int k = 0; k < 100000; ++k) deep += u"<div>";
  deep += u"middle";
  for (int k = 0; k < 100000; ++k) deep += u"</div>";
  deep += u"<p>after";
  const text::BoundedHtml bounded = text::boundedHtml(deep);
  EXPECT_TRUE(bounded.nestingCut);
  EXPECT_FALSE(bounded.lengthCut);
  std::u16string expected;
  // Exactly kMaxNesting opening and closing tags remain. Only the inner divs and their end tags
  // are dropped; the text and what follows the divs are kept.
  for (size_t k = 0; k < text::kMaxNesting; ++k) expected += u"<div>";
  expected += u"middle";
  for (size_t k = 0; k < text::kMaxNesting; ++k) expected += u"</div>";
  expected += u"<p>after";
  EXPECT_EQ(bounded.html, expected) << "the text stays, the elements past the bound go, with their end tags";

  std::u16string tables;
  // Each table opens three levels, and tables have their own, lower bound, so this case also trips
  // nesting.
  for (int k = 0; k < 100000; ++k) tables += u"<table><tr><td>";
  tables += u"x";
  const text::BoundedHtml bothCut = text::boundedHtml(tables);
  EXPECT_TRUE(bothCut.nestingCut);
  EXPECT_EQ(bothCut.html, [] {
    std::u16string kept;
    for (size_t k = 0; k < text::kMaxTableNesting; ++k) kept += u"<table><tr><td>";
    return kept + u"x";
  }()) << "tables nest no deeper than their own bound";

  // Old pages leave paragraphs, list items and cells unclosed: that is no nesting.
  std::u16string flat;
  // Unclosed p, li, td, th, tr, dt, dd and option are closed by their next sibling or parent end,
  // so 200 rounds of them never count as depth. The page comes out unchanged.
  for (int k = 0; k < 200; ++k) {
    flat += u"<p>a<ul><li>one<li>two</ul><table><tr><td>a<th>b<tr><td>c</table><p>b<p>c<dl><dt>a<dd>b<dt>c<dd>d</dl>"
            u"<select><option>x<option>y</select>";
  }
  EXPECT_FALSE(text::boundedHtml(flat).nestingCut);
  EXPECT_EQ(text::boundedHtml(flat).html, flat);

  std::u16string many;
  // Ten paragraphs past kMaxBlocks, so `lengthCut` is set.
  for (size_t k = 0; k < text::kMaxBlocks + 10; ++k) many += u"<p>paragraph</p>";
  const text::BoundedHtml cut = text::boundedHtml(many);
  EXPECT_TRUE(cut.lengthCut);
  // The cut falls between whole blocks: exactly the first kMaxBlocks paragraphs remain.
  EXPECT_EQ(cut.html, many.substr(0, text::kMaxBlocks * std::u16string_view(u"<p>paragraph</p>").size()));

  // A run with no break becomes paragraphs, broken at a space where there is one.
  const std::u16string words(3 * text::kMaxRun, u'a');
  const text::BoundedHtml run = text::boundedHtml(u"<b>" + words + u"</b>");
  EXPECT_EQ(std::count(run.html.begin(), run.html.end(), u'<'), 2 + 2) << "<b>, two <p>, </b>";
  std::u16string spaced;
  while (spaced.size() < text::kMaxRun + 100) spaced += u"word ";
  const std::u16string spacedOut = text::boundedHtml(spaced).html;
  ASSERT_NE(spacedOut.find(u"<p>"), std::u16string::npos);
  EXPECT_EQ(spacedOut[spacedOut.find(u"<p>") - 1], u' ');

  // Scripts, styles and comments are not read as markup; quoted '>' is not a tag's end.
  const std::u16string raw = u"<script>if (a<b) x='<div>';</script><!-- <div> --><img alt='>' src=a.png><style>p>a{}</style>";
  // A '<' inside script, style or a comment, or a '>' inside a quoted attribute, must not be
  // counted as a tag. The input comes back unchanged.
  EXPECT_EQ(text::boundedHtml(raw).html, raw);
}

// Every article and readme of the sample disc begins with its item's title, as the catalogue
// has it: read in the code page it was written in, whichever that is.
TEST(ItemText, TheSampleDiscsTextsReadAsWritten) {
  // SAMPLE_DISC_DIR names the sample disc folder, given to the test at build time.
  const disc::FolderDisc sample(SAMPLE_DISC_DIR);
  catalog::Catalogue catalogue;
  catalogue.LoadCatalogue(sample, "ru_RU");
  int read = 0;
  std::set<Encoding> encodings;
  bool html = false, long100k = false;
  // Categories are numbered from 1 through kCategoryCount, and items from 0 within each.
  for (int category = 1; category <= catalog::kCategoryCount; ++category) {
    for (int item = 0; item < catalogue.ItemCount(category); ++item) {
      const std::string folder = catalog::itemFolderPath(category, catalogue.Folder(category, item));
      const disc::DiscPath path = sample.resolve(folder);
      // Items without a text file are skipped, so readItemText below never throws NoText.
      if (!text::firstTextIn(sample, path)) continue;
      const text::ItemText t = text::readItemText(sample, path);
      // Catalogue titles are windows-1251 bytes and are converted here to compare with the decoded
      // text.
      const std::string title = utf8(disc::cp1251ToUtf16(catalogue.Title(category, item)));
      const std::string shown = utf8(t.text);
      EXPECT_NE(shown.find(title), std::string::npos) << folder << ": " << shown.substr(0, 80);
      // No CR may survive line-end folding, and no U+FFFD may appear: that would mean a wrong code
      // page was chosen.
      EXPECT_EQ(shown.find('\r'), std::string::npos) << folder;
      EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos) << folder;
      encodings.insert(t.encoding);
      html = html || t.html;
      long100k = long100k || t.text.size() > 100'000;
      ++read;
    }
  }
  // More than 50 texts were read. Exactly UTF-8 and windows-1251 occur, at least one text is HTML,
  // and at least one decoded text exceeds 100000 UTF-16 units.
  EXPECT_GT(read, 50);
  EXPECT_EQ(encodings, (std::set<Encoding>{Encoding::Utf8, Encoding::Windows1251}));
  EXPECT_TRUE(html);
  EXPECT_TRUE(long100k);
}

}  // namespace
