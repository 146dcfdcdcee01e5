#pragma once
// A main window on a small generated disc, shown and activated offscreen, for the tests that
// drive the list and the details pane through the real widgets.
#include <gtest/gtest.h>

#include <QTest>

#include <chrono>

#include <map>
#include <memory>
#include <string>

#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "disc/folder_disc.h"
#include "disc_fixture.h"
#include "latch_disc.h"
#include "main_window/main_window.h"
#include "qt_fixture.h"

namespace window_fixture {

// Items "Item 001".."Item NNN" in each category asked for, with folders "F001".. and
// descriptions "About 001"..; the menu file has all 42 caption lines.
std::string catalogueLines(const std::map<int, int>& itemsPerCategory);
void writeMenuAndAbout(const testing_disc::TempDisc& disc);

// A JPEG picture of the given size, as bytes.
std::string jpeg(QSize size);

class LivingWindow : public testing::Test {
 protected:
  // Reads still held are let go, so that the window's loads end and it can close.
  ~LivingWindow() override {
    if (latch) latch->releaseAll();
  }

  // Writes the disc (databases as given, others empty) and opens the window on it; returns once
  // the first item's thumbnail is shown.
  void open(const std::map<std::string, std::string>& files);
  void openWithItems(const std::map<int, int>& itemsPerCategory);

  // How long the window's steps wait for a picture before going on without it: long enough here
  // that a loaded machine answers within it, so a step shows its picture as it would on a quick
  // disc. Tests of the waiting itself take the window's own.
  virtual std::chrono::milliseconds quickDiscWait() const { return std::chrono::seconds(5); }

  main_window::TForm1& form() { return *form_; }
  controls::TextLabel* line(int n) const;
  controls::PictureBox* imageShot() const;
  controls::TextLabel* label(const char* name) const;
  // The line shown amber and bold, or 0.
  int markedLine() const;
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  QString description() const;

  testing_disc::TempDisc disc;
  // The window reads `disc` through this: a test may hold its reads.
  std::shared_ptr<testing_disc::LatchDisc> latch;
  std::unique_ptr<main_window::TForm1> form_;
};

}  // namespace window_fixture
