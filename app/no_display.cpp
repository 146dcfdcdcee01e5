#include "app/no_display.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace app {
namespace {

// The platform's words on the way to a failure (which plugin, which display) are held back: the
// refusal is one line. They are handed on when the start succeeds.
struct HeldMessage {
  QtMsgType type;
  QString text;
};
std::vector<HeldMessage>& held() {
  static std::vector<HeldMessage> messages;
  return messages;
}

void refuseFatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    held().push_back({type, message});
    return;
  }
  // The platform's first word on it, as a reason in the same line.
  QString reason = held().empty() ? message : held().front().text;
  reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
  std::fprintf(stderr, "disc-catalog: no display found (%s): start it on the desktop, or set DISPLAY or WAYLAND_DISPLAY\n",
               reason.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(2);
}

}  // namespace

NoDisplayGuard::NoDisplayGuard() : previous_(qInstallMessageHandler(refuseFatal)) {}

NoDisplayGuard::~NoDisplayGuard() {
  qInstallMessageHandler(previous_);
  for (const HeldMessage& m : held()) {
    if (previous_) previous_(m.type, QMessageLogContext(), m.text);
    else std::fprintf(stderr, "%s\n", m.text.toLocal8Bit().constData());
  }
  held().clear();
}

}  // namespace app
