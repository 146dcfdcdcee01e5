#include "melody/player_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "melody/module_dir.h"

namespace melody {
namespace {

std::atomic<bool> moduleLoaded{false};

}  // namespace

std::vector<std::filesystem::path> modulePlaces(const std::filesystem::path& programFolder) {
  return {programFolder, (programFolder / ".." / kModuleDir).lexically_normal()};
}

void loadMelodyModule(QObject* context, std::function<void(MakeMelodyPlayer make, const std::string& why)> done) {
  QStringList places;
  for (const std::filesystem::path& folder : modulePlaces(QCoreApplication::applicationDirPath().toStdString())) {
    places << QString::fromStdString((folder / kMelodyModule).string());
  }
  QThreadPool::globalInstance()->start([context, places, done = std::move(done)] {
    MakeMelodyPlayer make = nullptr;
    std::string why;
    for (const QString& place : places) {
      if (!QFileInfo(place).isFile()) continue;
      QLibrary module(place);  // never unloaded: the players it makes live to the program's end
      module.setLoadHints(QLibrary::PreventUnloadHint);
      make = reinterpret_cast<MakeMelodyPlayer>(module.resolve(kMakeMelodyPlayer));
      if (make) {
        moduleLoaded = true;
        break;
      }
      why = module.errorString().toStdString();
    }
    if (!make && why.empty()) why = std::string("the program's ") + kMelodyModule + " is missing";
    QMetaObject::invokeMethod(context, [make, why, done] { done(make, why); }, Qt::QueuedConnection);
  });
}

int endOfProgram(int status) {
  if (!moduleLoaded) return status;
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace melody
