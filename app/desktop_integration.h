#pragma once
// What the program takes from the desktop it runs on: the window's icon from the installed icon
// theme (the picture built in where none is installed), and Qt's own dialogs and buttons in
// Russian, as the window speaks.
class QApplication;
class QTranslator;

namespace app {

// `translator` must live as long as the application.
void integrateWithDesktop(QApplication& app, QTranslator& translator);

}  // namespace app
