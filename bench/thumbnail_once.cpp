// thumbnail_once FILE [REPEAT]: what the window does with a thumbnail in its 292 x 217 pane
// (start-up mode: a larger picture shrinks to fit): read the file, decode it at the smallest
// scale that covers the fitted size, and smooth it down to that size. With REPEAT it also times,
// in this process, that work against a full decode of the same file by the same library.
#include <QElapsedTimer>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <cstdlib>

#include "picture/jpeg_picture.h"
#include "picture/picture_fit.h"

int main(int argc, char* argv[]) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s FILE [REPEAT]\n", argv[0]);
    return 2;
  }
  const int repeat = argc == 3 ? std::atoi(argv[2]) : 0;
  const QSize pane(292, 217);
  const picture::PictureModes startup{.center = true, .stretch = false, .proportional = true};
  try {
    auto file = [&] {
      std::ifstream in(argv[1], std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), {}};
      return picture::JpegPicture::fromBytes(picture::PictureBytes(bytes.begin(), bytes.end()), argv[1]);
    };
    auto thumbnail = [&] {
      const auto jpeg = file();
      return jpeg.render(picture::pictureRect(pane, jpeg.size(), startup).size());
    };
    const QImage shown = thumbnail();
    std::printf("fitted %dx%d\n", shown.width(), shown.height());
    if (repeat > 0) {
      QElapsedTimer timer;
      timer.start();
      for (int i = 0; i < repeat; ++i) thumbnail();
      const double ours = static_cast<double>(timer.nsecsElapsed()) / 1e6 / repeat;
      timer.start();
      for (int i = 0; i < repeat; ++i) file().decode();
      const double full = static_cast<double>(timer.nsecsElapsed()) / 1e6 / repeat;
      std::printf("in-process mean: thumbnail %.2f ms, full decode %.2f ms, ratio %.2f\n", ours, full, ours / full);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "thumbnail_once: %s\n", e.what());
    return 1;
  }
  return 0;
}
