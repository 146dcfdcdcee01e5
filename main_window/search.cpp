// The window's side of the search (window_search.h): Ctrl+F, and what a find is and where it lives.
#include "catalog/captions.h"
#include "catalog/section_table.h"
#include "controls/picture_box.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"
#include "main_window/thumbnail_modes.h"
#include "main_window/window_search.h"

namespace main_window {

void TForm1::openSearch() {
  if (!catalogueLoaded_) return;
  if (!search_) search_ = std::make_unique<WindowSearch>(*this);
  search_->open();
}

void TForm1::closeSearch() {
  if (search_) search_->close();
}

void TForm1::goToFind() {
  if (search_) search_->goToFind();
}

bool TForm1::searching() const { return search_ && search_->isOpen(); }

const FoundItems* TForm1::searchFinds() const { return searching() ? search_->finds() : nullptr; }

ListedItem TForm1::itemOfRow(int row) const {
  const FoundItems* finds = searchFinds();
  if (!finds) return {CurrentCategory, row + 1};
  if (row < 0 || static_cast<size_t>(row) >= finds->size()) return {};
  const catalog::SearchHit hit = (*finds)[static_cast<size_t>(row)];
  return {hit.category, hit.item};
}

// "Section › Tab", the captions of where a category is shown.
QString TForm1::whereItLives(int category) const { return discText(catalog::homeCaptions(catalogue_, category).joined()); }

// A find's thumbnail is fitted as its own tab fits it.
void TForm1::showHomeTabLook(int category) {
  const catalog::CategoryPlace* home = catalog::homeOf(category);
  const bool fit = home && catalog::section(home->section).tabs[home->tab - 1].mode == catalog::PictureMode::Fit;
  c_.ImageShot->setModes(fit ? kFitMode : kNaturalMode);
}

}  // namespace main_window
