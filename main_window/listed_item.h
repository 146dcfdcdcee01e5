#pragma once
// An item as the list shows it: its category and its place there (both from 1; {0, 0} for none).

namespace main_window {

struct ListedItem {
  int category = 0;
  int item = 0;
  bool operator==(const ListedItem&) const = default;
};

}  // namespace main_window
