/*
 * Finds an emulator for Java games and stops at the first usable one: the own-command variable
 * first, then each kJavaEmulators entry in table order (a wrapper in $PATH before a JAR), then
 * RetroArch's FreeJ2ME core. findJar walks a fixed list of places, and jarIn picks either the
 * exact JAR name or the highest versioned name, ranked by versionBefore. A JAR or core that is
 * found but cannot run is added to Search::unusable, and the search goes on. File queries use
 * error_code overloads, so a missing or unlistable folder acts as empty instead of throwing.
 */
#include "emulator/emulator_search.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace emulator {
namespace {

namespace fs = std::filesystem;

// One Java emulator to search for.
struct Known {
  Emulator::Kind kind;
  const char* name;
  const char* wrapper;  // its script's name in $PATH
  const char* jar;      // its JAR's name; a versioned one is "<stem>-<digit>….jar"
  std::vector<const char*> folders;  // the folders named after it, compared in any letter case
};

// Table order is search order: an installed FreeJ2ME-Plus wins over an installed FreeJ2ME. Folder
// names are written in lower case because they are compared with lower() of entry names.
const Known kJavaEmulators[] = {
    {Emulator::Kind::FreeJ2MEPlus, "FreeJ2ME-Plus", "freej2me-plus", "freej2me-plus.jar", {"freej2me-plus", "freej2meplus"}},
    {Emulator::Kind::FreeJ2ME, "FreeJ2ME", "freej2me", "freej2me.jar", {"freej2me"}},
    {Emulator::Kind::MicroEmulator, "MicroEmulator", "microemulator", "microemulator.jar", {"microemulator"}},
};

bool isFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// access() checks X_OK with the process's real user and group IDs.
bool isExecutable(const fs::path& path) { return isFile(path) && ::access(path.c_str(), X_OK) == 0; }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Digits compared as numbers: freej2me-1.10.jar comes after freej2me-1.9.jar.
bool versionBefore(const std::string& a, const std::string& b) {
  // Example: "freej2me-1.9.jar" against "freej2me-1.10.jar". They match through "freej2me-1.",
  // then the digit runs "9" and "10" are compared by length, 1 < 2, so 1.9 comes first.
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      const std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      // Leading zeros are stripped so "007" equals "7". An all-zero run becomes empty, because
      // npos is clamped to the run's size.
      const std::string ta = na.substr(std::min(na.find_first_not_of('0'), na.size())),
                        tb = nb.substr(std::min(nb.find_first_not_of('0'), nb.size()));
      if (ta.size() != tb.size()) return ta.size() < tb.size();
      if (ta != tb) return ta < tb;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // The strings are equal up to here, so the shorter remainder comes first. Equal strings give
  // false.
  return a.size() - i < b.size() - j;
}

std::vector<fs::path> entriesOf(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  // increment(error) ends the loop on an error, keeping the entries read so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) entries.push_back(it->path());
  return entries;
}

// The emulator's JAR in `folder`: its own name, else its highest versioned name.
std::optional<fs::path> jarIn(const fs::path& folder, const Known& known) {
  if (isFile(folder / known.jar)) return folder / known.jar;
  // "freej2me.jar" gives the stem "freej2me-".
  const std::string stem = std::string(known.jar).substr(0, std::string(known.jar).size() - 4) + "-";
  std::optional<std::string> best;
  for (const fs::path& entry : entriesOf(folder)) {
    const std::string name = entry.filename().string();
    // A digit must follow the dash, so "freej2me-plus.jar" is not taken as a version of FreeJ2ME.
    if (name.size() > stem.size() + 4 && name.starts_with(stem) && name.ends_with(".jar") &&
        std::isdigit(static_cast<unsigned char>(name[stem.size()])) && isFile(entry) && (!best || versionBefore(*best, name))) {
      // This keeps the highest version. Of two names that rank equal, the first seen stays.
      best = name;
    }
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

// The places, in their order: each itself, then its folders named after the emulator.
std::optional<fs::path> findJar(const Known& known, const fs::path& home) {
  std::vector<fs::path> places;
  if (!home.empty()) {
    for (const char* below : {"Applications", ".local/share", ".local/bin"}) places.push_back(home / below);
    // The home folder comes after its three subfolders.
    places.push_back(home);  // only its folders named after the emulator are looked into
  }
  // The system places are searched even when HOME is unset.
  for (const char* system : {"/opt", "/usr/local/share", "/usr/share"}) places.push_back(system);
  for (const fs::path& place : places) {
    // A JAR lying loose in the home folder is not taken. Only its named subfolders are searched.
    if (place != home) {
      if (const auto jar = jarIn(place, known)) return jar;
    }
    std::vector<fs::path> named;
    for (const fs::path& entry : entriesOf(place)) {
      const std::string name = lower(entry.filename().string());
      std::error_code error;
      if (std::find(known.folders.begin(), known.folders.end(), name) != known.folders.end() && fs::is_directory(entry, error)) {
        named.push_back(entry);
      }
    }
    // Sorting makes the choice among several matching folders independent of directory order.
    std::sort(named.begin(), named.end());
    for (const fs::path& folder : named) {
      if (const auto jar = jarIn(folder, known)) return jar;
    }
  }
  return std::nullopt;
}

std::optional<fs::path> javaRuntime(const Environment& environment) {
  // A JAVA_HOME without an executable bin/java falls through to $PATH without a note.
  if (const std::string home = environment.nonEmpty("JAVA_HOME"); !home.empty() && isExecutable(fs::path(home) / "bin/java")) {
    return fs::path(home) / "bin/java";
  }
  return inPath("java", environment);
}

// The core is looked for first. Without it nothing is reported. A core without the program or
// without freej2me-lr.jar is recorded in `unusable`.
std::optional<Emulator> retroArch(const Environment& environment, const fs::path& home, std::vector<std::string>& unusable) {
  const std::optional<fs::path> program = inPath("retroarch", environment);
  std::string config = environment.nonEmpty("XDG_CONFIG_HOME");
  // This is the XDG default when XDG_CONFIG_HOME is unset.
  if (config.empty() && !home.empty()) config = (home / ".config").string();
  std::vector<fs::path> cores;
  if (!config.empty()) cores.push_back(fs::path(config) / "retroarch/cores");
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu/libretro", "/usr/lib/aarch64-linux-gnu/libretro", "/usr/lib/libretro",
                             "/usr/local/lib/libretro"}) {
    cores.emplace_back(folder);
  }
  std::optional<fs::path> core;
  for (const fs::path& folder : cores) {
    if (isFile(folder / "freej2me_libretro.so")) {
      core = folder / "freej2me_libretro.so";
      break;
    }
  }
  if (!core) return std::nullopt;
  if (!program) {
    unusable.push_back(core->string() + ", но нет программы retroarch");
    return std::nullopt;
  }
  // The system JAR is looked for under the config folder only.
  if (config.empty() || !isFile(fs::path(config) / "retroarch/system/freej2me-lr.jar")) {
    unusable.push_back(core->string() + ", но в папке system RetroArch нет freej2me-lr.jar");
    return std::nullopt;
  }
  return Emulator{.kind = Emulator::Kind::RetroArch, .name = "RetroArch (FreeJ2ME)", .program = *program, .file = *core, .ownCommand = {}};
}

}  // namespace

