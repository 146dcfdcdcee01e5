#pragma once
// Ends the program right after `window` has painted its first frame: start-up to first frame is
// then the process's whole run time. From the environment, for the memory figures:
//   LINGER_MS=N          ends N ms after the first frame instead (what the window does once it
//                        is up: the chosen item's suite read, its libraries loaded);
//   MEMORY_MAP_TO=FILE   writes /proc/self/smaps to FILE (and status to FILE.status) as it ends,
//                        to see which mapping holds what.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <string>

class QuitAfterFirstFrame : public QObject {
 public:
  explicit QuitAfterFirstFrame(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued: the paint in progress finishes and is flushed first.
      const char* linger = std::getenv("LINGER_MS");
      QTimer::singleShot(linger ? std::atoi(linger) : 0, qApp, [] {
        if (const char* file = std::getenv("MEMORY_MAP_TO")) {
          std::ofstream(file) << std::ifstream("/proc/self/smaps").rdbuf();
          std::ofstream(std::string(file) + ".status") << std::ifstream("/proc/self/status").rdbuf();
        }
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  bool seen_ = false;
};
