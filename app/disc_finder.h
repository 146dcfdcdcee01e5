#pragma once
// Finding the disc when the program is started from the application menu, with no folder: the
// mounted volumes that hold a catalogue; one is opened, among several the user chooses, and with
// none the user is asked for the disc's folder (and asked again while the answer is no disc).
#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QListWidget;

namespace app {

struct Volume {
  QString name;  // as the desktop names it
  QString root;
};

std::vector<Volume> mountedVolumes();
std::vector<Volume> volumesWithCatalogue(const std::vector<Volume>& volumes);

// Lists discs by name and folder; the chosen one is the current row.
class DiscChooser : public QDialog {
  Q_OBJECT
 public:
  DiscChooser(const std::vector<Volume>& discs, QWidget* parent = nullptr);
  QString chosenRoot() const;

 private:
  std::vector<Volume> discs_;
  QListWidget* list_;
};

// The folder the file dialog opens at: where the desktop mounts removable media.
QString mediaFolder();

// The disc's root, or nothing when the user cancelled.
std::optional<QString> chooseDisc(const std::vector<Volume>& discs);
// Asks for the disc's folder until the answer is a disc or the user cancels.
std::optional<QString> askForDisc(const QString& startAt);
bool isDisc(const QString& location);
std::optional<QString> findDisc(const std::vector<Volume>& volumes);

}  // namespace app
