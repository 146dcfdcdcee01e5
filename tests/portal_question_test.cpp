// The folder question through the desktop's portal: a stand-in portal on a bus of the test's own
// answers as the real one does, while the window thread never waits, the window takes no input
// until the answer comes, and a second question is not stacked on the first.
#include <gtest/gtest.h>

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <optional>

#include "controls/portal_question.h"

namespace {

// Registered by the portal connection in SetUp; the second test unregisters it to make the portal
// vanish mid-question, and then to find no portal at all.
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// What the file chooser portal does with OpenFile: it answers with the request's path at once and
// later, with its Response signal on that path, the choice.
class StandInPortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
 public:
  // The connection is kept so that respond sends its signal on the same connection the object is
  // exported on.
  explicit StandInPortal(QDBusConnection bus) : bus_(bus) {}
  // Each OpenFile call overwrites these fields, so the tests read what the latest question asked;
  // calls counts every question that reached the portal.
  int calls = 0;
  QString parent, title, request;
  QVariantMap options;

  // Signals Response on the path the last OpenFile returned, so it is only meaningful after one;
  // the tests send code 0 with the chosen URIs for a choice and code 1 with none for a cancel.
  void respond(uint code, const QStringList& uris) {
    QDBusMessage signal = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    signal << code << QVariantMap{{QStringLiteral("uris"), uris}};
    bus_.send(signal);
  }

 public slots:
  // Exported through ExportAllSlots, so the slot's name is the D-Bus method's name; it returns the
  // request path at once and leaves the answer to a later respond.
  QDBusObjectPath OpenFile(const QString& parentWindow, const QString& question, const QVariantMap& given) {
    ++calls;
    parent = parentWindow;
    title = question;
    options = given;
    // The caller's unique bus name loses its leading colon and has its dots turned into
    // underscores: a sender ":1.42" with handle_token "t5" gives the path ending
    // "request/1_42/t5".
    QString sender = message().service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, given.value("handle_token").toString());
    return QDBusObjectPath(request);
  }

 private:
  QDBusConnection bus_;
};

class PortalQuestion : public testing::Test {
 protected:
  void SetUp() override {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) GTEST_SKIP() << "no dbus-daemon on this machine: the portal's question is not tried";
    // --print-address=1 writes the bus address on standard output, which is read as the first line
    // below.
    bus_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus_.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus_.canReadLine(); }, 5000)) << "the bus says no address";
    const QString address = QString::fromUtf8(bus_.readLine()).trimmed();
    // Two connections under different names, so the client's call really crosses the bus to the
    // portal's connection and its reply and signal come back over it.
    client_.emplace(QDBusConnection::connectToBus(address, QStringLiteral("client")));
    portalBus_.emplace(QDBusConnection::connectToBus(address, QStringLiteral("portal")));
    ASSERT_TRUE(client_->isConnected() && portalBus_->isConnected());
    portal_.emplace(*portalBus_);
    // The object is exported before the service name is taken, so whoever finds the name also
    // finds the object behind it.
    ASSERT_TRUE(portalBus_->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &*portal_, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portalBus_->registerService(kPortal));

    window_.resize(200, 100);
    button_ = new QPushButton(QStringLiteral("x"), &window_);
    key_ = new QAction(&window_);
    // An F4 shortcut and a button give windowTakesInput a key and a click to try; the window must
    // be active for the shortcut to fire.
    key_->setShortcut(Qt::Key_F4);
    window_.addAction(key_);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
  // Also runs after GTEST_SKIP, when the connections were never made, hence the checks; the portal
  // object goes before its connection, and both connections go before the daemon is killed.
  void TearDown() override {
    portal_.reset();
    if (client_) QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    if (portalBus_) QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    bus_.kill();
    bus_.waitForFinished();
  }

  // Returns what askThePortalOn returns, whether the question was put, and stores the answer once
  // its callback runs.
  bool ask(std::optional<controls::PortalAnswer>& answer) {
    return controls::askThePortalOn(*client_, QString::fromUtf8("Копировать папку в…"), &window_,
                                    [&answer](controls::PortalAnswer a) { answer = std::move(a); });
  }
  // Whether a key and a click reach the window now.
  bool windowTakesInput() {
    int keys = 0, clicks = 0;
    // Connected just for this probe and disconnected after it, so each call counts only its own
    // key and click.
    const QMetaObject::Connection k = QObject::connect(key_, &QAction::triggered, [&] { ++keys; });
    const QMetaObject::Connection c = QObject::connect(button_, &QPushButton::clicked, [&] { ++clicks; });
    QTest::keyClick(&window_, Qt::Key_F4);
    QTest::mouseClick(button_, Qt::LeftButton);
    QObject::disconnect(k);
    QObject::disconnect(c);
    EXPECT_EQ(keys, clicks) << "the key and the click go or stay together";
    return keys > 0;
  }

  QProcess bus_;
  std::optional<QDBusConnection> client_, portalBus_;
  std::optional<StandInPortal> portal_;
  QWidget window_;
  QPushButton* button_ = nullptr;
  QAction* key_ = nullptr;
};

