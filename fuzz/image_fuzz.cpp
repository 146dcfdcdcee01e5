// Fuzzes the image reader: the input is an image file (seeded with small ISO, raw and Nero
// images), held in memory, opened, two catalogue files and the pictures read, and its Data folder
// copied out as the copy to the cache would, into memory. What the catalogue files say is the
// catalogue target's: sorting the sample's lines would take most of each run here.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <new>

#include "catalog/catalogue.h"
#include "disc/catalogue_error.h"
#include "disc/disc_copy.h"
#include "disc/file_bytes.h"
#include "disc/image_disc.h"

namespace {

// Takes a copy's bytes and forgets them, as the folders of the host would keep them.
class MemorySink : public disc::CopySink {
 public:
  uint64_t room() const override { return uint64_t{1} << 30; }
  void makeFolder(const std::filesystem::path&) override {}
  void startFile(const std::filesystem::path&) override {}
  void write(const char*, size_t count) override { written_ += count; }
  void endFile(const std::optional<timespec>&) override {}
  void dateFolder(const std::filesystem::path&, const timespec&) override {}

 private:
  uint64_t written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const disc::ImageDisc disc(disc::imageInPlace({data, size}), "fuzz.img");
    // Two of the catalogue files: one named as it is stored, one in another letter case (the
    // seeds' DBMIDI.MOB); the other six take the same way and only cost time.
    for (const std::string_view file : {catalog::kCatalogueFiles[0], catalog::kCatalogueFiles[3]}) {
      try {
        catalog::readCatalogueFile(disc, file);
      } catch (const disc::CatalogueError&) {
      }
    }
    for (const char* path : {".\\Data\\Soft\\Prog\\foto.jpg", ".\\Data\\Soft\\Linked\\foto.jpg",
                             ".\\Data\\Soft\\Prog\\Resize of foto.jpg", ".\\DB\\Menu.mob"}) {
      try {
        disc::readDiscFile(disc, path);
      } catch (const disc::CatalogueError&) {
      }
    }
    const disc::DiscPath data = disc.resolve(".\\Data");
    if (data.exists() && data.folder) {
      std::vector<std::string> skipped;
      MemorySink sink;
      disc::CopyProgress progress;
      disc::writeCopy(disc, *disc::planCopy(disc, data, &skipped), sink, progress, {});
    }
  } catch (const disc::CatalogueError&) {
  }
  return 0;
}
