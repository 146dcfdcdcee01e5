// Fuzzes the image reader: the input is an image file (seeded with small ISO, raw and Nero
// images), opened, its catalogue loaded, its folders listed and its pictures read, as the window
// and the copy to the cache would.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "catalog/catalogue.h"
#include "catalog/catalogue_error.h"
#include "catalog/disc_copy.h"
#include "catalog/file_bytes.h"
#include "catalog/image_disc.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Images are opened by their path: the input goes to a file of our own.
  static const fs::path image = fs::temp_directory_path() / ("image-fuzz-" + std::to_string(::getpid()) + ".img");
  static const fs::path copies = fs::temp_directory_path() / ("image-fuzz-copy-" + std::to_string(::getpid()));
  std::ofstream(image, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    const catalog::ImageDisc disc(image);
    catalog::Catalogue catalogue;
    catalogue.LoadCatalogue(disc, "root");
    for (const char* path : {".\\Data\\Soft\\Prog\\foto.jpg", ".\\Data\\Soft\\Linked\\foto.jpg",
                             ".\\Data\\Soft\\Prog\\Resize of foto.jpg", ".\\DB\\Menu.mob"}) {
      if (disc.fileExists(path)) catalog::readDiscFile(disc, path);
    }
    std::error_code ignored;
    fs::remove_all(copies, ignored);
    catalog::CopyProgress progress;
    catalog::copyOut(disc, disc.resolve(".\\Data"), copies.parent_path(), copies.filename(), progress, {});
  } catch (const catalog::CatalogueError&) {
  } catch (const fs::filesystem_error&) {
  }
  return 0;
}
