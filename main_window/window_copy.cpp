#include "main_window/window_copy.h"

#include "controls/folder_copy.h"

namespace main_window {

WindowCopy::~WindowCopy() = default;

void WindowCopy::copy(ListedItem item, const std::string& folder) {
  if (copying(folder)) return;
  controls::askCopyDestination(&host_.window(), [this, item, folder](const std::filesystem::path& destination) {
    if (copying(folder)) return;
    // The newest word on the item is this copy's: an earlier «✓ Скопировано» goes, whatever this one comes to.
    host_.dropItemNote(item);
    controls::startFolderCopy(jobs_, host_.sharedDisc(), folder, destination, [this, item](const std::filesystem::path& copy) {
      // Said where the person looks, until the next choice, where the item is still the chosen
      // one; the place in full in its hint.
      const QString place = QString::fromStdString(copy.string());
      host_.noteItem(item, QString::fromUtf8("✓ Скопировано"), QString::fromUtf8("Папка скопирована: %1").arg(place), place);
    });
  });
}

}  // namespace main_window
