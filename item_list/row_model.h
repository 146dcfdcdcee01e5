#pragma once
// The list's row model: one column of cells, the current row `Row` and the first row in view
// `TopRow`, 25 rows in view, rows counted from 0. It raises two events, in this order within one
// move: top-row changed, then click. Setting Row to the row it already holds raises nothing,
// which is what ends the list's re-entrant choosing.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace item_list {

class RowRangeError : public std::out_of_range {
 public:
  RowRangeError() : std::out_of_range("Grid index out of range") {}
};

enum class GridKey { Up, Down, PageUp, PageDown, Home, End, Left, Right, Other };

class RowModel {
 public:
  static constexpr int kRowsInView = 25;
  static constexpr int kPage = 24;  // the last whole row in view, counted from TopRow

  std::function<void()> onClick;
  std::function<void()> onTopLeftChanged;
  // The row count or the top row changed: the scroll bar follows.
  std::function<void()> onScrollChanged;

  int RowCount() const { return source_ ? sourceRows_ : static_cast<int>(cells_.size()); }
  int Row() const { return row_; }
  int TopRow() const { return topRow_; }
  int MaxTopRow() const { return std::max(0, RowCount() - kRowsInView); }
  bool ScrollBarVisible() const { return RowCount() > kRowsInView; }

  // At least one row; Row and TopRow are kept in range without raising events.
  void SetRowCount(int rows);
  void ClearCells();
  // `rows` rows whose cells `cell` gives when asked (a million finds are not copied in); at least
  // one row, as SetRowCount. ClearCells and SetRowCount go back to cells of its own.
  void SetRowSource(int rows, std::function<std::string_view(int)> cell);
  void SetCell(int row, std::string_view text);
  // Empty for a row with no text and for rows past the end.
  std::string_view Cell(int row) const;

  // Throws RowRangeError outside 0..RowCount-1. Brings the row into view, then raises the click.
  void SetRow(int row);
  // Clamped to 0..MaxTopRow.
  void SetTopRow(int top);

  void Key(GridKey key, bool control);
  // Positive notches turn towards the top: one row up each.
  void Wheel(int notches);

 private:
  void moveTo(int row, int top);

  std::vector<std::string> cells_ = std::vector<std::string>(1);
  std::function<std::string_view(int)> source_;
  int sourceRows_ = 0;
  int row_ = 0;
  int topRow_ = 0;
};

}  // namespace item_list
