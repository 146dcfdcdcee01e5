#pragma once
// The command line: `disc-catalog [--find-disc] [DISC]`, `disc-catalog --check [--format F]
// [DISC]`, `disc-catalog --list|--search WORDS [--format F] [DISC...]`, plus --help and --version.
#include <QString>
#include <QStringList>

#include "report/disc_check.h"

namespace app {

struct CommandLine {
  enum class Action {
    Run,       // on `disc`, or on the current directory when it is empty
    FindDisc,  // no folder given, and asked to look for a disc among the mounted volumes
    Print,     // print `text` and end with `exitCode`: to stdout for 0, to stderr otherwise
    Check,     // report the faults of `disc` (or of the current directory) in `format`
    List,      // print the catalogue of `discs` in `format`
    Search,    // print the items of `discs` that hold `words`, in `format`
  };
  Action action = Action::Run;
  QString disc;
  QStringList discs;  // for List and Search: discs, images and folders of them (the current directory when none)
  QString words;
  QString text;
  int exitCode = 0;
  report::ReportFormat format = report::ReportFormat::Text;
};

// `arguments` as QCoreApplication gives them, the program's own name first.
CommandLine readCommandLine(const QStringList& arguments);

}  // namespace app
