#include "qt_fixture.h"

#include "controls/error_box.h"
#include "controls/shell.h"

namespace qt_fixture {
namespace {

class ErrorRecorder : public controls::ErrorReporter {
 public:
  void report(const QString& message) override { recorded().errors << message; }
};

class ShellRecorder : public controls::Shell {
 public:
  void openDiscPath(std::string_view path) override { recorded().discPaths.emplace_back(path); }
  void openAddress(const QString& address) override { recorded().addresses << address; }
};

}  // namespace

Recorded& recorded() {
  static Recorded instance;
  return instance;
}

void installRecorders() {
  controls::setErrorReporter(std::make_unique<ErrorRecorder>());
  controls::setShell(std::make_unique<ShellRecorder>());
}

}  // namespace qt_fixture
