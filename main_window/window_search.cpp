#include "main_window/window_search.h"

#include <QSignalBlocker>

#include <mutex>

#include "catalog/section_table.h"
#include "controls/picture_box.h"
#include "controls/search_line.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "main_window/design_font.h"
#include "main_window/main_window.h"

namespace main_window {
namespace {

// The strip the tab captions stand in, in the content panel.
const QRect kSearchStrip(192, 14, 590, 26);

QString findsText(size_t count) {
  if (count == 0) return QString::fromUtf8("Ничего не найдено");
  return QString::fromUtf8("Найдено: %1").arg(count);
}

}  // namespace

struct WindowSearch::Memory {
  explicit Memory(const catalog::Catalogue& catalogue) : catalogue(catalogue) {}
  const std::shared_ptr<const catalog::CatalogueSearch>& index() {
    std::call_once(made, [this] { index_ = std::make_shared<const catalog::CatalogueSearch>(catalogue); });
    return index_;
  }
  const catalog::Catalogue& catalogue;
  std::once_flag made;
  std::shared_ptr<const catalog::CatalogueSearch> index_;
  // One search runs at a time (the pool has one thread; this says so where it matters): a newer
  // one waits for the one it overtook to stop, as it does at its next step, so that two never
  // hold their finds at once.
  std::mutex running;
  // The last search that ran to its end: a text that narrows it looks among its finds alone.
  std::mutex lock;
  std::optional<catalog::SearchWords> lastWords;
  std::shared_ptr<const catalog::SearchFinds> lastFinds;
};

WindowSearch::WindowSearch(TForm1& form)
    : form_(form),
      memory_(std::make_shared<Memory>(form.catalogue_)),
      answers_([this](std::optional<FoundItems> finds) { showFinds(std::move(finds)); }, &pool_) {
  pool_.setMaxThreadCount(1);
  pool_.setExpiryTimeout(-1);  // the thread stays, as the person types on
  line_ = new controls::SearchLine(form_.c_.tabs[0]->parentWidget(), controls::tColor(kTabCaption), controls::tColor(kAmber));
  line_->setObjectName(QStringLiteral("SearchLine"));
  line_->setGeometry(kSearchStrip);
  line_->setFont(designFont(13, true));
  line_->setPlaceholderText(QString::fromUtf8("Название или описание"));
  line_->hide();
  QObject::connect(line_, &QLineEdit::textChanged, &form_, [this](const QString& text) { textChanged(text); });
  QObject::connect(line_, &controls::SearchLine::listKey, &form_, &TForm1::bsSkinStringGrid1KeyDown);
  QObject::connect(line_, &controls::SearchLine::accepted, &form_, [this] { goToFind(); });
  QObject::connect(line_, &controls::SearchLine::escaped, &form_, [this] { close(); });
  // Made while the person starts typing; nothing to show for it.
  answers_.ask([memory = memory_](std::stop_token) -> std::optional<FoundItems> {
    memory->index();
    return std::nullopt;
  });
}

WindowSearch::~WindowSearch() = default;

bool WindowSearch::lineHasFocus() const { return line_->hasFocus(); }

void WindowSearch::open() {
  if (!isOpen()) {
    const WindowControls& c = form_.c_;
    before_ = ViewBeforeSearch{form_.grid_.TopRow(),
                               form_.grid_.Row(),
                               form_.SelectedLine,
                               form_.wideLayout_,
                               c.ImageShot->modes(),
                               c.LabelPodScreenwotom->caption(),
                               c.LabelPodScreenwotom->isVisible()};
    for (controls::TextLabel* tab : c.tabs) tab->hide();
    line_->show();
    line_->raise();
    // The finds show their thumbnail and description, whatever the tab's layout was.
    if (form_.wideLayout_) form_.DetailsLayout();
  }
  line_->setFocus();
  line_->selectAll();
}

void WindowSearch::textChanged(const QString& text) {
  if (!isOpen()) return;
  catalog::SearchWords words(text.toStdString());
  if (words.empty()) {
    // Nothing to look for: the list waits with nothing in it, and says why.
    answers_.cancel();
    finds_ = FoundItems();
    line_->setStatus(text.trimmed().isEmpty() ? QString() : QString::fromUtf8("Нет букв и цифр"));
    fillList();
    return;
  }
  answers_.ask([memory = memory_, words = std::move(words)](std::stop_token stop) -> std::optional<FoundItems> {
    const std::shared_ptr<const catalog::CatalogueSearch> index = memory->index();
    const std::lock_guard one(memory->running);
    if (stop.stop_requested()) return std::nullopt;  // overtaken while it waited
    std::shared_ptr<const catalog::SearchFinds> among;
    {
      const std::lock_guard guard(memory->lock);
      if (memory->lastWords && words.narrows(*memory->lastWords)) among = memory->lastFinds;
    }
    std::optional<catalog::SearchFinds> found = index->find(words, among.get(), stop);
    if (!found) return std::nullopt;  // a newer text is waiting
    auto finds = std::make_shared<const catalog::SearchFinds>(std::move(*found));
    const std::lock_guard guard(memory->lock);
    memory->lastWords = words;
    memory->lastFinds = finds;
    return FoundItems(index, finds);
  });
}

void WindowSearch::showFinds(std::optional<FoundItems> finds) {
  if (!isOpen() || !finds) return;
  finds_ = std::move(*finds);
  fillList();
  line_->setStatus(findsText(finds_->size()));
}

// As ReloadList does for a category: row 0 first, the cells, the lines, line 1 chosen.
void WindowSearch::fillList() {
  TForm1& f = form_;
  {
    const TForm1::ChoiceInProgress choice(f);
    if (f.grid_.Row() != 0) f.grid_.SetRow(0);
    f.grid_.SetTopRow(0);
    const int count = static_cast<int>(finds_->size());
    // Past the last find the source gives nothing: the one row of an empty list is empty.
    f.grid_.SetRowSource(count, [&f](int row) {
      const ListedItem item = f.itemOfRow(row);
      return f.catalogue_.Title(item.category, item.item);
    });
    f.RefreshLines();
    if (count > 0) {
      f.bsSkinStringGrid1Click();
    } else {
      f.ResetLineMarks();
      f.clearThumbnail();
      f.c_.LabelPodScreenwotom->hide();
      f.setDescription(QString(), QString());
    }
  }
  f.completeChoice();
  emit f.findsShown();
}

void WindowSearch::goToFind() {
  TForm1& f = form_;
  if (!isOpen() || !finds_ || finds_->empty() || !f.lineOfRow()) return;
  const ListedItem item = f.itemOfRow(f.grid_.Row());
  const catalog::CategoryPlace* home = catalog::homeOf(item.category);
  if (!home) return;
  close();
  f.chooseSectionByKey(home->section);
  if (home->tab != catalog::section(home->section).entryTab) f.runTab(home->tab);
  f.asOneChoice([&] { f.grid_.SetRow(item.item - 1); });
}

void WindowSearch::close() {
  if (!isOpen()) return;
  TForm1& f = form_;
  const ViewBeforeSearch view = *std::exchange(before_, std::nullopt);
  answers_.cancel();
  finds_.reset();
  {
    const QSignalBlocker quiet(line_);
    line_->clear();
  }
  line_->setStatus(QString());
  line_->hide();
  for (controls::TextLabel* tab : f.c_.tabs) tab->show();
  f.applyLayout(view.wide);
  f.c_.ImageShot->setModes(view.modes);
  f.c_.LabelPodScreenwotom->setCaption(view.note);
  f.c_.LabelPodScreenwotom->setVisible(view.noteShown);
  f.ReloadList();
  f.asOneChoice([&] {
    f.grid_.SetRow(std::min(view.row, f.grid_.RowCount() - 1));
    f.grid_.SetTopRow(view.topRow);
  });
  f.giveListTheFocus();
}

}  // namespace main_window
