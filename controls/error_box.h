#pragma once
// Errors that escape an event handler end that handler, are shown in the error box (stop icon,
// one OK button, the program's title as caption, the message with a full stop) and the program
// goes on. Handlers throw; guarded() catches them where our controls call the handlers, and
// Application::notify catches whatever else reaches the event loop.
#include <QApplication>
#include <QString>

#include <new>

#include <exception>
#include <memory>

namespace controls {

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  virtual void report(const QString& message) = 0;
};

// The message as the box shows it: a full stop added unless it ends in one already (or in a
// character that sorts before it, such as "!" or a space).
QString errorBoxText(const QString& message);

// The program's title: its executable's file name without the extension.
QString programTitle();

// Shows the message box; tests install a recorder instead.
class MessageBoxReporter : public ErrorReporter {
 public:
  void report(const QString& message) override;
};

void setErrorReporter(std::unique_ptr<ErrorReporter> reporter);
ErrorReporter& errorReporter();
void reportError(const QString& message);
// The words for an error that brings no text of its own.
QString outOfMemoryText();
QString unknownErrorText();

// Runs an event handler; an error it raises ends it and goes to the error box. Our controls run
// their handlers through this, so that no exception unwinds through Qt's widget code, which is
// built without exceptions and would leak what its frames hold.
template <typename Handler>
void guarded(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    reportError(outOfMemoryText());
  } catch (const std::exception& e) {
    reportError(QString::fromUtf8(e.what()));
  } catch (...) {
    reportError(unknownErrorText());
  }
}

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace controls
