#pragma once
// TForm2: the full-size screenshot in a framed, modal window captioned "Screenshot", at the
// top-left corner of the screen and the size of its picture. The picture comes read and decoded
// from the main window's ScreenshotFile; the window shows it when it is first activated, or
// reports why there is none.
#include <QDialog>

#include "picture/picture_loader.h"

namespace controls {
class PictureBox;
}

namespace main_window {

class TForm1;

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  // The picture box as designed, which the picture is decoded for.
  static constexpr QSize kPictureBox{168, 165};

  explicit TForm2(TForm1& main, picture::PictureLoader::Result picture = {});

  void FormActivate();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  picture::PictureLoader::Result picture_;
  controls::PictureBox* image1_;
  bool activated_ = false;
};

}  // namespace main_window
