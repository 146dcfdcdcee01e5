#include "controls/folder_dialog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace controls {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

// Waits for the portal's Response signal of one request.
class PortalResponse : public QObject {
  Q_OBJECT
 public:
  QEventLoop loop;
  uint code = 2;
  QVariantMap results;

 public slots:
  void response(uint answer, const QVariantMap& values) {
    code = answer;
    results = values;
    loop.quit();
  }
};

}  // namespace

FolderDialog::FolderDialog(const FolderQuestion& question, const QString& startAt, QWidget* parent)
    : QDialog(parent), model_(new QFileSystemModel(this)), tree_(new QTreeView), location_(new QLineEdit) {
  setObjectName(question.name);
  setWindowTitle(question.title);
  resize(560, 420);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | (question.filesToo ? QDir::Files : QDir::Filters()));
  model_->setReadOnly(true);
  model_->setRootPath(QStringLiteral("/"));
  tree_->setObjectName(QStringLiteral("folders"));
  tree_->setModel(model_);
  tree_->setAccessibleName(QString::fromUtf8("Папки"));
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  const QModelIndex start = model_->index(startAt);
  tree_->setCurrentIndex(start);
  tree_->scrollTo(start);
  tree_->expand(start);
  location_->setObjectName(QStringLiteral("location"));
  location_->setText(startAt);
  auto* prompt = new QLabel(question.prompt);
  prompt->setBuddy(location_);
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { location_->setText(model_->filePath(current)); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  if (!question.accept.isEmpty()) buttons->button(QDialogButtonBox::Open)->setText(question.accept);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!chosen().isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(location_);
  layout->addWidget(tree_);
  layout->addWidget(buttons);
  location_->setFocus();
}

QString FolderDialog::chosen() const { return location_->text().trimmed(); }

std::optional<QString> askThePortal(const QString& title) {
  // Without a screen (tests offscreen) there is nobody to show the portal's dialog to.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return std::nullopt;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kPortal).value()) return std::nullopt;

  // The request's object path is known beforehand, so the answer cannot slip past us.
  const QString token = QStringLiteral("disc_catalog_%1").arg(QRandomGenerator::global()->generate());
  QString sender = bus.baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
  PortalResponse response;
  if (!bus.connect(kPortal, request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                   &response, SLOT(response(uint, QVariantMap)))) {
    return std::nullopt;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.FileChooser"),
                                                     QStringLiteral("OpenFile"));
  const QVariantMap options{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("modal"), true},
                            {QStringLiteral("directory"), true}};
  call << QString() << title << options;
  const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
  if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
  response.loop.exec();
  if (response.code != 0) return QString();  // cancelled or ended
  const QStringList uris = response.results.value(QStringLiteral("uris")).toStringList();
  if (uris.isEmpty()) return QString();
  return QUrl(uris.front()).toLocalFile();
}

std::optional<QString> askForFolder(const FolderQuestion& question, const QString& startAt) {
  if (const std::optional<QString> answer = askThePortal(question.title)) {
    if (answer->isEmpty()) return std::nullopt;
    return answer;
  }
  FolderDialog dialog(question, startAt);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}

}  // namespace controls

#include "folder_dialog.moc"
