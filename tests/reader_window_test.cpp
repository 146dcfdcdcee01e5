// The reader in the window: F4 and the item menu's «Читать» open the chosen item's text from a
// folder disc and an image; the keys scroll and copy it, Escape and Enter close it and give the
// list the focus; a missing, unreadable or binary text is one word on the badge; and an HTML text
// fetches, runs and opens nothing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QWheelEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "disc/folder_disc.h"
#include "image_fixture.h"
#include "jar_maker.h"
#include "main_window/text_reader.h"
#include "window_fixture.h"

namespace {

using testing_disc::cp;

// Each test starts from this: item 1's folder with a 200-line readme and a picture, item 2's with
// an HTML article and its own picture, item 3's with only a .mid file, item 4's with a readme of
// non-text bytes, and then the window opened on those four items.
class ReaderWindow : public window_fixture::LivingWindow {
 protected:
  void SetUp() override {
    // Any free port on the loopback address; nothing ever accepts on it, and every outside address
    // in the article names it, so any fetch would show up as a connection.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const std::string address = "http://127.0.0.1:" + std::to_string(server.serverPort());
    // Two hundred CRLF-ended lines, more than one page of the reader, so every scrolling key has
    // room to move.
    for (int n = 1; n <= 200; ++n) readme += "Строка " + std::to_string(n) + ": нарезка звука, выберите начало и конец.\r\n";
    readme += "Конец\x1b[2J\r\n";  // a terminal's clear screen, as a text may hold one
    // Stored through cp, as the disc's texts are; expectedReadme() derives what the reader must
    // show from this same string.
    disc.write("Data/Java/Data/F001/readme.txt", cp(readme));
    disc.write("Data/Java/Data/F001/pic.png", jar_maker::tinyPng());
    disc.write("Data/Java/Data/F002/in.png", jar_maker::tinyPng());
    disc.write("outside.png", jar_maker::tinyPng());
    disc.write("Data/Java/Data/F002/article.htm",
               cp("<html><head><meta charset=windows-1251><title>Статья</title>"
                  "<link rel=stylesheet href=\"" + address + "/style.css\">"
                  "<script src=\"" + address + "/script.js\">document.write('alert')</script></head>"
                  "<body style=\"background-image: url(" + address + "/back.png)\"><h1>Статья</h1>"
                  "<p><img src=\"in.png\"><img src=\"" + address + "/remote.png\"><img src=\"../F001/pic.png\">"
                  "<img src=\"file://" + (disc.root() / "outside.png").string() + "\"></p>"
                  "<p>Ссылка: <a href=\"" + address + "/page\">на сайт</a></p></body></html>"));
    // No .txt, .htm or .html here, so item 3 has no text: the menu's «Читать» is disabled and F4
    // gives «Нет текста».
    disc.write("Data/Java/Data/F003/song.mid", "MThd");
    // The length is given because the bytes hold zeros, which would end a plain C string; the file
    // is named readme.txt, so the menu offers it, but F4 answers «Не текст».
    disc.write("Data/Java/Data/F004/readme.txt", std::string("MZ\x90\0\x03\0\0\0\x04\0", 10));
    openWithItems({{1, 4}});
  }

  // Null when no reader exists, which is also how a closed reader is recognised, since closing
  // destroys it.
  main_window::TextReader* reader() const { return form_->findChild<main_window::TextReader*>("TextReader"); }
  bool readerShown() const { return reader() && reader()->isVisible(); }
  // F4 on list line `n`, and the reader once it shows.
  main_window::TextReader* readLine(int n) {
    QTest::mouseClick(line(n), Qt::LeftButton);
    key(Qt::Key_F4);
    // The reader comes after the key press has returned, so it is waited for; nullptr after ten
    // seconds lets callers fail with ASSERT_TRUE.
    if (!QTest::qWaitFor([&] { return readerShown(); }, 10000)) return nullptr;
    return reader();
  }
  void readerKey(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(reader()->view(), k, modifiers); }
  bool listHasFocusAgain() {
    // Both at once: the reader gone and the list grid holding the focus.
    return QTest::qWaitFor([&] { return !reader() && form_->findChild<QWidget*>("bsSkinStringGrid1")->hasFocus(); }, 5000);
  }
  // As the reader shows it: LF line ends, and the ESC as its sign.
  QString expectedReadme() const {
    // For the last line, Конец, ESC, [2J, CR, LF becomes Конец, U+241B, [2J, LF, U+241B being the
    // Unicode picture of the escape control.
    return QString::fromStdString(readme).remove(QLatin1Char('\r')).replace(QChar(0x1B), QChar(0x241B));
  }
  QString badge() const {
    const controls::TextLabel* mark = label("ItemNote");
    // An empty string stands for a label that is missing or hidden, so a badge that has been
    // cleared compares as empty.
    return mark && mark->isVisible() ? mark->caption() : QString();
  }

