#include "controls/folder_copy.h"

#include <QDir>

#include "controls/copy_progress.h"
#include "controls/folder_dialog.h"
#include "disc/catalogue_error.h"
#include "disc/disc_copy.h"

namespace controls {

namespace fs = std::filesystem;

std::optional<fs::path> copyFolderTo(const catalog::Disc& disc, std::string_view windowsPath) {
  const catalog::DiscPath from = disc.resolve(windowsPath);
  if (!from.exists() || !from.folder) catalog::failWithErrno(ENOENT);
  const std::optional<QString> chosen = askForFolder({.title = QString::fromUtf8("Копировать папку в…"),
                                                      .prompt = QString::fromUtf8("Папка, в которую скопировать:"),
                                                      .name = QStringLiteral("CopyDestinationDialog")},
                                                     QDir::homePath());
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  const fs::path destination = chosen->toStdString();
  const std::string name = fs::path(from.found).filename().string();
  catalog::CopyProgress progress;
  const bool copied = copyWithProgress(
      QString::fromUtf8("Копирование"), QString::fromUtf8("Копирование папки «%1»…").arg(QString::fromStdString(name)), progress,
      [&](std::stop_token stop, std::vector<std::string>& skipped) {
        return catalog::copyInto(disc, from, destination, name, progress, stop, &skipped);
      });
  if (!copied) return std::nullopt;
  return destination / name;
}

}  // namespace controls
