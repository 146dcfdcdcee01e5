#pragma once
// The options every Qt program takes (-platform offscreen, -display :1, -style …): the
// application object reads them itself, so the program's own command line leaves them alone.
#include <QString>
#include <QStringList>

namespace app {

// `arguments` less Qt's options and their values.
QStringList withoutQtOptions(const QStringList& arguments);

// The lines --help-all adds about them.
QString qtOptionsHelp();

}  // namespace app