std::optional<fs::path> inPath(const std::string& name, const Environment& environment) {
  if (name.empty()) return std::nullopt;
  // A relative name with a slash is checked against the current folder.
  if (name.find('/') != std::string::npos) return isExecutable(name) ? std::optional<fs::path>(name) : std::nullopt;
  const std::string path = environment.nonEmpty("PATH");
  size_t start = 0;
  // The `<=` lets the segment after the last colon be read. "/bin:" yields "/bin", then an empty
  // segment.
  while (start <= path.size()) {
    const size_t colon = std::min(path.find(':', start), path.size());
    const std::string folder = path.substr(start, colon - start);
    // Empty and relative entries are skipped, so the current folder is not searched through $PATH.
    if (!folder.empty() && fs::path(folder).is_absolute() && isExecutable(fs::path(folder) / name)) return fs::path(folder) / name;
    start = colon + 1;
  }
  return std::nullopt;
}

Search findEmulator(const Environment& environment) {
  Search search;
  // A set own command ends the search before any file is looked at.
  if (const std::string own = environment.nonEmpty(kOwnCommandVariable); !own.empty()) {
    search.found = Emulator{.kind = Emulator::Kind::Own, .name = {}, .program = {}, .file = {}, .ownCommand = own};
    return search;
  }
  const fs::path home = environment.nonEmpty("HOME");
  // Java is resolved once and shared by all three emulators.
  const std::optional<fs::path> java = javaRuntime(environment);
  for (const Known& known : kJavaEmulators) {
    // A wrapper is taken without checking for Java.
    if (const std::optional<fs::path> wrapper = inPath(known.wrapper, environment)) {
      search.found = Emulator{.kind = known.kind, .name = known.name, .program = *wrapper, .file = {}, .ownCommand = {}};
      return search;
    }
    const std::optional<fs::path> jar = findJar(known, home);
    if (!jar) continue;
    // This JAR is noted as unusable, and the next emulator is tried.
    if (!java) {
      search.unusable.push_back(jar->string() + ", но нет Java (java в $PATH или $JAVA_HOME)");
      continue;
    }
    search.found = Emulator{.kind = known.kind, .name = known.name, .program = *java, .file = *jar, .ownCommand = {}};
    return search;
  }
  // RetroArch is reached only when no Java emulator was taken. Its notes are appended to those
  // already made.
  search.found = retroArch(environment, home, search.unusable);
  return search;
}

}  // namespace emulator
