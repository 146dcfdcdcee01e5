#pragma once
// The window's commands, each one QAction the window owns: its text (what a screen reader hears
// of it in a menu), its key and its enabled state. The item menu shows these same actions. A key
// the window takes itself (F3, F4, F5, Ctrl+F) is the action's shortcut; a key the list takes (Enter,
// the design's OpenItem with any modifier, and Space) is shown beside the action's entry and done
// by the list's own key handler, which runs what the action runs. Adding a command is one line of
// the table in window_commands.cpp and its handler where the window connects them.
#include <functional>
#include <map>

class QAction;
class QWidget;

namespace main_window {

class WindowCommands {
 public:
  enum class Command { OpenFolder, ShowScreenshot, ReadText, PlayMelody, PlayGame, CopyFolder, CopyTitle, Search };

  // Makes every command's action on `window`; a triggered action runs `run` with its command,
  // where a failure goes to the error box.
  WindowCommands(QWidget& window, std::function<void(Command)> run);

  QAction* action(Command command) const { return actions_.at(command); }
  // A menu is done with them: each is enabled again, so that its key works for whatever is chosen next.
  void enableAll() const;

 private:
  std::map<Command, QAction*> actions_;  // children of the window
};

}  // namespace main_window
