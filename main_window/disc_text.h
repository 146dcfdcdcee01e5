#pragma once
// The disc's windows-1251 text as Qt shows it.
#include <QString>

#include <string_view>

#include "catalog/cp1251.h"

namespace main_window {

inline QString discText(std::string_view bytes) {
  const std::u16string text = catalog::cp1251ToUtf16(bytes);
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace main_window
