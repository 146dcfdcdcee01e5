// pixel_probe: reads a screenshot for the end-to-end checks.
//   pixel_probe count FILE X Y W H R G B TOL      pixels of the region within TOL of the colour
//   pixel_probe ink FILE X Y W H R G B TOL        column ranges "a-b" whose pixels differ from the
//                                                 background colour, gaps under 12 joined
//   pixel_probe rule FILE X0 X1 Y0 Y1 R G B TOL   the largest share (percent) of one row between X0
//                                                 and X1 that differs from the background colour
//   pixel_probe diff FILE X Y W H PICTURE PX PY SCALE   the mean difference per colour channel
//                                                 between the region and PICTURE's region at PX,
//                                                 PY after scaling PICTURE by SCALE
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool near(QRgb p, int r, int g, int b, int tol) {
  return std::abs(qRed(p) - r) <= tol && std::abs(qGreen(p) - g) <= tol && std::abs(qBlue(p) - b) <= tol;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 11) {
    std::fprintf(stderr, "usage: see the head of pixel_probe.cpp\n");
    return 2;
  }
  const QImage image(QString::fromLocal8Bit(argv[2]));
  if (image.isNull()) {
    std::fprintf(stderr, "pixel_probe: cannot read %s\n", argv[2]);
    return 2;
  }
  if (std::strcmp(argv[1], "diff") == 0) {
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
    QImage picture(QString::fromLocal8Bit(argv[7]));
    const int scale = std::atoi(argv[10]);
    if (picture.isNull() || scale < 1) return 2;
    if (scale > 1) picture = picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int px = std::atoi(argv[8]), py = std::atoi(argv[9]);
    double sum = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const QRgb a = image.pixel(x + i, y + j), b = picture.pixel(px + i, py + j);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    std::printf("%.2f\n", sum / (3.0 * w * h));
    return 0;
  }
  int v[8];
  for (int i = 0; i < 8; ++i) v[i] = std::atoi(argv[3 + i]);
  const int r = v[4], g = v[5], b = v[6], tol = v[7];

  if (std::strcmp(argv[1], "count") == 0) {
    int n = 0;
    for (int y = v[1]; y < v[1] + v[3]; ++y)
      for (int x = v[0]; x < v[0] + v[2]; ++x) n += near(image.pixel(x, y), r, g, b, tol);
    std::printf("%d\n", n);
  } else if (std::strcmp(argv[1], "ink") == 0) {
    int start = -1, last = -100;
    for (int x = v[0]; x < v[0] + v[2]; ++x) {
      bool ink = false;
      for (int y = v[1]; y < v[1] + v[3] && !ink; ++y) ink = !near(image.pixel(x, y), r, g, b, tol);
      if (!ink) continue;
      if (x - last >= 12) {
        if (start >= 0) std::printf("%d-%d ", start, last);
        start = x;
      }
      last = x;
    }
    if (start >= 0) std::printf("%d-%d", start, last);
    std::printf("\n");
  } else if (std::strcmp(argv[1], "rule") == 0) {
    int best = 0;
    for (int y = v[2]; y <= v[3]; ++y) {
      int n = 0;
      for (int x = v[0]; x <= v[1]; ++x) n += !near(image.pixel(x, y), r, g, b, tol);
      best = std::max(best, n * 100 / std::max(1, v[1] - v[0] + 1));
    }
    std::printf("%d\n", best);
  } else {
    return 2;
  }
  return 0;
}
