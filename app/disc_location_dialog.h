#pragma once
// Asking for the disc's folder (or an image file), with dialogs that write nothing.
#include <QString>

#include <optional>

namespace app {

// The folder the user chose, or nothing when the user cancelled.
std::optional<QString> askForDiscLocation(const QString& startAt);

}  // namespace app
