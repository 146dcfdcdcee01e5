/*
 * Builds the main window's controls in their design state: a client area inside the frame, the
 * header picture, the content panel and the corner panel with everything they hold. Qt stacks a
 * later sibling above an earlier one, so the order of creation is the order back to front. That is
 * why the skinned list, its scroll bars and the scroll box come last in the content panel. Small
 * helpers create each control, give it its design name as object name and set its geometry or
 * font. The window owns the controls as Qt children, and the returned struct holds only their
 * pointers.
 */
#include <QScrollBar>
#include <QTimer>

#include "controls/filled_shape.h"
#include "controls/panel.h"
#include "controls/picture_box.h"
#include "controls/release_scroll_bar.h"
#include "controls/scroll_box.h"
#include "controls/skin.h"
#include "controls/tcolor.h"
#include "controls/text_label.h"
#include "item_list/grid_widget.h"
#include "main_window/artwork.h"
#include "main_window/content_backdrop.h"
#include "main_window/design_font.h"
#include "main_window/window_controls.h"

namespace main_window {
namespace {

using controls::tColor;

constexpr int kMenuColour = 12874027;     // section captions
constexpr int kFirstLineColour = 15575113;  // Label1 as laid out

// The object name is what lookups match, for example the accessibility factory recognising
// "ClientArea".
template <typename T, typename... Args>
T* named(const QString& name, Args&&... args) {
  T* control = new T(std::forward<Args>(args)...);
  control->setObjectName(name);
  return control;
}

// A box given no resource stays empty and is not marked decorative, so a screen reader still sees
// Image4, Image5, ImageLink and ImageShot. The dense image is supplied as a function, not as an
// image.
controls::PictureBox* picture(QWidget* parent, const QString& name, QRect geometry, const QString& resource = {}) {
  auto* box = named<controls::PictureBox>(name, parent);
  box->setGeometry(geometry);
  if (!resource.isEmpty()) {
    box->setImage(artwork(resource));
    box->setDenseImageSource([resource] { return denseArtwork(resource); });
    controls::setDecorative(box);  // backgrounds, pills and markers: nothing for a screen reader
  }
  return box;
}

// The content panel's background: drawn by code, with the publisher's wordmark as a picture.
std::function<void(QPainter&)> contentBackground() {
  // The dense wordmark is loaded on the first paint where the device pixel ratio exceeds 1 and is
  // kept in the mutable capture. While it stays null, it is tried again on each such paint, and
  // meanwhile the plain one is drawn.
  return [wordmark = artwork(QStringLiteral("wordmark")), dense = QImage()](QPainter& painter) mutable {
    paintContentBackdrop(painter);
    const bool denseScreen = painter.device()->devicePixelRatioF() > 1;
    if (denseScreen && dense.isNull()) dense = denseArtwork(QStringLiteral("wordmark"));
    if (denseScreen && !dense.isNull()) {
      // Drawn scaled into the tile's rectangle; the plain wordmark below is drawn at its natural
      // size from the tile's top left.
      painter.drawImage(kWordmarkTile, dense);
    } else {
      painter.drawImage(kWordmarkTile.topLeft(), wordmark);
    }
  };
}

// autoSize goes to the TextLabel constructor; only the fixed-size screenshot note passes false.
controls::TextLabel* label(QWidget* parent, const QString& name, QPoint at, const QFont& font, QColor colour,
                           bool autoSize = true) {
  auto* text = named<controls::TextLabel>(name, parent, autoSize);
  text->move(at);
  text->setFont(font);
  text->setFontColour(colour);
  return text;
}

// The fill comes from the given TColor value; the border is always kShapePen.
controls::FilledShape* shape(QWidget* parent, const QString& name, QRect geometry, int fill) {
  auto* s = named<controls::FilledShape>(name, parent, tColor(fill), tColor(kShapePen));
  s->setGeometry(geometry);
  return s;
}

// Scroll bars take no focus, so the keys stay with the list, and they start hidden.
template <typename Bar = QScrollBar>
Bar* scrollBar(QWidget* parent, const QString& name, QRect geometry) {
  auto* bar = named<Bar>(name, Qt::Vertical, parent);
  bar->setGeometry(geometry);
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setCursor(Qt::PointingHandCursor);
  bar->setStyle(controls::skinStyle());
  bar->hide();
  return bar;
}

// There are three passes rather than one so that all row pictures come first, then the markers,
// then the captions, each stacked above the last. Rows are 32 px apart: k = 2 gives a top of 42 +
// 64 = 106.
void buildMenu(WindowControls& c, QWidget* panel) {
  for (int k = 0; k < kSections; ++k) {
    c.rowPictures[k] = picture(panel, QStringLiteral("Image%1").arg(6 + k), QRect(5, 42 + 32 * k, 174, 31),
                               QStringLiteral("row_button"));
  }
  for (int k = 0; k < kSections; ++k) {
    c.markers[k] = picture(panel, QStringLiteral("punkt%1a").arg(k + 1), QRect(5, 42 + 32 * k, 28, 31),
                           QStringLiteral("row_marker"));
    // As laid out, only the first section's marker is shown.
    c.markers[k]->setVisible(k == 0);
  }
  for (int k = 0; k < kSections; ++k) {
    // A caption sits 5 px below its row's top.
    auto* menu = label(panel, QStringLiteral("Menu%1").arg(k + 1), QPoint(35, 47 + 32 * k), designFont(16, true),
                       tColor(kMenuColour));
    menu->setCursor(Qt::PointingHandCursor);
    menu->setCaption(QStringLiteral("Menu%1").arg(k + 1));
    c.menus[k] = menu;
  }
}

void buildTabs(WindowControls& c, QWidget* panel) {
  const int lefts[kTabs] = {192, 360, 480, 600};
  for (int k = 0; k < kTabs; ++k) {
    // The first tab alone gets designFont's third flag, the underline the accessibility code
    // treats as the current tab.
    auto* tab = label(panel, QStringLiteral("ppunkt%1").arg(k + 1), QPoint(lefts[k], 20),
                      designFont(13, true, k == 0), tColor(kTabCaption));
    tab->setLineHeight(16);
    tab->setCursor(Qt::PointingHandCursor);
    tab->setCaption(QStringLiteral("ppunkt%1").arg(k + 1));
    c.tabs[k] = tab;
  }
}

void buildList(WindowControls& c, QWidget* panel) {
  for (int n = 1; n <= kLines; ++n) {
    auto* line = label(panel, QStringLiteral("Label%1").arg(n), QPoint(192, lineTop(n)), designFont(13),
                       n == 1 ? tColor(kFirstLineColour) : QColor(Qt::black));
    line->setLineHeight(16);
    line->setMaximumWidth(kLineMaximumWidth);
    // Every line starts with the caption "Label1", as in the design.
    line->setCaption(QStringLiteral("Label1"));
    c.lines[n - 1] = line;
  }
}

void buildDetails(WindowControls& c, QWidget* panel) {
  // The note keeps the fixed 92 × 34 size set below, because autoSize is false.
  auto* note = label(panel, QStringLiteral("LabelPodScreenwotom"), QPoint(594, 135), designFont(13), Qt::black, false);
  note->resize(92, 34);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  note->setCaption(QString::fromUtf8(catalog::kNoScreenshotNote));
  c.LabelPodScreenwotom = note;

  // ImageShot has no resource, so it stays visible to a screen reader, and it is sized by the
  // catalog's thumbnail pane.
  c.ImageShot = picture(panel, QStringLiteral("ImageShot"), QRect(494, 45, catalog::kThumbnailPaneWidth, catalog::kThumbnailPaneHeight));
  c.ImageShot->setModes({.center = true, .stretch = false, .proportional = true});
  c.ImageShot->setAccessibleName(QString::fromUtf8("Снимок экрана"));
}

}  // namespace

// Worked values: n = 1 gives 46; n = 7 gives 46 + 102 + 1 = 149; n = 25 gives 46 + 408 + 2 = 456,
// whose 16 px line ends at 472, inside Shape1's bottom at 479.
int lineTop(int n) { return 46 + 17 * (n - 1) + (n >= 7) + (n >= 19); }

WindowControls buildWindowLayout(QWidget* window) {
  WindowControls c;
  // The 1-pixel frame is the window's own; everything else lies inside it.
  c.client = named<QWidget>(QStringLiteral("ClientArea"), window);
  // The client area is sized from the window's size at this call, so the window must already have
  // its size.
  c.client->setGeometry(1, 1, window->width() - 2, window->height() - 2);

  c.Image1 = picture(c.client, QStringLiteral("Image1"), QRect(0, 0, 800, 600), QStringLiteral("header"));
  c.Image1->setAttribute(Qt::WA_TransparentForMouseEvents);  // presses on the header reach the window
  c.Panel1 = named<controls::Panel>(QStringLiteral("Panel1"), c.client);
  // Panel1 fills the client area below the header band, from y = 111 down to 600; Panel2 is the
  // top right corner.
  c.Panel1->setGeometry(0, 111, 800, 489);
  c.Panel2 = named<controls::Panel>(QStringLiteral("Panel2"), c.client);
  c.Panel2->setGeometry(748, 0, 52, 41);
  // Each panel is covered whole by its background, so what lies behind a panel is never painted:
  // of Image1 only the header band above Panel1 shows, and only the band is kept.
  c.Panel1->setAttribute(Qt::WA_OpaquePaintEvent);
  c.Panel2->setAttribute(Qt::WA_OpaquePaintEvent);

  QWidget* p1 = c.Panel1;
  // Image2 has no resource, so it is marked decorative here by hand; its backdrop is painted by
  // code.
  c.Image2 = picture(p1, QStringLiteral("Image2"), QRect(0, 0, 800, 489));
  c.Image2->setBackdrop(contentBackground());
  controls::setDecorative(c.Image2);
  // Shape4 is made before the tabs, so it lies behind their captions.
  c.Shape4 = shape(p1, QStringLiteral("Shape4"), QRect(184, 17, 604, 23), kAmber);
  buildMenu(c, p1);
  buildTabs(c, p1);
  c.Shape1 = shape(p1, QStringLiteral("Shape1"), QRect(184, 43, 296, 436), kPanelRed);
  c.Shape2 = shape(p1, QStringLiteral("Shape2"), QRect(492, 43, 296, 221), kPanelRed);
  c.Shape3 = shape(p1, QStringLiteral("Shape3"), QRect(492, 275, 296, 204), kPanelRed);
  // The details and the list lines come after the three red shapes, so they lie above them.
  buildDetails(c, p1);
  buildList(c, p1);

  c.LabelAboutText = label(p1, QStringLiteral("LabelAboutText"), QPoint(498, 47), designFont(11), Qt::black);
  c.LabelAboutText->setWordWrap(true);
  c.LabelAboutText->resize(281, 0);
  c.LabelAboutText->hide();

  c.ImageLink = picture(p1, QStringLiteral("ImageLink"), QRect(17, 456, 105, 15));
  c.ImageLink->setCursor(Qt::PointingHandCursor);
  c.ImageLink->setAccessibleName(QString::fromUtf8("Сайт издателя"));

  // The skinned controls lie above every picture and label of the panel.
  c.bsSkinStringGrid1 = named<item_list::GridWidget>(QStringLiteral("bsSkinStringGrid1"), p1);
  c.bsSkinStringGrid1->setGeometry(457, 45, 6, 432);
  // The list's bar is a ReleaseScrollBar; the about pane's bar is a plain QScrollBar handed to the
  // scroll box.
  c.bsSkinScrollBar1 = scrollBar<controls::ReleaseScrollBar>(p1, QStringLiteral("bsSkinScrollBar1"), QRect(464, 45, 15, 432));
  c.bsSkinScrollBar2 = scrollBar(p1, QStringLiteral("bsSkinScrollBar2"), QRect(771, 277, 15, 200));
  c.ScrollBox1 = named<controls::ScrollBox>(QStringLiteral("ScrollBox1"), p1, c.bsSkinScrollBar2);
  c.ScrollBox1->setGeometry(494, 277, 277, 200);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ScrollBox1Page"));
  c.LabelAbout = label(page, QStringLiteral("LabelAbout"), QPoint(6, 5), designFont(11), Qt::black);
  c.LabelAbout->setWordWrap(true);
  c.LabelAbout->resize(267, 0);
  c.LabelAbout->setCaption(QStringLiteral("LabelAbout"));
  // The page height is taken from the label's height with its placeholder caption, plus 10.
  page->resize(277, c.LabelAbout->height() + 10);
  c.ScrollBox1->setWidget(page);
  page->setAutoFillBackground(false);  // setWidget turns it on; the pane shows the panel behind
  // The bar was created before the scroll box, so raise puts it above the box again.
  c.bsSkinScrollBar2->raise();

  QWidget* p2 = c.Panel2;
  // The corner picture is made first, so the two button boxes lie on top of it.
  c.Image3 = picture(p2, QStringLiteral("Image3"), QRect(0, 0, 52, 41), QStringLiteral("corner"));
  c.Image4 = picture(p2, QStringLiteral("Image4"), QRect(8, 11, 14, 13));
  c.Image4->setCursor(Qt::PointingHandCursor);
  c.Image4->setAccessibleName(QString::fromUtf8("Свернуть"));
  c.Image5 = picture(p2, QStringLiteral("Image5"), QRect(27, 11, 14, 13));
  c.Image5->setCursor(Qt::PointingHandCursor);
  c.Image5->setAccessibleName(QString::fromUtf8("Закрыть"));

  // Both timers are children of the window and get a 500 ms interval; neither is started here.
  for (QTimer** timer : {&c.Timer1, &c.Timer2}) {
    *timer = named<QTimer>(timer == &c.Timer1 ? QStringLiteral("Timer1") : QStringLiteral("Timer2"), window);
    (*timer)->setInterval(500);
  }
  return c;
}

}  // namespace main_window
