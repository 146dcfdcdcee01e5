#include "controls/picture_box.h"

#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "controls/error_box.h"

namespace controls {
namespace {

QString extensionOf(const std::filesystem::path& path) {
  return QString::fromStdString(path.extension().string()).toLower().remove(0, 1);
}

bool isJpegName(const std::filesystem::path& path) {
  const QString suffix = extensionOf(path);
  return suffix == "jpg" || suffix == "jpeg" || suffix == "jpe" || suffix == "jfif";
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), AccessibleControl(QAccessible::Graphic) {
  registerInterface();
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void PictureBox::loadFromFile(const std::filesystem::path& path) {
  std::optional<JpegPicture> jpeg;
  QImage image;
  if (isJpegName(path)) {
    jpeg.emplace(JpegPicture::fromFile(path));
  } else {
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path.string())), extensionOf(path).toLatin1());
    reader.setAllocationLimit(static_cast<int>(JpegPicture::kMaxPixels * 4 / (1 << 20)));
    image = reader.read();
    if (image.isNull()) {
      throw PictureError(QStringLiteral("%1: %2").arg(reader.errorString(), QString::fromStdString(path.string())).toStdString());
    }
  }
  // Decode now, so that a broken file is reported here and the box keeps its previous picture.
  const QSize size = jpeg ? jpeg->size() : image.size();
  const QRect target = pictureRect(autoSize_ ? size : this->size(), size, modes_);
  QImage scaled = target.isEmpty() ? QImage() : render(jpeg, image, target.size());

  jpeg_ = std::move(jpeg);
  image_ = std::move(image);
  scaled_ = std::move(scaled);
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
