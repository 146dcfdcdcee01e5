// The reader on a hostile disc: an HTML text's pictures are its own folder's or nothing, whatever
// it names (absolute paths, ways up, file: addresses, a FIFO, a terminal, a link leading off the
// disc), and a page nested a hundred thousand deep or a line of megabytes keeps the window
// answering while it comes and while it shows.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "fifo_watch.h"
#include "jar_maker.h"
#include "main_window/reader_document.h"
#include "main_window/text_reader.h"
#include "window_fixture.h"

namespace {

using testing_disc::cp;

// A colour no page here has: where it shows, the picture outside the disc was read.
const QColor kOutsideColour(0, 255, 1);

// A line too long for one block goes on in blocks of its own, and what is shown is the text: no
// line is added, and the break that ends a short line before it is the block's own.
TEST(ReaderDocument, ALongLineAfterShortOnesMakesNoEmptyLine) {
  QString text;
  for (int k = 0; k < 15; ++k) text += QString(200, QLatin1Char('a')) + QLatin1Char('\n');
  text += QString(3 * main_window::kBlockChars, QLatin1Char('x'));
  const QString blocks = main_window::blocksOfLines(text);
  EXPECT_FALSE(blocks.contains(QStringLiteral("\n\n")));
  EXPECT_FALSE(blocks.contains(QString(QChar::LineSeparator) + QLatin1Char('\n')));
  QString shown = blocks;
  shown.replace(QChar::LineSeparator, QLatin1Char('\n')).remove(QLatin1Char('\n'));
  EXPECT_EQ(shown, QString(text).remove(QLatin1Char('\n'))) << "only breaks differ";
  for (const QString& block : blocks.split(QLatin1Char('\n'))) EXPECT_LE(block.size(), 2 * main_window::kBlockChars);
}

class HostileReader : public window_fixture::LivingWindow {
 protected:
  main_window::TextReader* reader() const { return form_->findChild<main_window::TextReader*>("TextReader"); }
  // F4 on line `n`; the reader once it shows, while the window's longest step is measured.
  main_window::TextReader* readLine(int n) {
    QTest::mouseClick(line(n), Qt::LeftButton);
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer beat;
    clock.start();
    QObject::connect(&beat, &QTimer::timeout, [&] {
      longestStep = std::max(longestStep, clock.elapsed() - last);
      last = clock.elapsed();
    });
    beat.start(1);
    key(Qt::Key_F4);
    const bool shown = QTest::qWaitFor([&] { return reader() && reader()->isVisible(); }, 20000);
    if (shown) {
      reader()->view()->viewport()->grab();  // drawn at least once
      QTest::qWait(300);                     // and laid out further, a piece at a time
    }
    longestStep = std::max(longestStep, clock.elapsed() - last);
    return shown ? reader() : nullptr;
  }
  qint64 longestStep = 0;
};

TEST_F(HostileReader, APageShowsItsOwnFolderPicturesAndOpensNothingElse) {
  const std::filesystem::path outside = disc.root().parent_path() / (disc.root().filename().string() + "-outside.png");
  QImage colour(64, 64, QImage::Format_RGB32);
  colour.fill(kOutsideColour);
  ASSERT_TRUE(colour.save(QString::fromStdString(outside.string())));
  disc.write("outside-in-root.png", "");
  ASSERT_TRUE(colour.save(QString::fromStdString((disc.root() / "outside-in-root.png").string())));
  disc.write("Data/Java/Data/F001/own.png", jar_maker::tinyPng());
  disc.write("Data/Java/Data/F001/a&b.png", jar_maker::tinyPng());
  const std::filesystem::path fifo = disc.root().parent_path() / (disc.root().filename().string() + "-fifo.png");
  testing_fifo::FifoWatch watch(fifo);
  disc.makeFolder("Data/Java/Data/F001/sub");
  testing_fifo::FifoWatch inside(disc.root() / "Data/Java/Data/F001/sub/fifo.png");
  std::filesystem::create_symlink(outside, disc.root() / "Data/Java/Data/F001/link.png");
  const std::string names[] = {
      outside.string(),
      "file://" + outside.string(),
      "../../../../outside-in-root.png",
      "..\\..\\..\\..\\outside-in-root.png",
      fifo.string(),
      "file://" + fifo.string(),
      "sub/fifo.png",
      "/proc/self/fd/0",
      "/dev/zero",
      "link.png",
      "own.png",
      "a&amp;b.png",
  };
  std::string page = "<html><body><p>Картинки:</p>";
  for (const std::string& name : names) page += "<img width=64 height=64 src=\"" + name + "\">";
  page += "<table background=\"" + fifo.string() + "\"><tr><td style=\"background-image: url(" + fifo.string() + ")\">x</td></tr></table>";
  page += "<p>Конец</p></body></html>";
  disc.write("Data/Java/Data/F001/article.htm", cp(page));
  openWithItems({{1, 1}});

  main_window::TextReader* shown = readLine(1);
  ASSERT_TRUE(shown) << "a FIFO or a terminal named by the page held the window";
  EXPECT_TRUE(shown->shownText().contains(QString::fromUtf8("Конец")));
  auto* view = qobject_cast<QTextEdit*>(shown->view());
  ASSERT_TRUE(view);
  const QImage drawn = view->viewport()->grab().toImage();
  int outsidePixels = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) outsidePixels += drawn.pixelColor(x, y) == kOutsideColour;
  }
  EXPECT_EQ(outsidePixels, 0) << "a picture from off the disc, or above the item's folder, was drawn";
  EXPECT_FALSE(watch.opened()) << "the FIFO off the disc was opened";
  EXPECT_FALSE(inside.opened()) << "the FIFO in the item's folder was opened";
  auto* document = static_cast<main_window::ReaderDocument*>(view->document());
  EXPECT_FALSE(document->picture(QStringLiteral("own.png")).isNull()) << "its own folder's picture shows";
  EXPECT_FALSE(document->picture(QStringLiteral("a&b.png")).isNull()) << "looked for by its name, the page's entities read";
  EXPECT_TRUE(document->picture(QStringLiteral("link.png")).isNull()) << "a link leading off the disc is no picture of it";
}

