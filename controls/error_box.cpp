/*
 * Every error goes to one process-wide reporter, a message box unless setErrorReporter replaces
 * it; reportError, guarded() and Application::notify all reach it.
 */
#include "controls/error_box.h"

#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace controls {
namespace {

std::unique_ptr<ErrorReporter>& currentReporter() {
  // A function-local static, made on the first call.
  static std::unique_ptr<ErrorReporter> reporter = std::make_unique<MessageBoxReporter>();
  return reporter;
}

}  // namespace

QString errorBoxText(const QString& message) {
  // Compares the last character's code with the full stop: "Done!" ends in '!', which sorts before
  // '.', so nothing is added; "Done" becomes "Done.".
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

QString programTitle() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

void MessageBoxReporter::report(const QString& message) {
  QMessageBox box(QMessageBox::Critical, programTitle(), errorBoxText(message), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);  // a message may quote the disc: its words are no markup
  box.exec();
}

void setErrorReporter(std::unique_ptr<ErrorReporter> reporter) { currentReporter() = std::move(reporter); }

ErrorReporter& errorReporter() { return *currentReporter(); }

void reportError(const QString& message) { errorReporter().report(message); }

QString outOfMemoryText() { return QString::fromUtf8("Недостаточно памяти"); }
QString unknownErrorText() { return QString::fromUtf8("Неизвестная ошибка"); }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    reportError(outOfMemoryText());
  } catch (const std::exception& e) {
    reportError(QString::fromUtf8(e.what()));
  } catch (...) {
    reportError(unknownErrorText());
  }
  // The event counts as handled once the error has been shown, and the loop goes on.
  return true;
}

}  // namespace controls
