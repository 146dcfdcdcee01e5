#pragma once
// Asking for the disc's folder (or an image file), with dialogs that write nothing.
#include <QString>

#include <functional>
#include <optional>

namespace app {

// `chosen` hears the folder (or image file) the user chose, or nothing when the user cancelled.
void askForDiscLocation(const QString& startAt, std::function<void(std::optional<QString>)> chosen);

}  // namespace app
