#pragma once
// Starting an emulator: a process of its own (a session of its own, reparented away from us, so
// that the game goes on when the window closes), the command's program run directly with its
// arguments (never through a shell), in the command's folder, with the person's environment. Its
// first seconds are watched: an emulator whose process ends within them (no Java runtime, a JAR refused)
// has failed, and its own last line says why. After them its output is no longer read; a write
// to it then fails quietly rather than ending the game.
//
// Plain C++ and POSIX, no Qt; blocking: called off the window thread.
#include <chrono>
#include <stop_token>
#include <string>

#include "emulator/game_command.h"
#include "emulator/persons_environment.h"

namespace emulator {

struct Started {
  bool started = false;   // the program runs (it was executed)
  int error = 0;          // where it could not be run, why (errno)
  bool endedAtOnce = false;  // it ran, and ended within the watched seconds
  std::string lastLine;   // then, its last line that is no Java stack frame
};

class GameStart {
 public:
  // Runs the command at once.
  GameStart(const Command& command, const Environment& environment);
  ~GameStart();
  GameStart(const GameStart&) = delete;
  GameStart& operator=(const GameStart&) = delete;

  const Started& outcome() const { return outcome_; }
  // Watches the emulator until `seconds` after its start (or until `stop` is asked): whether it
  // ended meanwhile, and its last line. Its output is let go afterwards.
  const Started& watch(std::chrono::milliseconds seconds, std::stop_token stop = {});

 private:
  // Whether the emulator's process has ended.
  bool gone() const;

  Started outcome_;
  int output_ = -1;  // the read end of the emulator's standard output and error
  int game_ = -1;    // the emulator's process
  int ended_ = -1;   // its descriptor (pidfd), readable once it has ended
  std::chrono::steady_clock::time_point startedAt_;  // when it was executed
};

// The last line of `output` that says something: not empty, not a Java stack frame ("\tat …",
// "\t... 3 more").
std::string lastLineOf(std::string_view output);

}  // namespace emulator
