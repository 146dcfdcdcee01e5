#pragma once
// Asking for a folder with dialogs that write nothing: the desktop's file chooser portal where
// the session offers one (it asks for a folder), else a dialog of our own, which can take files
// too. (Qt's own file dialog keeps its history in a settings file when it closes.)
#include <QDialog>
#include <QString>

#include <optional>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace controls {

// What a dialog asks for: its title, the line above the path, whether files can be chosen.
struct FolderQuestion {
  QString title;
  QString prompt;
  bool filesToo = false;
  QString name;    // the dialog's objectName
  QString accept;  // the words of the button that takes the choice; empty: Qt's "Open"
};

// The folders of the host as a tree, and the chosen one's path in a line that can be typed in.
class FolderDialog : public QDialog {
  Q_OBJECT
 public:
  FolderDialog(const FolderQuestion& question, const QString& startAt, QWidget* parent = nullptr);
  QString chosen() const;

 private:
  QFileSystemModel* model_;
  QTreeView* tree_;
  QLineEdit* location_;
};

// The portal's answer: nullopt when there is no portal to ask (or it failed), else the chosen
// folder, empty when the user cancelled.
std::optional<QString> askThePortal(const QString& title);

// The folder (or file) the user chose, or nothing when the user cancelled.
std::optional<QString> askForFolder(const FolderQuestion& question, const QString& startAt);

}  // namespace controls
