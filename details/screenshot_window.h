#pragma once
// TForm2: the full-size screenshot in a framed, modal window captioned "Screenshot", at the
// top-left corner of the screen and the size of its picture. The picture is loaded when the
// window is first activated, from the main window's ScreenshotFile.
#include <QDialog>

namespace controls {
class PictureBox;
}

namespace main_window {

class TForm1;

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(TForm1& main);

  void FormActivate();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  TForm1& main_;
  controls::PictureBox* image1_;
  bool activated_ = false;
};

}  // namespace main_window
