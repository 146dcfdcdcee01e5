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
#include <any>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace disc {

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
  // The path as found on the disc, the rest as given: "/"-separated below its root, in UTF-8
  // where the disc's names are. What messages name the file by.
  std::string found;
  uint64_t size = 0;  // of an existing file, as the disc gives it
  // When the entry was last changed, where the disc records it (a host folder's time, an image's
  // record of the entry): what a copy of it keeps.
  std::optional<timespec> modified;
  // Where the disc keeps the entry, in its own terms (a host path, an image's sectors): read only
  // by the disc that resolved the path.
  std::any place;
  // The same for two paths to one entry of a disc that can tell (an image's folders may hold
  // themselves); 0 where it cannot.
  uint64_t node = 0;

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

// The found path of `name` in the folder found as `folder` ("" for the root).
inline std::string foundBelow(std::string_view folder, std::string_view name) {
  return folder.empty() ? std::string(name) : std::string(folder) + '/' + std::string(name);
}

// An open file of the disc, read from its start to its end, or from any place it is moved to.
class DiscFile {
 public:
  virtual ~DiscFile() = default;
  // The size the disc gives; a folder disc's file may still grow or shrink while it is read.
  virtual uint64_t sizeHint() const = 0;
  // Up to `size` bytes; 0 at the end. Throws CatalogueError.
  virtual size_t read(char* into, size_t size) = 0;
  // The next read starts `offset` bytes into the file (past its end, it gives 0). Throws CatalogueError.
  virtual void seek(uint64_t offset) = 0;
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

  // The one walk of every disc: the path's components from the root, each looked up by the
  // shared rules in its folder (step), a link replaced by its target while that stays on the
  // disc. Discs that stand for another forward it instead.
  virtual DiscPath resolve(std::string_view windowsPath) const;
  // Opens an existing file; throws CatalogueError with the message for what went wrong.
  virtual std::unique_ptr<DiscFile> open(const DiscPath& path) const = 0;
  // The entries of an existing folder in the disc's order, "." and ".." left out.
  virtual std::vector<DiscEntry> list(const DiscPath& folder) const = 0;
  // A name that tells this disc from others and changes when the disc does; for an image, what
  // its cached copies are kept under.
  virtual std::string identity() const = 0;
  // The folder's entries that are links leading off the disc, which `list` leaves out and nothing
  // opens (each path names nothing, as outside), in name order: for saying why a file a person
  // sees there is passed over, by the same rules that choose among the listed ones.
  virtual std::vector<DiscEntry> linksLeaving(const DiscPath& /*folder*/) const { return {}; }
  // The most bytes the disc can hold; what its files claim beyond this in all is damage.
  virtual uint64_t capacity() const { return UINT64_MAX; }
  // True for a folder on the host: the desktop opens its folders where they are.
  virtual bool onHost() const = 0;

  // Where the desktop finds the path on the host (the path as mapped, for a missing one too);
  // nothing for a disc that is no folder of the host.
  virtual std::optional<std::filesystem::path> hostPath(const DiscPath&) const { return std::nullopt; }

  bool fileExists(std::string_view windowsPath) const { return resolve(windowsPath).isFile(); }

 protected:
  // What a folder holds under one name, by the shared rules.
  struct Step {
    enum class Kind {
      Found,       // `entry`, which exists
      Missing,     // no entry of that name
      NoAccess,    // the folder may not be searched
      Unreadable,  // the folder cannot be read: nothing below it can be found
      Dangling,    // an entry named so, but nothing behind it (`entry` has its name and place)
      Link,        // a link: `target` is where it leads from the root; none when it leaves the disc
      Outside,     // a link that leads off the disc
    };
    Kind kind = Kind::Missing;
    DiscPath entry;
    std::optional<std::vector<std::string>> target;
  };
  virtual DiscPath rootPath() const { return {}; }
  // `folder` is an existing folder this disc resolved.
  virtual Step step(const DiscPath& /*folder*/, const std::string& /*name*/) const { return {}; }
  // The place of `name` below `at` in a path that names nothing (for hostPath).
  virtual std::any placeBelow(const DiscPath& /*at*/, const std::string& /*name*/) const { return {}; }

 private:
  DiscPath walk(std::vector<std::string> parts, int linksLeft) const;
};

// Opens whatever `location` is: a folder, or an image file of a disc. Throws CatalogueError with
// a sentence saying why when it is neither.
std::unique_ptr<Disc> openDisc(const std::filesystem::path& location);

// Whether a file's name is one disc images are given (.iso, .bin, .img, .mdf, .nrg, .cue, any
// letter case): what a walk over a shelf of discs tries to open. What the file is, openDisc reads
// from its content, never from its name.
bool namedAsImage(std::string_view name);

}  // namespace disc
