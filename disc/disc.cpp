#include "disc/disc.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "disc/catalogue_error.h"
#include "disc/folder_disc.h"
#include "disc/image_disc.h"

namespace catalog {

std::unique_ptr<Disc> openDisc(const std::filesystem::path& location) {
  struct stat info {};
  if (::stat(location.c_str(), &info) != 0) {
    throw CatalogueError(location.string() + ": " + (errno == ENOENT ? "no such file or folder" : std::strerror(errno)));
  }
  if (S_ISDIR(info.st_mode)) return std::make_unique<FolderDisc>(location);
  // A device or a pipe is no image we read: it could feed us forever or never answer.
  if (!S_ISREG(info.st_mode)) throw CatalogueError(location.string() + ": not a folder nor a disc image");
  return std::make_unique<ImageDisc>(location);
}

}  // namespace catalog
