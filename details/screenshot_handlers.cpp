// The thumbnail leads to the full-size screenshot: a pointing hand where one exists, and a click
// opens it in a new modal viewer.
#include "catalog/content_paths.h"
#include "controls/picture_box.h"
#include "details/screenshot_window.h"
#include "main_window/main_window.h"

namespace main_window {

// The screenshot of the item on the grid's current row, which is the item the pane shows.
void TForm1::buildScreenshotFile() {
  ScreenshotFile = catalog::screenshotPath(CurrentCategory, catalogue_.Folder(CurrentCategory, grid_.Row() + 1));
}

void TForm1::ImageShotMouseMove() {
  buildScreenshotFile();
  if (disc_->fileExists(ScreenshotFile)) {
    c_.ImageShot->setCursor(Qt::PointingHandCursor);
  } else {
    c_.ImageShot->unsetCursor();
  }
}

void TForm1::ImageShotClick() {
  buildScreenshotFile();
  if (!disc_->fileExists(ScreenshotFile)) return;
  Form2 = new TForm2(*this);
  Form2->exec();
}

}  // namespace main_window
