#pragma once
// Finding the disc when the program is started from the application menu, with no folder: the
// mounted volumes that hold a catalogue; one is opened, among several the user chooses, and with
// none the user is asked for the disc's folder (and asked again while the answer is no disc).
#include <QDialog>
#include <QString>

#include <functional>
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

// What the finding came to: the disc's root (a folder or an image file), or nothing when the user
// cancelled.
using Found = std::function<void(std::optional<QString>)>;

// The disc's root, or nothing when the user cancelled.
std::optional<QString> chooseDisc(const std::vector<Volume>& discs);
// Asks for the disc's folder until the answer is a disc or the user cancels; `found` hears it,
// later where the portal asks (folder_dialog.h).
void askForDisc(const QString& startAt, Found found);
bool isDisc(const QString& location);
void findDisc(const std::vector<Volume>& volumes, Found found);

}  // namespace app
