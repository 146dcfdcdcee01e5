#include "catalog/disc_path.h"

#include "catalog/case_fold.h"
#include "catalog/cp1251.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unicode/ustring.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace catalog {
namespace {

namespace fs = std::filesystem;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// The components of a relative Windows path, in UTF-8, with "." and ".." applied; nullopt when
// the path is not confined to the root.
std::optional<std::vector<std::string>> confinedComponents(std::string_view path) {
  if (!path.empty() && isSeparator(path.front())) return std::nullopt;  // rooted or UNC
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    std::string_view part = path.substr(start, end - start);
    start = end + 1;

    if (part.find(':') != std::string_view::npos || part.find('\0') != std::string_view::npos)
      return std::nullopt;  // a drive letter, or a name Windows itself would refuse
    if (part == "..") {
      if (out.empty()) return std::nullopt;
      out.pop_back();
      continue;
    }
    while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.remove_suffix(1);
    if (part.empty()) continue;  // "", "." and names of dots and spaces only
    out.push_back(cp1251ToUtf8(part));
  }
  return out;
}

// A host file name as text: UTF-8 where it is valid, else the raw windows-1251 bytes of a disc
// mounted without name conversion.
std::u16string nameAsText(std::string_view name) {
  std::u16string wide(name.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &length,
                name.data(), static_cast<int32_t>(name.size()), &status);
  if (U_FAILURE(status)) return cp1251ToUtf16(name);
  wide.resize(static_cast<size_t>(length));
  return wide;
}

bool isLink(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The real location of a path, links resolved; empty when it cannot be resolved (a dangling link).
std::string realLocation(const fs::path& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out(real);
  std::free(real);
  return out;
}

bool entryExists(const fs::path& path, bool* isDirectory) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  *isDirectory = S_ISDIR(info.st_mode);
  return true;
}

struct Lookup {
  std::optional<std::string> name;
  bool denied = false;  // the folder cannot be searched or listed
};

// The name of the entry of `folder` that matches `name`: itself if it exists, else the first
// entry in byte order that equals it under case folding.
Lookup findEntry(const fs::path& folder, const std::string& name) {
  bool isDirectory = false;
  if (entryExists(folder / name, &isDirectory)) return {name};
  if (errno == EACCES) return {std::nullopt, true};

  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {std::nullopt, errno == EACCES};
  const std::u16string wanted = caseFolded(nameAsText(name));
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (best && candidate >= *best) continue;
    if (caseFolded(nameAsText(candidate)) == wanted) best = std::string(candidate);
  }
  ::closedir(dir);
  return {best};
}

}  // namespace

DiscRoot::DiscRoot(fs::path root) : root_(std::move(root)), realRoot_(realLocation(root_)) {
  if (realRoot_.empty()) realRoot_ = fs::absolute(root_).lexically_normal().string();
}

bool DiscRoot::leadsInside(const fs::path& link) const {
  const std::string real = realLocation(link);
  if (real.empty() || !real.starts_with(realRoot_)) return false;
  return real.size() == realRoot_.size() || realRoot_.back() == '/' || real[realRoot_.size()] == '/';
}

DiscPath DiscRoot::resolve(std::string_view windowsPath) const {
  const auto parts = confinedComponents(windowsPath);
  if (!parts) return {DiscPath::State::Outside, {}};

  fs::path host = root_;
  for (size_t i = 0; i < parts->size(); ++i) {
    const bool last = i + 1 == parts->size();
    const Lookup found = findEntry(host, (*parts)[i]);
    if (!found.name) {
      for (size_t rest = i; rest < parts->size(); ++rest) host /= (*parts)[rest];
      if (found.denied) return {DiscPath::State::NoAccess, host};
      return {last ? DiscPath::State::Missing : DiscPath::State::FolderMissing, host};
    }
    host /= *found.name;
    // Names are confined by their text above; a link is confined by where it really leads.
    if (isLink(host) && !leadsInside(host)) return {DiscPath::State::Outside, {}};
    bool isDirectory = false;
    if (!last && (!entryExists(host, &isDirectory) || !isDirectory)) {
      for (size_t rest = i + 1; rest < parts->size(); ++rest) host /= (*parts)[rest];
      return {DiscPath::State::FolderMissing, host};
    }
  }
  return {DiscPath::State::Exists, host};
}

bool DiscPath::isFile() const {
  bool isDirectory = true;
  return exists() && entryExists(host, &isDirectory) && !isDirectory;
}

bool DiscRoot::fileExists(std::string_view windowsPath) const { return resolve(windowsPath).isFile(); }

}  // namespace catalog
