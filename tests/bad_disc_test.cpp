// Discs a person may put in: broken pictures, odd databases, paths that try to leave the disc.
// Each gives a clear message in the error box or is passed over, and the window goes on; a bad
// picture costs milliseconds and next to no memory.
#include <sys/resource.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>

#include "disc/folder_disc.h"
#include "window_fixture.h"

namespace {

using window_fixture::LivingWindow;

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string withFrameSize(std::string jpeg, int width, int height) {
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(jpeg[k]); };
    if (b(i) == 0xFF && (b(i + 1) == 0xC0 || b(i + 1) == 0xC2)) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      break;
    }
  }
  return jpeg;
}

// A progressive JPEG whose last scan is repeated thousands of times: without a limit on scans a
// decoder spends seconds and a lot of memory on it.
std::string scanBomb() {
  QImage image(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  writer.write(image);
  std::string jpeg = bytes.toStdString();
  const size_t lastScan = jpeg.rfind("\xFF\xDA");
  const size_t end = jpeg.rfind("\xFF\xD9");
  const std::string scan = jpeg.substr(lastScan, end - lastScan);
  std::string bomb = jpeg.substr(0, end);
  for (int i = 0; i < 5000; ++i) bomb += scan;
  return bomb + "\xFF\xD9";
}

std::string png() {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

struct BadThumbnail {
  const char* name;
  std::string bytes;
};

void PrintTo(const BadThumbnail& c, std::ostream* os) { *os << c.name; }

class BadThumbnails : public LivingWindow, public testing::WithParamInterface<BadThumbnail> {};

TEST_P(BadThumbnails, AreReportedQuicklyAndCheaply) {
  disc.write("Data/Java/Data/F002/pic1.jpg", GetParam().bytes);
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({60, 40}));
  openWithItems({{1, 3}});
  const long before = peakKiB();
  QElapsedTimer timer;
  timer.start();
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_LT(timer.elapsed(), 200) << "ms for one bad picture";
  EXPECT_LT(peakKiB() - before, 20 * 1024) << "KiB more at the peak";
  ASSERT_EQ(qt_fixture::recorded().errors.size(), 1);
  EXPECT_TRUE(qt_fixture::recorded().errors[0].contains("F002")) << qt_fixture::recorded().errors[0].toStdString();
  EXPECT_FALSE(imageShot()->isVisible());
  EXPECT_TRUE(label("LabelPodScreenwotom")->isVisible());
  EXPECT_EQ(description(), "About 002");
  EXPECT_EQ(markedLine(), 2);
  QTest::mouseClick(line(1), Qt::LeftButton, {}, QPoint(3, 3));  // and the window goes on
  EXPECT_TRUE(imageShot()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadThumbnails,
    testing::Values(BadThumbnail{"zero_length", ""},
                    BadThumbnail{"garbage", std::string(5000, '\x5A')},
                    BadThumbnail{"truncated", window_fixture::jpeg({300, 200}).substr(0, 700)},
                    BadThumbnail{"png_named_jpg", png()},
                    BadThumbnail{"header_65500_square", withFrameSize(window_fixture::jpeg({16, 16}), 65500, 65500)},
                    BadThumbnail{"progressive_scan_bomb", scanBomb()}),
    [](const testing::TestParamInfo<BadThumbnail>& info) { return info.param.name; });

class BadDisc : public LivingWindow {};

TEST_F(BadDisc, PathsLeavingTheDiscAreNeverOpened) {
  // Outside the disc root, but where a thumbnail would be found if ".." were followed.
  disc.write("Data/Java/Data/Inside/pic1.jpg", window_fixture::jpeg({40, 40}));
  open({{"dbjava.mob", "1@A@..\\..\\..\\..\\etc@x\r\n1@B@\\etc@y\r\n1@C@C:\\Windows@z\r\n1@D@..\\Data\\Inside@w\r\n"}});
  for (int n = 1; n <= 3; ++n) {
    QTest::mouseClick(line(n), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(label("LabelPodScreenwotom")->isVisible()) << n;
    EXPECT_FALSE(imageShot()->isVisible()) << n;
  }
  // ".\Data\Java\Data\..\Data\Inside" stays inside the disc, and is followed there.
  QTest::mouseClick(line(4), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(BadDisc, ThumbnailBehindALinkOffTheDiscIsNoFile) {
  testing_disc::TempDisc elsewhere;
  elsewhere.write("Away/pic1.jpg", window_fixture::jpeg({40, 40}));
  disc.write("Data/Java/Data/Real/pic1.jpg", window_fixture::jpeg({40, 40}));
  std::filesystem::create_directory_symlink(elsewhere.root() / "Away", disc.root() / "Data/Java/Data/F001");
  std::filesystem::create_directory_symlink("Real", disc.root() / "Data/Java/Data/F002");
  openWithItems({{1, 2}});
  EXPECT_TRUE(label("LabelPodScreenwotom")->isVisible());
  EXPECT_FALSE(imageShot()->isVisible());
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(imageShot()->isVisible());
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(BadDisc, FolderWhereAFileIsExpectedAndTheReverse) {
  disc.makeFolder("Data/Java/Data/F001/pic1.jpg");  // a folder named like the thumbnail
  disc.write("Data/Java/Data/F002", "a file named like the item's folder");
  openWithItems({{1, 2}});
  EXPECT_TRUE(label("LabelPodScreenwotom")->isVisible());
  QTest::mouseClick(line(2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(label("LabelPodScreenwotom")->isVisible());
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(BadDisc, OddBytesInTheDatabases) {
  using namespace std::string_literals;
  open({{"dbsoft.mob", "1@Nul\0inside@F@d\r\n1@Undefined \x98 byte@G@e\r\n1@Lone\rCR@H@f\r\n1@Cut\x1A" "away@I@g\r\n\x1A" "1@Never@J@h\r\n"s}});
  EXPECT_EQ(line(1)->caption(), "Cut");
  EXPECT_EQ(line(2)->caption(), "LoneCR");
  EXPECT_EQ(line(3)->caption(), QString::fromUtf8("Nul\u2400inside")) << "a NUL shows as its visible sign";
  EXPECT_EQ(line(4)->caption(), QString::fromUtf8("Undefined \uFFFD byte"));
  EXPECT_EQ(line(5)->caption(), "");
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(BadDisc, OneFiftyMegabyteLine) {
  std::string line = "1@" + std::string(50u << 20, 'T') + "@F@D\r\n";
  QElapsedTimer timer;
  timer.start();
  open({{"dbsoft.mob", line}});
  EXPECT_LT(timer.elapsed(), 15000);  // seconds at most, even in a sanitizer build
  EXPECT_EQ(form().catalogue().Title(1, 1).size(), 50u << 20);
  EXPECT_EQ(this->line(1)->caption().size(), 1001);  // cut for the screen, with an ellipsis
  EXPECT_TRUE(qt_fixture::recorded().errors.isEmpty());
}

TEST_F(BadDisc, UnreadableThumbnail) {
  disc.write("Data/Java/Data/F001/pic1.jpg", window_fixture::jpeg({40, 40}));
  ::chmod((disc.root() / "Data/Java/Data/F001/pic1.jpg").c_str(), 0);
  // Permissions do not bite root (as CI runs): the reading is tried as an unprivileged user.
  const int result = testing_disc::runUnprivileged([&] {
    try {
      const disc::FolderDisc folder(disc.root());
      picture::JpegPicture::readBytes(folder, folder.resolve(".\\Data\\Java\\Data\\F001\\pic1.jpg"), "pic1.jpg");
    } catch (const picture::PictureError& e) {
      return std::string(e.what()).find("File access denied") != std::string::npos ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
