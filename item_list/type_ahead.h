#pragma once
// Typing the start of a title moves the list to it, with the conventions of Qt's item views
// (QAbstractItemView::keyboardSearch): keys typed within the keyboard input interval add to the
// text, a pause starts over; a new text looks from the row after the current one on, wrapping;
// one letter typed again and again steps through the titles that start with it. Letter case is
// ignored (full case folding, Cyrillic too).
#include <string>
#include <string_view>

#include "item_list/row_model.h"

namespace item_list {

class TypeAhead {
 public:
  // `text` typed `sinceLastKeyMs` after the previous key (negative for the first key ever):
  // the row to move to, or -1 when no title starts with the text.
  int type(std::u16string_view text, long long sinceLastKeyMs, int intervalMs, const RowModel& rows);

 private:
  std::u16string typed_;  // case-folded
};

}  // namespace item_list
