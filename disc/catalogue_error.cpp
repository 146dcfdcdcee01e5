#include "disc/catalogue_error.h"

#include <cerrno>

namespace disc {

std::string messageForErrno(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    // A folder on the way that is missing or is a file: Windows calls both "path not found".
    case ENOTDIR: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EACCES:
    case EPERM:
    // Windows refuses to open a folder as a file with "access denied".
    case EISDIR: return "File access denied";
    case EFBIG: return "File too large";
    default: {
      std::string message = "I/O error ";
      message += std::to_string(error);
      return message;
    }
  }
}

void failWithErrno(int error) { throw CatalogueError(messageForErrno(error)); }

}  // namespace disc
