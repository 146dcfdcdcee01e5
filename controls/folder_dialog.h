#pragma once
// Asking for a folder with dialogs that write nothing: the desktop's file chooser portal where
// the session offers one (it asks for a folder), else a dialog of our own, which can take files
// too. (Qt's own file dialog keeps its history in a settings file when it closes.)
#include <QDialog>
#include <QString>

#include <functional>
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

// Asks for a folder (or a file) over `window` (none at start-up): `answered` gets the one the
// person chose, or nothing where they cancelled. Through the portal (portal_question.h) the
// window thread never waits and `answered` comes later; with our own dialog it comes before
// this returns, the dialog modal meanwhile.
void askForFolder(const FolderQuestion& question, const QString& startAt, QWidget* window,
                  std::function<void(std::optional<QString>)> answered);

}  // namespace controls
