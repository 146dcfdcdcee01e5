// disc-catalog: browses the content disc whose root is given, or is the current directory.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_info.h"
#include "app/command_line.h"
#include "app/desktop_integration.h"
#include "app/disc_finder.h"
#include "app/no_display.h"
#include "app/session_bus.h"
#include "controls/error_box.h"
#include "controls/shell.h"
#include "controls/tool_tip_time.h"
#include "disc/catalogue_error.h"
#include "disc/disc.h"
#include "emulator/persons_environment.h"
#include "main_window/main_window.h"
#include "main_window/screenshot_window.h"
#include "melody/player_module.h"
#include "melody/sound_cookie.h"
#include "report/disc_check.h"
#include "report/shelf_search.h"

namespace {

// Read before the window system is reached, so that --help and the refusals need no display.
app::CommandLine commandLine(int argc, char* argv[]) {
  int count = argc;
  const QCoreApplication reader(count, argv);
  return app::readCommandLine(QCoreApplication::arguments());
}

// The one place the disc is opened: a folder (empty: the current one) or an image file, shared by
// the window, the desktop's shell and the viewer. A folder becomes the current one: the program
// works on the disc as if started in its root. Null, with the reason in `why`, when it is neither.
std::shared_ptr<const disc::Disc> openTheDisc(const QString& location, std::string& why) {
  if (!location.isEmpty() && QFileInfo(location).isDir() && !QDir::setCurrent(location)) {
    why = QFile::encodeName(location).toStdString() + ": cannot enter the folder";
    return nullptr;
  }
  try {
    if (location.isEmpty() || QFileInfo(location).isDir()) return disc::openDisc(std::filesystem::current_path());
    return disc::openDisc(QFile::encodeName(location).toStdString());
  } catch (const disc::CatalogueError& e) {
    why = e.what();
    return nullptr;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before the program sets anything for itself: what a game's emulator is given.
  emulator::rememberPersonsEnvironment();
  // libzip makes a local time of every JAR entry's date (mktime): with TZ unset, glibc looks at
  // /etc/localtime again each time, two system calls an entry, 130,000 for a JAR of 65,535
  // entries. Named (as the same file), it is read once.
  ::setenv("TZ", ":/etc/localtime", 0);
  QCoreApplication::setApplicationName(QStringLiteral("disc-catalog"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(app::kVersion));
  const app::CommandLine command = commandLine(argc, argv);
  if (command.action == app::CommandLine::Action::Print) {
    std::fputs((command.text.trimmed() + QLatin1Char('\n')).toLocal8Bit().constData(), command.exitCode ? stderr : stdout);
    return command.exitCode;
  }

  using Action = app::CommandLine::Action;
  if (command.action == Action::Check || command.action == Action::List || command.action == Action::Search) {
    const report::ReportFormat format = command.format;
    std::vector<std::string> locations;
    for (const QString& disc : command.discs) locations.push_back(QFile::encodeName(disc).toStdString());
    if (command.action == Action::Check) {
      // The check decodes every thumbnail on every core, each asking for a picture's worth of
      // memory and giving it back: served by mmap, every give-back would stop the other cores to
      // flush their address caches. The process is the check's alone, so the allocator is told here.
      ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
      ::mallopt(M_TRIM_THRESHOLD, 128 << 20);
      return report::runCheck(locations, format, stdout, stderr);
    }
    if (command.action == Action::List) return report::runList(locations, format, stdout, stderr);
    return report::runSearch(command.words.toStdString(), locations, format, stdout, stderr);
  }

  // The disc given is opened now, so that a file that is none is refused like every other wrong
  // argument: one line, no display needed.
  std::shared_ptr<const disc::Disc> disc;
  std::string why;
  if (command.action != app::CommandLine::Action::FindDisc && !(disc = openTheDisc(command.disc, why))) {
    std::fprintf(stderr, "disc-catalog: %s. Try 'disc-catalog --help'.\n", why.c_str());
    return 2;
  }

  app::neverStartASessionBus();
  std::error_code noProgramPath;  // then there is no cookie to give, and the client may make one
  melody::neverWriteASoundCookie(std::filesystem::read_symlink("/proc/self/exe", noProgramPath).parent_path());
  QGuiApplication::setDesktopFileName(QString::fromLatin1(app::kAppId));
  std::optional<controls::Application> application;
  {
    const app::NoDisplayGuard noDisplay;
    application.emplace(argc, argv);
  }
  app::Translations translations;
  app::integrateWithDesktop(*application, translations);
  controls::ToolTipTimeFilter toolTips;
  application->installEventFilter(&toolTips);
  std::optional<main_window::TForm1> form;
  auto openWindow = [&] {
    controls::setShell(std::make_unique<controls::DesktopShell>(disc));
    form.emplace(disc);
    form->makeUnshownViewer();
    form->show();
    application->setQuitOnLastWindowClosed(true);
  };
  int status = 0;
  bool ended = false;  // before the window was shown: the user cancelled, or the disc is none
  if (command.action == app::CommandLine::Action::FindDisc) {
    // The questions are dialogs of their own until the window shows: none of them ends the program.
    application->setQuitOnLastWindowClosed(false);
    bool running = false;
    app::findDisc(app::mountedVolumes(), [&](const std::optional<QString>& found) {
      const int end = !found ? 0 : !(disc = openTheDisc(*found, why)) ? 2 : -1;
      if (end < 0) return openWindow();
      if (end == 2) controls::reportError(QString::fromStdString(why));
      ended = true;
      status = end;
      if (running) QCoreApplication::exit(end);
    });
    running = true;
  } else {
    openWindow();
  }
  if (!ended) status = application->exec();
  form.reset();
  controls::setShell(nullptr);  // a copy for the desktop still under way is cancelled
  return melody::endOfProgram(status);
}
