#pragma once
// A copy out of a disc, run on a worker while the window waits for it: a copy that takes longer
// than half a second shows its progress in a modal window that can cancel it. Until the progress
// shows, the window's keys and clicks wait, so a second ask acts on the finished copy.
#include <QString>

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "disc/disc_copy.h"

namespace controls {

// Runs `copy` with `progress` and what it reports, under a window titled `title` that says `what`;
// its result, false when the user cancelled. What `copy` throws is thrown here; the entries it
// could not copy are said in the error box.
bool copyWithProgress(const QString& title, const QString& what, catalog::CopyProgress& progress,
                      const std::function<bool(std::stop_token, std::vector<std::string>& skipped)>& copy);

}  // namespace controls
