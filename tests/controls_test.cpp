// Our control layer: label mouse semantics, the error box, picture fitting, the JPEG decoder and
// the desktop shell.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "controls/shell.h"
#include "controls/text_label.h"
#include "controls/tool_tip_time.h"
#include "disc/folder_disc.h"
#include "fifo_watch.h"
#include "picture/jpeg_picture.h"
#include "picture/picture_fit.h"
#include "qt_fixture.h"

namespace {

using picture::PictureModes;

TEST(TextLabel, ClickThenDoubleClickAsTheWindowExpects) {
  QWidget parent;
  controls::TextLabel label(&parent);
  label.setCaption("line");
  parent.show();
  QSignalSpy clicks(&label, &controls::TextLabel::clicked);
  QSignalSpy doubles(&label, &controls::TextLabel::doubleClicked);
  // mouseDown fires for presses of any button.
  QSignalSpy downs(&label, &controls::TextLabel::mouseDown);

  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(clicks.count(), 1);
  // A double click as the platform delivers it: press, release, then the second press arrives as
  // a double-click event, and its release.
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseDClick(&label, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(clicks.count(), 2);   // the first press and release of the pair
  EXPECT_EQ(doubles.count(), 1);  // the second press; its release is no click
  QTest::mousePress(&label, Qt::RightButton, {}, QPoint(2, 2));
  // The signal carries the button that was pressed.
  EXPECT_EQ(downs.last().at(0).value<Qt::MouseButton>(), Qt::RightButton);
  // Four presses reach mouseDown: the single click, the first press of the pair, the double-click
  // event and the right press.
  EXPECT_EQ(downs.count(), 4);
}

TEST(TextLabel, ReleaseOutsideIsNoClick) {
  QWidget parent;
  controls::TextLabel label(&parent);
  label.setCaption("line");
  parent.show();
  QSignalSpy clicks(&label, &controls::TextLabel::clicked);
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
  // The release at x = 500 lies outside the label, so this press and release make no click.
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 2));
  EXPECT_EQ(clicks.count(), 0);
}

TEST(ErrorBox, TextGetsAFullStop) {
  // A full stop is added unless the text already ends in "." or "!"; empty text stays empty.
  EXPECT_EQ(controls::errorBoxText("File not found"), "File not found.");
  EXPECT_EQ(controls::errorBoxText("Done."), "Done.");
  EXPECT_EQ(controls::errorBoxText("Stop!"), "Stop!");
  EXPECT_EQ(controls::errorBoxText(""), "");
}

TEST(ErrorBox, ErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
  qt_fixture::recorded().clear();
  QWidget parent;
  controls::TextLabel label(&parent);
  label.setCaption("line");
  parent.show();
  int after = 0;
  // The clicked handler throws on every click; the expectation is that the error is recorded and
  // the event goes on, so mouseDown still counts both clicks.
  QObject::connect(&label, &controls::TextLabel::clicked, [] { throw std::runtime_error("File not found"); });
  QObject::connect(&label, &controls::TextLabel::mouseDown, [&] { ++after; });
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(qt_fixture::recorded().errors, QStringList{"File not found"});
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(after, 2);
  // A second throw is recorded again, not swallowed after the first.
  EXPECT_EQ(qt_fixture::recorded().errors.size(), 2);
  EXPECT_EQ(controls::programTitle(), "window_tests");
}

struct FitCase {
  const char* name;
  QSize picture;
  PictureModes modes;
  QRect expected;
};

TEST(PictureFit, ModesTable) {
  const QSize box(292, 217);
  // startup only shrinks pictures larger than the box, natural never scales and lets a large
  // picture overflow, and fit scales up or down to the box while keeping proportions.
  const PictureModes startup{.center = true, .stretch = false, .proportional = true};
  const PictureModes natural{.center = true, .stretch = false, .proportional = false};
  const PictureModes fit{.center = true, .stretch = true, .proportional = true};
  // Worked example: 584x217 with startup halves to 292x108 and is centred at y = (217 - 108) / 2 =
  // 54; odd remainders round down, so 100x50 lands at (96, 83) and 400x300 natural at (-54, -41).
  const FitCase cases[] = {
      {"startup, small stays", {100, 50}, startup, {96, 83, 100, 50}},
      {"startup, large shrinks", {584, 217}, startup, {0, 54, 292, 108}},
      {"natural, small centred", {100, 50}, natural, {96, 83, 100, 50}},
      {"natural, large cut", {400, 300}, natural, {-54, -41, 400, 300}},
      {"fit, small grows", {100, 100}, fit, {37, 0, 217, 217}},
      {"fit, large shrinks", {584, 434}, fit, {0, 0, 292, 217}},
      {"stretch alone fills", {10, 10}, {.center = true, .stretch = true, .proportional = false}, {0, 0, 292, 217}},
      {"autosize box, top-left", {50, 40}, {}, {0, 0, 50, 40}},
  };
  for (const FitCase& c : cases) EXPECT_EQ(picture::pictureRect(box, c.picture, c.modes), c.expected) << c.name;
}

