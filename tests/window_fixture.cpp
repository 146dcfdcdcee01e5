/*
 * Builds small generated discs for the window tests and drives a shown main window through its
 * real widgets. `open` must run first: it writes the catalogue, adds the menu and about files
 * unless `files` holds Menu.mob, and rebuilds the window over a new latch on the temporary folder.
 * The lookups (`line`, `label`, `imageShot`, `markedLine`, `description`) and `key` then reach
 * that window's widgets by object name or through its window handle.
 */
#include "window_fixture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include "catalog/record.h"
#include "controls/tcolor.h"

namespace window_fixture {

std::string catalogueLines(const std::map<int, int>& itemsPerCategory) {
  std::string text;
  for (const auto& [category, count] : itemsPerCategory) {
    for (int i = 1; i <= count; ++i) {
      char number[12];
      // Zero-padded to three digits, so item 7 reads "Item 007", folder "F007" and "About 007"
      // after the category's code and '@'.
      std::snprintf(number, sizeof number, "%03d", i);
      text += std::string(1, catalog::codeOfCategory(category)) + "@Item " + number + "@F" + number + "@About " +
              number + "\r\n";
    }
  }
  return text;
}

void writeMenuAndAbout(const testing_disc::TempDisc& disc) {
  std::string menu;
  // Exactly 42 caption lines, one per line of Menu.mob.
  for (int n = 1; n <= 42; ++n) menu += "Caption " + std::to_string(n) + "\r\n";
  disc.write("DB/Menu.mob", menu);
  disc.write("DB/AboutManual.mob", "Manuals\r\n");
  disc.write("DB/AboutMIDI.mob", "Melodies\r\n");
}

std::string jpeg(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  return bytes.toStdString();
}

void LivingWindow::open(const std::map<std::string, std::string>& files) {
  qt_fixture::recorded().clear();
  disc.writeCatalogue(files);
  if (!files.count("Menu.mob")) writeMenuAndAbout(disc);
  // Reads the previous window still holds are let go first, or its loads would not end and its
  // destruction below could not finish.
  if (latch) latch->releaseAll();
  // The old window goes before the new latch replaces `latch`, so it is destroyed while the disc
  // it reads through still exists.
  form_.reset();
  latch = std::make_shared<testing_disc::LatchDisc>(std::make_shared<disc::FolderDisc>(disc.root()));
  form_ = std::make_unique<main_window::TForm1>(latch);
  // Set before `show`, so the window's first steps already wait this long for a picture.
  form_->setQuickDiscWait(quickDiscWait());
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  // The pointer as a new session finds it, whatever the tests before did: no button held (a
  // press would be taken for a move), and off the window (a move to where it stood is dropped).
  const QPoint away(-10, -10);
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (QGuiApplication::mouseButtons() & button) QTest::mouseRelease(form_.get(), button, {}, away);
  }
  QTest::mouseMove(form_.get(), away);
  // Returns only once the first item's thumbnail is no longer awaited, as the header promises.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form_->thumbnailAwaited(); }));
}

void LivingWindow::openWithItems(const std::map<int, int>& itemsPerCategory) {
  open({{"dbsoft.mob", catalogueLines(itemsPerCategory)}});
}

controls::TextLabel* LivingWindow::line(int n) const {
  return form_->findChild<controls::TextLabel*>(QStringLiteral("Label%1").arg(n));
}

controls::PictureBox* LivingWindow::imageShot() const { return form_->findChild<controls::PictureBox*>("ImageShot"); }

controls::TextLabel* LivingWindow::label(const char* name) const {
  return form_->findChild<controls::TextLabel*>(QString::fromLatin1(name));
}

int LivingWindow::markedLine() const {
  int marked = 0;
  // Every one of the 25 labels must exist, since each is dereferenced. The last marked line wins,
  // and a second one fails the test.
  for (int n = 1; n <= 25; ++n) {
    const controls::TextLabel* l = line(n);
    if (l->font().bold() && l->fontColour() == controls::tColor(443899)) {
      EXPECT_EQ(marked, 0) << "two lines marked";
      marked = n;
    }
  }
  return marked;
}

void LivingWindow::key(int key, Qt::KeyboardModifiers modifiers) {
  // Sent to the window handle, so it passes through the window's own key handling.
  QTest::keyClick(form_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

QString LivingWindow::description() const { return label("LabelAbout")->caption(); }

}  // namespace window_fixture
