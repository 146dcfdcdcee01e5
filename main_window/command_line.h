#pragma once
// The command line: `disc-catalog [--find-disc] [DISC]`, plus --help and --version.
#include <QString>
#include <QStringList>

namespace main_window {

struct CommandLine {
  enum class Action {
    Run,       // on `disc`, or on the current directory when it is empty
    FindDisc,  // no folder given, and asked to look for a disc among the mounted volumes
    Print,     // print `text` and end with `exitCode`: to stdout for 0, to stderr otherwise
  };
  Action action = Action::Run;
  QString disc;
  QString text;
  int exitCode = 0;
};

// `arguments` as QCoreApplication gives them, the program's own name first.
CommandLine readCommandLine(const QStringList& arguments);

}  // namespace main_window
