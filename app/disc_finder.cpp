/*
 * Finds the disc's root when the program starts with no DISC. findDisc keeps the mounted volumes
 * that the catalogue search accepts. It hands a single match straight to `found`, lets the user
 * pick among several with DiscChooser, and with none opens the location dialog at mediaFolder().
 * askForDisc repeats that dialog from the last answer until the answer is a disc or a cancel, so
 * `found` may be called later, from the dialog's callback, instead of before findDisc returns.
 */
#include "app/disc_finder.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "app/disc_location_dialog.h"
#include "catalog/disc_search.h"
#include "controls/error_box.h"

namespace app {

std::vector<Volume> mountedVolumes() {
  std::vector<Volume> volumes;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    // Volumes Qt reports as invalid or not ready are skipped before any of their folders is read.
    if (!storage.isValid() || !storage.isReady()) continue;
    const QString name = storage.displayName();
    // A volume with no display name is named by its root, and DiscChooser then shows the path once
    // instead of "name (path)".
    volumes.push_back({name.isEmpty() ? storage.rootPath() : name, storage.rootPath()});
  }
  return volumes;
}

std::vector<Volume> volumesWithCatalogue(const std::vector<Volume>& volumes) {
  std::vector<std::filesystem::path> roots;
  for (const Volume& volume : volumes) roots.emplace_back(volume.root.toStdString());
  std::vector<Volume> found;
  // rootsWithCatalogue answers with indices into roots, which follow the order of volumes, so each
  // index maps back to its Volume.
  for (const size_t i : catalog::rootsWithCatalogue(roots)) found.push_back(volumes[i]);
  return found;
}

DiscChooser::DiscChooser(const std::vector<Volume>& discs, QWidget* parent)
    : QDialog(parent), discs_(discs), list_(new QListWidget) {
  setObjectName(QStringLiteral("DiscChooser"));
  setWindowTitle(QString::fromUtf8("Выбор диска"));
  auto* prompt = new QLabel(QString::fromUtf8("Найдено несколько дисков. Какой открыть?"));
  prompt->setBuddy(list_);
  list_->setObjectName(QStringLiteral("discs"));
  list_->setAccessibleName(QString::fromUtf8("Диски"));
  for (const Volume& disc : discs_) {
    const QString path = QDir::toNativeSeparators(disc.root);
    // Shows the path alone when the name equals the root in either separator form; otherwise it
    // shows "name (path)".
    list_->addItem(disc.name == disc.root || disc.name == path ? path : QStringLiteral("%1 (%2)").arg(disc.name, path));
  }
  // Row 0 is current from the start, so pressing Open at once picks the first disc.
  list_->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Activating a row (double click, or Enter) opens it like the Open button does.
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

QString DiscChooser::chosenRoot() const {
  const int row = list_->currentRow();
  // Returns an empty string when no row is current or the row lies outside discs_; chooseDisc
  // treats that as a cancel.
  return row >= 0 && static_cast<size_t>(row) < discs_.size() ? discs_[static_cast<size_t>(row)].root : QString();
}

QString mediaFolder() {
  QStringList candidates;
  const QString user = qEnvironmentVariable("USER");
  // Tried in this order: /run/media/USER, /media/USER, then /media. The home folder is used when
  // none of them is a folder.
  if (!user.isEmpty()) candidates << QStringLiteral("/run/media/") + user << QStringLiteral("/media/") + user;
  candidates << QStringLiteral("/media");
  for (const QString& folder : candidates) {
    if (QFileInfo(folder).isDir()) return folder;
  }
  return QDir::homePath();
}

std::optional<QString> chooseDisc(const std::vector<Volume>& discs) {
  DiscChooser chooser(discs);
  if (chooser.exec() != QDialog::Accepted || chooser.chosenRoot().isEmpty()) return std::nullopt;
  return chooser.chosenRoot();
}

bool isDisc(const QString& location) { return catalog::holdsCatalogue(location.toStdString()); }

void askForDisc(const QString& startAt, Found found) {
  askForDiscLocation(startAt, [found](const std::optional<QString>& chosen) {
    // A cancel (nullopt) or a real disc goes straight to `found`; any other answer gets a warning
    // and the dialog again.
    if (!chosen || isDisc(*chosen)) return found(chosen);
    // A window of placeholders would help nobody: say why, and ask again from there.
    QMessageBox box(QMessageBox::Warning, controls::programTitle(),
                    QString::fromUtf8("%1 — не диск: здесь нет каталога DB с файлом Menu.mob, и это не образ диска.\n"
                                      "Выберите папку диска или файл его образа.")
                        .arg(QDir::toNativeSeparators(*chosen)),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("NoDiscBox"));
    box.setTextFormat(Qt::PlainText);  // a folder's name is no markup
    box.exec();
    // Asks again from the rejected location. Each wrong answer adds one nested callback.
    askForDisc(*chosen, found);
  });
}

void findDisc(const std::vector<Volume>& volumes, Found found) {
  const std::vector<Volume> discs = volumesWithCatalogue(volumes);
  // One disc opens without asking. A cancel in chooseDisc reaches `found` as nullopt, the same as
  // a cancel in the dialog.
  if (discs.size() == 1) return found(discs.front().root);
  if (discs.size() > 1) return found(chooseDisc(discs));
  askForDisc(mediaFolder(), std::move(found));
}

}  // namespace app
