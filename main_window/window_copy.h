#pragma once
// "Копировать папку в…": the chosen item's folder copied into a folder the person picks, as a job
// (controls/copy_job.h) while the window stays live. Once whole, the badge says so on the item
// until the next choice. A second copy of a folder whose copy runs is refused: its menu entry is
// disabled, and the ask does nothing.
#include <QString>

#include <map>
#include <memory>
#include <string>

#include "controls/copy_job.h"
#include "main_window/main_window.h"

namespace main_window {

class WindowCopy {
 public:
  explicit WindowCopy(TForm1& form) : form_(form) {}
  ~WindowCopy();
  // Asks where to, then starts the copy of `item`'s folder, the disc path `folder`.
  void copy(TForm1::ListedItem item, const std::string& folder);
  bool copying(const std::string& folder) const { return jobs_.contains(folder); }

 private:
  TForm1& form_;
  std::map<std::string, std::unique_ptr<controls::CopyJob>> jobs_;  // by the folder's disc path
};

}  // namespace main_window
