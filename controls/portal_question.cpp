#include "controls/portal_question.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>
#include <QWidget>

namespace controls {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// Keeps the person's input from a window while a question stands over it, as a modal dialog
// would; what comes for other windows (the portal's own, where it is ours) goes on.
class InputHold : public QObject {
 public:
  explicit InputHold(QWidget* window) : window_(window) {
    if (window_) qApp->installEventFilter(this);
  }
  void release() { window_ = nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!window_ || !widget || widget->window() != window_) return false;
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        event->accept();  // taken here: no shortcut of the window runs
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Shortcut:
        return true;
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> window_;
};

// One question to the portal, from its call to its Response signal; it goes when answered.
class PortalQuestion : public QObject {
  Q_OBJECT
 public:
  PortalQuestion(QWidget* window, std::function<void(PortalAnswer)> answered)
      : hold_(window), answered_(std::move(answered)) {
    open_ = this;
  }
  ~PortalQuestion() override {
    if (open_ == this) open_ = nullptr;
  }

  static bool isOpen() { return open_ != nullptr; }

  // Once; the window takes input again, and a question asked from `answered` is a new one.
  void answer(PortalAnswer answer) {
    if (!answered_) return;
    const auto answered = std::exchange(answered_, nullptr);
    hold_.release();
    open_ = nullptr;
    deleteLater();
    answered(std::move(answer));
  }

 public slots:
  void response(uint code, const QVariantMap& results) {
    if (code != 0) return answer(QString());  // cancelled, or ended otherwise
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    answer(uris.isEmpty() ? QString() : QUrl(uris.front()).toLocalFile());
  }

 private:
  static inline PortalQuestion* open_ = nullptr;
  InputHold hold_;
  std::function<void(PortalAnswer)> answered_;
};

// The portal's name for the window: X11's window id; other platforms give it none.
QString parentWindow(QWidget* window) {
  if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return QString();
  return QStringLiteral("x11:%1").arg(static_cast<qulonglong>(window->winId()), 0, 16);
}

}  // namespace

bool askThePortal(const QString& title, QWidget* window, std::function<void(PortalAnswer)> answered) {
  // Without a screen (tests offscreen) there is nobody to show the portal's dialog to.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
  return askThePortalOn(QDBusConnection::sessionBus(), title, window, std::move(answered));
}

bool askThePortalOn(QDBusConnection bus, const QString& title, QWidget* window, std::function<void(PortalAnswer)> answered) {
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kPortal).value()) return false;
  if (PortalQuestion::isOpen()) {  // one question at a time; the first is still open
    answered(QString());
    return true;
  }

  // The request's object path is known beforehand, so the answer cannot slip past us.
  const QString token = QStringLiteral("disc_catalog_%1").arg(QRandomGenerator::global()->generate());
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
  auto* question = new PortalQuestion(window, std::move(answered));
  if (!bus.connect(kPortal, request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), question,
                   SLOT(response(uint, QVariantMap)))) {
    delete question;
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.FileChooser"), QStringLiteral("OpenFile"));
  const QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("modal"), true}, {QStringLiteral("directory"), true}};
  call << parentWindow(window) << title << options;
  // A portal that goes away before it answers never will: the caller's own dialog asks then.
  auto* gone = new QDBusServiceWatcher(kPortal, bus, QDBusServiceWatcher::WatchForUnregistration, question);
  QObject::connect(gone, &QDBusServiceWatcher::serviceUnregistered, question, [question] { question->answer(std::nullopt); });
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), question);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, question, [question, watcher] {
    watcher->deleteLater();
    // Refused (no file chooser behind the portal, say): the caller's own dialog asks instead.
    if (watcher->isError()) question->answer(std::nullopt);
  });
  return true;
}

}  // namespace controls

#include "portal_question.moc"
