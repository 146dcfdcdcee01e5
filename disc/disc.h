#pragma once
// The disc, whatever holds it: a folder on the host or an image file. Every read of the program
// goes through this interface, so the rules of the disc's paths hold alike everywhere:
//
// - paths are the disc's relative Windows paths (".\Data\Soft\" + folder + "\foto.jpg"), in
//   windows-1251; "\" and "/" separate components; "." and empty components are skipped; trailing
//   spaces and dots of a component are dropped, as Windows does;
// - a component is first looked up by its exact name; where no entry has exactly that name, the
//   entry that equals it under Unicode case folding (Cyrillic included) is taken, the first such
//   entry in byte order winning;
// - a path that would leave the root (rooted, a drive letter or any ":", ".." above the root, a
//   NUL byte) does not exist and is never opened; neither does a path through a link that leads
//   off the disc.
//
// Threads and lifetimes: every member of a Disc may run on several threads at once (the window's,
// the picture loader's, a copy's); a DiscFile is read by one thread at a time and must not
// outlive the Disc that opened it; a DiscPath means something only to the Disc that resolved it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

struct DiscPath {
  enum class State {
    Exists,         // every component found
    Missing,        // the folders exist, the last component does not
    FolderMissing,  // a folder on the way is missing or is not a folder
    NoAccess,       // a folder on the way may not be searched
    Outside,        // the path leaves the disc, by its text or through a link
  };
  State state = State::Outside;
  bool folder = false;  // what an existing path names
  // On a folder disc, the host path: the found part as it is on disk, the rest as given (UTF-8).
  // Empty on an image and for a path outside the disc.
  std::filesystem::path host;
  // The path as found on the disc, the rest as given: "/"-separated below its root, in UTF-8
  // where the disc's names are. What messages name the file by.
  std::string found;
  // Where an image keeps the entry: its first sector and its size in bytes.
  uint32_t extent = 0;
  uint64_t size = 0;

  // A path that names nothing, for the reason given.
  static DiscPath none(State why) {
    DiscPath path;
    path.state = why;
    return path;
  }

  bool exists() const { return state == State::Exists; }
  // Exists and is a file (not a folder).
  bool isFile() const { return exists() && !folder; }
};

// An open file of the disc, read from its start to its end.
class DiscFile {
 public:
  virtual ~DiscFile() = default;
  // The size the disc gives; a folder disc's file may still grow or shrink while it is read.
  virtual uint64_t sizeHint() const = 0;
  // Up to `size` bytes; 0 at the end. Throws CatalogueError.
  virtual size_t read(char* into, size_t size) = 0;
};

struct DiscEntry {
  std::string name;  // as the disc spells it
  bool folder = false;
  uint64_t size = 0;
  DiscPath path;  // the entry itself, to open or list
};

class Disc {
 public:
  virtual ~Disc() = default;

  virtual DiscPath resolve(std::string_view windowsPath) const = 0;
  // Opens an existing file; throws CatalogueError with the message for what went wrong.
  virtual std::unique_ptr<DiscFile> open(const DiscPath& path) const = 0;
  // The entries of an existing folder in the disc's order, "." and ".." left out.
  virtual std::vector<DiscEntry> list(const DiscPath& folder) const = 0;
  // A name that tells this disc from others and changes when the disc does; for an image, what
  // its cached copies are kept under.
  virtual std::string identity() const = 0;
  // The most bytes the disc can hold; what its files claim beyond this in all is damage.
  virtual uint64_t capacity() const { return UINT64_MAX; }
  // True for a folder on the host: the desktop opens its folders where they are.
  virtual bool onHost() const = 0;

  bool fileExists(std::string_view windowsPath) const { return resolve(windowsPath).isFile(); }
};

// Opens whatever `location` is: a folder, or an image file of a disc. Throws CatalogueError with
// a sentence saying why when it is neither.
std::unique_ptr<Disc> openDisc(const std::filesystem::path& location);

}  // namespace catalog