TEST_F(HostileReader, DeepPagesAndEndlessLinesKeepTheWindowAnswering) {
  std::string deepDivs, deepTables, oneLine;
  for (int k = 0; k < 100000; ++k) deepDivs += "<div>";
  deepDivs += "middle";
  for (int k = 0; k < 100000; ++k) deepDivs += "</div>";
  for (int k = 0; k < 100000; ++k) deepTables += "<table><tr><td>";
  deepTables += "cell";
  while (oneLine.size() < (size_t{9} << 19)) oneLine += "слово ";
  std::string paragraphs;
  while (paragraphs.size() < (size_t{4} << 20) - 64) paragraphs += "<p>Абзац статьи.</p>\n";
  disc.write("Data/Java/Data/F001/article.htm", cp(deepDivs));
  disc.write("Data/Java/Data/F002/article.htm", cp(deepTables));
  disc.write("Data/Java/Data/F003/readme.txt", cp(oneLine));
  disc.write("Data/Java/Data/F004/article.htm", cp(paragraphs));
  std::string formatted = "<table><tr><td>Таблица</td><td><ul><li>список</li></ul></td></tr></table>";
  while (formatted.size() < size_t{main_window::kMaxFormattedChars} - 64) formatted += "<p>Абзац <b>статьи</b>.</p>\n";
  disc.write("Data/Java/Data/F005/article.htm", cp(formatted));
  openWithItems({{1, 5}});
  struct Case {
    int line;
    const char* shows;
  };
  for (const Case c : {Case{1, "middle"}, Case{2, "cell"}, Case{3, "слово"}, Case{4, "Абзац"}, Case{5, "Таблица"}}) {
    SCOPED_TRACE(c.line);
    longestStep = 0;
    main_window::TextReader* shown = readLine(c.line);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->shownText().contains(QString::fromUtf8(c.shows)));
    // A frame is 16 ms; a loaded test machine is given ten times that, where the page once froze
    // the window for minutes.
    EXPECT_LT(longestStep, 160) << "the window's longest step while the text came and showed";
    std::printf("line %d: the window's longest step %lld ms\n", c.line, static_cast<long long>(longestStep));
    QTest::keyClick(shown->view(), Qt::Key_End);
    QTest::keyClick(shown->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reader(); }, 5000));
  }
}

}  // namespace
