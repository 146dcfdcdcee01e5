#pragma once
// The controls of the main window, by their names in the window's design. The window owns them
// (as Qt children); this is the window's handle on them.
#include <array>

#include "catalog/section_table.h"

class QScrollBar;
class QTimer;
class QWidget;

namespace controls {
class FilledShape;
class Panel;
class PictureBox;
class ReleaseScrollBar;
class ScrollBox;
class TextLabel;
}  // namespace controls
namespace item_list {
class GridWidget;
}

namespace main_window {

inline constexpr int kSections = catalog::kSectionCount;
inline constexpr int kTabs = catalog::kTabCount;
// The design's colours (TColor values, 0x00BBGGRR) that more than one part of the window uses.
inline constexpr int kAmber = 443899;          // the chosen line, the tab strip
inline constexpr int kTabCaption = 12676113;   // tab captions at rest
inline constexpr int kShapePen = 9324800;      // dark blue, every shape's border
inline constexpr int kPanelRed = 2300909;      // the three panels, and the reader's page
inline constexpr int kLines = 25;
inline constexpr int kLineMaximumWidth = 590;  // a list line's, as laid out: the wide list's width

struct WindowControls {
  QWidget* client = nullptr;  // the window inside its 1-pixel frame
  controls::PictureBox* Image1 = nullptr;
  controls::Panel* Panel1 = nullptr;
  controls::Panel* Panel2 = nullptr;

  controls::PictureBox* Image2 = nullptr;
  controls::FilledShape* Shape4 = nullptr;
  std::array<controls::PictureBox*, kSections> rowPictures{};  // Image6..Image12
  std::array<controls::PictureBox*, kSections> markers{};      // punkt1a..punkt7a
  std::array<controls::TextLabel*, kSections> menus{};         // Menu1..Menu7
  std::array<controls::TextLabel*, kTabs> tabs{};              // ppunkt1..ppunkt4
  controls::FilledShape* Shape1 = nullptr;
  controls::FilledShape* Shape2 = nullptr;
  controls::FilledShape* Shape3 = nullptr;
  controls::TextLabel* LabelPodScreenwotom = nullptr;
  controls::PictureBox* ImageShot = nullptr;
  std::array<controls::TextLabel*, kLines> lines{};  // Label1..Label25
  controls::TextLabel* LabelAboutText = nullptr;
  controls::PictureBox* ImageLink = nullptr;
  item_list::GridWidget* bsSkinStringGrid1 = nullptr;
  controls::ReleaseScrollBar* bsSkinScrollBar1 = nullptr;
  controls::ScrollBox* ScrollBox1 = nullptr;
  QScrollBar* bsSkinScrollBar2 = nullptr;
  controls::TextLabel* LabelAbout = nullptr;

  controls::PictureBox* Image3 = nullptr;
  controls::PictureBox* Image4 = nullptr;
  controls::PictureBox* Image5 = nullptr;

  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
};

// Builds every control of the window in its layout state, back to front, inside `window`.
WindowControls buildWindowLayout(QWidget* window);

// Top of list line n (1..25) in the content panel: steps of 17 with one more pixel after lines
// 6 and 18.
int lineTop(int n);

}  // namespace main_window
