/*
 * Keeps the list's current row and top row in range over cells held as strings or asked of a
 * source function, and turns keys and wheel turns into moves. Every move from SetRow, SetTopRow,
 * Key and Wheel goes through moveTo, which clamps both positions and stores them before it raises
 * the top-row events and then the click, so handlers read the new positions. SetRowCount and
 * SetRowSource clamp directly and raise only the scroll event.
 */
#include "item_list/row_model.h"

#include <algorithm>

namespace item_list {

void RowModel::SetRowCount(int rows) {
  source_ = nullptr;
  // A count of 0 or less still leaves one row, so RowCount() - 1 below is never negative.
  cells_.resize(static_cast<size_t>(std::max(rows, 1)));
  row_ = std::min(row_, RowCount() - 1);
  topRow_ = std::min(topRow_, MaxTopRow());
  if (onScrollChanged) onScrollChanged();
}

void RowModel::ClearCells() {
  source_ = nullptr;
  for (std::string& cell : cells_) cell.clear();
}

void RowModel::SetRowSource(int rows, std::function<std::string_view(int)> cell) {
  // Own cells shrink to one empty string, so the strings of an earlier count are not kept beside
  // the source.
  cells_.assign(1, std::string());
  source_ = std::move(cell);
  sourceRows_ = std::max(rows, 1);
  row_ = std::min(row_, RowCount() - 1);
  topRow_ = std::min(topRow_, MaxTopRow());
  if (onScrollChanged) onScrollChanged();
}

void RowModel::SetCell(int row, std::string_view text) {
  // Rows given by a source cannot be written, since Cell would read the source and never this
  // text.
  if (row < 0 || row >= RowCount() || source_) throw RowRangeError();
  cells_[static_cast<size_t>(row)] = text;
}

std::string_view RowModel::Cell(int row) const {
  if (row < 0 || row >= RowCount()) return {};
  return source_ ? source_(row) : std::string_view(cells_[static_cast<size_t>(row)]);
}

void RowModel::SetRow(int row) {
  if (row < 0 || row >= RowCount()) throw RowRangeError();
  if (row == row_) return;
  // Scrolls as little as brings the row into view: with top 0, row 30 lies past top + kPage, so
  // top becomes 6 and row 30 is the last whole row; a row above the top becomes the top.
  int top = topRow_;
  if (row < top) top = row;
  if (row > top + kPage) top = row - kPage;
  moveTo(row, top);
}

void RowModel::SetTopRow(int top) { moveTo(row_, top); }

// The one place where the positions change: top-row event first, click last.
void RowModel::moveTo(int row, int top) {
  // Clamping here lets callers pass raw sums such as row_ + kPage.
  row = std::clamp(row, 0, RowCount() - 1);
  top = std::clamp(top, 0, MaxTopRow());
  const bool rowMoved = row != row_;
  const bool topMoved = top != topRow_;
  // Both are stored before any handler runs, so a handler reading Row or TopRow sees the whole
  // move.
  row_ = row;
  topRow_ = top;
  if (topMoved) {
    if (onScrollChanged) onScrollChanged();
    if (onTopLeftChanged) onTopLeftChanged();
  }
  if (rowMoved && onClick) onClick();
}

void RowModel::Key(GridKey key, bool control) {
  const int last = RowCount() - 1;
  // Where a row move takes the top row when it only brings the new row into view.
  auto following = [this](int row) {
    if (row < topRow_) return row;
    if (row > topRow_ + kPage) return row - kPage;
    return topRow_;
  };
  switch (key) {
    case GridKey::Up:
    case GridKey::Down: {
      const int step = key == GridKey::Up ? -1 : 1;
      if (control) {
        // Ctrl+Up or Ctrl+Down scrolls by one row and leaves the current row where it is, even out
        // of view.
        moveTo(row_, topRow_ + step);
      } else {
        const int row = std::clamp(row_ + step, 0, last);
        moveTo(row, following(row));
      }
      break;
    }
    case GridKey::PageUp:
    case GridKey::PageDown: {
      const int step = key == GridKey::PageUp ? -kPage : kPage;
      if (control) {
        // Ctrl+PageUp or Ctrl+PageDown goes to the first or last whole row in view without
        // scrolling.
        const int row = key == GridKey::PageUp ? topRow_ : std::min(topRow_ + kPage, last);
        moveTo(row, topRow_);
      } else {
        // Row and top move together by 24 and are clamped each on its own: with 100 rows, row 10
        // and top 0, PageDown gives row 34 and top 24; near the end the row stops at the last row
        // and the top at MaxTopRow.
        moveTo(row_ + step, topRow_ + step);
      }
      break;
    }
    case GridKey::Home:
    case GridKey::End:
      // Home and End act only with Ctrl; alone they do nothing here.
      if (control) {
        const int row = key == GridKey::Home ? 0 : last;
        moveTo(row, following(row));
      }
      break;
    case GridKey::Left:
    case GridKey::Right:
    case GridKey::Other:
      break;
  }
}

void RowModel::Wheel(int notches) {
  // Each notch is one row: row 5 turned up by 3 notches becomes row 2, and SetRow then scrolls it
  // into view and raises the click.
  const int row = std::clamp(row_ - notches, 0, RowCount() - 1);
  if (row != row_) SetRow(row);
}

}  // namespace item_list
