// reader_steps DISC TITLE: in the real window on DISC, offscreen, goes to the item titled TITLE
// (through the search, as a person would) and reads its text with F4, then closes the reader with
// Escape, 31 times; then runs what F4 runs 31 times. Prints the handler's time (median and worst),
// the time from the key to the reader drawn (the first, cold, and the median and worst of the 30
// after it), and how much more memory the process holds while the reader first shows than before
// it: resident, and handed out by malloc.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "controls/error_box.h"
#include "disc/disc.h"
#include "main_window/main_window.h"
#include "main_window/text_reader.h"
#include "offscreen_window.h"

namespace {

// What malloc has handed out and not had back, in every arena: what the process holds, apart from
// the freed memory the allocator keeps for later.
long heapInUseKiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

template <typename Done>
bool waitFor(Done done) {
  QElapsedTimer wait;
  wait.start();
  while (!done() && wait.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return done();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DISC TITLE\n", argv[0]);
    return 2;
  }
  bench::drawOffscreen();
  controls::Application app(argc, argv);
  main_window::TForm1 form{disc::openDisc(argv[1])};
  if (!bench::showAndActivate(form)) return 1;
  QSignalSpy found(&form, &main_window::TForm1::findsShown);
  QTest::keyClick(form.windowHandle(), Qt::Key_F, Qt::ControlModifier);
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!line) return 1;
  line->insert(QString::fromUtf8(argv[2]));  // as typed: QTest types ASCII only
  if (!waitFor([&] { return !found.isEmpty(); })) return 1;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  const auto reader = [&] { return form.findChild<main_window::TextReader*>("TextReader"); };

  const auto closeReader = [&] {
    QTest::keyClick(reader()->view(), Qt::Key_Escape);
    if (!waitFor([&] { return !reader(); })) return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return true;
  };
  const long before = residentKiB(), heapBefore = heapInUseKiB();
  long shownKiB = 0, heapShownKiB = 0;
  std::vector<double> handler, drawn;
  QElapsedTimer timer;
  // Once from the key, 31 times: the key to the reader drawn. The key's dispatch may deliver an
  // answer that came meanwhile, so the handler is timed apart below.
  for (int i = 0; i < 31; ++i) {
    timer.start();
    QTest::keyClick(form.windowHandle(), Qt::Key_F4);
    if (!waitFor([&] { return reader() && reader()->isVisible(); })) return 1;
    QCoreApplication::processEvents();  // its first paint
    drawn.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (i == 0) {
      shownKiB = residentKiB() - before;
      heapShownKiB = heapInUseKiB() - heapBefore;
    }
    if (!closeReader()) return 1;
  }
  // What F4 runs, 31 times: the handler alone.
  for (int i = 0; i < 31; ++i) {
    timer.start();
    form.readChosenText();
    handler.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (!waitFor([&] { return reader() && reader()->isVisible(); }) || !closeReader()) return 1;
  }
  const double cold = drawn.front();
  drawn.erase(drawn.begin());
  std::sort(handler.begin(), handler.end());
  std::sort(drawn.begin(), drawn.end());
  std::printf(
      "handler_median_ms %.3f handler_worst_ms %.3f cold_ms %.3f drawn_median_ms %.3f drawn_worst_ms %.3f shown_kib %ld "
      "heap_shown_kib %ld\n",
      handler[handler.size() / 2], handler.back(), cold, drawn[drawn.size() / 2], drawn.back(), shownKiB, heapShownKiB);
  return 0;
}
