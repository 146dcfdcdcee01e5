/*
 * Turns the command table into one QAction per command, parented to the window and kept in a map
 * by command. Only actions whose key the list does not take are added to the window, so that their
 * shortcut fires anywhere in it. The other actions keep their key only so it can be shown beside
 * their menu entry. Each triggered action passes its command to the given run function inside the
 * error guard.
 */
#include "main_window/window_commands.h"

#include <QAction>
#include <QWidget>

#include "controls/error_box.h"
#include "main_window/keyboard_help.h"

namespace main_window {
namespace {

using Command = WindowCommands::Command;

struct Row {
  Command command;
  const char* name;  // the action's object name
  const char* text;
  QKeySequence key;
  bool listKey;  // the list's key handler takes the key
};

// An empty QKeySequence, as for both copy commands, gives no shortcut, and those actions are
// reached only through a menu.
const Row kCommands[] = {
    {Command::OpenFolder, "OpenFolder", "Открыть папку", QKeySequence(Qt::Key_Return), true},
    {Command::ShowScreenshot, "ShowScreenshot", "Показать снимок экрана", QKeySequence(kScreenshotKey), false},
    {Command::ReadText, "ReadText", "Читать", QKeySequence(kReadKey), false},
    {Command::PlayMelody, "PlayMelody", "Играть мелодию", QKeySequence(Qt::Key_Space), true},
    {Command::PlayGame, "PlayGame", "Запустить игру", QKeySequence(kGameKey), false},
    {Command::CopyFolder, "CopyFolder", "Копировать папку в…", QKeySequence(), false},
    {Command::CopyTitle, "CopyTitle", "Копировать название", QKeySequence(), false},
    {Command::Search, "Search", "Найти", QKeySequence(kSearchKey), false},
};

}  // namespace

WindowCommands::WindowCommands(QWidget& window, std::function<void(Command)> run) {
  for (const Row& row : kCommands) {
    auto* action = new QAction(QString::fromUtf8(row.text), &window);
    action->setObjectName(QString::fromLatin1(row.name));
    action->setShortcut(row.key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    // An action not added to a widget never fires by its shortcut, so Enter and Space stay with
    // the list's own key handler.
    if (!row.listKey && !row.key.isEmpty()) window.addAction(action);  // its key is live in the window
    // The lambda holds its own copy of run and of this row's command, so it does not depend on the
    // table or the constructor's frame.
    QObject::connect(action, &QAction::triggered, &window, [run, command = row.command] { controls::guarded([&] { run(command); }); });
    actions_.emplace(row.command, action);
  }
}

void WindowCommands::enableAll() const {
  for (const auto& [command, action] : actions_) action->setEnabled(true);
}

}  // namespace main_window