// Encodes a plain single-colour image as JPEG in memory with Qt, giving real bytes of the given
// size for the decoder tests.
picture::PictureBytes jpegBytes(QSize size, int quality = 85) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(30, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return {bytes.begin(), bytes.end()};
}

TEST(JpegPicture, ScaledDecodeCoversTheTargetAtTheSmallestScale) {
  const auto picture = picture::JpegPicture::fromBytes(jpegBytes({1600, 1200}), "big.jpg");
  EXPECT_EQ(picture.size(), QSize(1600, 1200));
  // Without a target the picture decodes at full size.
  EXPECT_EQ(picture.decode().size(), QSize(1600, 1200));
  EXPECT_EQ(picture.decode({292, 217}).size(), QSize(400, 300));  // 1/4 covers it, 1/8 would not
  // A target as large as the picture or larger gets the full size, never an enlarged one.
  EXPECT_EQ(picture.decode({1600, 1200}).size(), QSize(1600, 1200));
  EXPECT_EQ(picture.decode({2000, 2000}).size(), QSize(1600, 1200));
}

// The message of a picture the decoder refuses, at the header or while decoding; empty if it
// was decoded.
std::string refusal(picture::PictureBytes bytes, const char* name) {
  try {
    picture::JpegPicture::fromBytes(std::move(bytes), name).decode();
  } catch (const picture::PictureError& e) {
    return e.what();
  }
  return {};
}

TEST(JpegPicture, BrokenFilesAreRefusedWithTheirName) {
  picture::PictureBytes full = jpegBytes({64, 64});
  // Cut to half, cut 20 bytes short of the end, empty, and a GIF header: each must raise
  // PictureError, either at fromBytes or at decode, with the file name in its message.
  const std::pair<const char*, picture::PictureBytes> cases[] = {
      {"half.jpg", {full.begin(), full.begin() + static_cast<std::ptrdiff_t>(full.size() / 2)}},
      {"headeronly.jpg", {full.begin(), full.begin() + static_cast<std::ptrdiff_t>(full.size() - 20)}},
      {"empty.jpg", {}},
      {"gif.jpg", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
  };
  for (const auto& [name, bytes] : cases) {
    const std::string message = refusal(bytes, name);
    EXPECT_NE(message.find(name), std::string::npos) << name << ": " << message;
  }
  // The whole file decodes, so refusal returns an empty message.
  EXPECT_EQ(refusal(full, "whole.jpg"), "");
}

TEST(JpegPicture, HeaderClaimingTooManyPixelsIsRefusedBeforeDecoding) {
  picture::PictureBytes bytes = jpegBytes({16, 16});
  // Rewrite the frame header (SOF0: FF C0, length, precision, height, width) to 65500 x 65500.
  for (size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      // Height at offsets 5 and 6 and width at 7 and 8 both become FF DC, which is 65500.
      bytes[i + 5] = bytes[i + 7] = 0xFF;
      bytes[i + 6] = bytes[i + 8] = 0xDC;
      break;
    }
  }
  try {
    // fromBytes alone must refuse the header, with the claimed size named in the message, before
    // decode is ever called.
    picture::JpegPicture::fromBytes(bytes, "bomb.jpg");
    FAIL() << "accepted a 65500 x 65500 header";
  } catch (const picture::PictureError& e) {
    EXPECT_NE(std::string(e.what()).find("65500"), std::string::npos) << e.what();
  }
}

