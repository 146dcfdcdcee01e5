#pragma once
// A picture box: a picture loaded from a file (the kind chosen by the extension; JPEG through
// libjpeg-turbo), drawn by the modes of picture_fit.h; self-sizing on request; click and
// mouse-move events and a cursor. With no picture it draws nothing, so an empty picture box is a
// transparent click area (unless it has a backdrop drawn by code).
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

#include "disc/disc.h"
#include "controls/accessible_control.h"
#include "controls/jpeg_picture.h"
#include "controls/picture_fit.h"

class QPainter;

namespace controls {

class PictureBox : public QWidget, public AccessibleControl {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);

  // A picture read and decoded for a box of a given size and modes. Made on any thread.
  struct Loaded {
    std::optional<JpegPicture> jpeg;  // kept to decode again at another scale
    QImage image;                     // a picture of another kind
    QImage scaled;                    // as drawn in the box
  };
  // The kind is chosen by the name's extension. Throw PictureError.
  static Loaded loadPicture(PictureBytes bytes, const QString& name, QSize box, PictureModes modes, bool autoSize);

  void loadFromFile(const std::filesystem::path& path);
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

  void setModes(PictureModes modes);
  PictureModes modes() const { return modes_; }
  void setAutoSize(bool on);

  // Where the picture stands in the box, in the box's coordinates.
  QRect shownRect() const { return pictureRect(size(), pictureSize(), modes_); }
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
  static QImage render(const std::optional<JpegPicture>& jpeg, const QImage& image, QSize size);

  std::optional<JpegPicture> jpeg_;  // kept to decode again at another scale
  QImage image_;                     // a picture of another kind, or set directly
  QImage scaled_;                    // the picture as drawn, for the current size and modes
  std::function<QImage()> denseSource_;
  std::function<void(QPainter&)> backdrop_;
  QImage dense_;                     // loaded on the first paint on a dense screen
  PictureModes modes_;
  bool autoSize_ = false;
  bool pressed_ = false;
};

}  // namespace controls
