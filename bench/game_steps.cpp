// game_steps DISC: in the real window on DISC (a folder disc or an image with Java items in
// category 1), offscreen, F5 on 20 items, then on the same 20 again once their first seconds are
// over, with a stand-in emulator found by the real rules (a FreeJ2ME JAR in a home of its own, a
// Java runtime that only marks its start and sleeps). Prints the time from the key to the
// emulator's process started (the time its mark holds), for the first press of each item (from an
// image: its folder's copy first) and the second (the copy whole), median and worst, and the
// window thread's longest step meanwhile.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "controls/error_box.h"
#include "controls/shell.h"
#include "disc/disc.h"
#include "main_window/main_window.h"
#include "offscreen_window.h"

namespace {

namespace fs = std::filesystem;

// The time the mark holds, on the clock the key's was taken by (a file's own time is coarser than
// a millisecond); nothing until it is there, whole.
std::optional<std::chrono::system_clock::time_point> markedAt(const fs::path& mark) {
  std::ifstream in(mark);
  long long nanoseconds = 0;
  std::string end;
  if (!(in >> nanoseconds >> end) || end != "marked") return std::nullopt;
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!bench::oneDisc(argc, argv)) return 2;
  QTemporaryDir scratch;
  const fs::path root = scratch.path().toStdString(), mark = root / "started";
  fs::create_directories(root / "home/Applications");
  std::ofstream(root / "home/Applications/freej2me.jar") << "stand-in";
  fs::create_directories(root / "jdk/bin");
  // Its time first (the date program's own start counted in), then past its first seconds watched.
  std::ofstream(root / "jdk/bin/java") << "#!/bin/sh\necho \"$(date +%s%N) marked\" > \"" << mark.string() << "\"\nexec sleep 8\n";
  fs::permissions(root / "jdk/bin/java", fs::perms::owner_all);
  qputenv("HOME", QByteArray::fromStdString((root / "home").string()));
  qputenv("JAVA_HOME", QByteArray::fromStdString((root / "jdk").string()));
  qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((root / "cache").string()));
  qputenv("PATH", "/usr/bin:/bin");
  qunsetenv("DISC_CATALOG_EMULATOR");

  bench::drawOffscreen();
  controls::Application app(argc, argv);
  const std::shared_ptr<const disc::Disc> disc = disc::openDisc(argv[1]);
  controls::setShell(std::make_unique<controls::DesktopShell>(disc));
  double longestStep = 0;
  std::vector<double> first, second;
  {
    main_window::TForm1 form(disc);
    if (!bench::showAndActivate(form)) return 1;
    auto press = [&](std::vector<double>& into) {
      fs::remove(mark);
      const auto key = std::chrono::system_clock::now();
      QTest::keyClick(form.windowHandle(), Qt::Key_F5);
      QElapsedTimer wait;
      wait.start();
      while (!markedAt(mark) && wait.elapsed() < 20000) {
        QElapsedTimer step;
        step.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        longestStep = std::max(longestStep, static_cast<double>(step.nsecsElapsed()) / 1e6);
      }
      const auto at = markedAt(mark);
      if (!at) return false;
      into.push_back(std::chrono::duration<double, std::milli>(*at - key).count());
      if (std::getenv("GAME_STEPS_EACH")) std::fprintf(stderr, "%.1f ms\n", into.back());
      return true;
    };
    // Twenty items, then the same twenty again once their first seconds are over (a press while a
    // game starts starts nothing more).
    for (std::vector<double>* round : {&first, &second}) {
      for (int item = 0; item < 20; ++item) {
        if (!press(*round)) return 1;
        QTest::keyClick(form.windowHandle(), Qt::Key_Down);
        QTest::qWait(50);
      }
      QTest::qWait(3500);  // the starts' first seconds watched
      for (int item = 0; item < 20; ++item) QTest::keyClick(form.windowHandle(), Qt::Key_Up);
      QTest::qWait(50);
    }
  }
  controls::setShell(nullptr);
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  std::printf("first_median_ms %.2f first_worst_ms %.2f second_median_ms %.2f second_worst_ms %.2f longest_step_ms %.2f\n",
              first[first.size() / 2], first.back(), second[second.size() / 2], second.back(), longestStep);
  return 0;
}
