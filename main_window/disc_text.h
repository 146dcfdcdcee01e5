#pragma once
// The disc's windows-1251 text as Qt shows it, each control character as its visible sign.
#include <QString>

#include <string_view>

#include "disc/cp1251.h"
#include "text/plain_html.h"

namespace main_window {

// Texts longer than any pane can show are cut: laying out megabytes of text in one label would
// stall the window for minutes, and a disc may hold a line of any length.
inline constexpr size_t kMaxCaption = 1'000;      // captions of lines, tabs and sections
inline constexpr size_t kMaxDescription = 20'000;  // the description pane and tool-tips

inline QString discText(std::string_view bytes, size_t maxCharacters = kMaxCaption) {
  const bool cut = bytes.size() > maxCharacters;
  std::u16string text = disc::cp1251ToUtf16(bytes.substr(0, maxCharacters));
  text::makeControlsVisible(text);  // a disc's ESC or BEL shows as its sign, and reaches no screen reader raw
  QString shown(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  if (cut) shown += QChar(0x2026);  // …
  return shown;
}

}  // namespace main_window
