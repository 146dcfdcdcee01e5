// search_keys DISC: opens the real window on DISC offscreen, presses Ctrl+F and types searches
// letter by letter (words of the generated disc, a Backspace now and then), each key once the
// finds of the one before are drawn. Prints the median and the worst time from a key to its finds
// drawn, the longest the key handler itself took, and the memory the search added beside the
// memory the loaded catalogue (with the window) took.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "controls/error_box.h"
#include "disc/disc.h"
#include "main_window/main_window.h"
#include "offscreen_window.h"

namespace {

long residentKib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!bench::oneDisc(argc, argv)) return 2;
  bench::drawOffscreen();
  controls::Application app(argc, argv);
  const long bare = residentKib();
  main_window::TForm1 form{disc::openDisc(argv[1])};
  if (!bench::showAndActivate(form)) return 1;
  const long withCatalogue = residentKib();

  int shown = 0;
  QElapsedTimer timer;
  std::vector<double> untilShown;
  QEventLoop arrived;
  QObject::connect(&form, &main_window::TForm1::findsShown, [&] {
    ++shown;
    untilShown.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    arrived.quit();
  });
  QTest::keyClick(form.windowHandle(), Qt::Key_F, Qt::ControlModifier);
  auto* line = form.findChild<QLineEdit*>("SearchLine");
  if (!line) return 1;
  // A person starts typing a moment after Ctrl+F; the search readies itself meanwhile.
  QTest::qWait(1000);

  // What people type: words of the disc, a slip put right, a word that is not there.
  const QStringList typing = {"звезда", "звёзды\b\b\bда", "дракон 3d", "тёмный замок", "super java", "игра 42",
                              "ночной поход", "щука", "classic турнир", "мелодия"};
  std::vector<double> ms;
  double worstHandler = 0;
  long peak = withCatalogue;
  for (const QString& text : typing) {
    line->clear();
    QCoreApplication::processEvents();
    for (const QChar c : text) {
      const int before = shown;
      timer.start();
      if (c == QLatin1Char('\b')) {
        QTest::keyClick(line, Qt::Key_Backspace);
      } else {
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), {});
      }
      worstHandler = std::max(worstHandler, static_cast<double>(timer.nsecsElapsed()) / 1e6);
      // Asleep until the finds come, as the window's own event loop is: the search has the cores.
      if (shown == before) arrived.exec();
      QCoreApplication::processEvents();  // the repaint
      ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
      if (qEnvironmentVariableIsSet("SEARCH_KEYS_DETAIL")) std::fprintf(stderr, "%7.2f ms  %s\n", ms.back(), qPrintable(line->text()));
      peak = std::max(peak, residentKib());
    }
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  std::sort(untilShown.begin(), untilShown.end());
  if (qEnvironmentVariableIsSet("SEARCH_KEYS_DETAIL")) {
    std::fprintf(stderr, "until the finds are in the list: median %.2f worst %.2f\n", untilShown[untilShown.size() / 2], untilShown.back());
  }
  std::printf("keys %zu median_ms %.2f worst_ms %.2f handler_worst_ms %.2f catalogue_kib %ld search_kib %ld\n", ms.size(),
              sorted[sorted.size() / 2], sorted.back(), worstHandler, withCatalogue - bare, peak - withCatalogue);
  return 0;
}
