#pragma once
// A picture box: a picture loaded off the window thread (picture/loaded_picture.h), drawn by the
// modes of picture_fit.h; self-sizing on request; click and
// mouse-move events and a cursor. With no picture it draws nothing, so an empty picture box is a
// transparent click area (unless it has a backdrop drawn by code).
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

#include "controls/accessible_control.h"
#include "disc/disc.h"
#include "picture/jpeg_picture.h"
#include "picture/loaded_picture.h"
#include "picture/picture_fit.h"

class QPainter;

namespace controls {

class PictureBox : public QWidget, public AccessibleControl {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);

  using Loaded = picture::LoadedPicture;
  void showLoaded(Loaded picture);
  bool autoSize() const { return autoSize_; }
  void setImage(const QImage& image);
  // Where a picture set with setImage comes from at more device pixels (its device pixel ratio
  // set): drawn instead of it, at its own size, on screens denser than the window's pixels.
  void setDenseImageSource(std::function<QImage()> load);
  // What is drawn by code under the picture, at the screen's own pixels, in the box's coordinates.
  void setBackdrop(std::function<void(QPainter&)> paint);
  void clear();
  bool hasPicture() const { return jpeg_.has_value() || !image_.isNull(); }
  QSize pictureSize() const;

  void setModes(picture::PictureModes modes);
  picture::PictureModes modes() const { return modes_; }
  void setAutoSize(bool on);

  // Where the picture stands in the box, in the box's coordinates.
  QRect shownRect() const { return picture::pictureRect(size(), pictureSize(), modes_); }
  // The pixels as drawn at shownRect().size() (for tests and the benchmark).
  QImage shownImage();

 signals:
  void clicked();
  void mouseMoved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitToPicture();

  std::optional<picture::JpegPicture> jpeg_;  // kept to decode again at another scale
  QImage image_;                     // a picture of another kind, or set directly
  QImage scaled_;                    // the picture as drawn, for the current size and modes
  std::function<QImage()> denseSource_;
  std::function<void(QPainter&)> backdrop_;
  QImage dense_;                     // loaded on the first paint on a dense screen
  picture::PictureModes modes_;
  bool autoSize_ = false;
  bool pressed_ = false;
};

}  // namespace controls
