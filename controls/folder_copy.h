#pragma once
// "Copy the folder to…": the item's folder, from a folder disc or an image alike, copied into a
// folder the user picks, under its own name. The one write besides the image cache, made only
// when asked; a cancelled or failed copy leaves nothing behind, and nothing there is replaced.
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "controls/copy_jobs.h"
#include "disc/disc.h"

class QWidget;

namespace controls {

// Asks where to, a question modal to `window` (folder_dialog.h); `chosen` hears the answer, and
// nothing is called when the user cancelled.
void askCopyDestination(QWidget* window, std::function<void(const std::filesystem::path&)> chosen);

// Starts the copy of the folder `windowsPath` into `destination`, under its own name, as the job
// of `windowsPath` among `jobs`, with the progress window of the cache's copies. `copied` gets the copy's place once it is whole;
// it is not called when the user cancelled, nor when the copy failed: the error box says then, in
// the window's words, why and where it was to go (the disc full, the folder read-only or not the
// person's, a folder of that name already there). Throws CatalogueError where the path is no folder.
void startFolderCopy(CopyJobs& jobs, std::shared_ptr<const disc::Disc> disc, const std::string& windowsPath,
                     const std::filesystem::path& destination, std::function<void(const std::filesystem::path&)> copied);

}  // namespace controls
