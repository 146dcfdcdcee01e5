/*
 * Error and shell recorders, installed once, put every report and every open request into one
 * Recorded shared by the whole process, which tests read and clear; shownToolTip sends a tool-tip
 * help event and waits up to two seconds for the tool-tip label.
 */
#include "qt_fixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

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
  // Built on first use and shared by every test, so a test must call clear before it counts.
  static Recorded instance;
  return instance;
}

void installRecorders() {
  controls::setErrorReporter(std::make_unique<ErrorRecorder>());
  controls::setShell(std::make_unique<ShellRecorder>());
}

std::optional<QString> shownToolTip(QWidget* widget) {
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(widget, &help);
  QLabel* tip = nullptr;
  const bool shown = QTest::qWaitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Finds the label Qt shows tool-tips in by its object name; if several are visible, the last
      // one found is kept.
      if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) tip = qobject_cast<QLabel*>(w);
    }
    return tip != nullptr;
  }, 2000);
  if (!shown) return std::nullopt;
  QTextDocument read;
  // The tip may hold markup, and converting it to plain text gives what a reader sees; hiding it
  // keeps the tip out of the next test.
  read.setHtml(tip->text());
  QToolTip::hideText();
  return read.toPlainText();
}

}  // namespace qt_fixture
