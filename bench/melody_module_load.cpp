// melody_module_load MODULE: how long the program's first play waits for the melody module to
// load, in a process with the window's libraries and none of sound's, as the program is before
// its first play. Prints the milliseconds.
#include <QLibrary>

#include <chrono>
#include <cstdio>

#include "main_window/main_window.h"
#include "melody/melody_player.h"

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  const auto start = std::chrono::steady_clock::now();
  QLibrary module(QString::fromLocal8Bit(argv[1]));
  if (!module.resolve(melody::kMakeMelodyPlayer)) return 1;
  std::printf("%.2f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  // The window's code stays linked in, as in the program.
  return &main_window::TForm1::staticMetaObject == nullptr;
}
