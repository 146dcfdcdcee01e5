// Writes the sample disc into the folder given as the only argument (its DB and Data folders are
// replaced). The output is the same on every run: no clock, no randomness.
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "content.h"
#include "java_suite.h"
#include "disc/cp1251.h"
#include "midi.h"
#include "pictures.h"

namespace fs = std::filesystem;

namespace {

// Creates missing parent folders and replaces any earlier file. A failed open also makes the write
// fail, so both cases end in the exception.
template <typename Bytes>
void writeFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Text files of the disc: windows-1251, CR LF after every line.
void writeText(const fs::path& path, const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last one too, ends in CR LF; the UTF-8 source is converted to windows-1251
  // here.
  for (const std::string& line : lines) text += disc::utf8ToCp1251(line) + "\r\n";
  writeFile(path, text);
}

// Most texts are windows-1251 with CR LF, as written on Windows; one readme is UTF-8 with LF, the
// Internet articles are HTML, and one article is long (about 100 KB).
const std::string kUtf8Readme = "Data/Soft/Zip";
const std::string kHtmlArticles = "Data/Articles/Internet";
const std::string kLongArticle = "Как установить Java-приложение";

std::string htmlArticle(const sample::Entry& e, bool picture) {
  // The meta names windows-1251, which matches the conversion at the end, so declaredCharset reads
  // the article as windows-1251 without a guess.
  std::string html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n<title>" +
                     e.title + "</title></head>\r\n<body>\r\n<h1>" + e.title + "</h1>\r\n";
  // The picture is named as the thumbnail file, space and all: a relative name within the item's
  // own folder.
  if (picture) html += "<p><img src=\"Resize of foto.jpg\" alt=\"\"></p>\r\n";
  html += "<p>" + e.description + "</p>\r\n<p><a href=\"http://example.org/\">example.org</a></p>\r\n</body></html>\r\n";
  return disc::utf8ToCp1251(html);
}

std::vector<std::string> longArticle(const sample::Entry& e) {
  std::vector<std::string> lines = {e.title, ""};
  size_t bytes = 0;
  for (int part = 1; bytes < 100'000; ++part) {
    lines.push_back("Часть " + std::to_string(part) + ".");
    lines.push_back(e.description);
    lines.push_back("");
    // A Cyrillic letter is two bytes in UTF-8 but one in windows-1251, hence half the size; the 20
    // covers the heading and line ends. The loop stops once the estimate reaches 100 000.
    bytes += e.description.size() / 2 + 20;  // about one windows-1251 byte a letter
  }
  return lines;
}

unsigned seedOf(const std::string& text) { return static_cast<unsigned>(std::hash<std::string>{}(text)); }

void writePictures(const fs::path& folder, const sample::Entry& e, const char* thumbnailName, QSize thumbnail,
                   QSize full, const QString& label) {
  // Items without art get no pictures at all.
  if (e.art == sample::Art::None) return;
  const QString title = QString::fromStdString(e.title);
  const unsigned seed = seedOf(e.title);
  writeFile(folder / thumbnailName, sample::encodeJpeg(sample::drawCard(e.art, title, label, thumbnail, seed), 82));
  if (seed % 9 != 0) {  // a few items have a thumbnail but no full-size screenshot
    writeFile(folder / "foto.jpg", sample::encodeJpeg(sample::drawCard(e.art, title, label, full, seed), 78));
  }
}

void writeEntry(const fs::path& disc, const sample::Entry& e) {
  const fs::path folder = disc / e.hostFolder;
  fs::create_directories(folder);
  const QString title = QString::fromStdString(e.title);
  switch (e.code) {
    case '1':
    case '2': {
      writePictures(folder, e, "pic1.jpg", {128, 160}, {176, 220}, "JAVA");
      // Counts Java items across every call, so the index makeSuite gets, and with it which suites
      // are faulty, follows the order of the entries.
      static int javaItems = 0;
      const sample::Suite suite = sample::makeSuite(e, javaItems++);
      std::vector<std::string> lines;
      // Splits the JAD at LF so that writeText can end each line in CR LF: "a\nb" gives "a" and
      // "b". With `<=`, a text ending in LF would also give a last empty line.
      for (size_t start = 0; start <= suite.jad.size();) {
        const size_t end = std::min(suite.jad.find('\n', start), suite.jad.size());
        lines.push_back(suite.jad.substr(start, end - start));
        start = end + 1;
      }
      writeText(folder / (e.folder + ".jad"), lines);
      writeFile(folder / (e.folder + ".jar"), suite.jar);
      break;
    }
    case '4':
    case '5':
      // The melody's picture is its own thumbnail, shown fitted into the pane.
      if (e.art != sample::Art::None) {
        writeFile(folder / "foto.jpg",
                  sample::encodeJpeg(sample::drawCard(e.art, title, "MIDI", {240, 240}, seedOf(e.title)), 80));
      }
      writeFile(folder / (e.folder + ".mid"), sample::makeMelody(e.title));
      break;
    case 'C':
      writePictures(folder, e, "Resize of foto.jpg", {150, 200}, {300, 400}, "PDF");
      writeText(folder / "manual.txt", {e.title, "", e.description});
      break;
    default: {
      // rfind from position 0 matches only at the start, so this is a prefix test.
      const bool program = e.hostFolder.rfind("Data/Soft/", 0) == 0;
      writePictures(folder, e, "Resize of foto.jpg", {200, 150}, {400, 300}, program ? "PC" : "СТАТЬЯ");
      if (e.hostFolder == kUtf8Readme) {
        writeFile(folder / "readme.txt", e.title + "\n\n" + e.description + "\n");
      } else if (e.hostFolder.rfind(kHtmlArticles, 0) == 0) {
        // The thumbnail was written just above by writePictures unless the item has no art; in
        // that case the article names no picture.
        writeFile(folder / "article.htm", htmlArticle(e, fs::exists(folder / "Resize of foto.jpg")));
      } else if (e.title == kLongArticle) {
        writeText(folder / "article.txt", longArticle(e));
      } else {
        writeText(folder / (program ? "readme.txt" : "article.txt"), {e.title, "", e.description});
      }
      break;
    }
  }
}

void writeGallery(const fs::path& disc) {
  const char* wallpapers[] = {"Закат", "Горы", "Море", "Город", "Лес"};
  for (const char* name : wallpapers) {
    // Wallpapers and video posters are pictures only. The clips' names also go into a windows-1251
    // list in Data/Video.
    const QImage card = sample::drawCard(sample::Art::JavaScreen, QString::fromUtf8(name), "240x320", {240, 320}, seedOf(name));
    writeFile(disc / "Data/Pictures" / (std::string(name) + ".jpg"), sample::encodeJpeg(card, 80));
  }
  const char* clips[] = {"Прогулка по городу", "Водопад", "Салют"};
  std::vector<std::string> list = {"Ролики в формате 3GP, 176x144:"};
  for (const char* clip : clips) {
    const QImage poster = sample::drawCard(sample::Art::SoftCard, QString::fromUtf8(clip), "3GP", {176, 144}, seedOf(clip));
    writeFile(disc / "Data/Video" / (std::string(clip) + ".jpg"), sample::encodeJpeg(poster, 80));
    list.push_back(std::string("  ") + clip);
  }
  writeText(disc / "Data/Video/Ролики.txt", list);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  // Set before QGuiApplication is made, so drawing needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    const fs::path disc = argv[1];
    // Only DB and Data are removed; other files in the folder stay.
    fs::remove_all(disc / "DB");
    fs::remove_all(disc / "Data");

    const sample::Disc content = sample::makeDisc();
    for (int i = 0; i < 5; ++i) writeText(disc / "DB" / sample::kDatabases[i], content.lines[i]);
    writeText(disc / "DB/Menu.mob", content.menu);
    writeText(disc / "DB/AboutManual.mob", content.aboutManual);
    writeText(disc / "DB/AboutMIDI.mob", content.aboutMidi);
    // Entries are written in list order, which also numbers the Java items.
    for (const sample::Entry& entry : content.entries) writeEntry(disc, entry);
    writeGallery(disc);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sample_disc: %s\n", e.what());
    // A failure leaves whatever was written up to that point.
    return 1;
  }
  return 0;
}
