// disc-catalog: browses the content disc whose root is given, or is the current directory.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <optional>

#include "disc/catalogue_error.h"
#include "disc/disc.h"
#include "controls/error_box.h"
#include "controls/shell.h"
#include "controls/tool_tip_time.h"
#include "details/screenshot_window.h"
#include "main_window/app_info.h"
#include "main_window/command_line.h"
#include "main_window/desktop_integration.h"
#include "main_window/disc_check.h"
#include "main_window/disc_finder.h"
#include "main_window/main_window.h"
#include "main_window/no_display.h"
#include "main_window/session_bus.h"

namespace {

// Read before the window system is reached, so that --help and the refusals need no display.
main_window::CommandLine commandLine(int argc, char* argv[]) {
  int count = argc;
  const QCoreApplication reader(count, argv);
  return main_window::readCommandLine(QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("disc-catalog"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(main_window::kVersion));
  const main_window::CommandLine command = commandLine(argc, argv);
  if (command.action == main_window::CommandLine::Action::Print) {
    std::fputs((command.text.trimmed() + QLatin1Char('\n')).toLocal8Bit().constData(), command.exitCode ? stderr : stdout);
    return command.exitCode;
  }

  if (command.action == main_window::CommandLine::Action::Check || command.action == main_window::CommandLine::Action::List) {
    const auto format = command.format == main_window::CommandLine::Format::Json  ? main_window::ReportFormat::Json
                        : command.format == main_window::CommandLine::Format::Csv ? main_window::ReportFormat::Csv
                                                                                   : main_window::ReportFormat::Text;
    const std::string location = QFile::encodeName(command.disc).toStdString();
    return command.action == main_window::CommandLine::Action::Check ? main_window::runCheck(location, format, stdout, stderr)
                                                                     : main_window::runList(location, format, stdout, stderr);
  }

  // An image given as the argument is read now, so that a file that is none is refused like
  // every other wrong argument: one line, no display needed.
  std::shared_ptr<catalog::Disc> image;
  if (!command.disc.isEmpty() && !QFileInfo(command.disc).isDir()) {
    try {
      image = catalog::openDisc(QFile::encodeName(command.disc).toStdString());
    } catch (const catalog::CatalogueError& e) {
      std::fprintf(stderr, "disc-catalog: %s. Try 'disc-catalog --help'.\n", e.what());
      return 2;
    }
  }

  main_window::neverStartASessionBus();
  QGuiApplication::setDesktopFileName(QString::fromLatin1(main_window::kAppId));
  std::optional<controls::Application> application;
  {
    const main_window::NoDisplayGuard noDisplay;
    application.emplace(argc, argv);
  }
  controls::Application& app = *application;
  QTranslator translator;
  main_window::integrateWithDesktop(app, translator);
  QString disc = image ? QString() : command.disc;
  if (command.action == main_window::CommandLine::Action::FindDisc) {
    const std::optional<QString> found = main_window::findDisc(main_window::mountedVolumes());
    if (!found) return 0;  // the user cancelled
    disc = *found;
    if (!QFileInfo(disc).isDir()) {
      try {
        image = catalog::openDisc(QFile::encodeName(disc).toStdString());
      } catch (const catalog::CatalogueError& e) {
        controls::reportError(QString::fromUtf8(e.what()));
        return 2;
      }
      disc.clear();
    }
  }
  // A folder: the program works on the disc as if started in its root.
  if (!disc.isEmpty() && !QDir::setCurrent(disc)) {
    std::fprintf(stderr, "disc-catalog: %s: cannot enter the folder\n", disc.toLocal8Bit().constData());
    return 2;
  }
  if (image) controls::setShell(std::make_unique<controls::DesktopShell>(image));

  controls::ToolTipTimeFilter toolTips;
  app.installEventFilter(&toolTips);
  main_window::TForm1 form(image);
  // As the window's design has it: one viewer made right after the main window, never shown.
  main_window::TForm2 unshown(form);
  form.Form2 = &unshown;
  form.show();
  return app.exec();
}
