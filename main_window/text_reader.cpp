#include "main_window/text_reader.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

#include "controls/skin.h"
#include "controls/tcolor.h"
#include "main_window/design_font.h"
#include "main_window/window_controls.h"

namespace main_window {
namespace {

constexpr QSize kReaderSize{600, 460};

// A document that reads nothing of its own: the pictures handed in, and no other resource.
class FolderDocument : public QTextDocument {
 public:
  FolderDocument(QHash<QUrl, QImage> pictures, QObject* parent) : QTextDocument(parent), pictures_(std::move(pictures)) {}

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::ImageResource) {
      const auto found = pictures_.constFind(name);
      if (found != pictures_.constEnd()) return *found;
    }
    return {};  // QTextDocument's own would read files named by the text
  }

 private:
  QHash<QUrl, QImage> pictures_;
};

template <typename View>
void lookOf(View* view) {
  view->setObjectName(QStringLiteral("ReaderText"));
  view->setReadOnly(true);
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

// `act` on the view as the editor it is.
template <typename Act>
auto onEditor(QAbstractScrollArea* view, Act act) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(view)) return act(plain);
  return act(static_cast<QTextEdit*>(view));
}

}  // namespace

QString blocksOfLines(QString text) {
  int lines = 1;  // of the block so far
  for (QChar* c = text.data(), *end = c + text.size(); c != end; ++c) {  // detached: the text is ours
    if (*c != QLatin1Char('\n')) continue;
    if (lines == kLinesABlock) {
      lines = 1;
    } else {
      *c = QChar::LineSeparator;
      ++lines;
    }
  }
  return text;
}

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

  if (content.html) {
    auto* view = new QTextEdit(this);
    lookOf(view);
    view->setDocument(new FolderDocument(std::move(content.pictures), view));
    view->document()->setDefaultFont(designFont(13));
    view->setHtml(content.text);
    view_ = view;
  } else {
    auto* view = new QPlainTextEdit(this);
    lookOf(view);
    view->setPlainText(content.text);
    view_ = view;
  }
  content.text.clear();
  view_->setGeometry(rect().adjusted(6, 6, -6, -6));
  view_->setAccessibleName(content.title);
  view_->setAccessibleDescription(content.fileName);
  view_->installEventFilter(this);
  view_->setFocus();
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
  if (key->matches(QKeySequence::SelectAll)) {
    onEditor(view_, [](auto* editor) { editor->selectAll(); });
    return true;
  }
  if (key->matches(QKeySequence::Copy)) {
    onEditor(view_, [](auto* editor) { editor->copy(); });
    return true;
  }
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
      close();
      return true;
    default:
      return false;
  }
}

}  // namespace main_window