TEST(PictureBox, FailedLoadKeepsThePreviousPicture) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.jpg");
  const QString bad = dir.filePath("bad.jpg");
  {
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const auto bytes = jpegBytes({40, 30});
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    QFile g(bad);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("not a picture at all");
  }
  controls::PictureBox box(nullptr);
  box.resize(292, 217);
  const disc::FolderDisc folder(dir.path().toStdString());
  // Reads the file through the folder disc, fits it to the box's size, modes and autosize, then
  // shows it; any failure throws before showLoaded is reached.
  auto load = [&](const char* name) {
    const QString file = dir.filePath(name);
    box.showLoaded(picture::loadPicture(picture::JpegPicture::readBytes(folder, folder.resolve(name), file), file, box.size(),
                                        box.modes(), box.autoSize()));
  };
  load("good.jpg");
  EXPECT_EQ(box.pictureSize(), QSize(40, 30));
  // The refused file leaves the 40x30 picture in the box.
  EXPECT_THROW(load("bad.jpg"), picture::PictureError);
  EXPECT_EQ(box.pictureSize(), QSize(40, 30));
  // A missing file throws the same error type and also leaves the picture in place.
  EXPECT_THROW(load("missing.jpg"), picture::PictureError);
  box.setAutoSize(true);
  // Turning autosize on resizes the box to the picture it already shows.
  EXPECT_EQ(box.size(), QSize(40, 30));
}

// The real desktop shell, with Qt's URL handlers standing in for the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Every URL handed to the desktop, in order.
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST(DesktopShell, OpensMappedPathsAndWebAddressesOnly) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("Data/Soft/Prog");
  QFile run(dir.path() + "/Data/Soft/run.desktop");  // an item's "folder" that is a file
  ASSERT_TRUE(run.open(QIODevice::WriteOnly));
  run.close();
  UrlCatcher catcher;
  for (const char* scheme : {"file", "http", "https", "ftp", "javascript"}) {
    // Every scheme the shell might use goes to the catcher, including ones it must refuse, so a
    // refused open would show up as an extra URL.
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
  }
  controls::DesktopShell shell(std::make_shared<disc::FolderDisc>(dir.path().toStdString()));
  // A backslash path in another letter case is mapped onto the real folder names, as the first
  // expected URL shows.
  shell.openDiscPath(".\\data\\SOFT\\prog");
  // A folder that does not exist is still handed over, as a path under the disc.
  shell.openDiscPath(".\\Data\\Soft\\Missing");
  // A path climbing out of the disc with ".." is not opened.
  shell.openDiscPath("..\\..\\etc");
  shell.openDiscPath(".\\Data\\Soft\\run.desktop");  // never handed to the desktop
  shell.openAddress("https://example.org/a");
  shell.openAddress("ftp://example.org/");
  // Of the three addresses only the https one is opened.
  shell.openAddress("javascript:alert(1)");
  for (const char* scheme : {"file", "http", "https", "ftp", "javascript"}) QDesktopServices::unsetUrlHandler(scheme);

  // Two disc folders and one web address in all.
  ASSERT_EQ(catcher.urls.size(), 3);
  EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(dir.path() + "/Data/Soft/Prog"));
  EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile(dir.path() + "/Data/Soft/Missing"));
  EXPECT_EQ(catcher.urls[2], QUrl("https://example.org/a"));
}

// Every tool-tip shows its text as written: a disc's title or a suite's vendor that looks like HTML
// draws no picture, opens no file and sets no bold type.
TEST(ToolTips, ShowTheirTextAsWrittenAndOpenNothing) {
  QTemporaryDir folder;
  const QString fifo = folder.filePath(QStringLiteral("fifo.png"));
  // The tool-tip names a FIFO as a picture source, and the watch records any attempt to open it.
  testing_fifo::FifoWatch watch(fifo.toStdString());
  const QString hint = QStringLiteral("<img src=\"%1\">CT <b>BOLD</b> &amp;\n  second line").arg(fifo);
  // Both a tool-tip time of 0 and one of 30000 are tried.
  for (const int time : {0, 30000}) {
    controls::setToolTipTime(time);
    controls::TextLabel label(nullptr, false);
    label.setCaption(QStringLiteral("Label"));
    label.setHint(hint);
    label.show();
    // The tip must show the hint's exact characters, markup and line break included.
    EXPECT_EQ(qt_fixture::shownToolTip(&label), hint) << "what the tip shows is the text itself, markup and all";
    QTest::qWait(50);
    EXPECT_FALSE(watch.opened()) << "a picture named in a tool-tip was opened";
    // The accessible description carries the same raw text.
    EXPECT_EQ(label.accessibleDescription(), hint);
  }
  // setToolTipTime is a free function, so its value outlives this test; it is put back to 0.
  controls::setToolTipTime(0);
}

}  // namespace

#include "controls_test.moc"
