#pragma once
// What the program takes from the desktop it runs on: the window's icon from the installed icon
// theme (the picture built in where none is installed), and Qt's own dialogs and buttons in
// Russian, as the window speaks.
#include <QTranslator>

class QApplication;

namespace app {

// The names of keys Debian's Russian catalogue leaves in English (the item menu shows them beside
// its entries, «Открыть папку  Ввод», as it shows «Пробел»).
class KeyNames : public QTranslator {
 public:
  QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override;
  bool isEmpty() const override { return false; }
};

// Qt's own words in Russian.
struct Translations {
  QTranslator qtbase;  // Debian's qt6-translations-l10n
  KeyNames keys;
};

// `translations` must live as long as the application.
void integrateWithDesktop(QApplication& app, Translations& translations);

}  // namespace app
