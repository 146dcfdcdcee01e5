// The first activation of the main window: the catalogue is loaded and the window put into its
// first state. It runs once per run; a disc with no catalogue folder leaves the layout state, and
// a catalogue file that cannot be read is reported and taken as empty.
#include <new>

#include "catalog/captions.h"
#include "catalog/collation.h"
#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "controls/tool_tip_time.h"
#include "disc/catalogue_error.h"
#include "item_list/grid_widget.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"

#include <QTimer>

namespace main_window {

void TForm1::FormActivate() {
  std::vector<std::string> unreadable;
  try {
    unreadable = catalogue_.LoadCatalogue(*disc_, catalog::collationLocaleFromEnvironment());
  } catch (const disc::CatalogueError& e) {
    controls::reportError(QString::fromUtf8(e.what()));
    return;
  } catch (const std::bad_alloc&) {
    controls::reportError(controls::outOfMemoryText());
    return;
  }
  catalogueLoaded_ = true;
  for (int k = 0; k < kSections; ++k) c_.menus[k]->setCaption(discText(catalog::sectionCaption(catalogue_, k + 1)));
  c_.bsSkinStringGrid1->resize(0, c_.bsSkinStringGrid1->height());
  CurrentSection = 1;
  CurrentCategory = 1;
  clearThumbnail();
  SetLineCursors();
  ReloadList();
  giveListTheFocus();
  ReloadList();
  controls::setToolTipTime(30000);
  for (int k = 0; k < kTabs; ++k) c_.tabs[k]->setCaption(discText(catalog::tabCaption(catalogue_, 1, k + 1)));
  PlaceTabs();
  announceSectionAndTab();
  if (!c_.Timer1->isActive()) c_.Timer1->start();
  // Each file that could not be read, in the order of the files, over the window that shows
  // everything else.
  for (const std::string& message : unreadable) controls::reportError(QString::fromStdString(message));
}

}  // namespace main_window
