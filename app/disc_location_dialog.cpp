#include "app/disc_location_dialog.h"

#include "controls/folder_dialog.h"

namespace app {

void askForDiscLocation(const QString& startAt, std::function<void(std::optional<QString>)> chosen) {
  // Folders, and files: an image of the disc is opened as the disc. There is no window yet.
  controls::askForFolder({.title = QString::fromUtf8("Папка диска"),
                          .prompt = QString::fromUtf8("Папка диска (в ней папка DB) или файл образа диска:"),
                          .filesToo = true,
                          .name = QStringLiteral("DiscLocationDialog")},
                         startAt, nullptr, std::move(chosen));
}

}  // namespace app
