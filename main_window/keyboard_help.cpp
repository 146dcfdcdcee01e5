/*
 * Turns the window's keys into text: the key of one section, the keys that step through the tabs,
 * and the whole key list that --help prints. Each of these is plain text, written out by hand.
 */
#include "main_window/keyboard_help.h"

namespace main_window {

// The number goes in unchecked: 3 gives "Alt+3", and 9 would give "Alt+9", though the help text
// names only Alt+1 to Alt+7.
QString sectionShortcut(int section) { return QStringLiteral("Alt+%1").arg(section); }

// The same keys as the tab line of keyboardHelp, written out separately, so a change to the tab
// keys must touch both.
QString tabShortcuts() { return QStringLiteral("Ctrl+Tab, Ctrl+Shift+Tab"); }

QString keyboardHelp() {
  // Fixed text, not built from kScreenshotKey and the other key constants, so it must change with
  // them; a meaning too long for its line goes on below, indented to the meaning's column.
  return QStringLiteral(
      "Keys:\n"
      "  Alt+1 .. Alt+7             choose section 1 to 7 of the menu on the left\n"
      "  Ctrl+Tab, Ctrl+Shift+Tab   the next or previous tab of the section\n"
      "  Up, Down                   the previous or next title\n"
      "  Page Up, Page Down         24 titles up or down\n"
      "  Ctrl+Up, Ctrl+Down         scroll the list by one title\n"
      "  Ctrl+Page Up, Ctrl+Page Down  the first or last title in view\n"
      "  Ctrl+Home, Ctrl+End        the first or last title\n"
      "  letters                    the next title that starts with what was typed\n"
      "  Enter                      open the chosen item's folder\n"
      "  F3                         show the chosen item's full-size screenshot\n"
      "  F4                         read the chosen item's article or readme (Escape or\n"
      "                             Enter closes it)\n"
      "  Space                      play the chosen item's melody, or stop it (while a title\n"
      "                             is being typed, Space is part of it)\n"
      "  F5                         play the chosen Java game in the emulator found (see\n"
      "                             DISC_CATALOG_EMULATOR in the manual page)\n"
      "  Menu, Shift+F10            the chosen item's menu (a right click on a title too)\n"
      "  Alt+Home                   open the publisher's web site\n"
      "  Ctrl+F                     search every title and description; Enter goes to the\n"
      "                             chosen find, Escape back to where the search began\n");
}

}  // namespace main_window
