#pragma once
// "Копировать папку в…": the chosen item's folder copied into a folder the person picks, as a job
// (controls/copy_jobs.h) while the window stays live. Once whole, the item's note says so on the item
// until the next choice. A second copy of a folder whose copy runs is refused: its menu entry is
// disabled, and the ask does nothing.
#include <QString>

#include <memory>
#include <string>

#include "controls/copy_jobs.h"
#include "main_window/item_host.h"

namespace main_window {

class WindowCopy {
 public:
  explicit WindowCopy(ItemHost& host) : host_(host) {}
  ~WindowCopy();
  // Asks where to, then starts the copy of `item`'s folder, the disc path `folder`.
  void copy(ListedItem item, const std::string& folder);
  bool copying(const std::string& folder) const { return jobs_.running(folder); }

 private:
  ItemHost& host_;
  controls::CopyJobs jobs_;  // by the folder's disc path
};

}  // namespace main_window
