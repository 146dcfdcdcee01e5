#include "controls/picture_box.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "controls/error_box.h"

namespace controls {
namespace {

QString extensionOf(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isJpegName(const QString& name) {
  const QString suffix = extensionOf(name);
  return suffix == "jpg" || suffix == "jpeg" || suffix == "jpe" || suffix == "jfif";
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), AccessibleControl(QAccessible::Graphic) {
  registerInterface();
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

PictureBox::Loaded PictureBox::loadPicture(PictureBytes bytes, const QString& name, QSize box, PictureModes modes,
                                           bool autoSize) {
  Loaded out;
  if (isJpegName(name)) {
    out.jpeg.emplace(JpegPicture::fromBytes(std::move(bytes), name));
  } else {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, extensionOf(name).toLatin1());
    reader.setAllocationLimit(static_cast<int>(JpegPicture::kMaxPixels * 4 / (1 << 20)));
    out.image = reader.read();
    if (out.image.isNull()) throw PictureError(QStringLiteral("%1: %2").arg(reader.errorString(), name).toStdString());
  }
  // Decode now, so that a broken file is reported here and the box keeps its previous picture.
  const QSize size = out.jpeg ? out.jpeg->size() : out.image.size();
  const QRect target = pictureRect(autoSize ? size : box, size, modes);
  if (!target.isEmpty()) out.scaled = render(out.jpeg, out.image, target.size());
  return out;
}

void PictureBox::loadFromFile(const std::filesystem::path& path) {
  const QString name = QString::fromStdString(path.string());
  showLoaded(loadPicture(JpegPicture::readFile(path), name, size(), modes_, autoSize_));
}

void PictureBox::showLoaded(Loaded picture) {
  jpeg_ = std::move(picture.jpeg);
  image_ = std::move(picture.image);
  scaled_ = std::move(picture.scaled);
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

void PictureBox::setModes(PictureModes modes) {
  if (modes == modes_) return;
  modes_ = modes;
  update();
}

void PictureBox::setAutoSize(bool on) {
  autoSize_ = on;
  fitToPicture();
}

void PictureBox::fitToPicture() {
  if (autoSize_ && hasPicture()) resize(pictureSize());
}

QImage PictureBox::render(const std::optional<JpegPicture>& jpeg, const QImage& image, QSize size) {
  if (jpeg) return jpeg->render(size);
  return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage PictureBox::shownImage() {
  const QRect target = shownRect();
  if (target.isEmpty()) return {};
  if (scaled_.size() != target.size()) scaled_ = render(jpeg_, image_, target.size());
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
  } catch (const PictureError&) {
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
  if (receivers(SIGNAL(clicked())) > 0) {
    event->accept();
  } else {
    event->ignore();
  }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) guarded([this] { emit clicked(); });
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  guarded([this] { emit mouseMoved(); });
  event->ignore();
}

void PictureBox::resizeEvent(QResizeEvent*) { update(); }

}  // namespace controls
