/*
 * Builds and opens the item menu, and holds the window's handlers for the chosen item's commands.
 * `open` sets what is known at once and disables the entries that depend on the folder. It then
 * asks NewestAnswer for a look at the folder on the menu's own pool. `looked` keeps the answer,
 * applies it only while the menu shows, and calls the window back. Each TForm1 handler first
 * checks that the selected line has a row, makes its feature on first use, and hands it the chosen
 * item and folder.
 */
#include "main_window/item_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "catalog/content_paths.h"
#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "disc/disc_names.h"
#include "main_window/disc_text.h"
#include "main_window/main_window.h"
#include "main_window/window_copy.h"
#include "main_window/window_game.h"
#include "main_window/window_melody.h"
#include "main_window/window_reader.h"
#include "melody/melody_file.h"
#include "text/item_text.h"

namespace main_window {

using Command = WindowCommands::Command;

// The entries are the shared command actions, so disabling one here also disables its key until
// aboutToHide enables them all again.
ItemMenu::ItemMenu(ItemHost& host, const WindowCommands& commands, std::function<void()> looked)
    : host_(host),
      commands_(commands),
      looked_(std::move(looked)),
      menu_(new QMenu(&host.window())),
      looks_([this](Look look) { this->looked(std::move(look)); }, &pool_) {
  menu_->setObjectName(QStringLiteral("ItemMenu"));
  menu_->setAccessibleName(QString::fromUtf8("Действия с выбранным"));
  for (const Command c : {Command::OpenFolder, Command::ShowScreenshot, Command::ReadText, Command::PlayMelody, Command::PlayGame}) {
    menu_->addAction(action(c));
  }
  menu_->addSeparator();
  for (const Command c : {Command::CopyFolder, Command::CopyTitle}) menu_->addAction(action(c));
  // Done with them, the commands' keys work again for whatever is chosen next.
  QObject::connect(menu_, &QMenu::aboutToHide, menu_, [this] { commands_.enableAll(); });
}

ItemMenu::~ItemMenu() = default;

void ItemMenu::open(QPoint globalPosition, Known known) {
  copyRuns_ = std::move(known.copyRuns);
  commands_.enableAll();
  action(Command::ShowScreenshot)->setEnabled(known.screenshot);
  QAction* play = action(Command::PlayMelody);
  play->setText(QString::fromUtf8(known.playing ? "Остановить мелодию" : "Играть мелодию"));
  play->setEnabled(known.playing);
  action(Command::CopyFolder)->setEnabled(false);
  action(Command::ReadText)->setEnabled(false);
  action(Command::PlayGame)->setEnabled(false);

  // The work gets copies of the chosen item, the shared disc and the folder path, so it reads none
  // of the window's state off the window thread.
  looks_.ask([chosen = host_.chosenItem(), disc = host_.sharedDisc(), folder = host_.chosenFolderPath()](std::stop_token stop) {
    Look look{.item = chosen, .exists = false, .melody = std::nullopt, .text = false, .suite = false};
    if (stop.stop_requested()) return look;  // another item's menu, or the window closing, wants the disc
    try {
      const disc::DiscPath path = disc->resolve(folder);
      // A path that exists but is a file counts as absent, which keeps the copy entry disabled.
      look.exists = path.exists() && path.folder;
      if (look.exists) {
        const std::vector<disc::DiscEntry> entries = disc->list(path);
        look.melody = melody::firstMelodyAmong(entries);
        look.text = text::firstTextAmong(entries).has_value();
        // A JAR counts only in a Java category; elsewhere the game entry stays disabled.
        look.suite = catalog::isJavaCategory(chosen.category) && disc::firstFileEndingIn(entries, {".jar"}).has_value();
      }
    } catch (const std::exception&) {
      // an unreadable folder: neither entry applies
    }
    return look;
  });
  menu_->popup(globalPosition);
}

void ItemMenu::looked(Look look) {
  look_ = std::move(look);
  if (menu_->isVisible()) applyLook();  // closed meanwhile, the commands stay all enabled
  if (looked_) looked_();
}

void ItemMenu::applyLook() {
  // A folder whose copy runs is not copied again: asked now, as the look comes back.
  action(Command::CopyFolder)->setEnabled(look_->exists && !(copyRuns_ && copyRuns_()));
  action(Command::ReadText)->setEnabled(look_->text);
  action(Command::PlayGame)->setEnabled(look_->suite);
  QAction* play = action(Command::PlayMelody);
  // Stays enabled while the item's melody plays, as set in open, and turns on where the look found
  // a melody.
  play->setEnabled(play->isEnabled() || look_->melody.has_value());
}

std::optional<disc::DiscEntry> ItemMenu::melodyOf(ListedItem item) const {
  // A look at another item, or no look yet, gives nothing, so no melody is taken from a folder
  // that is no longer chosen.
  if (!look_ || look_->item != item) return std::nullopt;
  return look_->melody;
}

// At the chosen line, for the keys.
void TForm1::openItemMenuAtChoice() {
  // Lines count from 1 (`lines[line - 1]`); 0 means no line, and then no menu opens.
  const int line = lineOfRow();
  if (!line) return;
  const controls::TextLabel* label = c_.lines[line - 1];
  openItemMenu(label->mapToGlobal(QPoint(24, label->height())));
}

void TForm1::openItemMenu(QPoint globalPosition) {
  if (!lineHasRow(SelectedLine)) return;
  // Made on first use; itemMenuReady is emitted each time a look arrives.
  if (!itemMenu_) itemMenu_ = std::make_unique<ItemMenu>(host(), *commands_, [this] { emit itemMenuReady(); });
  const ListedItem chosen = chosenItem();
  // For a Java item the game feature is made if need be and told that the menu opened.
  if (catalog::isJavaCategory(chosen.category)) game().menuOpened();
  itemMenu_->open(globalPosition, {.screenshot = c_.ImageShot->isVisible(),
                                   .playing = melody_ && melody_->playing() == chosen,
                                   .copyRuns = [this, folder = chosenFolderPath()] { return copies_ && copies_->copying(folder); }});
}

void TForm1::copyChosenFolder() {
  if (!lineHasRow(SelectedLine)) return;
  if (!copies_) copies_ = std::make_unique<WindowCopy>(host());
  copies_->copy(chosenItem(), chosenFolderPath());
}

void TForm1::readChosenText() {
  if (!lineHasRow(SelectedLine)) return;
  if (!reader_) reader_ = std::make_unique<WindowReader>(host(), [this] { stopMelody(); });
  reader_->read(chosenItem(), chosenFolderPath());
}

WindowGame& TForm1::game() {
  if (!game_) {
    // The callback sets the game command's text to the game's own entry text.
    game_ = std::make_unique<WindowGame>(host(), [this] { commands_->action(WindowCommands::Command::PlayGame)->setText(game_->entryText()); });
  }
  return *game_;
}

void TForm1::playChosenGame() {
  if (!lineHasRow(SelectedLine) || !catalog::isJavaCategory(chosenItem().category)) return;
  game().play(chosenItem(), chosenFolderPath());
}

void TForm1::copyChosenTitle() {
  if (!lineHasRow(SelectedLine)) return;
  const ListedItem chosen = chosenItem();
  // With SIZE_MAX the clipboard gets the whole title, not the cut caption.
  QGuiApplication::clipboard()->setText(discText(catalogue_.Title(chosen.category, chosen.item), SIZE_MAX));
}

}  // namespace main_window
