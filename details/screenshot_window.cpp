#include "details/screenshot_window.h"

#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "main_window/design_font.h"
#include "main_window/main_window.h"

namespace main_window {

TForm2::TForm2(TForm1& main) : QDialog(nullptr), main_(main) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Screenshot"));
  setFont(designFont(11));
  setAttribute(Qt::WA_DeleteOnClose);  // nothing uses a viewer once it is closed
  move(0, 0);
  resize(176, 192);
  image1_ = new controls::PictureBox(this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setGeometry(0, 0, 168, 165);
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

// The picture at its own size; the window fits itself around it.
void TForm2::FormActivate() {
  const catalog::DiscPath path = main_.disc().resolve(main_.ScreenshotFile);
  image1_->load(main_.disc(), path);
  resize(image1_->size());
}

}  // namespace main_window
