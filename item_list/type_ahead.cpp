/*
 * Finds the first row, from a starting row and wrapping, whose cell starts with what was typed,
 * keeping the typed text between calls in typed_ and comparing case-folded forms of both sides.
 */
#include "item_list/type_ahead.h"

#include <algorithm>

#include "disc/case_fold.h"

namespace item_list {

int TypeAhead::type(std::u16string_view text, long long sinceLastKeyMs, int intervalMs, const RowModel& rows) {
  const std::u16string folded = disc::caseFolded(text);
  // A negative time since the last key, or no text kept yet, starts a new search.
  const bool startOver = typed_.empty() || sinceLastKeyMs < 0 || sinceLastKeyMs > intervalMs;
  typed_ = startOver ? folded : typed_ + folded;
  // Two or more of one letter, such as "aa", search for that letter alone, so repeated presses
  // step through the matches.
  const bool sameKey =
      typed_.size() > 1 && std::all_of(typed_.begin(), typed_.end(), [&](char16_t c) { return c == typed_.front(); });
  const std::u16string_view wanted = sameKey ? std::u16string_view(typed_).substr(0, 1) : std::u16string_view(typed_);
  if (wanted.empty()) return -1;

  const int count = rows.RowCount();
  // A growing text looks from the current row, so typing "ab" after "a" stays put when the current
  // title starts with "ab"; count is at least 1, as RowModel keeps one row.
  const int start = (startOver || sameKey) ? rows.Row() + 1 : rows.Row();
  for (int i = 0; i < count; ++i) {
    const int row = (start + i) % count;
    if (disc::caseFoldedCp1251(rows.Cell(row)).starts_with(wanted)) return row;
  }
  return -1;
}

}  // namespace item_list
