#include "main_window/window_copy.h"

#include "controls/folder_copy.h"

namespace main_window {

WindowCopy::~WindowCopy() = default;

void WindowCopy::copy(TForm1::ListedItem item, const std::string& folder) {
  if (copying(folder)) return;
  const std::optional<std::filesystem::path> destination = controls::askCopyDestination();
  if (!destination || copying(folder)) return;
  // The newest word on the item is this copy's: an earlier «✓ Скопировано» goes, whatever this one comes to.
  if (form_.notedItem_ == item) form_.hideItemNote();
  std::unique_ptr<controls::CopyJob> job =
      controls::startFolderCopy(form_.disc_, folder, *destination, [this, item](const std::filesystem::path& copy) {
        // Said where the person looks, until the next choice, where the item is still the chosen
        // one; the place in full in its hint.
        if (form_.chosenItem() != item) return;
        const QString place = QString::fromStdString(copy.string());
        form_.showItemNote(QString::fromUtf8("✓ Скопировано"), QString::fromUtf8("Папка скопирована: %1").arg(place), place);
        form_.notedItem_ = item;
      });
  QObject::connect(job.get(), &controls::CopyJob::finished, &form_, [this, folder] {
    const auto found = jobs_.find(folder);
    if (found != jobs_.end()) {
      found->second.release()->deleteLater();  // it is still inside its own signal
      jobs_.erase(found);
    }
  });
  jobs_.emplace(folder, std::move(job));
}

}  // namespace main_window
