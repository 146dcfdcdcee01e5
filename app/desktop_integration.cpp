#include "app/desktop_integration.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/app_info.h"

namespace app {

void integrateWithDesktop(QApplication& app, QTranslator& translator) {
  QIcon builtIn;
  for (const int size : {48, 128}) builtIn.addFile(QStringLiteral(":/icon/disc-catalog-%1.png").arg(size), QSize(size, size));
  app.setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kAppId), builtIn));

  // Debian's qt6-translations-l10n; without it the dialogs stay in English.
  if (translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(&translator);
  }
}

}  // namespace app
