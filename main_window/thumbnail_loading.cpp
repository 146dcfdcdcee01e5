// The thumbnail is read and decoded off the window thread. The chosen item's picture is asked
// for; where the disc answers within a frame it is shown in the same step, as if read here; where
// it does not, the pane keeps what it shows for a moment and then stands empty until the picture
// comes, so it never shows another item's picture beside the new title for long. While the user
// rests on a line, the thumbnails of the lines around it are read ahead.
#include <QTimer>

#include "catalog/content_paths.h"
#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "main_window/main_window.h"
#include "picture/picture_loader.h"

namespace main_window {
namespace {

// How long the pane may go on showing the previous item's picture (or note) beside a new title.
constexpr int kStaleMs = 50;
// How long the list must rest on a line before the lines around it are read ahead.
constexpr int kRestMs = 150;
// The lines read ahead, nearest first, downwards first: the way people read a list.
constexpr int kAhead[] = {1, -1, 2, 3, -2, 4};

}  // namespace

void TForm1::startThumbnailLoading() {
  thumbnails_ = std::make_unique<picture::PictureLoader>(disc_, 3);
  connect(thumbnails_.get(), &picture::PictureLoader::ready, this, &TForm1::thumbnailReady);
  staleThumbnail_.setSingleShot(true);
  staleThumbnail_.setInterval(kStaleMs);
  connect(&staleThumbnail_, &QTimer::timeout, this, &TForm1::blankStaleThumbnail);
  restOnLine_.setSingleShot(true);
  restOnLine_.setInterval(kRestMs);
  connect(&restOnLine_, &QTimer::timeout, this, &TForm1::readAheadAroundChoice);
}

picture::PictureLoader::Request TForm1::thumbnailRequest(const std::string& path) const {
  return {path, c_.ImageShot->size(), c_.ImageShot->modes(), c_.ImageShot->autoSize()};
}

bool TForm1::thumbnailAwaited() const { return awaitedThumbnail_.has_value(); }

void TForm1::setQuickDiscWait(std::chrono::milliseconds wait) { quickDiscWait_ = wait; }

// The thumbnail at `path` for the chosen item: shown now where it is at hand or comes within the
// frame, else once it comes.
void TForm1::loadThumbnail(const std::string& path) {
  const picture::PictureLoader::Request request = thumbnailRequest(path);
  std::optional<picture::PictureLoader::Result> result = thumbnails_->take(request);
  if (!result) {
    thumbnails_->want(request);
    if (discAnswersQuickly_) result = thumbnails_->takeWithin(request, quickDiscWait_);
  }
  if (result) {
    showThumbnail(std::move(*result));
    return;
  }
  awaitedThumbnail_ = request;
  if (!staleThumbnail_.isActive()) staleThumbnail_.start();
}

void TForm1::showThumbnail(picture::PictureLoader::Result result) {
  using State = picture::PictureLoader::Result::State;
  awaitedThumbnail_.reset();
  staleThumbnail_.stop();
  discAnswersQuickly_ = result.took <= quickDiscWait_;
  const bool shown = result.state == State::Loaded;
  if (shown) c_.ImageShot->showLoaded(std::move(result.picture));
  // A broken thumbnail is reported once the choice is complete, and the item goes on as one
  // without a thumbnail: never the previous item's picture.
  if (result.state == State::Failed) deferredFailures_ << result.error;
  // The wide list covers the thumbnail pane: nothing of it shows there.
  c_.ImageShot->setVisible(shown && !wideLayout_);
  c_.LabelPodScreenwotom->setVisible(!shown && !wideLayout_ && catalog::showsNoteWithoutThumbnail(chosenItem().category));
}

// The awaited thumbnail came; it is shown if its item is still the chosen one, and a failure is
// reported now, the choice being long complete.
void TForm1::thumbnailReady() {
  if (!awaitedThumbnail_ || awaitedThumbnail_->path != LastThumbnailPath) return;
  std::optional<picture::PictureLoader::Result> result = thumbnails_->take(*awaitedThumbnail_);
  if (!result) return;
  showThumbnail(std::move(*result));
  completeChoice();
}

// The picture has not come: the pane stands empty rather than show another item's.
void TForm1::blankStaleThumbnail() {
  if (!awaitedThumbnail_) return;
  c_.ImageShot->setVisible(false);
  c_.LabelPodScreenwotom->setVisible(false);
}

// A change of the pane behind the loader's back: what was awaited is no longer shown there.
void TForm1::stopAwaitingThumbnail() {
  awaitedThumbnail_.reset();
  staleThumbnail_.stop();
  if (thumbnails_) thumbnails_->wantNothing();
}

void TForm1::readAheadAroundChoice() {
  const int chosen = grid_.TopRow() + SelectedLine - 1;  // its row
  std::vector<picture::PictureLoader::Request> ahead;
  for (const int step : kAhead) {
    const ListedItem item = itemOfRow(chosen + step);
    if (item.item < 1 || item.item > catalogue_.ItemCount(item.category)) continue;
    ahead.push_back(thumbnailRequest(catalog::thumbnailPath(item.category, catalogue_.Folder(item.category, item.item))));
  }
  thumbnails_->readAhead(std::move(ahead));
}

}  // namespace main_window
