/*
 * Asks through the desktop portal first. When the portal is not asked, or gives no answer, a
 * FolderDialog over a read-only QFileSystemModel asks instead. Both paths end in the same answered
 * callback, with a path or with nothing.
 */
#include "controls/folder_dialog.h"

#include "controls/portal_question.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace controls {

FolderDialog::FolderDialog(const FolderQuestion& question, const QString& startAt, QWidget* parent)
    : QDialog(parent), model_(new QFileSystemModel(this)), tree_(new QTreeView), location_(new QLineEdit) {
  setObjectName(question.name);
  setWindowTitle(question.title);
  resize(560, 420);
  // Folders always; files only where the question allows them, QDir::Filters() adding nothing.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives | (question.filesToo ? QDir::Files : QDir::Filters()));
  model_->setReadOnly(true);
  // The model loads from the file system's root, so any absolute startAt can be found in it.
  model_->setRootPath(QStringLiteral("/"));
  tree_->setObjectName(QStringLiteral("folders"));
  tree_->setModel(model_);
  tree_->setAccessibleName(QString::fromUtf8("Папки"));
  // Only the name column stays; the model's other columns are hidden.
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
  // Moving through the tree rewrites the typed line; typing does not move the tree.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { location_->setText(model_->filePath(current)); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
  if (!question.accept.isEmpty()) buttons->button(QDialogButtonBox::Open)->setText(question.accept);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // Blank or whitespace-only text keeps the dialog open.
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

void askForFolder(const FolderQuestion& question, const QString& startAt, QWidget* window,
                  std::function<void(std::optional<QString>)> answered) {
  auto withDialog = [question, startAt, answered] {
    FolderDialog dialog(question, startAt);
    answered(dialog.exec() == QDialog::Accepted ? std::optional<QString>(dialog.chosen()) : std::nullopt);
  };
  // No answer means the portal could not ask, so our dialog asks; an empty string means the person
  // cancelled.
  const bool asked = askThePortal(question.title, window, [withDialog, answered](PortalAnswer answer) {
    if (!answer) return withDialog();
    answered(answer->isEmpty() ? std::nullopt : answer);
  });
  // Where the portal was not asked at all, our dialog runs now, modal, and answered is called
  // before this returns.
  if (!asked) withDialog();
}

}  // namespace controls
