#include "main_window/screenshot_window.h"

#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "main_window/design_font.h"
#include "main_window/main_window.h"

namespace main_window {

TForm2::TForm2(TForm1& main, picture::PictureLoader::Result picture) : QDialog(nullptr), picture_(std::move(picture)) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Screenshot"));
  setFont(designFont(11));
  setAttribute(Qt::WA_DeleteOnClose);  // nothing uses a viewer once it is closed
  move(0, 0);
  resize(176, 192);
  image1_ = new controls::PictureBox(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setGeometry(QRect(QPoint(0, 0), kPictureBox));
  image1_->setAutoSize(true);
  // A screen reader names the picture as it names the thumbnail it enlarges.
  image1_->setAccessibleName(main.controls().ImageShot->accessibleName());
}

void TForm2::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
    activated_ = true;  // switching away and back loads nothing again
    controls::guarded([this] { FormActivate(); });
  }
}

// The picture at its own size; the window fits itself around it. A file that could not be read
// or decoded (or was gone by then) is reported over the open window, which stays without a picture.
void TForm2::FormActivate() {
  using State = picture::PictureLoader::Result::State;
  switch (picture_.state) {
    case State::Loaded:
      image1_->showLoaded(std::move(picture_.picture));
      resize(image1_->size());
      break;
    case State::Failed:
    case State::Missing:
      throw picture::PictureError(picture_.error.toStdString());
  }
}

}  // namespace main_window
