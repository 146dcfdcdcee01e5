// Opening the chosen item: its folder on the disc goes to the desktop's "open" action; and what
// the features read of the chosen item.
#include "catalog/content_paths.h"
#include "controls/shell.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"

namespace main_window {

std::string TForm1::chosenFolderPath() const { return catalog::itemFolderPath(chosenItem().category, chosenFolder()); }

QString TForm1::itemTitle(ListedItem item) const { return discText(catalogue_.Title(item.category, item.item)); }

void TForm1::OpenItem() { controls::shell().openDiscPath(chosenFolderPath()); }

}  // namespace main_window
