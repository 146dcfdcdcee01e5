// The search over every category: Ctrl+F puts a line where the tab strip is, and the list shows
// the finds of what is typed there, title finds first. The view before the search is kept and
// put back by Escape; Enter or a double click goes to the chosen find as a person would.
#include <QSignalBlocker>

#include "catalog/section_table.h"
#include "controls/picture_box.h"
#include "controls/search_line.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "item_list/grid_widget.h"
#include "main_window/design_font.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"
#include "main_window/search_runner.h"

namespace main_window {
namespace {

// The strip the tab captions stand in, in the content panel.
const QRect kSearchStrip(192, 14, 590, 26);

QString findsText(size_t count) {
  if (count == 0) return QString::fromUtf8("Ничего не найдено");
  return QString::fromUtf8("Найдено: %1").arg(count);
}

}  // namespace

void TForm1::makeSearch() {
  searchLine_ = new controls::SearchLine(c_.tabs[0]->parentWidget(), controls::tColor(kTabCaption), controls::tColor(kAmber));
  searchLine_->setObjectName(QStringLiteral("SearchLine"));
  searchLine_->setGeometry(kSearchStrip);
  searchLine_->setFont(designFont(13, true));
  searchLine_->setPlaceholderText(QString::fromUtf8("Название или описание"));
  searchLine_->hide();
  connect(searchLine_, &QLineEdit::textChanged, this, &TForm1::searchTextChanged);
  connect(searchLine_, &controls::SearchLine::listKey, this, &TForm1::bsSkinStringGrid1KeyDown);
  connect(searchLine_, &controls::SearchLine::accepted, this, &TForm1::goToFind);
  connect(searchLine_, &controls::SearchLine::escaped, this, &TForm1::closeSearch);
  searchRunner_ = std::make_unique<SearchRunner>(catalogue_);
  searchIndex_ = searchRunner_->index();
  connect(searchRunner_.get(), &SearchRunner::found, this, &TForm1::showFinds);
}

void TForm1::openSearch() {
  if (!catalogueLoaded_) return;
  if (!searchLine_) makeSearch();
  if (!searching()) {
    beforeSearch_ = ViewBeforeSearch{grid_.TopRow(),
                                     grid_.Row(),
                                     SelectedLine,
                                     wideLayout_,
                                     c_.ImageShot->modes(),
                                     c_.LabelPodScreenwotom->caption(),
                                     c_.LabelPodScreenwotom->isVisible()};
    for (controls::TextLabel* tab : c_.tabs) tab->hide();
    searchLine_->show();
    searchLine_->raise();
    // The finds show their thumbnail and description, whatever the tab's layout was.
    if (wideLayout_) DetailsLayout();
  }
  searchLine_->setFocus();
  searchLine_->selectAll();
}

void TForm1::searchTextChanged(const QString& text) {
  if (!searching()) return;
  const catalog::SearchWords words(text.toStdString());
  if (words.empty()) {
    // Nothing to look for: the list waits with nothing in it, and says why.
    searchRunner_->cancel();
    finds_ = std::make_shared<const catalog::SearchFinds>();
    searchLine_->setStatus(text.trimmed().isEmpty() ? QString() : QString::fromUtf8("Нет букв и цифр"));
    fillListWithFinds();
    return;
  }
  searchRunner_->search(text);
}

void TForm1::showFinds(quint64 generation, std::shared_ptr<const catalog::SearchFinds> finds) {
  if (!searching() || generation != searchRunner_->latest()) return;  // a newer text is on its way
  searchIndex_ = searchRunner_->index();
  finds_ = std::move(finds);
  fillListWithFinds();
  searchLine_->setStatus(findsText(finds_->places.size()));
}

// As ReloadList does for a category: row 0 first, the cells, the lines, line 1 chosen.
void TForm1::fillListWithFinds() {
  {
    const ChoiceInProgress choice(*this);
    if (grid_.Row() != 0) grid_.SetRow(0);
    grid_.SetTopRow(0);
    const int count = static_cast<int>(finds_->places.size());
    // Past the last find the source gives nothing: the one row of an empty list is empty.
    grid_.SetRowSource(count, [this](int row) {
      const ListedItem item = itemOfRow(row);
      return catalogue_.Title(item.category, item.item);
    });
    RefreshLines();
    if (count > 0) {
      bsSkinStringGrid1Click();
    } else {
      ResetLineMarks();
      clearThumbnail();
      c_.LabelPodScreenwotom->hide();
      setDescription(QString(), QString());
    }
  }
  completeChoice();
  emit findsShown();
}

TForm1::ListedItem TForm1::itemOfRow(int row) const {
  if (!finds_) return {CurrentCategory, row + 1};
  if (row < 0 || static_cast<size_t>(row) >= finds_->places.size()) return {};
  const catalog::SearchHit hit = searchIndex_->hit(finds_->places[static_cast<size_t>(row)]);
  return {hit.category, hit.item};
}

// "Section › Tab", the captions of where a category is shown.
QString TForm1::whereItLives(int category) const {
  const catalog::CategoryPlace* home = catalog::homeOf(category);
  if (!home) return {};
  const catalog::SectionEntry& entry = catalog::section(home->section);
  return discText(catalogue_.MenuText(entry.captionLine)) + QString::fromUtf8(" › ") +
         discText(catalogue_.MenuText(entry.tabLines[home->tab - 1]));
}

// A find's thumbnail is fitted as its own tab fits it.
void TForm1::showHomeTabLook(int category) {
  const catalog::CategoryPlace* home = catalog::homeOf(category);
  const bool fit = home && catalog::section(home->section).tabs[home->tab - 1].mode == catalog::PictureMode::Fit;
  c_.ImageShot->setModes(fit ? picture::PictureModes{.center = true, .stretch = true, .proportional = true}
                             : picture::PictureModes{.center = true, .stretch = false, .proportional = false});
}

void TForm1::goToFind() {
  if (!searching() || !finds_ || finds_->places.empty() || !lineOfRow()) return;
  const ListedItem item = itemOfRow(grid_.Row());
  const catalog::CategoryPlace* home = catalog::homeOf(item.category);
  if (!home) return;
  closeSearch();
  chooseSectionByKey(home->section);
  if (home->tab != catalog::section(home->section).entryTab) runTab(home->tab);
  asOneChoice([&] { grid_.SetRow(item.item - 1); });
}

void TForm1::closeSearch() {
  if (!searching()) return;
  const ViewBeforeSearch view = *std::exchange(beforeSearch_, std::nullopt);
  searchRunner_->cancel();
  finds_.reset();
  {
    const QSignalBlocker quiet(searchLine_);
    searchLine_->clear();
  }
  searchLine_->setStatus(QString());
  searchLine_->hide();
  for (controls::TextLabel* tab : c_.tabs) tab->show();
  applyLayout(view.wide);
  c_.ImageShot->setModes(view.modes);
  c_.LabelPodScreenwotom->setCaption(view.note);
  c_.LabelPodScreenwotom->setVisible(view.noteShown);
  ReloadList();
  asOneChoice([&] {
    grid_.SetRow(std::min(view.row, grid_.RowCount() - 1));
    grid_.SetTopRow(view.topRow);
  });
  giveListTheFocus();
}

}  // namespace main_window
