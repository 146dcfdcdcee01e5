#include "app/disc_location_dialog.h"

#include "controls/folder_dialog.h"

namespace app {

std::optional<QString> askForDiscLocation(const QString& startAt) {
  // Folders, and files: an image of the disc is opened as the disc.
  return controls::askForFolder({.title = QString::fromUtf8("Папка диска"),
                                 .prompt = QString::fromUtf8("Папка диска (в ней папка DB) или файл образа диска:"),
                                 .filesToo = true,
                                 .name = QStringLiteral("DiscLocationDialog")},
                                startAt);
}

}  // namespace app
