// Opening the chosen item: its folder on the disc goes to the desktop's "open" action.
#include "catalog/content_paths.h"
#include "controls/shell.h"
#include "main_window/main_window.h"

namespace main_window {

std::string TForm1::chosenFolderPath() const { return catalog::itemFolderPath(chosenItem().category, chosenFolder()); }

void TForm1::OpenItem() { controls::shell().openDiscPath(chosenFolderPath()); }

}  // namespace main_window
