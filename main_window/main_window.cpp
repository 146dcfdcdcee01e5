#include "main_window/main_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "controls/error_box.h"
#include "controls/panel.h"
#include "controls/picture_box.h"
#include "controls/shell.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "disc/folder_disc.h"
#include "item_list/grid_widget.h"
#include "main_window/design_font.h"
#include "main_window/publisher.h"
#include "main_window/screenshot_window.h"
#include "main_window/item_menu.h"
#include "main_window/java_facts.h"
#include "main_window/window_copy.h"
#include "main_window/window_game.h"
#include "main_window/window_melody.h"
#include "main_window/window_reader.h"
#include "main_window/window_search.h"
#include "controls/search_line.h"

namespace main_window {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kHeaderHeight = 111;
constexpr int kTabLightColour = 14730409;

// Enabling a running timer leaves it on its current interval.
void enable(QTimer* timer) {
  if (!timer->isActive()) timer->start();
}

}  // namespace

TForm1::TForm1(std::shared_ptr<const disc::Disc> disc, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      disc_(std::move(disc)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(controls::programTitle());
  setFixedSize(kWidth, kHeight);
  move(129, 97);
  setFont(designFont(11));
  c_ = buildWindowLayout(this);
  startThumbnailLoading();
  connectHandlers();
  connectList();
  connectSectionsAndTabs();
  connect(this, &TForm1::itemDetailsShown, this, &TForm1::stopMelodyOnOtherChoice);
  connect(this, &TForm1::itemDetailsShown, this, &TForm1::showJavaFacts);
  connectKeys();
  describeForScreenReaders();
  // The wheel turns the list wherever the mouse is, while the list has the focus.
  qApp->installEventFilter(this);
  c_.Timer1->start();
  c_.Timer2->start();
}

TForm1::~TForm1() {
  qApp->removeEventFilter(this);
  if (awaitedScreenshot_) QApplication::restoreOverrideCursor();
}

// A new main window is active once it is shown: the first activation runs then, whether or not
// the window system hands the window the focus (a compositor may keep it for the terminal).
void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (activated_) return;
  activateWindow();
  QMetaObject::invokeMethod(this, &TForm1::runFirstActivation, Qt::QueuedConnection);
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) runFirstActivation();
}

void TForm1::runFirstActivation() {
  if (activated_) return;
  activated_ = true;  // later activations change nothing
  controls::guarded([this] { FormActivate(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const bool listHasKeys = c_.bsSkinStringGrid1->hasFocus() || (search_ && search_->lineHasFocus());
  if (event->type() != QEvent::Wheel || !listHasKeys) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this || widget == c_.bsSkinStringGrid1) return false;
  QCoreApplication::sendEvent(c_.bsSkinStringGrid1, event);
  return true;
}

void TForm1::connectHandlers() {
  connect(c_.Image4, &controls::PictureBox::clicked, this, &TForm1::Image4Click);
  connect(c_.Image5, &controls::PictureBox::clicked, this, &TForm1::Image5Click);
  connect(c_.ImageLink, &controls::PictureBox::clicked, this, &TForm1::ImageLinkClick);
  connect(c_.ImageShot, &controls::PictureBox::clicked, this, &TForm1::ImageShotClick);
  connect(c_.ImageShot, &controls::PictureBox::mouseMoved, this, &TForm1::ImageShotMouseMove);
  connect(c_.Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(c_.Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

void TForm1::paintEvent(QPaintEvent*) {
  // The 1-pixel frame in the system's 3-D dark shadow colour.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!firstFrameDrawn_) {
    firstFrameDrawn_ = true;
    QTimer::singleShot(0, this, &TForm1::showJavaFacts);  // once this frame is on the screen
  }
}

bool TForm1::onHeaderBand(QPoint windowPosition) const {
  if (!c_.client->geometry().contains(windowPosition)) return false;  // the frame itself
  const QPoint inClient = c_.client->mapFrom(this, windowPosition);
  return inClient.y() < kHeaderHeight && !c_.Panel2->geometry().contains(inClient);
}

// Presses on the panels and their controls stop at the panels; what reaches the window itself
// was made on the header band, which moves the window like a title bar.
void TForm1::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !onHeaderBand(event->position().toPoint())) return;
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) move(event->globalPosition().toPoint() - dragOffset_);
}

void TForm1::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void TForm1::Image4Click() {
  dragging_ = false;
  showMinimized();
}

void TForm1::Image5Click() { close(); }

void TForm1::ImageLinkClick() { controls::shell().openAddress(QString::fromUtf8(PublisherWebAddress)); }

void TForm1::PlaceTabs() {
  constexpr int kGap = 20;
  for (int k = 1; k < kTabs; ++k) {
    const controls::TextLabel* before = c_.tabs[k - 1];
    c_.tabs[k]->move(before->x() + before->width() + kGap, c_.tabs[k]->y());
  }
}

void TForm1::setTabColour(int tColour) {
  for (controls::TextLabel* tab : c_.tabs) tab->setFontColour(controls::tColor(tColour));
}

// The tab captions blink until the mouse first moves over a tab: each timer shows one colour
// and hands over to the other.
void TForm1::Timer1Timer() {
  setTabColour(kTabLightColour);
  enable(c_.Timer2);
  c_.Timer1->stop();
}

void TForm1::Timer2Timer() {
  setTabColour(kTabCaption);
  enable(c_.Timer1);
  c_.Timer2->stop();
}

void TForm1::ppunkt2MouseMove() {
  c_.Timer1->stop();
  c_.Timer2->stop();
  setTabColour(kTabCaption);
}

}  // namespace main_window
