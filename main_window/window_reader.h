#pragma once
// The chosen item's own text (F4, the item menu's «Читать»): found, read, decoded and made into the
// reader's document off the window thread (controls::NewestAnswer), with the pictures an HTML text
// shows from the item's folder; the reader (text_reader.h) opens when it has come, the busy cursor
// showing meanwhile, so the key never waits for the disc. Where there is no text, or it cannot be
// read or is no text, the item's note says so in a word until the next choice. Closing the
// reader gives the list the focus again.
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <string>

#include "controls/newest_answer.h"
#include "main_window/item_host.h"
#include "main_window/text_reader.h"

namespace main_window {

class WindowReader {
 public:
  // `opening` runs as the reader opens (the melody stops then).
  WindowReader(ItemHost& host, std::function<void()> opening);
  ~WindowReader();
  // Reads `item`'s text, of its folder (a disc path).
  void read(ListedItem item, const std::string& folder);
  // The reader open now, if any.
  TextReader* reader() const { return reader_; }

 private:
  struct Answer {
    ListedItem item;
    TextReader::Content content;
    QString fault, detail;  // the word, and what lies behind it
  };
  void show(Answer answer);

  ItemHost& host_;
  std::function<void()> opening_;
  QPointer<TextReader> reader_;
  bool busyCursor_ = false;
  QThreadPool pool_;  // its own: a text on a slow disc holds up no other work
  controls::NewestAnswer<Answer> answers_;
};

}  // namespace main_window
