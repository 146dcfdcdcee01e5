#pragma once
// What the desktop opens of a disc image: its own copy of the folder, made once in the user's
// cache, $XDG_CACHE_HOME/disc-catalog/<the image's identity>/<the folder's path on the disc>, and
// reused afterwards. The copy is a job (copy_job.h): a copy that takes longer than half a second
// shows its progress and can be cancelled, and the window stays live meanwhile; nothing half
// copied is ever opened. One copy runs per folder: asked again while it runs, the running one
// goes on and the new ask is refused.
#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>

#include "controls/copy_jobs.h"
#include "disc/disc.h"

namespace controls {

// Where copies of the discs are kept.
std::filesystem::path imageCacheFolder();

class ImageCopies {
 public:
  // The copies under way are cancelled, and waited for.
  ~ImageCopies();

  enum class Ask { Whole, Started, Running, NoFolder };
  // Has `whole` called with the place of the folder `path`'s copy once the copy is whole: at once
  // where it is whole already, or when the copy started now is. Nothing is called when the path
  // is no folder, when the copy is already under way, when the user cancelled, or when it failed:
  // that is said in the error box, and what could not be copied too (the rest is opened then).
  Ask copyOf(std::shared_ptr<const disc::Disc> disc, const disc::DiscPath& path,
             std::function<void(const std::filesystem::path&)> whole);
  bool copying() const { return jobs_.any(); }

 private:
  CopyJobs jobs_;  // by their place below the cache folder
};

}  // namespace controls
