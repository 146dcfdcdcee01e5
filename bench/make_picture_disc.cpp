// make_picture_disc FOLDER ITEMS: a disc whose category 1 holds ITEMS items, each with a
// thumbnail of its own (pic1.jpg, 176 x 208, a different picture each); and big.jpg, a
// 4000 x 3000 photograph-like JPEG, for the thumbnail benchmark.
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Shapes and noise, so that the JPEG holds as much detail as a photograph would.
QImage picture(QSize size, quint32 seed) {
  QRandomGenerator random(seed);
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.fillRect(image.rect(), QColor::fromHsv(static_cast<int>(seed % 360), 120, 200));
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 60; ++i) {
    p.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(255), random.bounded(255), 160));
    p.setPen(Qt::NoPen);
    const int w = random.bounded(size.width() / 3) + 2;
    p.drawEllipse(random.bounded(size.width()), random.bounded(size.height()), w, w);
  }
  p.end();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int n = random.bounded(24) - 12;
      const QRgb c = line[x];
      line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER ITEMS\n", argv[0]);
    return 2;
  }
  const fs::path disc = argv[1];
  const int items = std::atoi(argv[2]);
  fs::create_directories(disc / "DB");
  std::ofstream db(disc / "DB" / "dbjava.mob", std::ios::binary);
  for (int i = 1; i <= items; ++i) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "G%04d", i);
    db << "1@Game " << folder << "@" << folder << "@Description of game " << i << ".\r\n";
    const fs::path dir = disc / "Data" / "Java" / "Data" / folder;
    fs::create_directories(dir);
    picture({176, 208}, static_cast<quint32>(i)).save(QString::fromStdString((dir / "pic1.jpg").string()), "JPEG", 85);
  }
  for (const char* name : {"dbsoft.mob", "dbinstruktion.mob", "dbMIDI.mob", "dbArticles.mob", "Menu.mob",
                           "AboutManual.mob", "AboutMIDI.mob"}) {
    std::ofstream(disc / "DB" / name, std::ios::binary) << "";
  }
  picture({4000, 3000}, 4000).save(QString::fromStdString((disc / "big.jpg").string()), "JPEG", 90);
  return 0;
}
