/*
 * Asks the person for a destination folder and starts a folder copy as a CopyJob keyed by the
 * folder's disc path. When the job ends, a CopyError carrying an errno becomes a CatalogueError
 * worded for the window, and a disc error gets the folder's name in front. Thrown from the job's
 * end, either one goes to the error box.
 */
#include "controls/folder_copy.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#include "controls/error_box.h"
#include "controls/folder_dialog.h"
#include "disc/catalogue_error.h"
#include "disc/disc_copy.h"

namespace controls {

namespace fs = std::filesystem;

namespace {

// What went wrong, in the window's words: where the copy was to go, and why nothing is there.
QString copyFailure(int error, const QString& destination, const QString& name) {
  // Every message ends with this tail saying nothing was copied.
  const QString nothing = QString::fromUtf8(": ничего не скопировано");
  switch (error) {
    // Both codes mean an entry of that name is already at the destination.
    case EEXIST:
    case ENOTEMPTY:
      return QString::fromUtf8("В папке «%1» уже есть «%2»").arg(destination, name) + nothing;
    case ENOSPC:
    case EDQUOT:
      return QString::fromUtf8("На диске с папкой «%1» не хватает места").arg(destination) + nothing;
    case EROFS:
      return QString::fromUtf8("Папка «%1» только для чтения").arg(destination) + nothing;
    case EACCES:
    case EPERM:
      return QString::fromUtf8("Нет права записывать в папку «%1»").arg(destination) + nothing;
    case ENOENT:
    case ENOTDIR:
      return QString::fromUtf8("Папки «%1» нет").arg(destination) + nothing;
    default:
      // Any other code is shown with the system's own text for it, from strerror.
      return QString::fromUtf8("Не удалось записать в папку «%1» (%2)").arg(destination, QString::fromLocal8Bit(std::strerror(error))) +
             nothing;
  }
}

}  // namespace

void askCopyDestination(QWidget* window, std::function<void(const fs::path&)> chosen) {
  askForFolder({.title = QString::fromUtf8("Копировать папку в…"),
                .prompt = QString::fromUtf8("Папка, в которую скопировать:"),
                .name = QStringLiteral("CopyDestinationDialog"),
                .accept = QString::fromUtf8("Выбрать папку")},
               QDir::homePath(), window, [chosen = std::move(chosen)](const std::optional<QString>& folder) {
                 // An empty answer counts as a cancel; chosen runs under guarded, so what it
                 // throws goes to the error box and not through the dialog's code.
                 if (folder && !folder->isEmpty()) guarded([&] { chosen(fs::path(folder->toStdString())); });
               });
}

void startFolderCopy(CopyJobs& jobs, std::shared_ptr<const disc::Disc> disc, const std::string& windowsPath,
                     const fs::path& destination, std::function<void(const fs::path&)> copied) {
  const disc::DiscPath from = disc->resolve(windowsPath);
  // A missing path and a path that is a file both fail as ENOENT.
  if (!from.exists() || !from.folder) disc::failWithErrno(ENOENT);
  const std::string name = fs::path(from.found).filename().string();
  const QString shownName = QString::fromStdString(name);
  // The job's key is windowsPath: while a copy of that folder runs, CopyJobs starts no second one.
  jobs.start(
      windowsPath, QString::fromUtf8("Копирование"), QString::fromUtf8("Копирование папки «%1»…").arg(shownName),
      [disc, from, destination, name](std::stop_token stop, disc::CopyProgress& progress, std::vector<std::string>& skipped) {
        return disc::copyInto(*disc, from, destination, name, progress, stop, &skipped);
      },
      [destination, name, shownName, copied](const CopyOutcome& outcome) {
        const QString place = QString::fromStdString(destination.string());
        try {
          // Rethrowing inside this try sorts the failure by type; an exception of any other type
          // passes on unchanged.
          if (outcome.failure) std::rethrow_exception(outcome.failure);
        } catch (const disc::CopyError& e) {
          throw disc::CatalogueError(copyFailure(e.error(), place, shownName).toStdString());
        } catch (const disc::CatalogueError& e) {
          // The disc's own fault, in the words the disc's errors are said in.
          throw disc::CatalogueError(
              QString::fromUtf8("Папка «%1» не скопирована: %2").arg(shownName, QString::fromStdString(e.what())).toStdString());
        }
        // A cancelled copy ends without a word.
        if (!outcome.copied) return;
        CopyJob::saySkipped(outcome.skipped);
        // The copy's place is destination/name: "/home/u/Backup" and "Photos" give
        // "/home/u/Backup/Photos".
        copied(destination / name);
      });
}

}  // namespace controls
