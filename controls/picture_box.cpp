/*
 * Shows a picture from a JPEG or a QImage, rendered lazily at the size it is shown at and kept in
 * scaled_. On a dense screen, an image loaded separately can take its place at the picture's own
 * size. Clicks and mouse moves come out as signals, run under guarded.
 */
#include "controls/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/error_box.h"

namespace controls {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), AccessibleControl(QAccessible::Graphic) {
  registerInterface();
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void PictureBox::showLoaded(Loaded picture) {
  jpeg_ = std::move(picture.jpeg);
  image_ = std::move(picture.image);
  scaled_ = std::move(picture.scaled);
  // A new picture drops the dense image and its source, so a caller sets the source again
  // afterwards.
  dense_ = QImage();
  denseSource_ = nullptr;
  fitToPicture();
  update();
}

void PictureBox::setImage(const QImage& image) {
  jpeg_.reset();
  image_ = image;
  scaled_ = QImage();
  dense_ = QImage();
  denseSource_ = nullptr;
  fitToPicture();
  update();
}

void PictureBox::setBackdrop(std::function<void(QPainter&)> paint) {
  backdrop_ = std::move(paint);
  update();
}

void PictureBox::setDenseImageSource(std::function<QImage()> load) {
  denseSource_ = std::move(load);
  dense_ = QImage();
}

void PictureBox::clear() { setImage(QImage()); }

QSize PictureBox::pictureSize() const { return jpeg_ ? jpeg_->size() : image_.size(); }

void PictureBox::setModes(picture::PictureModes modes) {
  if (modes == modes_) return;
  modes_ = modes;
  update();
}

void PictureBox::setAutoSize(bool on) {
  autoSize_ = on;
  fitToPicture();
}

void PictureBox::fitToPicture() {
  // With auto size on, the box takes exactly the picture's size: the JPEG's where there is one.
  if (autoSize_ && hasPicture()) resize(pictureSize());
}

QImage PictureBox::shownImage() {
  const QRect target = shownRect();
  if (target.isEmpty()) return {};
  // Rendered again only when the target size changed, so repaints at one size reuse scaled_.
  if (scaled_.size() != target.size()) scaled_ = picture::renderPicture(jpeg_, image_, target.size());
  return scaled_;
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (backdrop_) {
    QPainter painter(this);
    backdrop_(painter);
  }
  if (!hasPicture()) return;
  QImage shown;
  try {
    shown = shownImage();
  } catch (const picture::PictureError&) {
    return;  // reported when the picture was loaded; nothing to draw
  }
  QPainter painter(this);
  // A dense screen draws the picture made for it where the picture stands at its own size.
  if (denseSource_ && devicePixelRatioF() > 1 && shownRect().size() == image_.size()) {
    if (dense_.isNull()) dense_ = denseSource_();
    if (!dense_.isNull()) {
      painter.drawImage(QRect(shownRect().topLeft(), image_.size()), dense_);
      return;
    }
  }
  painter.drawImage(shownRect().topLeft(), shown);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  // Presses are taken only where something listens to clicked; otherwise they go on to the parent.
  if (receivers(SIGNAL(clicked())) > 0) {
    event->accept();
  } else {
    event->ignore();
  }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  // A click needs a left press and a left release inside the box; releasing outside it clicks
  // nothing.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) guarded([this] { emit clicked(); });
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  guarded([this] { emit mouseMoved(); });
  // Ignored after the signal, so the parent gets the move too.
  event->ignore();
}

void PictureBox::resizeEvent(QResizeEvent*) { update(); }

}  // namespace controls
