// Opening the chosen item: its folder on the disc goes to the desktop's "open" action.
#include "catalog/content_paths.h"
#include "controls/shell.h"
#include "main_window/main_window.h"

namespace main_window {

void TForm1::OpenItem() { controls::shell().openDiscPath(catalog::itemFolderPath(chosenItem().category, chosenFolder())); }

}  // namespace main_window
