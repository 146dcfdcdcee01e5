// The section menu and the tabs: choosing a section puts its tab captions and runs its entry
// tab; a tab chooses a category (or opens a folder), the layout, the picture mode and the note.
#include "controls/picture_box.h"
#include "catalog/section_table.h"
#include "controls/filled_shape.h"
#include "controls/scroll_box.h"
#include "controls/shell.h"
#include "controls/text_label.h"
#include "item_list/grid_widget.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"
#include "main_window/thumbnail_modes.h"

namespace main_window {

using catalog::Note;
using catalog::PictureMode;
using catalog::section;
using catalog::SectionEntry;
using catalog::TabAction;
namespace {


QString noScreenshot() { return QString::fromUtf8(catalog::kNoScreenshotNote); }
QString noImage() { return QString::fromUtf8("Нет изображения"); }

}  // namespace

void TForm1::connectSectionsAndTabs() {
  for (int n = 1; n <= kSections; ++n) {
    controls::TextLabel* menu = c_.menus[n - 1];
    connect(menu, &controls::TextLabel::mouseDown, this, [this, n] { MenuMouseDown(n); });
    connect(menu, &controls::TextLabel::mouseMoved, this, [this, n] { MenuMouseMove(n); });
    connect(c_.rowPictures[n - 1], &controls::PictureBox::mouseMoved, this, &TForm1::Image2MouseMove);
  }
  connect(c_.Image2, &controls::PictureBox::mouseMoved, this, &TForm1::Image2MouseMove);
  void (TForm1::*const handlers[])() = {&TForm1::ppunkt1Click, &TForm1::ppunkt2Click, &TForm1::ppunkt3Click,
                                        &TForm1::ppunkt4Click};
  for (int k = 0; k < kTabs; ++k) {
    connect(c_.tabs[k], &controls::TextLabel::clicked, this, handlers[k]);
    connect(c_.tabs[k], &controls::TextLabel::mouseMoved, this, &TForm1::ppunkt2MouseMove);
  }
}

void TForm1::MenuMouseDown(int number) {
  stopMelody();
  closeSearch();  // a section chosen during a search ends it first
  const SectionEntry& entry = section(number);
  CurrentSection = number;
  for (int k = 1; k <= kSections; ++k) c_.menus[k - 1]->setAccessibleCurrent(k == number);
  c_.LabelAboutText->setVisible(number == 5);
  if (number == 5) c_.LabelAboutText->setCaption(discText(catalogue_.AboutManualText(), kMaxDescription));
  for (int k = 1; k <= kSections; ++k) {
    if (k != number) c_.markers[k - 1]->hide();
  }
  for (int k = 0; k < kTabs; ++k) {
    const int line = entry.tabLines[k];
    c_.tabs[k]->setCaption(line ? discText(catalogue_.MenuText(line)) : QString());
  }
  for (int k = 1; k < kTabs; ++k) {
    if (c_.tabs[k]->caption().isEmpty()) c_.tabs[k]->resize(0, c_.tabs[k]->height());
  }
  PlaceTabs();
  if (entry.lastTabEmptiedAfterPlacing) c_.tabs[3]->setCaption(QString());
  // Sections entered through tab 2 would keep whatever picture mode the section before left.
  if (entry.entryTab != 1) c_.ImageShot->setModes(kNaturalMode);
  runTab(entry.entryTab);
}

void TForm1::MenuMouseMove(int number) { c_.markers[number - 1]->show(); }

void TForm1::Image2MouseMove() {
  for (int k = 1; k <= kSections; ++k) {
    if (k != CurrentSection) c_.markers[k - 1]->hide();
  }
}

void TForm1::ppunkt1Click() { runTab(1); }
void TForm1::ppunkt2Click() { runTab(2); }
void TForm1::ppunkt3Click() { runTab(3); }
void TForm1::ppunkt4Click() { runTab(4); }

void TForm1::runTab(int tab) {
  stopMelody();
  closeSearch();
  const TabAction& action = section(CurrentSection).tabs[tab - 1];
  lastTab_ = tab;
  if (tab == 1) c_.ImageShot->setModes(kNaturalMode);
  if (!action.openFolder.empty()) {
    // Only the picture mode changes: list, category, layout, note and underline stay.
    controls::shell().openDiscPath(action.openFolder);
    return;
  }
  DetailsLayout();
  if (action.category) CurrentCategory = action.category;
  if (action.mode == PictureMode::Fit) c_.ImageShot->setModes(kFitMode);
  if (action.note == Note::NoImage) c_.LabelPodScreenwotom->setCaption(noImage());
  if (action.note == Note::Hidden) c_.LabelPodScreenwotom->hide();
  if (action.wide) WideListLayout();
  finishTab(tab);
}

void TForm1::finishTab(int tab) {
  for (int k = 1; k <= kTabs; ++k) {
    c_.tabs[k - 1]->setFontStyle(true, k == tab);
    c_.tabs[k - 1]->setAccessibleCurrent(k == tab);
  }
  announceSectionAndTab();
  if (tab == 4) clearThumbnail();
  SetLineCursors();
  ReloadList();
  giveListTheFocus();
}

void TForm1::clearThumbnail() {
  c_.ImageShot->clear();
  forgetThumbnail();
}

// Keys and the wheel act on the list from here on.
void TForm1::giveListTheFocus() {
  c_.bsSkinStringGrid1->setEnabled(true);
  c_.bsSkinStringGrid1->setFocus();
}

// The thumbnail pane changed behind the details pane's back: the next choice loads its
// thumbnail again, so the pane never shows another item's picture, nor none for one that has one.
void TForm1::forgetThumbnail() {
  LastThumbnailPath.clear();
  stopAwaitingThumbnail();
}

void TForm1::DetailsLayout() { applyLayout(false); }

void TForm1::WideListLayout() { applyLayout(true); }

// The two layouts are one series of steps: the details pane shown or hidden, the list's frame
// narrow or wide.
void TForm1::applyLayout(bool wide) {
  c_.ImageShot->setVisible(!wide);
  c_.Shape2->setVisible(!wide);
  c_.LabelPodScreenwotom->setCaption(wide ? QString() : noScreenshot());
  c_.ScrollBox1->setVisible(!wide);
  c_.LabelAbout->setVisible(!wide);
  c_.Shape3->setVisible(!wide);
  c_.Shape1->resize(wide ? 604 : 296, c_.Shape1->height());
  c_.bsSkinStringGrid1->resize(0, c_.bsSkinStringGrid1->height());
  wideLayout_ = wide;
  forgetThumbnail();
}

}  // namespace main_window
