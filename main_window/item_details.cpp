// The details pane: the chosen item's thumbnail (or the note) and its description.
#include <QScrollBar>

#include "catalog/content_paths.h"
#include "controls/picture_box.h"
#include "controls/scroll_box.h"
#include "controls/text_label.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"

namespace main_window {

std::string_view TForm1::chosenFolder() const {
  return catalogue_.Folder(CurrentCategory, grid_.TopRow() + SelectedLine);
}

void TForm1::ShowItemDetails() {
  const int category = CurrentCategory;
  const int item = grid_.TopRow() + SelectedLine;
  const std::string path = catalog::thumbnailPath(category, chosenFolder());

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

}  // namespace main_window
