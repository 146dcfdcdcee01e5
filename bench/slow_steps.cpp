// slow_steps DISC: the list on a slow disc (the first open of each file waits 100 ms), in the
// real window, offscreen, through category 1 of the disc at DISC (made by make_picture_disc):
//   hold:  Down held for 30 lines, a key every 33 ms: how long after the last key the last
//          item's thumbnail is shown, and the longest key handler;
//   pace:  Down once every 500 ms through 20 lines: how long after each key its thumbnail is
//          shown (median and worst).
// Each starts at rest on a line of its own, after the window has read ahead around it.
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "catalog/content_paths.h"
#include "controls/error_box.h"
#include "main_window/main_window.h"
#include "offscreen_window.h"
#include "slow_disc.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The chosen item's thumbnail is in the pane.
bool thumbnailShown(main_window::TForm1& form) {
  const int item = form.grid().Row() + 1;
  return !form.thumbnailAwaited() &&
         form.LastThumbnailPath == catalog::thumbnailPath(1, form.catalogue().Folder(1, item));
}

void runEventsUntil(Clock::time_point until) {
  while (Clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void settle() { runEventsUntil(Clock::now() + std::chrono::milliseconds(1500)); }

// Moves to `row` by Home and Down, then rests.
void restOn(main_window::TForm1& form, int row) {
  QTest::keyClick(form.windowHandle(), Qt::Key_Home);
  for (int i = 0; i < row; ++i) QTest::keyClick(form.windowHandle(), Qt::Key_Down);
  settle();
}

double pressDown(main_window::TForm1& form) {
  const auto start = Clock::now();
  QTest::keyClick(form.windowHandle(), Qt::Key_Down);
  return msSince(start);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!bench::oneDisc(argc, argv)) return 2;
  bench::drawOffscreen();
  controls::Application app(argc, argv);
  main_window::TForm1 form{std::make_shared<SlowDisc>(disc::openDisc(argv[1]))};
  if (!bench::showAndActivate(form)) return 1;
  settle();

  // Holding Down.
  restOn(form, 100);
  double worstHandler = 0;
  const auto start = Clock::now();
  for (int key = 0; key < 30; ++key) {
    runEventsUntil(start + std::chrono::milliseconds(33 * key));
    const double ms = pressDown(form);
    if (getenv("SLOW_STEPS_TRACE")) std::fprintf(stderr, "key %d: %.2f ms\n", key, ms);
    worstHandler = std::max(worstHandler, ms);
  }
  const auto lastKey = start + std::chrono::milliseconds(33 * 29);
  while (!thumbnailShown(form) && msSince(lastKey) < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  const double afterLastKey = msSince(lastKey);
  if (form.grid().Row() != 130) {
    std::fprintf(stderr, "slow_steps: ended on row %d, not 130\n", form.grid().Row());
    return 1;
  }
  std::printf("hold keys 30 last_thumbnail_after_last_key_ms %.1f worst_key_handler_ms %.2f\n", afterLastKey, worstHandler);

  // Reading pace.
  restOn(form, 300);
  std::vector<double> shown;
  for (int step = 0; step < 20; ++step) {
    const auto key = Clock::now();
    worstHandler = std::max(worstHandler, pressDown(form));
    while (!thumbnailShown(form) && msSince(key) < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    shown.push_back(msSince(key));
    runEventsUntil(key + std::chrono::milliseconds(500));
  }
  std::sort(shown.begin(), shown.end());
  std::printf("pace steps 20 median_ms %.2f worst_ms %.2f\n", shown[shown.size() / 2], shown.back());
  return 0;
}
