#pragma once
// What the window offers the features that work on its chosen item (the melody, the reader, the
// copy, the Java facts, the item menu): the disc, the chosen item and its folder, an item's
// title, the item's note, and the list's focus. A feature sees no more of the window than this.
#include <QString>

#include <memory>
#include <string>

#include "disc/disc.h"
#include "main_window/listed_item.h"

class QWidget;

namespace main_window {

class ItemHost {
 public:
  // The disc the window shows, shared with the work off the window thread.
  virtual std::shared_ptr<const disc::Disc> sharedDisc() const = 0;
  virtual ListedItem chosenItem() const = 0;
  // The chosen item's folder, as a disc path.
  virtual std::string chosenFolderPath() const = 0;
  // An item's title as the window shows it.
  virtual QString itemTitle(ListedItem item) const = 0;

  // The item's note on the thumbnail pane, one at a time, the newest: `text` shown for `item`
  // until another item is chosen (a word on an item no longer chosen is not shown), `spoken`
  // what a screen reader hears, `hint` for whoever points at it.
  virtual void noteItem(ListedItem item, const QString& text, const QString& spoken, const QString& hint) = 0;
  // The note of `item`, where one shows, goes; a screen reader first hears `spoken`, where given.
  virtual void dropItemNote(ListedItem item, const QString& spoken = {}) = 0;
  // Words near the note changed: it moves to where it hides none.
  virtual void placeItemNote() = 0;

  // The window, for what a feature shows over it; back to it, the list has the focus.
  virtual QWidget& window() = 0;
  virtual void giveListTheFocus() = 0;

 protected:
  ~ItemHost() = default;
};

}  // namespace main_window
