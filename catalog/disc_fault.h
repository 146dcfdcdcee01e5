#pragma once
// One thing on a disc that a person browsing it would meet as a fault, or take note of: what
// `disc-catalog --check` reports, one line each.
#include <cstddef>
#include <string>

namespace catalog {

struct DiscFault {
  bool note = false;     // shown by the window as designed (a missing thumbnail shows its note)
  std::string kind;      // a stable key for scripts: "file-unreadable", "line-unknown-code", …
  std::string file;      // the disc path it is about, as the window asks for it
  size_t line = 0;       // the line of `file`, from 1; 0 when not about a line
  int category = 0;      // 1..19, 0 when not about a category
  int item = 0;          // the item's number in its category, 0 when not about an item
  std::string message;   // what is wrong, in English (disc texts in UTF-8)
};

}  // namespace catalog
