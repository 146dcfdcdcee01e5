// list_steps DISC: holds Down through category 1 of the disc at DISC (made by make_picture_disc;
// a folder or an image of it) in the real window, offscreen, and prints the median and the worst
// cost of one step: the key, the new item's thumbnail and description, and the repaint (and the
// wait for a thumbnail that did not come within the step).
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/error_box.h"
#include "disc/disc.h"
#include "main_window/main_window.h"
#include "offscreen_window.h"

int main(int argc, char* argv[]) {
  if (!bench::oneDisc(argc, argv)) return 2;
  bench::drawOffscreen();
  controls::Application app(argc, argv);
  main_window::TForm1 form{disc::openDisc(argv[1])};
  if (!bench::showAndActivate(form)) return 1;

  const int steps = form.catalogue().ItemCount(1) - 1;
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(steps));
  QElapsedTimer timer;
  for (int i = 0; i < steps; ++i) {
    timer.start();
    QTest::keyClick(form.windowHandle(), Qt::Key_Down);
    QCoreApplication::processEvents();  // the repaint the step asked for
    // A thumbnail that did not come within the step is part of its cost.
    while (form.thumbnailAwaited()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  if (form.grid().Row() != steps) {
    std::fprintf(stderr, "list_steps: ended on row %d of %d\n", form.grid().Row(), steps);
    return 1;
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  std::printf("steps %d median_ms %.3f p95_ms %.3f worst_ms %.3f\n", steps, sorted[sorted.size() / 2],
              sorted[sorted.size() * 95 / 100], sorted.back());
  return 0;
}
