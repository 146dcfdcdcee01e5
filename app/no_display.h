#pragma once
// Qt ends a program that finds no display with an abort and a word about reinstalling it. While
// one of these lives (around the creation of the application object), that end is one line on
// stderr saying that no display was found, and exit status 2, like every other refusal.
#include <QtGlobal>

namespace app {

class NoDisplayGuard {
 public:
  NoDisplayGuard();
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard&) = delete;
  NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace app
