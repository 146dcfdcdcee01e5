/*
 * Sets the window icon, taking the icon theme's entry under the application id and falling back to
 * the built-in pictures. It also installs two translators: Qt's Russian catalogue when it loads,
 * and KeyNames for key names the catalogue leaves untranslated.
 */
#include "app/desktop_integration.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/app_info.h"

namespace app {

// Only the Return and Enter names in shortcut texts get a Russian word. Every other lookup returns
// an empty string, which lets Qt fall through to the next translator.
QString KeyNames::translate(const char* context, const char* sourceText, const char*, int) const {
  if (qstrcmp(context, "QShortcut") != 0) return {};
  if (qstrcmp(sourceText, "Return") == 0 || qstrcmp(sourceText, "Enter") == 0) return QString::fromUtf8("Ввод");
  return {};
}

void integrateWithDesktop(QApplication& app, Translations& translations) {
  QIcon builtIn;
  // Both sizes go into one icon, and Qt picks the closer size when it draws it.
  for (const int size : {48, 128}) builtIn.addFile(QStringLiteral(":/icon/disc-catalog-%1.png").arg(size), QSize(size, size));
  app.setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kAppId), builtIn));

  // Debian's qt6-translations-l10n; without it the dialogs stay in English.
  if (translations.qtbase.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(&translations.qtbase);
  }
  app.installTranslator(&translations.keys);  // last installed, asked first
}

}  // namespace app