  QTcpServer server;
  std::string readme;
};

TEST_F(ReaderWindow, F4ReadsTheTextFromAFolderDiscAndAnImageAndEscapeOrEnterGiveTheListBack) {
  // Round 0 reads from the folder the fixture wrote; round 1 builds an ISO of that same folder and
  // opens a new window on it, so both kinds of disc must give the same results.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "image" : "folder disc");
    if (round == 1) {
      testing_images::makeIso(disc.root(), disc.root() / "texts.iso", testing_images::kJolietAndRockRidge);
      form_.reset();
      form_ = std::make_unique<main_window::TForm1>(std::shared_ptr<const disc::Disc>(disc::openDisc(disc.root() / "texts.iso")));
      form_->show();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    main_window::TextReader* shown = readLine(1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Item 001");
    EXPECT_TRUE(shown->isModal());
    EXPECT_EQ(shown->shownText(), expectedReadme());
    EXPECT_TRUE(shown->view()->hasFocus());

    // What a screen reader is given: the caption, and the text itself.
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(shown->view());
    ASSERT_TRUE(text && text->textInterface());
    EXPECT_EQ(text->text(QAccessible::Name), "Item 001");
    EXPECT_EQ(text->textInterface()->text(0, 20), expectedReadme().left(20));
    // The whole of it with plain line breaks, though the document keeps sixteen lines to a block.
    const int count = text->textInterface()->characterCount();
    EXPECT_EQ(text->textInterface()->text(0, count).toStdString(), expectedReadme().toStdString());
    EXPECT_EQ(text->text(QAccessible::Value).toStdString(), expectedReadme().toStdString());
    int from = 0, to = 0;
    // An offset three characters into the second line; the line around it, trimmed of its line
    // break, must be that line alone.
    const int inLine2 = static_cast<int>(expectedReadme().indexOf(QString::fromUtf8("Строка 2:"))) + 3;
    EXPECT_EQ(text->textInterface()->textAtOffset(inLine2, QAccessible::LineBoundary, &from, &to).trimmed().toStdString(),
              "Строка 2: нарезка звука, выберите начало и конец.");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name), "Item 001");

    QScrollBar* bar = shown->view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), bar->pageStep()) << "two hundred lines are more than a page";
    // Each expectation builds on the last position: with a single step of 20 and a page of 300,
    // Down gives 20, PageDown 320, Up 300, End the maximum, PageUp the maximum less 300, Home 0.
    readerKey(Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->singleStep());
    readerKey(Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->singleStep() + bar->pageStep());
    readerKey(Qt::Key_Up);
    EXPECT_EQ(bar->value(), bar->pageStep());
    readerKey(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    readerKey(Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), bar->maximum() - bar->pageStep());
    readerKey(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    // Cleared first, so text left on the clipboard by an earlier round cannot satisfy the check.
    QApplication::clipboard()->clear();
    readerKey(Qt::Key_A, Qt::ControlModifier);
    readerKey(Qt::Key_C, Qt::ControlModifier);
    // Copied paragraph breaks come as U+2029, the paragraph separator, and are turned back into LF
    // before comparing.
    EXPECT_EQ(QApplication::clipboard()->text().replace(QChar(0x2029), QLatin1Char('\n')), expectedReadme());

    // Escape here, Return after reopening: both must close the reader and hand the focus back to
    // the list.
    readerKey(Qt::Key_Escape);
    EXPECT_TRUE(listHasFocusAgain());
    ASSERT_TRUE(readLine(1));
    readerKey(Qt::Key_Return);
    EXPECT_TRUE(listHasFocusAgain());
  }
}

