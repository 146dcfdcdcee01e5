/*
 * Builds the modal reader around a document made elsewhere: a QTextEdit lays out a formatted page,
 * a QPlainTextEdit lays out paragraphs alone, and either takes the document as its child. Keys on
 * the view reach eventFilter first, which scrolls, selects, copies or closes and passes the rest
 * on.
 */
#include "main_window/text_reader.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include "controls/skin.h"
#include "controls/tcolor.h"
#include "main_window/design_font.h"
#include "main_window/reader_view.h"
#include "main_window/window_controls.h"

namespace main_window {
namespace {

constexpr QSize kReaderSize{600, 460};

// One look for both editor kinds, so the two views differ only in how they lay out.
template <typename View>
void lookOf(View* view) {
  view->setObjectName(QStringLiteral("ReaderText"));
  view->setReadOnly(true);
  // No caret, no keyboard selection and no clickable links; the keys the reader uses are taken by
  // eventFilter.
  view->setTextInteractionFlags(Qt::TextSelectableByMouse);  // a link is text like any other
  view->setFont(designFont(13));
  view->setFrameShape(QFrame::Box);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Base, controls::tColor(kPanelRed));
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::WindowText, controls::tColor(kShapePen));  // the frame
  view->setPalette(palette);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->verticalScrollBar()->setStyle(controls::skinStyle());
  view->verticalScrollBar()->setCursor(Qt::PointingHandCursor);
}

}  // namespace

TextReader::TextReader(QWidget& over, Content content) : QDialog(&over) {
  setObjectName(QStringLiteral("TextReader"));
  setWindowTitle(content.title);
  setAccessibleName(content.title);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(kReaderSize);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, controls::tColor(kAmber));
  setPalette(palette);
  setAutoFillBackground(true);

  ReaderDocument* document = content.document.get();
  document->setDefaultFont(designFont(13));
  if (!document->paragraphsOnly()) {
    auto* view = new QTextEdit(this);
    lookOf(view);
    // Before setDocument, so the view's first layout already draws the handed-in pictures.
    document->drawOwnPictures();
    document->setParent(view);
    view->setDocument(document);
    view_ = view;
  } else {
    // Only the paragraphs shown are laid out, however many there are.
    auto* view = new QPlainTextEdit(this);
    lookOf(view);
    // QPlainTextEdit needs its document to use this layout, so it is set before setDocument.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    // Only a page shown as paragraphs can hold pictures; a plain text has none.
    if (content.html) document->drawOwnPictures();
    document->setParent(view);
    view->setDocument(document);
    view_ = view;
  }
  content.document.reset();
  // A 6-pixel margin on each side: the 600×460 window holds a 588×448 view.
  view_->setGeometry(rect().adjusted(6, 6, -6, -6));
  view_->setAccessibleName(content.title);
  view_->setAccessibleDescription(content.fileName);
  view_->installEventFilter(this);
  view_->setFocus();
  // Centres on the main window: over at (100,50) sized 800×600 has centre (499,349), this rect's
  // centre is (299,229), so the reader moves to (200,120).
  move(over.geometry().center() - rect().center());
}

QString TextReader::shownText() const {
  return onEditor(view_, [](auto* editor) { return editor->toPlainText(); });
}

bool TextReader::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  QScrollBar* bar = view_->verticalScrollBar();
  auto scroll = [bar](QAbstractSlider::SliderAction action) {
    bar->triggerAction(action);
    return true;
  };
  // Checked before the modifier test below, since both shortcuts carry Ctrl.
  if (key->matches(QKeySequence::SelectAll)) {
    onEditor(view_, [](auto* editor) { editor->selectAll(); });
    return true;
  }
  if (key->matches(QKeySequence::Copy)) {
    onEditor(view_, [](auto* editor) { editor->copy(); });
    return true;
  }
  // Keypad is ignored so the number pad's arrows and Enter work too; any other modifier leaves the
  // key to the view.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Up:
      return scroll(QAbstractSlider::SliderSingleStepSub);
    case Qt::Key_Down:
      return scroll(QAbstractSlider::SliderSingleStepAdd);
    case Qt::Key_PageUp:
      return scroll(QAbstractSlider::SliderPageStepSub);
    case Qt::Key_PageDown:
      return scroll(QAbstractSlider::SliderPageStepAdd);
    case Qt::Key_Home:
      return scroll(QAbstractSlider::SliderToMinimum);
    case Qt::Key_End:
      return scroll(QAbstractSlider::SliderToMaximum);
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With WA_DeleteOnClose this also deletes the reader and its view.
      close();
      return true;
    default:
      return false;
  }
}

}  // namespace main_window