TEST_F(PortalQuestion, AskedWithoutWaitingAndTheWindowHeldUntilTheAnswer) {
  ASSERT_TRUE(windowTakesInput()) << "before the question";
  std::optional<controls::PortalAnswer> answer;
  ASSERT_TRUE(ask(answer));
  // Still empty right after the call: askThePortalOn returned without waiting for the portal.
  EXPECT_FALSE(answer) << "the call returned before the portal answered";
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 1; }, 5000));
  EXPECT_EQ(portal_->title, QString::fromUtf8("Копировать папку в…"));
  EXPECT_TRUE(portal_->options.value("directory").toBool());
  EXPECT_TRUE(portal_->options.value("modal").toBool());
  EXPECT_TRUE(portal_->parent.isEmpty()) << "offscreen, the window has no handle the portal could use";

  EXPECT_FALSE(windowTakesInput()) << "the window is held while the question stands";
  std::optional<controls::PortalAnswer> second;
  // Asked while the first question stands, it is answered at once with an empty choice, and the
  // portal sees no second call.
  ASSERT_TRUE(ask(second));
  ASSERT_TRUE(second);
  EXPECT_EQ(**second, QString()) << "a second question is not stacked: it is answered as cancelled";
  EXPECT_EQ(portal_->calls, 1);

  // Non-ASCII letters, quotation marks and spaces check that the answer is decoded from the file
  // URL back to the plain path.
  const QString chosen = QString::fromUtf8("/tmp/Папка с «кавычками» и пробелами");
  portal_->respond(0, {QUrl::fromLocalFile(chosen).toString()});
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
  EXPECT_EQ(**answer, chosen);
  EXPECT_TRUE(windowTakesInput()) << "answered, the window takes input again";

  // A question asked again from the answer (a folder that is no disc: asked again from there) is a
  // question of its own, not a second one stacked on the first.
  std::optional<controls::PortalAnswer> again;
  bool askedAgain = false;
  // The callback of this question asks again, so the second question is put from inside the first
  // one's answer.
  ASSERT_TRUE(controls::askThePortalOn(*client_, QStringLiteral("t"), &window_, [&](controls::PortalAnswer) {
    askedAgain = ask(again);
  }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 2; }, 5000));
  // Cancelling the first question runs its callback, which puts the third call.
  portal_->respond(1, {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 3; }, 5000)) << "asked from the answer, it reached the portal";
  EXPECT_TRUE(askedAgain);
  EXPECT_FALSE(again) << "waiting for its own answer, not cancelled at once";
  portal_->respond(0, {QUrl::fromLocalFile(chosen).toString()});
  ASSERT_TRUE(QTest::qWaitFor([&] { return again.has_value(); }, 5000));
  EXPECT_EQ(**again, chosen);
}

TEST_F(PortalQuestion, CancelledOrGoneThePortalSaysSo) {
  std::optional<controls::PortalAnswer> cancelled;
  ASSERT_TRUE(ask(cancelled));
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 1; }, 5000));
  portal_->respond(1, {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled.has_value(); }, 5000));
  EXPECT_EQ(**cancelled, QString()) << "cancelled: nothing chosen";

  // A portal that goes away before it answers never will: no answer, so the caller's own dialog asks.
  std::optional<controls::PortalAnswer> gone;
  ASSERT_TRUE(ask(gone));
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal_->calls == 2; }, 5000));
  // With the name gone the portal can never answer; the question must still end, with an answer
  // that is false, and the window must be freed.
  portalBus_->unregisterService(kPortal);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gone.has_value(); }, 5000));
  EXPECT_FALSE(*gone);
  EXPECT_TRUE(windowTakesInput());

  std::optional<controls::PortalAnswer> none;
  // Nothing owns the portal name now: ask returns false and the callback never runs.
  EXPECT_FALSE(ask(none)) << "no portal on the bus: not asked";
  EXPECT_FALSE(none);
}

}  // namespace

#include "portal_question_test.moc"
