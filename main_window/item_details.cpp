// The details pane: the chosen item's thumbnail (or the note) and its description.
#include <QScrollBar>

#include "catalog/content_paths.h"
#include "controls/picture_box.h"
#include "controls/scroll_box.h"
#include "controls/text_label.h"
#include "main_window/disc_text.h"
#include "main_window/java_facts.h"
#include "main_window/main_window.h"

namespace main_window {

std::string_view TForm1::chosenFolder() const {
  const ListedItem chosen = chosenItem();
  return catalogue_.Folder(chosen.category, chosen.item);
}

void TForm1::ShowItemDetails() {
  const auto [category, item] = chosenItem();
  const std::string path = catalog::thumbnailPath(category, chosenFolder());
  if (searching()) showHomeTabLook(category);

  // An unchanged path touches no file: the pane still shows what the last loading left there.
  if (path != LastThumbnailPath) {
    LastThumbnailPath = path;
    loadThumbnail(path);
  }
  restOnLine_.start();

  // The thumbnail is named for the item it shows.
  c_.ImageShot->setAccessibleName(QString::fromUtf8("Снимок экрана: ") + discText(catalogue_.Title(category, item)));
  const QString description = discText(catalogue_.Description(category, item), kMaxDescription);
  setDescription(catalog::describedByAboutMidi(category) ? discText(catalogue_.AboutMidiText(), kMaxDescription)
                                                          : description,
                 description);
  emit itemDetailsShown();
}

void TForm1::setDescription(const QString& caption, const QString& hint) {
  controls::TextLabel* about = c_.LabelAbout;
  const bool changed = about->caption() != caption;
  about->setCaption(caption);
  about->setHint(hint);
  QWidget* page = c_.ScrollBox1->widget();
  page->resize(page->width(), about->y() + about->height() + about->y());
  if (changed) c_.ScrollBox1->verticalScrollBar()->setValue(0);
}

// A Java item's own facts (java_facts.h), made at the first one chosen; the window's first
// frame asks again once it is drawn, which may be before the catalogue is there.
void TForm1::showJavaFacts() {
  if (!firstFrameDrawn_ || !catalogueLoaded_) return;
  if (!javaFacts_ && !catalog::isJavaCategory(chosenItem().category)) return;
  if (!javaFacts_) javaFacts_ = std::make_unique<JavaFacts>(host(), c_);
  javaFacts_->itemChosen(!wideLayout_);
}

}  // namespace main_window
