#include "main_window/item_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "main_window/disc_text.h"
#include "main_window/keyboard_help.h"
#include "main_window/window_copy.h"
#include "main_window/window_melody.h"
#include "main_window/window_reader.h"
#include "melody/melody_file.h"
#include "text/item_text.h"

namespace main_window {
namespace {

QAction* entry(QMenu* menu, const char* name, const char* text, const QKeySequence& key) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(key);  // shown beside the entry; the window's own keys do the work
  action->setShortcutVisibleInContextMenu(true);
  return action;
}

}  // namespace

ItemMenu::ItemMenu(TForm1& form)
    : form_(form), menu_(new QMenu(&form)), looks_([this](Look look) { known(std::move(look)); }, &pool_) {
  menu_->setObjectName(QStringLiteral("ItemMenu"));
  menu_->setAccessibleName(QString::fromUtf8("Действия с выбранным"));
  auto guarded = [](auto handler) { return [handler] { controls::guarded(handler); }; };
  TForm1* f = &form_;
  QObject::connect(entry(menu_, "OpenFolder", "Открыть папку", QKeySequence(Qt::Key_Return)), &QAction::triggered, f,
                   guarded([f] { f->OpenItem(); }));
  QObject::connect(entry(menu_, "ShowScreenshot", "Показать снимок экрана", QKeySequence(kScreenshotKey)), &QAction::triggered,
                   f, guarded([f] { f->openScreenshotByKey(); }));
  QObject::connect(entry(menu_, "ReadText", "Читать", QKeySequence(kReadKey)), &QAction::triggered, f,
                   guarded([f] { f->readChosenText(); }));
  QObject::connect(entry(menu_, "PlayMelody", "Играть мелодию", QKeySequence(Qt::Key_Space)), &QAction::triggered, f,
                   guarded([f] { f->playOrStopMelody(); }));
  menu_->addSeparator();
  QObject::connect(entry(menu_, "CopyFolder", "Копировать папку в…", QKeySequence()), &QAction::triggered, f,
                   guarded([f] { f->copyChosenFolder(); }));
  QObject::connect(entry(menu_, "CopyTitle", "Копировать название", QKeySequence()), &QAction::triggered, f,
                   guarded([f] { f->copyChosenTitle(); }));
}

ItemMenu::~ItemMenu() = default;

void ItemMenu::open(QPoint globalPosition) {
  const TForm1::ListedItem chosen = form_.chosenItem();
  const bool playingIt = form_.melody_ && form_.melody_->playing() == chosen;
  auto action = [this](const char* name) { return menu_->findChild<QAction*>(QString::fromLatin1(name)); };
  action("ShowScreenshot")->setEnabled(form_.controls().ImageShot->isVisible());
  QAction* play = action("PlayMelody");
  play->setText(QString::fromUtf8(playingIt ? "Остановить мелодию" : "Играть мелодию"));
  play->setEnabled(playingIt);
  action("CopyFolder")->setEnabled(false);
  action("ReadText")->setEnabled(false);

  looks_.ask([chosen, disc = form_.disc_, folder = form_.chosenFolderPath()](std::stop_token stop) {
    Look look{.item = chosen, .exists = false, .melody = std::nullopt, .text = false};
    if (stop.stop_requested()) return look;  // another item's menu, or the window closing, wants the disc
    try {
      const disc::DiscPath path = disc->resolve(folder);
      look.exists = path.exists() && path.folder;
      if (look.exists) {
        const std::vector<disc::DiscEntry> entries = disc->list(path);
        look.melody = melody::firstMelodyAmong(entries);
        look.text = text::firstTextAmong(entries).has_value();
      }
    } catch (const std::exception&) {
      // an unreadable folder: neither entry applies
    }
    return look;
  });
  menu_->popup(globalPosition);
}

void ItemMenu::known(Look look) {
  look_ = std::move(look);
  // A folder whose copy runs is not copied again: asked now, as the look comes back.
  const bool copyRuns = form_.copies_ && form_.copies_->copying(form_.chosenFolderPath());
  menu_->findChild<QAction*>(QStringLiteral("CopyFolder"))->setEnabled(look_->exists && !copyRuns);
  menu_->findChild<QAction*>(QStringLiteral("ReadText"))->setEnabled(look_->text);
  QAction* play = menu_->findChild<QAction*>(QStringLiteral("PlayMelody"));
  play->setEnabled(play->isEnabled() || look_->melody.has_value());
  emit form_.itemMenuReady();
}

std::optional<disc::DiscEntry> ItemMenu::melodyOf(TForm1::ListedItem item) const {
  if (!look_ || look_->item != item) return std::nullopt;
  return look_->melody;
}

// At the chosen line, for the keys.
void TForm1::openItemMenuAtChoice() {
  const int line = lineOfRow();
  if (!line) return;
  const controls::TextLabel* label = c_.lines[line - 1];
  openItemMenu(label->mapToGlobal(QPoint(24, label->height())));
}

void TForm1::openItemMenu(QPoint globalPosition) {
  if (!lineHasRow(SelectedLine)) return;
  if (!itemMenu_) itemMenu_ = std::make_unique<ItemMenu>(*this);
  itemMenu_->open(globalPosition);
}

void TForm1::copyChosenFolder() {
  if (!lineHasRow(SelectedLine)) return;
  if (!copies_) copies_ = std::make_unique<WindowCopy>(*this);
  copies_->copy(chosenItem(), chosenFolderPath());
}

void TForm1::readChosenText() {
  if (!lineHasRow(SelectedLine)) return;
  if (!reader_) reader_ = std::make_unique<WindowReader>(*this);
  reader_->read(chosenItem(), chosenFolderPath());
}

void TForm1::copyChosenTitle() {
  if (!lineHasRow(SelectedLine)) return;
  const ListedItem chosen = chosenItem();
  QGuiApplication::clipboard()->setText(discText(catalogue_.Title(chosen.category, chosen.item), SIZE_MAX));
}

}  // namespace main_window
