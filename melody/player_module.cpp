#include "melody/player_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QThreadPool>

#include "melody/module_dir.h"

namespace melody {

void loadMelodyModule(QObject* context, std::function<void(MakeMelodyPlayer make, const std::string& why)> done) {
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QStringList places{programFolder + QLatin1Char('/') + QLatin1String(kMelodyModule),
                           programFolder + QStringLiteral("/../") + QLatin1String(kModuleDir) + QLatin1Char('/') +
                               QLatin1String(kMelodyModule)};
  QThreadPool::globalInstance()->start([context, places, done = std::move(done)] {
    MakeMelodyPlayer make = nullptr;
    std::string why;
    for (const QString& place : places) {
      if (!QFileInfo(place).isFile()) continue;
      QLibrary module(place);  // never unloaded: the players it makes live to the program's end
      module.setLoadHints(QLibrary::PreventUnloadHint);
      make = reinterpret_cast<MakeMelodyPlayer>(module.resolve(kMakeMelodyPlayer));
      if (make) break;
      why = module.errorString().toStdString();
    }
    if (!make && why.empty()) why = std::string("the program's ") + kMelodyModule + " is missing";
    QMetaObject::invokeMethod(context, [make, why, done] { done(make, why); }, Qt::QueuedConnection);
  });
}

}  // namespace melody