TEST_F(ReaderWindow, TheMenuReadsWhereThereIsATextAndIsDisabledWhereThereIsNone) {
  // Item 4 counts as having a text because its folder holds a readme.txt; that its bytes are not
  // text is found only on reading, as the badge test shows.
  for (const auto& [lineNumber, hasText] : {std::pair{1, true}, {2, true}, {3, false}, {4, true}}) {
    QTest::mouseClick(line(lineNumber), Qt::LeftButton);
    // The spy is made before the key, so a menu that becomes ready at once is still seen.
    QSignalSpy ready(&form(), &main_window::TForm1::itemMenuReady);
    key(Qt::Key_Menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 5000)) << lineNumber;
    auto* menu = form().findChild<QMenu*>("ItemMenu");
    QAction* read = form().findChild<QAction*>("ReadText");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(), QString::fromUtf8("Читать"));
    EXPECT_EQ(read->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(read->isEnabled(), hasText) << lineNumber;
    menu->close();
  }
  QTest::mouseClick(line(1), Qt::LeftButton);
  QSignalSpy ready(&form(), &main_window::TForm1::itemMenuReady);
  key(Qt::Key_Menu);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 5000));
  // The action itself rather than its F4 shortcut, so the menu's own way into the reader is what
  // is checked.
  form().findChild<QAction*>("ReadText")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return readerShown(); }, 10000));
  EXPECT_EQ(reader()->shownText(), expectedReadme());
  QTest::keyClick(reader()->view(), Qt::Key_Escape);
  EXPECT_TRUE(listHasFocusAgain());
}

TEST_F(ReaderWindow, NoTextAndABinaryFileAreOneWordOnTheBadge) {
  QTest::mouseClick(line(3), Qt::LeftButton);
  key(Qt::Key_F4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return badge() == QString::fromUtf8("Нет текста"); }, 5000)) << badge().toStdString();
  EXPECT_EQ(label("ItemNote")->hint(), QString::fromUtf8("В папке нет файла .txt, .htm или .html")) << "what a screen reader hears";
  QTest::mouseClick(line(4), Qt::LeftButton);
  EXPECT_TRUE(badge().isEmpty()) << "the word belongs to the item it was said of";
  key(Qt::Key_F4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return badge() == QString::fromUtf8("Не текст"); }, 5000)) << badge().toStdString();
  // Item 4 opens no reader either; its answer is only the badge.
  EXPECT_FALSE(reader());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone with the answer";
}

TEST_F(ReaderWindow, AnHtmlTextFetchesRunsAndOpensNothing) {
  QSignalSpy connections(&server, &QTcpServer::newConnection);
  main_window::TextReader* shown = readLine(2);
  ASSERT_TRUE(shown);
  auto* view = qobject_cast<QTextEdit*>(shown->view());
  ASSERT_TRUE(view) << "HTML is shown formatted";
  // The pause gives a stray fetch time to reach the server before the counts at the end.
  QTest::qWait(300);  // time enough for anything that would fetch
  const QString text = shown->shownText();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Статья"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("на сайт")));
  // The script element's body is the only place the word appears, so its absence shows the
  // script's content was dropped.
  EXPECT_FALSE(text.contains(QStringLiteral("alert"))) << "a script is not shown, let alone run";

  QTextDocument* document = view->document();
  EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl("in.png")).isNull()) << "its own folder's picture shows";
  const std::string outside = "file://" + (disc.root() / "outside.png").string();
  // A path into the sibling item's folder and an absolute file address both stay unloaded, though
  // both files exist on the disc.
  for (const std::string& elsewhere : {std::string("../F001/pic.png"), outside}) {
    EXPECT_TRUE(document->resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(elsewhere))).isNull()) << elsewhere;
  }

  // A click on the link opens nothing.
  const QTextCursor link = document->find(QString::fromUtf8("на сайт"));
  ASSERT_FALSE(link.isNull());
  QTextCursor inside(document);
  // Two characters into the link text, so the click lands inside the link rather than at its edge.
  inside.setPosition(link.selectionStart() + 2);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(inside).center());
  QTest::qWait(100);
  EXPECT_TRUE(shown->isVisible());
  // No address was handed out to be opened, and no connection reached the server, whether
  // signalled or still pending.
  EXPECT_TRUE(qt_fixture::recorded().addresses.isEmpty());
  EXPECT_EQ(connections.count(), 0);
  EXPECT_FALSE(server.hasPendingConnections());
}

