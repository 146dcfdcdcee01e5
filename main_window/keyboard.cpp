// The sections and the tabs from the keyboard: Alt+1..Alt+7 choose a section, Ctrl+Tab and
// Ctrl+Shift+Tab step through the tabs that have a caption; F3 opens the chosen item's
// screenshot, F4 its text, Alt+Home the publisher's site. They run what a press or a click runs;
// no key of the list changes meaning.
#include <QShortcut>

#include "controls/error_box.h"
#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "main_window/keyboard_help.h"
#include "main_window/main_window.h"

namespace main_window {
namespace {

void onKeys(TForm1* window, const QList<QKeySequence>& keys, std::function<void()> handler) {
  for (const QKeySequence& key : keys) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [handler] { controls::guarded(handler); });
  }
}

}  // namespace

void TForm1::connectKeys() {
  for (int n = 1; n <= kSections; ++n) onKeys(this, {QKeySequence(Qt::ALT | (Qt::Key_0 + n))}, [this, n] { chooseSectionByKey(n); });
  onKeys(this, {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, [this] { stepTab(+1); });
  // Shift+Tab reaches us as Backtab.
  onKeys(this, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
         [this] { stepTab(-1); });
  onKeys(this, {QKeySequence(kPublisherKey)}, [this] { ImageLinkClick(); });
  // The commands: their keys are their actions' own.
  commands_ = std::make_unique<WindowCommands>(*this, [this](WindowCommands::Command command) { runCommand(command); });
}

void TForm1::runCommand(WindowCommands::Command command) {
  using Command = WindowCommands::Command;
  switch (command) {
    case Command::OpenFolder: OpenItem(); break;
    case Command::ShowScreenshot: openScreenshotByKey(); break;
    case Command::ReadText: readChosenText(); break;
    case Command::PlayMelody: playOrStopMelody(); break;
    case Command::PlayGame: playChosenGame(); break;
    case Command::CopyFolder: copyChosenFolder(); break;
    case Command::CopyTitle: copyChosenTitle(); break;
    case Command::Search: openSearch(); break;
  }
}

// As a click on the thumbnail does it, where the thumbnail shows.
void TForm1::openScreenshotByKey() {
  if (!c_.ImageShot->isVisible()) return;
  ImageShotMouseMove();
  ImageShotClick();
}

// As the mouse does it: over the caption first, which lights the row's marker, then the press.
void TForm1::chooseSectionByKey(int section) {
  MenuMouseMove(section);
  MenuMouseDown(section);
}

void TForm1::stepTab(int step) {
  auto reachable = [this](int tab) {
    const controls::TextLabel* label = c_.tabs[tab - 1];
    return !label->caption().isEmpty() && label->width() > 0;
  };
  for (int i = 1; i <= kTabs; ++i) {
    const int tab = ((lastTab_ - 1 + step * i) % kTabs + kTabs) % kTabs + 1;
    if (reachable(tab)) {
      ppunkt2MouseMove();  // a tab chosen from the keyboard stops the blinking, as the mouse over one does
      runTab(tab);
      return;
    }
  }
}

}  // namespace main_window
