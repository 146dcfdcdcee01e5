#pragma once
// The window's search over every category (Ctrl+F): a line where the tab strip is, and the list
// shows the finds of what is typed there, title finds first. The view before the search is kept
// and put back by Escape; Enter or a double click goes to the chosen find as a person would.
//
// The finds are looked for off the window thread (controls::NewestAnswer); each text typed
// overtakes the one before it. They come back as the items they are, so that the window needs
// nothing of the search's runs.
#include <QString>

#include <memory>
#include <optional>

#include "catalog/catalogue_search.h"
#include "controls/newest_answer.h"
#include "picture/picture_fit.h"

namespace controls {
class SearchLine;
}

namespace main_window {

class TForm1;

// What a search found, with the index its places are of: the items in the list's order.
class FoundItems {
 public:
  FoundItems() = default;
  FoundItems(std::shared_ptr<const catalog::CatalogueSearch> index, std::shared_ptr<const catalog::SearchFinds> finds)
      : index_(std::move(index)), finds_(std::move(finds)) {}
  size_t size() const { return finds_ ? finds_->places.size() : 0; }
  bool empty() const { return size() == 0; }
  catalog::SearchHit operator[](size_t row) const { return index_->hit(finds_->places[row]); }

 private:
  std::shared_ptr<const catalog::CatalogueSearch> index_;
  std::shared_ptr<const catalog::SearchFinds> finds_;
};

// A mode of the list rather than a feature beside it: it fills the window's own list, its rows
// and its choice, so it works on TForm1's state (a friend of it), where the other features have
// only the window's ItemHost.
class WindowSearch {
 public:
  // Made at the first Ctrl+F; the window outlives it.
  explicit WindowSearch(TForm1& form);
  ~WindowSearch();

  void open();
  void close();
  void goToFind();
  bool isOpen() const { return before_.has_value(); }
  // While open: the finds shown (null until the first answer).
  const FoundItems* finds() const { return finds_ ? &*finds_ : nullptr; }
  bool lineHasFocus() const;

 private:
  // What the search changes, kept while it is open to be put back.
  struct ViewBeforeSearch {
    int topRow, row, selectedLine;
    bool wide;
    picture::PictureModes modes;
    QString note;
    bool noteShown;
  };
  struct Memory;  // the index and the last finds, shared by the searches off the window thread

  void textChanged(const QString& text);
  void showFinds(std::optional<FoundItems> finds);
  void fillList();

  TForm1& form_;
  controls::SearchLine* line_ = nullptr;
  std::optional<ViewBeforeSearch> before_;
  std::optional<FoundItems> finds_;
  std::shared_ptr<Memory> memory_;
  // Its own pool of one thread: searches run one at a time, an overtaken one stopping at its next
  // step. Over fewer than 20,000 items (catalogue_search.cpp) a search's memory comes from that
  // one thread's heap; over more, its parts run on several cores and their heaps too.
  QThreadPool pool_;
  controls::NewestAnswer<std::optional<FoundItems>> answers_;  // last: its work goes first
};

}  // namespace main_window