TEST_F(ReaderWindow, OnASlowDiscTheKeyWaitsForNothingAndTheReaderComesWithTheText) {
  // The latch blocks the read of readme.txt, so the key press can be timed while the text is still
  // on its way.
  latch->hold("readme.txt");
  QTest::mouseClick(line(1), Qt::LeftButton);
  QElapsedTimer handler;
  handler.start();
  key(Qt::Key_F4);
  EXPECT_LT(handler.elapsed(), 1000) << "the key returns while the disc holds the text";
  // Once the read is known to be blocked, and a little later, there is still no reader, only a
  // busy cursor.
  ASSERT_TRUE(latch->waitUntilHeld("readme.txt"));
  QTest::qWait(50);
  EXPECT_FALSE(reader());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  // Releasing the read lets the reader appear, and the busy cursor goes with it.
  latch->release("readme.txt");
  ASSERT_TRUE(QTest::qWaitFor([&] { return readerShown(); }, 10000));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(reader()->shownText(), expectedReadme());

  // The wheel scrolls it as the keys do.
  QScrollBar* bar = reader()->view()->verticalScrollBar();
  QWidget* page = reader()->view()->viewport();
  const QPoint at = page->rect().center();
  // An angle delta of -120, one notch towards the reader, must scroll down from the top.
  QWheelEvent wheel(at, page->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(page, &wheel);
  EXPECT_GT(bar->value(), 0);
}

// As a person uses it: F4 pressed six times before the text has come opens one reader; then
// opened and closed six times, by either key, the sixth time is as the first.
TEST_F(ReaderWindow, SixPressesOpenOneReaderAndTheSixthOpeningIsAsTheFirst) {
  // All six presses happen while the read is held, so each finds the first request unanswered; the
  // count after release shows they made one reader.
  latch->hold("readme.txt");
  QTest::mouseClick(line(1), Qt::LeftButton);
  for (int press = 0; press < 6; ++press) key(Qt::Key_F4);
  ASSERT_TRUE(latch->waitUntilHeld("readme.txt"));
  latch->release("readme.txt");
  ASSERT_TRUE(QTest::qWaitFor([&] { return readerShown(); }, 10000));
  QTest::qWait(100);  // any answer still on its way
  EXPECT_EQ(form_->findChildren<main_window::TextReader*>().size(), 1);
  readerKey(Qt::Key_Escape);
  ASSERT_TRUE(listHasFocusAgain());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Six full cycles on the same item: odd ones close with Escape, even ones with Return, and each
  // leaves the view scrolled to the end, which the next opening must not inherit.
  for (int opening = 1; opening <= 6; ++opening) {
    SCOPED_TRACE(opening);
    key(Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readerShown(); }, 10000));
    EXPECT_EQ(reader()->shownText(), expectedReadme());
    EXPECT_EQ(reader()->view()->verticalScrollBar()->value(), 0) << "each opening starts at the top";
    readerKey(Qt::Key_End);
    readerKey(opening % 2 ? Qt::Key_Escape : Qt::Key_Return);
    ASSERT_TRUE(listHasFocusAgain());
    EXPECT_EQ(form_->findChildren<main_window::TextReader*>().size(), 0) << "a closed reader is gone";
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
