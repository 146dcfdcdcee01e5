// decode_thumbnails DISC: the peer of --check: every thumbnail of the disc's catalogue read and
// decoded once for the thumbnail pane, one after another, with the window's own decoder.
#include <cstdio>
#include <memory>

#include "catalog/catalogue.h"
#include "catalog/content_paths.h"
#include "catalog/record.h"
#include "picture/jpeg_picture.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DISC\n", argv[0]);
    return 2;
  }
  const std::unique_ptr<disc::Disc> disc = disc::openDisc(argv[1]);
  catalog::Catalogue catalogue;
  catalogue.LoadCatalogue(*disc, "root");
  int decoded = 0;
  for (int c = 1; c <= catalog::kCategoryCount; ++c) {
    for (int i = 1; i <= catalogue.ItemCount(c); ++i) {
      const disc::DiscPath path = disc->resolve(catalog::thumbnailPath(c, catalogue.Folder(c, i)));
      if (!path.isFile()) continue;
      const QString name = QString::fromStdString(path.found);
      picture::JpegPicture::fromBytes(picture::JpegPicture::readBytes(*disc, path, name), name).decode(QSize(292, 217));
      ++decoded;
    }
  }
  std::printf("decoded %d thumbnails\n", decoded);
  return 0;
}
