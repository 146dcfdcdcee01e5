/*
 * Finds and loads the melody module: modulePlaces gives the build folder, then the installed one,
 * melodyModuleFiles turns them into the files this program tries, and loadMelodyModule takes the
 * first that yields the maker. A successful load sets a process-wide flag that endOfProgram reads
 * to choose between returning and ending at once.
 */
#include "melody/player_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "melody/module_dir.h"

namespace melody {
namespace {

// Atomic: loading may run on another thread than main's, which reads it.
std::atomic<bool> moduleLoaded{false};

}  // namespace

std::vector<std::filesystem::path> modulePlaces(const std::filesystem::path& programFolder) {
  return {programFolder, (programFolder / ".." / kModuleDir).lexically_normal()};
}

std::vector<std::filesystem::path> melodyModuleFiles() {
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& folder : modulePlaces(QCoreApplication::applicationDirPath().toStdString())) {
    files.push_back(folder / kMelodyModule);
  }
  return files;
}

MelodyModule loadMelodyModule(const std::vector<std::filesystem::path>& files) {
  MelodyModule loaded;
  for (const std::filesystem::path& file : files) {
    const QString place = QString::fromStdString(file.string());
    if (!QFileInfo(place).isFile()) continue;
    QLibrary module(place);  // never unloaded: the players it makes live to the program's end
    module.setLoadHints(QLibrary::PreventUnloadHint);
    loaded.make = reinterpret_cast<MakeMelodyPlayer>(module.resolve(kMakeMelodyPlayer));
    if (loaded.make) {
      moduleLoaded = true;
      return loaded;
    }
    // The last failing file's error is kept; the message below is used only when no candidate
    // exists as a file.
    loaded.why = module.errorString().toStdString();
  }
  if (loaded.why.empty()) loaded.why = std::string("the program's ") + kMelodyModule + " is missing";
  return loaded;
}

int endOfProgram(int status) {
  if (!moduleLoaded) return status;
  std::fflush(nullptr);
  // _Exit runs no static destructors or atexit handlers, so buffered output is flushed just
  // before.
  std::_Exit(status);
}

}  // namespace melody
