// hostile_steps DISC: in the real window on the disc make_hostile_disc made, offscreen. For each
// hostile text (found by its title in the list): F4, the reader shown and scrolled to its end,
// a second more of the window's life, Escape; printed, the window thread's longest step meanwhile. Then the window is closed while the 16 MiB
// JAR's entries are being checked, and while nothing is read, and each closing is timed.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "controls/error_box.h"
#include "controls/text_label.h"
#include "disc/disc.h"
#include "main_window/main_window.h"
#include "main_window/text_reader.h"
#include "main_window/window_controls.h"
#include "offscreen_window.h"

namespace {

// The window's own event loop runs meanwhile, waiting for events as it does when a person uses it.
template <typename Done>
bool waitFor(Done done, int ms = 20000) {
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  look.start(2);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

void idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The longest the window thread is busy at once: a precise 1 ms beat on it, and the longest gap
// between two beats less the beat itself (Qt's dispatcher signals do not frame every source of
// events, a beat does).
class LongestStep {
 public:
  LongestStep() {
    beat_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      if (last_ >= 0) longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    clock_.start();
    beat_.start(1);
  }
  void reset() {
    longest_ = 0;
    last_ = -1;
  }
  double ms() const { return std::max(0.0, static_cast<double>(longest_) / 1e6 - 1.0); }

 private:
  QTimer beat_;
  QElapsedTimer clock_;
  qint64 last_ = -1, longest_ = 0;
};

// The list line whose title is `title`, chosen; false where there is none.
bool choose(main_window::TForm1& form, const char* title) {
  for (controls::TextLabel* line : form.controls().lines) {
    if (line->caption() == QString::fromUtf8(title)) {
      QTest::mouseClick(line, Qt::LeftButton);
      QCoreApplication::processEvents();
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!bench::oneDisc(argc, argv)) return 2;
  bench::drawOffscreen();
  controls::Application app(argc, argv);
  auto form = std::make_unique<main_window::TForm1>(disc::openDisc(argv[1]));
  if (!bench::showAndActivate(*form)) return (std::fprintf(stderr, "failed at line %d\n", __LINE__), 1);
  LongestStep step;
  const auto reader = [&] { return form->findChild<main_window::TextReader*>("TextReader"); };
  for (const char* title : {"Deep divs", "Deep tables", "Paragraphs", "One line"}) {
    if (!choose(*form, title)) return (std::fprintf(stderr, "failed at line %d\n", __LINE__), 1);
    idle(200);
    step.reset();
    QElapsedTimer shown;
    shown.start();
    QTest::keyClick(form->windowHandle(), Qt::Key_F4);
    if (!waitFor([&] { return reader() && reader()->isVisible(); })) return (std::fprintf(stderr, "failed at line %d\n", __LINE__), 1);
    const double shownMs = static_cast<double>(shown.nsecsElapsed()) / 1e6;
    idle(300);
    QTest::keyClick(reader()->view(), Qt::Key_End);
    idle(1000);
    QTest::keyClick(reader()->view(), Qt::Key_Escape);
    if (!waitFor([&] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return !reader();
        }))
      return (std::fprintf(stderr, "failed at line %d\n", __LINE__), 1);
    idle(100);
    std::printf("text \"%s\" shown_ms %.1f longest_step_ms %.2f\n", title, shownMs, step.ms());
  }

  // Closing the window while a big JAR's entries are checked, and while nothing is read.
  for (const bool checking : {true, false}) {
    if (!choose(*form, checking ? "Big JAR" : "Deep divs")) return (std::fprintf(stderr, "failed at line %d\n", __LINE__), 1);
    if (checking) {
      auto* facts = form->findChild<controls::TextLabel*>("JavaFacts");
      if (!waitFor([&] { return facts && facts->isVisible(); })) return (std::fprintf(stderr, "failed at line %d\n", __LINE__), 1);
      idle(20);  // the CRC pass is under way
    } else {
      idle(500);
    }
    QElapsedTimer closing;
    closing.start();
    form.reset();
    std::printf("close %s close_ms %.1f\n", checking ? "checking" : "idle", static_cast<double>(closing.nsecsElapsed()) / 1e6);
    if (checking) {
      form = std::make_unique<main_window::TForm1>(disc::openDisc(argv[1]));
      if (!bench::showAndActivate(*form)) return (std::fprintf(stderr, "failed at line %d\n", __LINE__), 1);
    }
  }
  return 0;
}
