// java_steps DISC: holds Down through category 1 of the disc at DISC (Java items with their
// suites) in the real window, offscreen, and prints for each step the time the key's handler took
// and the time from the key to the item's facts line drawn: median and worst of each.
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/error_box.h"
#include "controls/text_label.h"
#include "disc/disc.h"
#include "main_window/main_window.h"
#include "offscreen_window.h"

int main(int argc, char* argv[]) {
  if (!bench::oneDisc(argc, argv)) return 2;
  bench::drawOffscreen();
  controls::Application app(argc, argv);
  main_window::TForm1 form{disc::openDisc(argv[1])};
  if (!bench::showAndActivate(form)) return 1;
  const auto facts = [&] { return form.findChild<controls::TextLabel*>("JavaFacts"); };
  QElapsedTimer wait;
  wait.start();
  while ((!facts() || !facts()->isVisible()) && wait.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

  const int steps = std::min(form.catalogue().ItemCount(1) - 1, 200);
  std::vector<double> handler, drawn;
  QElapsedTimer timer;
  for (int i = 0; i < steps; ++i) {
    timer.start();
    QTest::keyClick(form.windowHandle(), Qt::Key_Down);
    handler.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    // The line goes with the key's choice and comes back with the new item's facts.
    while (!facts()->isVisible() && timer.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    QCoreApplication::processEvents();  // its repaint
    drawn.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(handler.begin(), handler.end());
  std::sort(drawn.begin(), drawn.end());
  std::printf("steps %d handler_median_ms %.3f handler_worst_ms %.3f drawn_median_ms %.3f drawn_worst_ms %.3f\n", steps,
              handler[handler.size() / 2], handler.back(), drawn[drawn.size() / 2], drawn.back());
  return 0;
}
