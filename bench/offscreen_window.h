#pragma once
// What the window benchmarks share: one disc on the command line, the window offscreen.
#include <QCoreApplication>
#include <QTest>

#include <cstdio>

#include "main_window/main_window.h"

namespace bench {

// True when the command line is the program and one disc; else the usage is printed.
inline bool oneDisc(int argc, char* argv[]) {
  if (argc == 2) return true;
  std::fprintf(stderr, "usage: %s DISC\n", argv[0]);
  return false;
}

// Before the application object: the window draws offscreen.
inline void drawOffscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

// Shows the window and returns once its first activation ran.
inline bool showAndActivate(main_window::TForm1& form) {
  form.show();
  if (!QTest::qWaitForWindowActive(&form)) return false;
  QCoreApplication::processEvents();
  return true;
}

}  // namespace bench
