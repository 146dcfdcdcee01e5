// The thumbnail leads to the full-size screenshot: a pointing hand where one exists, and a click
// opens it in a new modal viewer.
#include <QApplication>

#include "catalog/content_paths.h"
#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "main_window/main_window.h"
#include "main_window/screenshot_window.h"

namespace main_window {

// The screenshot of the item on the grid's current row, which is the item the pane shows.
void TForm1::buildScreenshotFile() {
  const ListedItem item = itemOfRow(grid_.Row());
  // A search that found nothing lists no item: there is no screenshot to show.
  ScreenshotFile = item.category ? catalog::screenshotPath(item.category, catalogue_.Folder(item.category, item.item))
                                 : std::string();
}

void TForm1::ImageShotMouseMove() {
  buildScreenshotFile();
  if (disc_->fileExists(ScreenshotFile)) {
    c_.ImageShot->setCursor(Qt::PointingHandCursor);
  } else {
    c_.ImageShot->unsetCursor();
  }
}

// The picture is read and decoded off the window thread, the busy cursor showing meanwhile; the
// viewer opens once it is ready. A click while it loads opens nothing more.
void TForm1::ImageShotClick() {
  buildScreenshotFile();
  if (awaitedScreenshot_ || !disc_->fileExists(ScreenshotFile)) return;
  if (!screenshots_) {
    screenshots_ = std::make_unique<picture::PictureLoader>(disc_, 1);
    connect(screenshots_.get(), &picture::PictureLoader::ready, this, &TForm1::screenshotReady);
  }
  const picture::PictureLoader::Request request{ScreenshotFile, TForm2::kPictureBox, {}, true};
  screenshots_->want(request);
  if (std::optional<picture::PictureLoader::Result> result = screenshots_->takeWithin(request, std::max(quickDiscWait_, kClickWait))) {
    openScreenshot(std::move(*result));
    return;
  }
  awaitedScreenshot_ = request;
  QApplication::setOverrideCursor(Qt::BusyCursor);
}

void TForm1::screenshotReady() {
  if (!awaitedScreenshot_) return;
  std::optional<picture::PictureLoader::Result> result = screenshots_->take(*awaitedScreenshot_);
  if (!result) return;
  awaitedScreenshot_.reset();
  QApplication::restoreOverrideCursor();
  controls::guarded([&] { openScreenshot(std::move(*result)); });
}

void TForm1::openScreenshot(picture::PictureLoader::Result picture) {
  stopMelody();
  screenshots_->wantNothing();
  Form2 = new TForm2(*this, std::move(picture));
  Form2->exec();
}

void TForm1::makeUnshownViewer() {
  unshownViewer_ = std::make_unique<TForm2>(*this);
  Form2 = unshownViewer_.get();
}

}  // namespace main_window
