#pragma once
// The window's keys, as --help, the man page and the screen reader's descriptions tell them.
#include <QString>
#include <Qt>

namespace main_window {

// "Alt+1".."Alt+7": the key that chooses section `section`.
QString sectionShortcut(int section);
// The keys that step through the captioned tabs of the current section.
QString tabShortcuts();

// The keys of the chosen item's screenshot and of the publisher's site.
inline constexpr auto kScreenshotKey = Qt::Key_F3;
inline constexpr auto kPublisherKey = Qt::ALT | Qt::Key_Home;
// The key of the chosen item's own text.
inline constexpr auto kReadKey = Qt::Key_F4;
// The key that plays the chosen Java game in the person's emulator.
inline constexpr auto kGameKey = Qt::Key_F5;
// The key of the search over every category.
inline constexpr auto kSearchKey = Qt::CTRL | Qt::Key_F;

// The key list of --help.
QString keyboardHelp();

}  // namespace main_window
