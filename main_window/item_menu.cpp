// The item menu: a right click on a list line, the Menu key or Shift+F10. Each entry does what its
// key does; an entry that cannot apply to the chosen item is there but disabled. Whether the item's
// folder is on the disc and holds a melody is looked up off the window's thread while the menu
// shows: those entries are disabled until it is known.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "controls/error_box.h"
#include "controls/folder_copy.h"
#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "main_window/disc_text.h"
#include "main_window/keyboard_help.h"
#include "main_window/main_window.h"
#include "melody/melody_file.h"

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

void TForm1::makeItemMenu() {
  itemMenu_ = new QMenu(this);
  itemMenu_->setObjectName(QStringLiteral("ItemMenu"));
  itemMenu_->setAccessibleName(QString::fromUtf8("Действия с выбранным"));
  auto guarded = [](auto handler) { return [handler] { controls::guarded(handler); }; };
  connect(entry(itemMenu_, "OpenFolder", "Открыть папку", QKeySequence(Qt::Key_Return)), &QAction::triggered, this,
          guarded([this] { OpenItem(); }));
  connect(entry(itemMenu_, "ShowScreenshot", "Показать снимок экрана", QKeySequence(kScreenshotKey)), &QAction::triggered,
          this, guarded([this] { openScreenshotByKey(); }));
  connect(entry(itemMenu_, "PlayMelody", "Играть мелодию", QKeySequence(Qt::Key_Space)), &QAction::triggered, this,
          guarded([this] { playOrStopMelody(); }));
  itemMenu_->addSeparator();
  connect(entry(itemMenu_, "CopyFolder", "Копировать папку в…", QKeySequence()), &QAction::triggered, this,
          guarded([this] { copyChosenFolder(); }));
  connect(entry(itemMenu_, "CopyTitle", "Копировать название", QKeySequence()), &QAction::triggered, this,
          guarded([this] { copyChosenTitle(); }));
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
  if (!itemMenu_) makeItemMenu();
  const ListedItem chosen = chosenItem();
  const bool playingIt = playingItem_ && *playingItem_ == chosen;
  auto action = [this](const char* name) { return itemMenu_->findChild<QAction*>(QString::fromLatin1(name)); };
  action("ShowScreenshot")->setEnabled(c_.ImageShot->isVisible());
  QAction* play = action("PlayMelody");
  play->setText(QString::fromUtf8(playingIt ? "Остановить мелодию" : "Играть мелодию"));
  play->setEnabled(playingIt);
  action("CopyFolder")->setEnabled(false);

  const quint64 asked = ++itemMenuAsked_;
  folderLookups_.start([this, asked, disc = disc_, folder = chosenFolderPath()] {
    bool exists = false, melody = false;
    try {
      const catalog::DiscPath path = disc->resolve(folder);
      exists = path.exists() && path.folder;
      melody = exists && melody::firstMelodyIn(*disc, path).has_value();
    } catch (const std::exception&) {
      // an unreadable folder: neither entry applies
    }
    QMetaObject::invokeMethod(this, [this, asked, exists, melody] { itemFolderKnown(asked, exists, melody); }, Qt::QueuedConnection);
  });
  itemMenu_->popup(globalPosition);
}

void TForm1::itemFolderKnown(quint64 asked, bool exists, bool holdsMelody) {
  if (asked != itemMenuAsked_ || !itemMenu_) return;
  itemMenu_->findChild<QAction*>(QStringLiteral("CopyFolder"))->setEnabled(exists);
  QAction* play = itemMenu_->findChild<QAction*>(QStringLiteral("PlayMelody"));
  play->setEnabled(play->isEnabled() || holdsMelody);
  emit itemMenuReady();
}

void TForm1::copyChosenFolder() {
  if (!lineHasRow(SelectedLine)) return;
  const ListedItem chosen = chosenItem();
  const std::optional<std::filesystem::path> copy = controls::copyFolderTo(*disc_, chosenFolderPath());
  if (!copy) return;
  // Said where the person looks, until the next choice; the place in full in its hint.
  const QString place = QString::fromStdString(copy->string());
  showMelodyMark(QString::fromUtf8("✓ Скопировано"), QString::fromUtf8("Папка скопирована: %1").arg(place), place);
  noteItem_ = chosen;
}

void TForm1::copyChosenTitle() {
  if (!lineHasRow(SelectedLine)) return;
  const ListedItem chosen = chosenItem();
  QGuiApplication::clipboard()->setText(discText(catalogue_.Title(chosen.category, chosen.item), SIZE_MAX));
}

}  // namespace main_window
